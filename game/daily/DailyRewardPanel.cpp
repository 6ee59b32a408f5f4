/*
 * Drives the daily-reward window on top of a DailyRewards calendar. Start binds the day cards and
 * buttons, Refresh copies the calendar's state onto them, and Update calls Refresh when the
 * waiting time runs out. A claim goes from the button to the calendar and comes back as an event,
 * which announces the reward and hands it to Grant; Double calls Grant again with the remembered
 * unit and amount. In Grant the credit comes first and the flying icons follow.
 */
#include "game/daily/DailyRewardPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AddsCalling.h"
#include "game/daily/DailyRewardCard.h"
#include "game/daily/DailyRewards.h"
#include "game/economy/MovingCashDailyReward.h"
#include "game/economy/Wallet.h"
#include "game/gameplay/PowerUps.h"
#include "game/menus/UI_MainMenu.h"

namespace game {

namespace {

// Must equal the unit text in DailyRewards::ShippedRewards; the 150 is not parsed from it but
// written out again in Grant.
constexpr const char* kCombined = "PowerUps and 150 Coins";

void SetInteractable(engine::Button* b, bool on) {
  if (b) b->interactable = on;
}

// Adds to a stored power-up stock at once; answers the stock before the grant.
int AddToStock(const std::string& key, int amount) {
  // With 3 in stock and 2 granted, 5 is stored and 3 is returned for the menu label; a missing key
  // counts as 0.
  const int before = engine::PlayerPrefs::GetInt(key, 0);
  engine::PlayerPrefs::SetInt(key, before + amount);
  return before;
}

// Null when the menu, its effects object or the component is missing; Grant then credits as usual
// and just skips the icons.
MovingCashDailyReward* FlyIn() {
  UI_MainMenu* menu = UI_MainMenu::instance;
  return menu && menu->movingCashDailyReward ? menu->movingCashDailyReward->GetComponent<MovingCashDailyReward>()
                                             : nullptr;
}

// The menu's label of a stock shows the value before the grant; the fly-in brings it up to date
// when it lands.
void ShowStockBefore(engine::Text* UI_MainMenu::*label, int value) {
  UI_MainMenu* menu = UI_MainMenu::instance;
  if (menu && menu->*label) (menu->*label)->SetText(std::to_string(value));
}

}  // namespace

void DailyRewardPanel::Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// The ids are kept so that OnDisable can remove exactly these two listeners. Without that, each
// reopening would add another pair, and one claim would be granted several times.
void DailyRewardPanel::OnEnable() {
  if (!dailyRewards) return;
  listenedTo_ = engine::ObjectRef<DailyRewards>(dailyRewards);
  claimListener_ = dailyRewards->AddClaimListener([this](int day) { OnClaimPrize(day); });
  initListener_ = dailyRewards->AddInitializeListener(
      [this](bool error, const std::string& message) { OnInitialize(error, message); });
}

void DailyRewardPanel::OnDisable() {
  // Goes through the remembered reference, not dailyRewards, so the ids return to the calendar
  // that issued them even if the field has been pointed elsewhere.
  if (DailyRewards* calendar = listenedTo_.Get()) {
    calendar->RemoveListener(claimListener_);
    calendar->RemoveListener(initListener_);
  }
  listenedTo_.Reset();
}

void DailyRewardPanel::Start() {
  engine::LogInfo("Starting Daily Rewards.");
  dailyRewardsUI.clear();
  if (dailyRewards) {
    const int days = static_cast<int>(dailyRewards->rewards.size());
    // Cards is in day order: Cards[d - 1] shows day d. The shorter of the two lists ends the loop,
    // and a card without a view is skipped without shifting the later days.
    for (int d = 1; d <= days && static_cast<size_t>(d) <= Cards.size(); ++d) {
      engine::GameObject* card = Cards[static_cast<size_t>(d - 1)];
      DailyRewardCard* view = card ? card->GetComponent<DailyRewardCard>() : nullptr;
      if (!view) continue;
      view->reward = dailyRewards->GetReward(d);
      view->day = d;
      view->Initialize();
      dailyRewardsUI.push_back(view);
    }
  }
  Show(panelDebug, isDebug);
  if (buttonClose) buttonClose->gameObject().SetActive(false);

  // These listeners are not taken off in OnDisable, so they belong here and not in OnEnable, where
  // each reopening would add them again.
  if (buttonClaim) buttonClaim->onClick.AddListener([this] { Claim(); });
  if (buttonCloseReward) buttonCloseReward->onClick.AddListener([this] { CloseWindow(); });
  if (buttonClose) buttonClose->onClick.AddListener([this] { Show(dailyRewardCanvas, false); });
  if (reward2xButton) reward2xButton->onClick.AddListener([this] { Double(); });
  if (noThanksButton) noThanksButton->onClick.AddListener([this] { CloseWindow(); });
  if (buttonAdvanceDay) {
    buttonAdvanceDay->onClick.AddListener([this] {
      // A full claim interval, so one press after a claim makes the next day due. The offset moves
      // the calendar's clock, not the stored claim time.
      dailyRewards->debugTime += DailyRewards::Seconds(24.0 * 3600.0);
      Refresh();
    });
  }
  if (buttonAdvanceHour) {
    buttonAdvanceHour->onClick.AddListener([this] {
      dailyRewards->debugTime += DailyRewards::Seconds(3600.0);
      Refresh();
    });
  }
  if (buttonReset) {
    buttonReset->onClick.AddListener([this] {
      dailyRewards->Reset();
      Refresh();
    });
  }
  if (buttonReloadScene) {
    buttonReloadScene->onClick.AddListener(
        [this] { world().scenes().LoadScene(world().ActiveScene().Name()); });
  }
  Refresh();
}

// Rereads the calendar, then sorts the cards. With day 2 claimed and day 3 due, cards 1-2 become
// claimed, 3 available and 4-7 unavailable; while still waiting, availableReward is 0 and card 3
// is unavailable too.
void DailyRewardPanel::Refresh() {
  if (!dailyRewards) return;
  dailyRewards->CheckRewards();
  bool claimable = false;
  for (DailyRewardCard* card : dailyRewardsUI) {
    // Tested first, because the available day is also greater than lastReward and would otherwise
    // fall into the unavailable branch.
    if (card->day == dailyRewards->availableReward) {
      card->state = DailyRewardCard::UNCLAIMED_AVAILABLE;
    } else if (card->day > dailyRewards->lastReward) {
      card->state = DailyRewardCard::UNCLAIMED_UNAVAILABLE;
    } else {
      card->state = DailyRewardCard::CLAIMED;
    }
    card->Refresh();
    claimable |= card->state == DailyRewardCard::UNCLAIMED_AVAILABLE;
  }
  // Exactly one of the two is visible, which lets them share one place in the window.
  if (buttonClaim) buttonClaim->gameObject().SetActive(claimable);
  if (buttonClose) buttonClose->gameObject().SetActive(!claimable);
  readyToClaim = claimable;
}

void DailyRewardPanel::OnInitialize(bool error, const std::string& /*message*/) {
  if (error) return;
  // Carried into the delayed call, so whether the window opens depends on what was offered at
  // initialisation, not a second later.
  const bool available = dailyRewards->availableReward > 0;
  Refresh();
  world()
      .tweens()
      .DelayedCall(1.0f,
                   [this, available] {
                     if (available) {
                       Show(dailyRewardCanvas, true);
                       Show(NativeAds, false);
                     }
                     if (!readyToClaim && dailyRewards->GetTimeDifference() <= DailyRewards::Seconds(0)) {
                       readyToClaim = true;
                       Refresh();
                     }
                   })
      .SetTarget(this);
}

void DailyRewardPanel::Update() {
  if (!dailyRewards) return;
  dailyRewards->TickTime();
  // TickTime only counts down; it is CheckRewards, reached through Refresh, that makes the next
  // day available. Once a card is claimable, readyToClaim keeps this from running every frame.
  if (!readyToClaim && dailyRewards->GetTimeDifference() <= DailyRewards::Seconds(0)) {
    readyToClaim = true;
    Refresh();
  }
}

void DailyRewardPanel::Claim() {
  if (!dailyRewards) return;
  // Calls OnClaimPrize before it returns, so the prize is already granted and announced when
  // Refresh redraws the cards.
  dailyRewards->ClaimPrize();
  readyToClaim = false;
  Refresh();
}

void DailyRewardPanel::OnClaimPrize(int day) {
  Show(panelReward, true);
  const CalendarReward& reward = dailyRewards->GetReward(day);
  if (imageReward) imageReward->SetText(reward.sprite);
  Grant(reward.unit, reward.reward);
  if (textReward) {
    // An amount of 100 reads "You got 100 Coins!"; zero or less leaves the number out.
    textReward->SetText(reward.reward <= 0 ? "You got " + reward.unit + "!"
                                           : "You got " + std::to_string(reward.reward) + " " + reward.unit + "!");
  }
  // Double switches both off and leaves them off, so each new announcement has to switch them on
  // again.
  SetInteractable(reward2xButton, true);
  SetInteractable(noThanksButton, true);
}

void DailyRewardPanel::Grant(const std::string& unit, int amount) {
  // Remembered for Double. When Double passes tempUnit itself, this is a self-assignment, which
  // std::string allows.
  tempUnit = unit;
  tempReward = amount;
  UI_MainMenu* menu = UI_MainMenu::instance;
  MovingCashDailyReward* flyIn = FlyIn();
  auto coins = [menu, flyIn](int n) {
    if (flyIn && menu) flyIn->SpawnCoins(n, flyIn->coinIcon, menu->cashPos, "Cash");
  };
  auto pedestrians = [menu, flyIn](int n) {
    if (flyIn && menu) flyIn->SpawnCoins(n, flyIn->pedestrianVanishIcon, menu->pedestrianPos, "Pedestrian");
  };
  auto hollowCars = [menu, flyIn](int n) {
    if (flyIn && menu) flyIn->SpawnCoins(n, flyIn->hollowCarIcon, menu->hollowCarPos, "HollowCar");
  };
  // Everything is credited and stored here, before any icon flies: a scene change or a closed app
  // in the meantime loses nothing.
  if (unit == "Coins") {
    Wallet::CreditShownLater(amount);
    coins(amount);
  } else if (unit == "Pedestrian Vanish Power") {
    ShowStockBefore(&UI_MainMenu::pedestrianPowerCountText, AddToStock(PowerUps::kPedestrianVanishPowerCount, amount));
    engine::PlayerPrefs::Save();
    pedestrians(amount);
  } else if (unit == "Hollow Car") {
    ShowStockBefore(&UI_MainMenu::hollowCarCountText, AddToStock(PowerUps::kHollowCarPowerCount, amount));
    engine::PlayerPrefs::Save();
    hollowCars(amount);
  } else if (unit == kCombined) {
    ShowStockBefore(&UI_MainMenu::hollowCarCountText, AddToStock(PowerUps::kHollowCarPowerCount, amount));
    ShowStockBefore(&UI_MainMenu::pedestrianPowerCountText, AddToStock(PowerUps::kPedestrianVanishPowerCount, amount));
    Wallet::CreditShownLater(150);
    hollowCars(amount);
    // The three kinds leave a second apart. For an amount of 2 that is two cars at once, two
    // pedestrians after 1 s and the 150 coins after 2 s.
    world().tweens().DelayedCall(1.0f, [pedestrians, amount] { pedestrians(amount); }).SetTarget(this);
    world().tweens().DelayedCall(2.0f, [coins] { coins(150); }).SetTarget(this);
  } else if (unit != "Pedestrian Vanish Timer" && unit != "Time Freeze timer minutes") {
    engine::LogInfo("Unknown unit: " + unit);
  }
  engine::LogInfo("You got " + std::to_string(amount) + " " + unit);
}

void DailyRewardPanel::Double() {
  // Switched off before the ad is requested, so a second tap cannot ask for another ad or close
  // the window under a pending grant.
  SetInteractable(reward2xButton, false);
  SetInteractable(noThanksButton, false);
  AddsCalling::ShowRewardedVideoAd(
      quillora::Placeholders::Reward, "DailyReward2X",
      [this] {
        const bool known = tempUnit == "Coins" || tempUnit == "Pedestrian Vanish Power" || tempUnit == "Hollow Car" ||
                           tempUnit == kCombined;
        const std::string unit = tempUnit;
        Grant(tempUnit, tempReward);
        if (known) {
          // The combined prize sends its last icons at 2 s, so closing at 4 s leaves them the same
          // two seconds a single prize gets.
          world().tweens().DelayedCall(unit == kCombined ? 4.0f : 2.0f, [this] { CloseWindow(); }).SetTarget(this);
        }
      },
      [this] { world().tweens().DelayedCall(1.0f, [this] { CloseWindow(); }).SetTarget(this); });
}

// Hides the announcement separately from the window; otherwise it would still be up at the next
// opening. The CLOSE button hides only the window, as no announcement is involved there.
void DailyRewardPanel::CloseWindow() {
  Show(panelReward, false);
  Show(dailyRewardCanvas, false);
  Show(NativeAds, true);
}

}  // namespace game
