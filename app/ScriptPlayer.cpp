#include "app/ScriptPlayer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Vehicle.h"
#include "platform/Platform.h"

namespace app {
namespace {

// Frame times are sums of steps: an action at 1 s is due on the frame that the sum puts a hair
// before or after 1 s alike.
constexpr double kTimeSlack = 1e-9;

}  // namespace

ScriptPlayer::ScriptPlayer(const RunScript& script, engine::World& world, platform::Platform& platform)
    : actions_(script.Actions()),
      done_(actions_.size(), false),
      left_(actions_.size()),
      world_(&world),
      platform_(&platform) {}

void ScriptPlayer::RunDue(double now) {
  // A scan rather than a sort by time: actions due on the same frame run in file order, even when
  // the later one in the file has the earlier "at".
  for (size_t i = 0; i < actions_.size() && left_ > 0; ++i) {
    if (done_[i] || actions_[i].at > now + kTimeSlack) continue;
    done_[i] = true;
    --left_;
    Run(actions_[i]);
  }
}

engine::Button* ScriptPlayer::ButtonWithText(engine::World& world, const std::string& caption) {
  for (engine::Button* button : world.FindObjectsOfType<engine::Button>()) {
    for (const engine::Text* text : button->gameObject().GetComponentsInChildren<engine::Text>()) {
      if (text->text == caption) return button;
    }
  }
  return nullptr;
}

void ScriptPlayer::Run(const RunScript::Action& action) {
  switch (action.kind) {
    case RunScript::Kind::Click: Click(action); break;
    case RunScript::Kind::Tap: Tap(action); break;
    case RunScript::Kind::Type: Type(action); break;
    case RunScript::Kind::Focus: platform_->focus().Set(action.flag); break;
    case RunScript::Kind::Network: platform_->reachability().SetOnline(action.flag); break;
    case RunScript::Kind::CloseAd: platform_->viewer().Close(); break;
    case RunScript::Kind::Clock: platform_->AdvanceWallClock(action.advance); break;
    case RunScript::Kind::Quit: quit_ = true; break;
  }
}

void ScriptPlayer::Click(const RunScript::Action& action) {
  engine::Button* button = nullptr;
  if (!action.path.empty()) {
    if (engine::GameObject* object = world_->Find(action.path); object && !object->IsDestroyed()) {
      button = object->GetComponent<engine::Button>();
    }
  } else {
    button = ButtonWithText(*world_, action.text);
  }
  // A button that does not react (switched off, or under a canvas group that blocks it) takes
  // the click and does nothing, as under a finger; the warning says so rather than staying quiet.
  if (!button || !button->Click()) {
    const std::string& what = action.path.empty() ? action.text : action.path;
    engine::LogWarning("run: click \"" + what + "\": nothing to click");
  }
}

void ScriptPlayer::Type(const RunScript::Action& action) {
  engine::InputField* field = nullptr;
  if (engine::GameObject* object = world_->Find(action.path); object && !object->IsDestroyed()) {
    field = object->GetComponent<engine::InputField>();
  }
  // As a person would: a tap focuses the field, the text replaces what was there, Enter ends it.
  if (field) field->Focus();
  if (!field || !field->IsFocused()) {
    engine::LogWarning("run: type \"" + action.path + "\": nothing to type into");
    return;
  }
  field->SetText(action.text);
  field->EndEdit();
}

void ScriptPlayer::Tap(const RunScript::Action& action) {
  for (game::Vehicle* vehicle : world_->FindObjectsOfType<game::Vehicle>()) {
    if (vehicle->gameObject().Name() != action.vehicle || vehicle->gameObject().IsDestroyed()) continue;
    // As under a finger: a paused board takes no taps, and a vehicle whose collider is off (a
    // tutorial holds it back) cannot be picked.
    const auto* collider = vehicle->gameObject().GetComponent<engine::BoxCollider>();
    if (world_->clock().TimeScale() <= engine::Clock::kPausedTimeScale) {
      engine::LogWarning("run: tap \"" + action.vehicle + "\": the game is paused");
    } else if (!collider || !collider->IsActiveAndEnabled()) {
      engine::LogWarning("run: tap \"" + action.vehicle + "\": it cannot be tapped");
    } else {
      vehicle->OnTap();
    }
    return;
  }
  engine::LogWarning("run: tap \"" + action.vehicle + "\": no such vehicle");
}

}  // namespace app
