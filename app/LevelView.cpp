#include "app/LevelView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picking.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/TrafficMovesText.h"
#include "game/gameplay/Vehicle.h"

namespace app {

using namespace engine;
using namespace engine::frontend;

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.35f};
constexpr glm::vec4 kPill{0.1f, 0.12f, 0.16f, 0.55f};
constexpr glm::vec4 kCard{0.98f, 0.98f, 0.97f, 1.0f};
constexpr glm::vec4 kInk{0.13f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 kWon{0.16f, 0.62f, 0.36f, 1.0f};
constexpr glm::vec4 kLost{0.86f, 0.33f, 0.24f, 1.0f};
constexpr glm::vec4 kNotice{0.96f, 0.55f, 0.16f, 0.95f};

// A text to draw here: shown, and not laid out by a canvas (the UI renderer draws those).
const engine::Text* Shown(const engine::Text* t) {
  if (!t || !t->IsActiveAndEnabled() || t->text.empty()) return nullptr;
  return t->gameObject().GetComponentInParent<engine::Canvas>() ? nullptr : t;
}

int Px(float size) { return std::max(8, static_cast<int>(std::lround(size))); }

}  // namespace

bool LevelView::Init(std::string* error) {
  if (!scene_.Init(error) || !overlay_.Init(error)) return false;
  if (!ui_.Init()) {
    if (error) *error = "the UI renderer could not start";
    return false;
  }
  return true;
}

void LevelView::Observe(World& world) {
  effects_.Observe(world);
  const double now = world.clock().Time();
  constexpr size_t kDust = static_cast<size_t>(game::VehiclePart::Dust);
  constexpr size_t kBody = static_cast<size_t>(game::VehiclePart::Body);
  for (game::Vehicle* v : world.FindObjectsOfType<game::Vehicle>()) {
    GameObject& object = v->gameObject();
    if (object.ChildCount() <= kDust || !object.Child(kDust).ActiveInHierarchy()) continue;
    // From under the back of the body, drifting backwards.
    float length = 2.0f;
    if (const auto* body = object.Child(kBody).GetComponent<MeshRenderer>()) length = body->size.z;
    const glm::vec3 forward = object.transform().Forward();
    glm::vec3 rear = object.transform().Position() - forward * (length * 0.5f);
    rear.y = 0.2f;
    effects_.Trail(v, rear, -forward, now);
  }
}

void LevelView::Draw(World& world, int width, int height) {
  Camera* camera = Camera::Main(world);
  if (camera) {
    camera->pixelWidth = width;
    camera->pixelHeight = height;
    puffs_.clear();
    effects_.Collect(world.clock().Time(), puffs_);
    scene_.Draw(world, *camera, width, height, puffs_);
  } else {
    scene_.Clear(width, height);
  }
  ui_.Draw(world, width, height);
  DrawHud(world, width, height);
}

void LevelView::DrawHud(World& world, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Laid out for 540x960 and scaled to the picture, by the tighter of its two sides.
  const float s = std::min(w / 540.0f, h / 960.0f);
  overlay_.Begin(width, height);
  button_ = {};
  buttonAction_ = Action::None;

  const game::UIManager* ui = game::UIManager::Instance;
  if (ui) {
    if (const engine::Text* label = Shown(ui->levelNumberText)) {
      const float y = 34.0f * s;
      overlay_.Text(label->text, Px(46 * s), w * 0.5f + 2.0f * s, y + 2.0f * s, kShade, TextAlign::Center);
      overlay_.Text(label->text, Px(46 * s), w * 0.5f, y, kWhite, TextAlign::Center);
    }
    if (const engine::Text* moves = Shown(ui->movesCountText)) {
      const glm::vec2 size = overlay_.MeasureText(moves->text, Px(30 * s));
      const PixelRect pill{w * 0.5f - size.x * 0.5f - 18 * s, 96 * s, size.x + 36 * s, size.y + 10 * s};
      overlay_.Rect(pill, kPill, pill.height * 0.5f);
      overlay_.Text(moves->text, Px(30 * s), w * 0.5f, pill.y + 5 * s, kWhite, TextAlign::Center);
    }
  }
  if (const game::TrafficMovesText* notice = game::TrafficMovesText::instance; notice && notice->textGO &&
                                                                                 notice->textGO->ActiveInHierarchy()) {
    if (const engine::Text* t = Shown(notice->textGO->GetComponent<engine::Text>())) {
      const glm::vec2 size = overlay_.MeasureText(t->text, Px(28 * s));
      const PixelRect pill{w * 0.5f - size.x * 0.5f - 18 * s, 160 * s, size.x + 36 * s, size.y + 12 * s};
      overlay_.Rect(pill, kNotice, 12 * s);
      overlay_.Text(t->text, Px(28 * s), w * 0.5f, pill.y + 6 * s, kWhite, TextAlign::Center);
    }
  }

  const bool over = ui && ui->outcome != game::UIManager::LevelOutcome::Playing;
  if (over) {
    const bool won = ui->outcome == game::UIManager::LevelOutcome::Won;
    const char* title = won                                                      ? "Level complete!"
                        : ui->failReason == game::UIManager::FailReason::PedestrianHit ? "A pedestrian was hit"
                                                                                       : "Out of moves";
    overlay_.Rect({0, 0, w, h}, kShade);
    const PixelRect card{w * 0.5f - 210 * s, h * 0.5f - 120 * s, 420 * s, 240 * s};
    overlay_.Rect(card, kCard, 22 * s);
    overlay_.Text(title, Px(36 * s), w * 0.5f, card.y + 36 * s, won ? kWon : kLost, TextAlign::Center);
    button_ = {w * 0.5f - 130 * s, card.y + card.height - 104 * s, 260 * s, 72 * s};
    buttonAction_ = won ? Action::NextLevel : Action::Retry;
    overlay_.Rect(button_, won ? kWon : kLost, 36 * s);
    overlay_.Text(won ? "Next level" : "Retry", Px(32 * s), w * 0.5f, button_.y + 16 * s, kWhite, TextAlign::Center);
  } else if (world.clock().TimeScale() <= Clock::kPausedTimeScale * 10.0f) {
    overlay_.Rect({0, 0, w, h}, kShade);
    overlay_.Text("Paused", Px(54 * s), w * 0.5f, h * 0.5f - 60 * s, kWhite, TextAlign::Center);
    overlay_.Text("Esc to go on", Px(28 * s), w * 0.5f, h * 0.5f + 10 * s, kWhite, TextAlign::Center);
  }
  overlay_.End();
}

LevelView::Action LevelView::ActionAt(const glm::vec2& pixel) const {
  return buttonAction_ != Action::None && button_.Contains(pixel) ? buttonAction_ : Action::None;
}

game::Vehicle* LevelView::VehicleAt(World& world, const glm::vec2& pixel, int width, int height) {
  Camera* camera = Camera::Main(world);
  if (!camera) return nullptr;
  camera->pixelWidth = width;
  camera->pixelHeight = height;
  // The camera counts pixels from the bottom-left.
  const Ray ray = camera->ScreenPointToRay({pixel.x, static_cast<float>(height) - pixel.y});
  std::vector<BoxCollider*> colliders;
  std::vector<game::Vehicle*> vehicles = world.FindObjectsOfType<game::Vehicle>();
  for (game::Vehicle* v : vehicles) {
    if (auto* c = v->gameObject().GetComponent<BoxCollider>()) colliders.push_back(c);
  }
  const std::optional<PickHit> hit = PickClosest(ray, colliders);
  return hit ? hit->object->GetComponent<game::Vehicle>() : nullptr;
}

}  // namespace app
