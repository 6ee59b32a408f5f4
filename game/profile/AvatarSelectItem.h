#pragma once
// One avatar in a picker: its picture on its colour, the outline while it is the chosen one, and,
// for an avatar still locked, the unlock button with its ad icon. Tapping an unlocked avatar
// selects it; a locked one does nothing. The unlock button plays a rewarded video first
// (`Reward` / "AvatarUnlock") and unlocks only when the video was watched to the end.

#include "engine/core/Component.h"
#include "game/profile/ProfileDatabase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ProfileUiManager;

class AvatarSelectItem : public engine::Component {
 public:
  ProfileUiManager* manager = nullptr;
  engine::Text* avatarImage = nullptr;      // the avatar's picture (an icon glyph)
  engine::Text* bgImage = nullptr;          // the disc behind it, in the avatar's colour
  engine::GameObject* outline = nullptr;    // shown exactly while selected
  engine::GameObject* unlockButton = nullptr;
  engine::GameObject* adIcon = nullptr;

  Avatar avatarData;
  int id = -1;

  void SetUp(const Avatar& avatar, bool _isSelected);
  void SetSelected(bool selected);
  // The item's own tap: selects the avatar when it is unlocked.
  void OnClick();
  // The unlock button: a rewarded video, and on its completion the unlock and the selection.
  void UnlockRVButton();

 private:
  void Unlocked();
};

}  // namespace game
