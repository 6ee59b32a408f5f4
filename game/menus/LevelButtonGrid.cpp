#include "game/menus/LevelButtonGrid.h"

#include <algorithm>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/gameplay/UserData.h"
#include "game/menus/Level.h"

namespace game {

namespace {

enum Part : size_t { kFace = 0, kCompleted = 1, kCurrent = 2, kLockedLook = 3, kNumber = 4 };

// The part of a button, or null on a button that lacks it.
engine::GameObject* PartOf(engine::GameObject& button, Part part) {
  return part < button.ChildCount() ? &button.Child(part) : nullptr;
}

engine::GameObject* LockMark(engine::GameObject& button) {
  engine::GameObject* face = PartOf(button, kFace);
  return face && face->ChildCount() > 0 ? &face->Child(0) : nullptr;
}

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

enum class Look { Locked, Current, Completed };

void Draw(engine::GameObject& button, Look look) {
  Show(LockMark(button), look == Look::Locked);
  Show(PartOf(button, kCompleted), look == Look::Completed);
  Show(PartOf(button, kCurrent), look == Look::Current);
  Show(PartOf(button, kLockedLook), look == Look::Locked);
}

}  // namespace

void LevelButtonGrid::OnEnable() { Refresh(); }

void LevelButtonGrid::Refresh() {
  const int index = UserData::currentLevelIndex;
  const int count = static_cast<int>(levels.size());
  // Everything locked first, each with its number.
  for (int i = 0; i < count; ++i) {
    if (!levels[i]) continue;
    engine::GameObject& button = *levels[i];
    Draw(button, Look::Locked);
    if (engine::GameObject* label = PartOf(button, kNumber)) {
      if (auto* text = label->GetComponent<engine::Text>()) text->SetText(std::to_string(i + 1));
    }
  }
  // Up to the current level the current look; before it, from level index 2 on, completed. At
  // index 1 both of the first two buttons read as current: that is the shipped grid's look.
  const int reached = std::min(index, count - 1);
  for (int i = 0; i <= reached; ++i) {
    if (levels[i]) Draw(*levels[i], Look::Current);
  }
  if (index > 1) {
    for (int i = 0; i <= std::min(index - 1, count - 1); ++i) {
      if (levels[i]) Draw(*levels[i], Look::Completed);
    }
  }
  // A button that looks locked must also play as locked: the look and the Level agree.
  for (int i = 0; i < count; ++i) {
    if (!levels[i]) continue;
    if (Level* level = levels[i]->GetComponent<Level>()) {
      level->levelNumber = i + 1;
      level->locked = i > index;
    }
  }
  // Bring the current level's row into view. The scroll view places its content from its
  // normalised position (1 the top row, 0 the last), so that is what is set.
  if (scrollRect && scrollRect->vertical && count > 0) {
    const int rowsTotal = (count + std::max(columns, 1) - 1) / std::max(columns, 1);
    const int row = std::clamp(index, 0, count - 1) / std::max(columns, 1);
    const float y = rowsTotal > 1 ? 1.0f - static_cast<float>(row) / static_cast<float>(rowsTotal - 1) : 1.0f;
    scrollRect->SetVerticalNormalizedPosition(y);
  }
}

void LevelButtonGrid::OnCloned(const engine::CloneMap& map) {
  map.Remap(scrollRect);
  for (engine::GameObject*& level : levels) map.Remap(level);
}

}  // namespace game
