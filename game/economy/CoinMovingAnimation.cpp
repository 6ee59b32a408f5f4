#include "game/economy/CoinMovingAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/UserData.h"

namespace game {

void CoinMovingAnimation::Awake() { ClaimInstance(); }

void CoinMovingAnimation::StartRewardAnimation(int coinReward) { StartRoutine(CountOut(coinReward)); }

engine::Routine CoinMovingAnimation::CountOut(int coinReward) {
  for (int i = 0; i < coinReward; ++i) {
    co_await engine::WaitSeconds{delayBetweenCoins};
    if (coinImage) {
      engine::World& w = world();
      engine::GameObject& coin = w.Instantiate(*coinImage, &gameObject());
      coin.SetActive(true);
      if (startPosition) coin.transform().SetLocalPosition(startPosition->transform().LocalPosition());
      // On game time like the count-out itself. The call targets the coin, so a coin that goes
      // earlier (with its scene) takes its removal with it.
      engine::GameObject* made = &coin;
      w.tweens().DelayedCall(coinDuration, [&w, made] { w.Destroy(*made); }, false).SetTarget(made);
    }
    co_await engine::WaitSeconds{delayToAddCoin};
  }
  engine::PlayerPrefs::SetInt(UserData::prefs_coins, UserData::coins);
}

void CoinMovingAnimation::OnCloned(const engine::CloneMap& map) {
  map.Remap(coinImage);
  map.Remap(startPosition);
}

}  // namespace game
