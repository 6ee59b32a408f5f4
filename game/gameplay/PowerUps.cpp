#include "game/gameplay/PowerUps.h"

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AddsCalling.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/UserData.h"

namespace game {

using engine::PlayerPrefs;

PowerUps::~PowerUps() {
  if (instance == this) instance = nullptr;
}

void PowerUps::Awake() {
  HollowUnlockingLevel = GameConstant::HollowcarUnlockat;
  powerUpsUnlockingLevel = GameConstant::Walkingcharactertut;
  if (!instance) instance = this;
}

void PowerUps::Start() {
  engine::LogInfo("HollowcarUnlockat" + std::to_string(HollowUnlockingLevel));
  engine::LogInfo("Check level index" + std::to_string(UserData::currentLevelIndex));
  isHollowCarPowerUnlocked = PlayerPrefs::GetInt(kHollowCarPowerUnlocked, isHollowCarPowerUnlocked);
  isPedestrianVanishPowerUnlocked = PlayerPrefs::GetInt(kPedestrianVanishPowerUnlocked, isPedestrianVanishPowerUnlocked);
  hollowCarPowerCount = PlayerPrefs::GetInt(kHollowCarPowerCount, hollowCarPowerCount);
  pedestrianVanishPowerCount = PlayerPrefs::GetInt(kPedestrianVanishPowerCount, pedestrianVanishPowerCount);
  hollowCarDuration = PlayerPrefs::GetInt(kHollowCarDuration, hollowCarDuration);
  pedestrianVanishDuration = PlayerPrefs::GetInt(kPedestrianVanishDuration, pedestrianVanishDuration);
}

int PowerUps::AddToStored(const std::string& key, int held, int delta) {
  const int value = PlayerPrefs::GetInt(key, held) + delta;
  PlayerPrefs::SetInt(key, value);
  return value;
}

void PowerUps::GettingPowerUpsCount() {
  hollowCarPowerCount = PlayerPrefs::GetInt(kHollowCarPowerCount, hollowCarPowerCount);
  pedestrianVanishPowerCount = PlayerPrefs::GetInt(kPedestrianVanishPowerCount, pedestrianVanishPowerCount);
}

void PowerUps::HollowCarPowerOnAd() {
  if (isHollowCarPowerUnlocked != 1) return;
  GettingPowerUpsCount();  // another screen may have changed the stock since it was read
  if (hollowCarPowerCount > 0) {
    if (PlayerPrefs::GetInt(GameConstant::carTutorial, 0) == 0) PlayerPrefs::SetInt(GameConstant::carTutorial, 1);
    HollowCarPower();
    return;
  }
  AddsCalling::ShowRewardedVideoAd(quillora::Placeholders::Reward, "HowllowCarPowerOnAd",
                                   [this] { HowllowCarPowerOnAdSuccess(); }, nullptr);
}

void PowerUps::HollowCarPower() {
  hollowCarPowerCount = AddToStored(kHollowCarPowerCount, hollowCarPowerCount, -1);
  if (hollowCarFTU) hollowCarFTU->SetActive(true);
  hollowCarActivate = true;
  hollowCarPowerUpButtonInteractable = false;
}

void PowerUps::HowllowCarPowerOnAdSuccess() { HollowCarPowerUpIncrease(1); }

void PowerUps::HollowCarPowerUpUnlocked(bool /*setPanelActive*/) {
  engine::LogInfo("This Function Run 3");
  PlayerPrefs::SetInt(kHollowCarPowerUnlocked, 1);
  isHollowCarPowerUnlocked = PlayerPrefs::GetInt(kHollowCarPowerUnlocked, isHollowCarPowerUnlocked);
  hollowCarPowerCount = AddToStored(kHollowCarPowerCount, hollowCarPowerCount, initialHollowCarPowerCount);
}

void PowerUps::PedestrianVanishPowerUnlocked(bool /*setPanelActive*/) {
  engine::LogInfo("This Function Run 5");
  PlayerPrefs::SetInt(kPedestrianVanishPowerUnlocked, 1);
  isPedestrianVanishPowerUnlocked = PlayerPrefs::GetInt(kPedestrianVanishPowerUnlocked, isPedestrianVanishPowerUnlocked);
  pedestrianVanishPowerCount =
      AddToStored(kPedestrianVanishPowerCount, pedestrianVanishPowerCount, initialPedestrianVanishPowerCount);
}

void PowerUps::HollowCarPowerUpIncrease(int n) {
  hollowCarPowerCount = AddToStored(kHollowCarPowerCount, hollowCarPowerCount, n);
}

void PowerUps::PedestrianVanishPowerUpIncrease(int n) {
  pedestrianVanishPowerCount = AddToStored(kPedestrianVanishPowerCount, pedestrianVanishPowerCount, n);
}

void PowerUps::UpdatePowerUpValues(int pedestrianVanishPowerUp, int hollowCarPowerUp) {
  PedestrianVanishPowerUpIncrease(pedestrianVanishPowerUp);
  HollowCarPowerUpIncrease(hollowCarPowerUp);
}

void PowerUps::HollowCarPowerUpTimerIncrease(int n) {
  hollowCarDuration = AddToStored(kHollowCarDuration, hollowCarDuration, n);
}

void PowerUps::PedestrianVanishPowerUpTimerIncrease(int n) {
  pedestrianVanishDuration = AddToStored(kPedestrianVanishDuration, pedestrianVanishDuration, n);
}

}  // namespace game
