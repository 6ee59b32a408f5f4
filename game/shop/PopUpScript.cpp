/*
 * Runs one offer from activation to close. Activation picks a pack, grows it from nothing and then
 * freezes the clock; closing restores the clock, shrinks the pack, resets the pop-up flags and
 * starts the board's intro half a second later. Both tweens carry this component as their target,
 * so closing can cancel a growth still under way.
 */
#include "game/shop/PopUpScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/time/Clock.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GameConstant.h"
#include "game/flow/UIManager.h"
#include "game/shop/Shop.h"
#include "quillora/Quillora.h"

namespace game {

// With 9 children the range is [0, 8), or [2, 8) once ads are removed. With 3 children and ads
// removed both ends are 2, so it is empty.
bool PopUpScript::PickRange(int childCount, bool adsRemoved, int& first, int& last) {
  first = adsRemoved ? 2 : 0;
  last = childCount - 1;
  return last > first;
}

void PopUpScript::OnEnable() {
  if (shop) shop->SetInAppPrices();
  ChoosePack();
  if (!currentPack) {
    // Nothing to offer: the board must not wait for a pop-up that shows nothing.
    ClosePack();
    return;
  }
  engine::Transform& t = currentPack->transform();
  // Scaled to zero before it is activated, so the pack doesn't flash at full size.
  t.SetLocalScale({0.0f, 0.0f, 0.0f});
  currentPack->SetActive(true);
  engine::World& w = world();
  engine::Scale(w.tweens(), t, 1.0f, 0.5f).SetTarget(this).OnComplete([&w] {
    w.clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  });
}

void PopUpScript::ChoosePack() {
  engine::GameObject& self = gameObject();
  const int count = static_cast<int>(self.ChildCount());
  for (int i = 0; i < count; ++i) self.Child(static_cast<size_t>(i)).SetActive(false);
  currentPack = nullptr;
  if (GameConstant::popUpRandom) {
    const quillora::Quillora* sdk = quillora::Quillora::Instance();
    int first = 0, last = 0;
    if (PickRange(count, sdk && sdk->areAdsRemoved(), first, last)) {
      currentPackInt = engine::Random::Range(first, last);
      currentPack = &self.Child(static_cast<size_t>(currentPackInt));
      return;
    }
  }
  currentPack = starterToolKit;
  for (int i = 0; i < count; ++i) {
    if (&self.Child(static_cast<size_t>(i)) == starterToolKit) currentPackInt = i;
  }
}

void PopUpScript::ClosePack() {
  engine::World& w = world();
  w.clock().SetTimeScale(1.0f);
  // Drops a growth still running, whose completion would freeze the clock again after the line
  // above.
  w.tweens().Kill(this);
  engine::GameObject* self = &gameObject();
  auto closed = [this, self, &w] {
    GameConstant::FUTshowing = false;
    GameConstant::PopUpToShow = false;
    GameConstant::popUpRandom = true;
    self->SetActive(false);
    w.tweens().DelayedCall(0.5f, [] {
      if (UIManager::Instance) UIManager::Instance->PlayBoardIntro();
    });
  };
  if (!currentPack) {
    closed();
    return;
  }
  engine::Scale(w.tweens(), currentPack->transform(), 0.0f, 0.5f).SetTarget(this).OnComplete(closed);
}

}  // namespace game
