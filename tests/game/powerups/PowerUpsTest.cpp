/*
 * Drives the power-up bar of a running level through its buttons and compares three things after
 * each step: what the screen shows, what the integer prefs hold and what happens on the board. The
 * usual path is to write the unlock flags and counts to the store, open a board, click, and then
 * read the store and the screen again. Tests that loop over cases keep one game and one store for
 * all of them, so a case writes the keys it depends on before it opens its level. Ads cannot be
 * shown here, so a completed one is stood in for by calling its success handler.
 */
#include <cmath>
#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/WalkingPeople.h"
#include "tests/game/powerups/PowerUpScreen.h"

namespace game {
namespace {

using engine::Json;
using testing::Car;
using testing::PowerUpScreen;
using testing::Walker;

// Two free cars and, unless told otherwise, a pedestrian walking clear of them.
Json TestBoard(bool pedestrians = true, bool walking = true) {
  // The cars stand at x -6 and 6 and head from z -4 to 40. The pedestrian crosses at z 6 between x
  // -3 and 3, so neither lane meets its path.
  Json board = {
      {"walkingPeople", walking},
      {"vehicles", {Car("car_1", {-6, 0.6f, -4}, 0, {-6, 0.6f, 40}), Car("car_2", {6, 0.6f, -4}, 0, {6, 0.6f, 40})}}};
  if (pedestrians) board["pedestrians"] = {Walker("ped_1", {-3, 0, 6}, {3, 0, 6})};
  return board;
}

// Looked up again on each call because opening another board replaces the scene and its objects.
// The board must have at least one pedestrian, as at(0) throws on an empty list.
engine::GameObject& Pedestrian() { return *GamePlayManager::Instance->walkingPeople.at(0); }

class PowerUpBar : public PowerUpScreen {
 protected:
  // Writes the flags and stocks of both power-ups, so nothing an earlier case in a loop left
  // behind carries over. It touches only the store, which is why the tests call it before they
  // open a level.
  void Unlock(bool hollow, int hollowCount, bool pedestrian, int pedestrianCount) {
    store().SetInt("HollowCarPowerUnlocked", hollow ? 1 : 0);
    store().SetInt("HollowCarPowerCount", hollowCount);
    store().SetInt("PedestrianVanishPowerUnlocked", pedestrian ? 1 : 0);
    store().SetInt("PedestrianVanishPowerCount", pedestrianCount);
  }
  // Screen also finds inactive objects, so the count can be read while its panel is hidden. The
  // path has to exist, since the result is used unchecked.
  std::string CountText(const std::string& button) {
    return Screen("PowerUps/" + button + "/CountPanel/CountText")->GetComponent<engine::Text>()->text;
  }
};

// Puts as many parts of the bar on the screen at once as it can, then sweeps the screen: a point
// inside a button must hit that button, and a point elsewhere must not hit anything under the bar,
// or a vehicle beneath the backdrop could not be tapped.
TEST_F(PowerUpBar, OnlyTheButtonsTakeTapsWhateverTheBarShows) {
  Unlock(true, 1, true, 0);  // the Pedestrian Vanish ad offer shows
  OpenBoard(TestBoard());
  ASSERT_TRUE(Click("PowerUps/HollowCar"));  // the hint
  Bar().ActivateTutorialHand(true);          // the backdrop
  // Switched on directly, whether or not the steps above brought them up, so that the sweep covers
  // them too.
  Screen("PowerUps/HollowCar/Fill")->SetActive(true);
  Screen("PowerUps/HintNotice")->SetActive(true);
  ASSERT_TRUE(Shown("PowerUps/BG") && Shown("PowerUps/HollowCarFTU") && Shown("PowerUps/PedestrianVanish/AdIcon"));

  engine::GameObject& bar = *Screen("PowerUps");
  // The rectangles are computed for the same 540 by 960 screen that the raycasts use; with
  // different sizes the sample points and the buttons would not line up.
  const struct {
    const char* path;
    engine::Rect rect;
  } buttons[] = {
      {"PowerUps/HollowCar", Screen("PowerUps/HollowCar")->GetComponent<engine::RectTransform>()->ScreenRect(540, 960)},
      {"PowerUps/PedestrianVanish",
       Screen("PowerUps/PedestrianVanish")->GetComponent<engine::RectTransform>()->ScreenRect(540, 960)},
      {"PowerUps/Hint", Screen("PowerUps/Hint")->GetComponent<engine::RectTransform>()->ScreenRect(540, 960)}};
  // Samples every 30 pixels starting at 5: 18 columns up to x 515 and 32 rows up to y 935, 576
  // points in all.
  for (float y = 5; y < 960; y += 30) {
    for (float x = 5; x < 540; x += 30) {
      const engine::UiHit hit = engine::UiInput::Raycast(world(), {x, y}, 540, 960);
      const char* expected = nullptr;
      for (const auto& b : buttons) {
        if (b.rect.Contains({x, y})) expected = b.path;
      }
      if (expected) {
        EXPECT_EQ(hit.control, &ButtonAt(expected)) << "at " << x << ", " << y;
      } else {
        // Hitting nothing, or UI that is not part of the bar, is fine here. The message may use
        // hit.object because it is only built when the check fails, and that takes a hit object.
        EXPECT_TRUE(!hit.object || !hit.object->IsChildOf(bar))
            << "the bar takes the board's tap at " << x << ", " << y << " (" << hit.object->Name() << ")";
      }
    }
  }
}

// Level 14's completion stores the unlock and one use; opening 15 must then show the tutorial
// without raising the count to 2.
TEST_F(PowerUpBar, CompletingFourteenUnlocksTheHollowCarOnceAndFifteenTeachesIt) {
  OpenLevel(14);
  EXPECT_TRUE(Shown("PowerUps/HollowCar/Locked"));
  UIManager::Instance->CompleteLevel();
  EXPECT_TRUE(log.Contains("This Function Run 3"));
  EXPECT_EQ(store().GetInt("HollowCarPowerUnlocked"), 1);
  EXPECT_EQ(store().GetInt("HollowCarPowerCount"), 1);
  EXPECT_TRUE(Shown("PowerUps/HollowCar/CountPanel"));

  OpenLevel(15);
  EXPECT_TRUE(Shown("PowerUps/CarTutorial"));
  EXPECT_EQ(store().GetInt("HollowCarPowerCount"), 1) << "the tutorial grants nothing more to a player who has it";
  // Closing the card leads on to the hand and the backdrop for this power-up; the other power-up's
  // hand has to stay hidden.
  ASSERT_TRUE(Click("PowerUps/CarTutorial/Card/TryButton"));
  EXPECT_FALSE(Shown("PowerUps/CarTutorial"));
  EXPECT_FALSE(Shown("PowerUps/HollowCar/Locked"));
  EXPECT_EQ(CountText("HollowCar"), "1");
  EXPECT_TRUE(Shown("PowerUps/BG"));
  EXPECT_TRUE(Shown("PowerUps/CarHand"));
  EXPECT_FALSE(Shown("PowerUps/PedestrianHand"));
}

// What a tutorial board does with a power-up that is still locked, or not.
TEST_F(PowerUpBar, ATutorialBoardUnlocksItsPowerUpWithTheStartingStock) {
  // The stock is granted only together with the unlock: a locked power-up goes from 0 to 1, while
  // one already unlocked keeps its count, such as 2 staying 2 in the last case. The banner depends
  // on the tutorial's own flag instead, so an unlocked power-up can still be taught.
  const struct Case {
    const char* what;
    int level;
    bool hollowBefore, pedestrianBefore;
    int countBefore;  // of the level's power-up
    bool done;        // its tutorial is done
    const char* banner;
    int countAfter;
  } cases[] = {
      {"level 14 skipped", 15, false, false, 0, false, "CarTutorial", 1},
      {"level 14 completed", 15, true, false, 1, false, "CarTutorial", 1},
      {"level 15 replayed", 15, true, false, 3, true, nullptr, 3},
      {"level 16 skipped", 17, true, false, 0, false, "PedestrianTutorial", 1},
      {"level 16 completed", 17, true, true, 2, false, "PedestrianTutorial", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table uses two tutorial boards: 15 for the hollow car and 17 for the pedestrian
    // power-up. The stock in a case belongs to the one its board teaches, and the other gets a
    // fixed count.
    const bool hollow = c.level == 15;
    Unlock(c.hollowBefore, hollow ? c.countBefore : 1, c.pedestrianBefore, hollow ? 0 : c.countBefore);
    // Written as 0 too, so that a flag set for one case cannot hide the banner in a later one.
    store().SetInt(hollow ? "carTutorial" : "pedestrianTutorial", c.done ? 1 : 0);
    OpenLevel(c.level);
    const std::string power = hollow ? "HollowCar" : "PedestrianVanish";
    EXPECT_EQ(store().GetInt(power + "PowerUnlocked"), 1);
    EXPECT_EQ(store().GetInt(power + "PowerCount"), c.countAfter);
    // With a null banner both comparisons expect false, so a replay must show neither card.
    for (const char* banner : {"CarTutorial", "PedestrianTutorial"}) {
      EXPECT_EQ(Shown(std::string("PowerUps/") + banner), c.banner && std::string(c.banner) == banner) << banner;
    }
    if (c.banner) {
      ASSERT_TRUE(Click(std::string("PowerUps/") + c.banner + "/Card/TryButton"));
    }
    EXPECT_FALSE(Shown("PowerUps/" + power + "/Locked"));
    EXPECT_EQ(CountText(power), std::to_string(c.countAfter));
  }
}

TEST_F(PowerUpBar, SixteenKeepsTheLockedPowerUpsLocked) {
  OpenLevel(16);
  EXPECT_FALSE(Shown("PowerUps/CarTutorial"));
  EXPECT_TRUE(Shown("PowerUps/HollowCar/Locked"));
  EXPECT_TRUE(Shown("PowerUps/PedestrianVanish/Locked"));
  EXPECT_FALSE(Shown("PowerUps/HollowCar/AdIcon")) << "no ad for a locked power-up";
  EXPECT_TRUE(Click("PowerUps/HollowCar"));
  EXPECT_FALSE(Bar().hollowCarActivate) << "the button of a locked power-up does nothing";
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(store().GetInt("HollowCarPowerCount", -1), -1);
}

// An empty stock offers a rewarded ad; one that fails changes nothing, a completed one adds a use.
TEST_F(PowerUpBar, AnEmptyStockOffersAnAdThatOnlyACompletedAdPays) {
  // inUse reads the effect and not the count: the hollow car is in use while armed, the pedestrian
  // power-up while the pedestrian is switched off.
  const struct Case {
    const char* button;
    std::function<void(PowerUps&)> completeAd;
    std::function<bool()> inUse;
  } cases[] = {
      {"HollowCar", [](PowerUps& p) { p.HowllowCarPowerOnAdSuccess(); },
       [] { return PowerUps::instance->hollowCarActivate; }},
      {"PedestrianVanish", [](PowerUps& p) { p.PedestrianVanishingPowerOnAdSuccess(); },
       [] { return !Pedestrian().ActiveSelf(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string power = c.button;
    Unlock(true, 0, true, 0);
    OpenBoard(TestBoard());
    EXPECT_TRUE(Shown("PowerUps/" + power + "/AdIcon"));
    EXPECT_TRUE(Click("PowerUps/" + power));  // no ad can be shown: it fails
    // Leaves half a second for a late effect of the failed ad to appear before the stock is
    // checked.
    Run(0.5);
    EXPECT_EQ(store().GetInt(power + "PowerCount"), 0);
    EXPECT_EQ(CountText(power), "0");
    EXPECT_TRUE(Shown("PowerUps/" + power + "/AdIcon"));
    EXPECT_FALSE(c.inUse());

    c.completeAd(Bar());
    EXPECT_EQ(store().GetInt(power + "PowerCount"), 1);
    EXPECT_EQ(CountText(power), "1");
    EXPECT_FALSE(Shown("PowerUps/" + power + "/AdIcon"));
    EXPECT_FALSE(c.inUse()) << "the earned use is not spent by itself";
  }
}

// The use is spent on arming, not on the vehicle tapped afterwards: the count falls from 2 to 1 at
// the click and is still 1 until the button is used again.
TEST_F(PowerUpBar, TheHollowCarCannotBeArmedTwice) {
  Unlock(true, 2, false, 0);
  OpenBoard(TestBoard(false));
  ASSERT_TRUE(Click("PowerUps/HollowCar"));
  EXPECT_TRUE(Bar().hollowCarActivate);
  EXPECT_TRUE(Shown("PowerUps/HollowCarFTU"));
  EXPECT_EQ(store().GetInt("HollowCarPowerCount"), 1);
  EXPECT_FALSE(Click("PowerUps/HollowCar")) << "not interactable while armed";
  Run(1.0);
  EXPECT_FALSE(Click("PowerUps/HollowCar")) << "until a vehicle is tapped";
  EXPECT_EQ(store().GetInt("HollowCarPowerCount"), 1);

  // Touch taps whatever the picking finds at the car's place, so the comparison proves that car_1
  // itself took the tap and not something in front of it.
  ASSERT_EQ(Touch("car_1"), &V("car_1"));
  EXPECT_FALSE(Bar().hollowCarActivate);
  EXPECT_FALSE(Shown("PowerUps/HollowCarFTU"));
  EXPECT_FALSE(ColliderOn("car_1")) << "it drives through everything";
  EXPECT_TRUE(Click("PowerUps/HollowCar"));
  EXPECT_EQ(store().GetInt("HollowCarPowerCount"), 0);
}

// Duration 0 has to begin and end within the click, so its pass goes straight to the final checks.
// Duration 2 runs 1 second, finds the fill at 0.5, then runs 1.02 seconds more to land just past
// the end.
TEST_F(PowerUpBar, PedestrianVanishClearsThePedestriansWhileItsFillDrains) {
  for (const int duration : {0, 2}) {
    SCOPED_TRACE("duration " + std::to_string(duration));
    Unlock(false, 0, true, 2);
    store().SetInt("PedestrianVanishDuration", duration);
    OpenBoard(TestBoard());
    // Fetched while still inactive, and anew in each pass, because the next OpenBoard replaces the
    // scene it belongs to.
    engine::Image& fill = *Screen("PowerUps/PedestrianVanish/Fill")->GetComponent<engine::Image>();
    ASSERT_TRUE(Click("PowerUps/PedestrianVanish"));
    EXPECT_EQ(store().GetInt("PedestrianVanishPowerCount"), 1) << "one use, even for no time at all";
    EXPECT_EQ(CountText("PedestrianVanish"), "1");
    if (duration > 0) {
      EXPECT_FALSE(Pedestrian().ActiveSelf());
      EXPECT_TRUE(fill.gameObject().ActiveSelf());
      Run(duration / 2.0);
      EXPECT_NEAR(fill.fillAmount, 0.5f, 0.01f);
      EXPECT_FALSE(Pedestrian().ActiveSelf());
      EXPECT_FALSE(Click("PowerUps/PedestrianVanish")) << "not interactable while it runs";
      Run(duration / 2.0 + 0.02);
    }
    EXPECT_TRUE(Pedestrian().ActiveSelf()) << "back when it ends";
    EXPECT_FALSE(fill.gameObject().ActiveSelf());
    EXPECT_EQ(fill.fillAmount, 0.0f);
    EXPECT_TRUE(ButtonAt("PowerUps/PedestrianVanish").interactable);
    EXPECT_EQ(store().GetInt("PedestrianVanishPowerCount"), 1);
  }
}

// The click itself is accepted, yet the stock stays at 2 and the fill never starts when there is
// nobody to remove.
TEST_F(PowerUpBar, PedestrianVanishWithNobodyOnTheRoadsCostsNothing) {
  const struct Case {
    const char* what;
    bool pedestrians, walking;
  } cases[] = {{"a board without pedestrians", false, true}, {"a board whose pedestrians do not walk", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unlock(false, 0, true, 2);
    OpenBoard(TestBoard(c.pedestrians, c.walking));
    EXPECT_TRUE(Click("PowerUps/PedestrianVanish"));
    EXPECT_EQ(store().GetInt("PedestrianVanishPowerCount"), 2);
    EXPECT_TRUE(ButtonAt("PowerUps/PedestrianVanish").interactable);
    EXPECT_FALSE(Shown("PowerUps/PedestrianVanish/Fill"));
    Run(0.5);
    // Only the second case has a pedestrian to look up. It is inactive because its board has
    // walking turned off, and using the power-up must not switch it on, as the end of a normal run
    // would.
    if (c.pedestrians) {
      EXPECT_FALSE(Pedestrian().ActiveSelf()) << "nobody comes out onto the roads";
    }
  }
}

}  // namespace
}  // namespace game
