#include "game/menus/UI_MainMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/UserData.h"
#include "quillora/Quillora.h"

namespace game {

namespace {

constexpr const char* kPedestrianVanishPowerCount = "PedestrianVanishPowerCount";
constexpr const char* kHollowCarPowerCount = "HollowCarPowerCount";

void SetNumber(engine::Text* text, int value) {
  if (text) text->SetText(std::to_string(value));
}

// Adds `reward` to a stored stock and answers the new value.
int AddToStock(const char* key, int reward) {
  const int value = engine::PlayerPrefs::GetInt(key, 0) + reward;
  engine::PlayerPrefs::SetInt(key, value);
  return value;
}

}  // namespace

UI_MainMenu::~UI_MainMenu() {
  if (instance == this) instance = nullptr;
}

void UI_MainMenu::Awake() {
  if (!instance) instance = this;
}

void UI_MainMenu::Start() {
  // The SDK starts serving the game's ads from here; without the SDK (tools, tests) the menu
  // works on its own.
  quillora::Quillora* sdk = quillora::Quillora::Instance();
  if (sdk) sdk->initQuillora(quillora::AdmobBannerPosition::Bottom, quillora::MaxBannerPosition::BottomCenter, false);
  if (!instance) instance = this;
  UpdateCashText();
  ShowPowerUpCounts();
  if (sdk && sdk->areAdsRemoved() && removeAdsButton) removeAdsButton->SetActive(false);
  // A power-up bar alive with the menu shows the counts it holds.
  if (PowerUps* powerUps = PowerUps::instance) powerUps->UpdatePowerUpCountsText();
}

void UI_MainMenu::UpdateCashText() {
  UserData::coins = engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0);
  for (engine::Text* label : cashText) SetNumber(label, UserData::coins);
}

void UI_MainMenu::ShowPowerUpCounts() {
  SetNumber(pedestrianPowerCountText, engine::PlayerPrefs::GetInt(kPedestrianVanishPowerCount, 0));
  SetNumber(hollowCarCountText, engine::PlayerPrefs::GetInt(kHollowCarPowerCount, 0));
}

void UI_MainMenu::PedestrianVanishCountIncrease(int reward) {
  SetNumber(pedestrianPowerCountText, AddToStock(kPedestrianVanishPowerCount, reward));
}

void UI_MainMenu::HollowCarCountIncrease(int reward) {
  SetNumber(hollowCarCountText, AddToStock(kHollowCarPowerCount, reward));
}

void UI_MainMenu::SetNativeaAd(bool enable) {
  quillora::Quillora* sdk = quillora::Quillora::Instance();
  if (!native_Ad) {
    if (sdk) sdk->log("NativeAd is Nul;");
    return;
  }
  native_Ad->SetActive(enable);
  if (sdk) sdk->log(std::string("NativeAd is set to ") + (enable ? "True" : "False"));
}

}  // namespace game
