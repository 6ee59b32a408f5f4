/*
 * Plays tutorial levels 15, 17 and 19 the way a player would, and checks after each action which
 * vehicles can be tapped, which pointing hand is up and which flags are stored. A test writes the
 * power-up counts and tutorial flags it needs to the store, opens the level, then clicks and
 * touches in the order the tutorial asks for. One test attaches a tutorial to a small board of its
 * own instead, to name vehicles and hands that are not there. The last is separate: it samples the
 * camera's size frame by frame and compares it with a cosine ease.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/tutorial/CameraController.h"
#include "game/tutorial/TutorialSetup.h"
#include "tests/game/powerups/PowerUpScreen.h"

namespace game {
namespace {

using testing::Car;
using testing::PowerUpScreen;

// Tappable() and AllBut() walk this list, so their results come out in its order and can be
// compared with ==. An expected list must keep the same order.
const std::vector<std::string> kCars = {"car_1", "car_2", "car_3", "car_4", "car_5", "car_6", "car_7", "car_8"};

class Tutorial : public PowerUpScreen {
 protected:
  // Writes both flags each time, so that neither keeps a value from an earlier case of the same
  // test.
  void Flags(int car, int pedestrian) {
    store().SetInt("carTutorial", car);
    store().SetInt("pedestrianTutorial", pedestrian);
  }
  // Whether the player can touch each vehicle (its collider is on and the picking finds it).
  std::vector<std::string> Tappable() {
    std::vector<std::string> out;
    for (const std::string& car : kCars) {
      // A collider that is on is not enough: the picking at the vehicle's place must also return
      // that very vehicle, so one that is covered by something else is left out.
      if (ColliderOn(car) && Picked(car) == &V(car)) out.push_back(car);
    }
    return out;
  }
  std::vector<std::string> AllBut(const std::string& left) {
    std::vector<std::string> out;
    for (const std::string& car : kCars) {
      if (car != left) out.push_back(car);
    }
    return out;
  }
  // False both for a hand that is hidden and for one that does not exist. A hand under an inactive
  // parent counts as hidden too. A test that needs to know the hand was never made looks it up
  // with Board().
  bool HandShown(const std::string& name) {
    engine::GameObject* hand = Board(TutorialSetup::kHandsChild + "/" + name);
    return hand && hand->ActiveInHierarchy();
  }
};

TEST_F(Tutorial, FifteenLeadsThroughTheHollowCar) {
  store().SetInt("HollowCarPowerUnlocked", 1);
  store().SetInt("HollowCarPowerCount", 1);
  OpenLevel(15);
  EXPECT_TRUE(Shown("PowerUps/CarTutorial"));
  EXPECT_EQ(Tappable(), std::vector<std::string>{}) << "nothing on the board can be tapped yet";
  EXPECT_FALSE(HandShown("hand_1"));
  ASSERT_TRUE(Click("PowerUps/CarTutorial/Card/TryButton"));
  EXPECT_TRUE(Shown("PowerUps/CarHand"));

  ASSERT_TRUE(Click("PowerUps/HollowCar"));
  // The flag is stored on the click on the power-up, before a vehicle has been touched.
  EXPECT_EQ(store().GetInt("carTutorial"), 1);
  EXPECT_FALSE(Shown("PowerUps/CarHand"));
  EXPECT_FALSE(Shown("PowerUps/BG"));
  EXPECT_TRUE(Bar().hollowCarActivate);
  EXPECT_TRUE(HandShown("hand_1")) << "the step: the hand over the vehicle to send";
  EXPECT_EQ(Tappable(), std::vector<std::string>{"car_5"});

  ASSERT_EQ(Touch("car_5"), &V("car_5"));
  EXPECT_FALSE(HandShown("hand_1"));
  EXPECT_FALSE(ColliderOn("car_5")) << "the Hollow Car's vehicle";
  EXPECT_EQ(Tappable(), AllBut("car_5")) << "and the rest of the board is free";
  EXPECT_TRUE(ButtonAt("PowerUps/HollowCar").interactable);
}

TEST_F(Tutorial, NineteenLeadsFromHandToHand) {
  OpenLevel(19);
  EXPECT_TRUE(HandShown("hand_1"));
  EXPECT_FALSE(HandShown("hand_2"));
  EXPECT_EQ(Tappable(), std::vector<std::string>({"car_1"}));
  ASSERT_EQ(Touch("car_1"), &V("car_1"));
  EXPECT_FALSE(HandShown("hand_1"));
  EXPECT_TRUE(HandShown("hand_2"));
  EXPECT_TRUE(ColliderOn("car_3"));
  ASSERT_EQ(Touch("car_3"), &V("car_3"));
  EXPECT_FALSE(HandShown("hand_2"));
  // Written out because this board also has a car_9, which kCars lacks. The two vehicles already
  // sent, car_1 and car_3, are left out.
  for (const char* car : {"car_2", "car_4", "car_5", "car_6", "car_7", "car_8", "car_9"}) {
    EXPECT_TRUE(ColliderOn(car)) << car;
  }
}

// A tutorial already done lets the player tap the vehicles of its board at once; the other
// tutorial's flag does not.
TEST_F(Tutorial, AReplayAfterTheTutorialFreesTheBoard) {
  const struct Case {
    int level, car, pedestrian;
    // Settles both checks: a freed board has all of kCars tappable and no tutorial card, a held
    // one has nothing tappable and the card up.
    bool freed;
  } cases[] = {{15, 1, 0, true}, {15, 0, 1, false}, {17, 1, 0, false}, {17, 0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " carTutorial " + std::to_string(c.car) + " pedestrianTutorial " +
                 std::to_string(c.pedestrian));
    Flags(c.car, c.pedestrian);
    OpenLevel(c.level);
    EXPECT_EQ(Tappable(), c.freed ? kCars : std::vector<std::string>{});
    EXPECT_EQ(Shown(c.level == 15 ? "PowerUps/CarTutorial" : "PowerUps/PedestrianTutorial"), !c.freed);
  }
}

TEST_F(Tutorial, SeventeenBlocksTheHollowCarWhileItPointsAtPedestrianVanish) {
  store().SetInt("HollowCarPowerUnlocked", 1);
  store().SetInt("HollowCarPowerCount", 2);
  store().SetInt("PedestrianVanishPowerUnlocked", 1);
  store().SetInt("PedestrianVanishPowerCount", 1);
  // The Hollow Car is unlocked, in stock and already taught, so the click on it that fails below
  // fails because of the pedestrian step.
  Flags(1, 0);
  OpenLevel(17);
  ASSERT_TRUE(Shown("PowerUps/PedestrianTutorial"));
  ASSERT_TRUE(Click("PowerUps/PedestrianTutorial/Card/TryButton"));
  EXPECT_TRUE(Shown("PowerUps/PedestrianHand"));
  EXPECT_FALSE(Shown("PowerUps/CarHand"));
  EXPECT_FALSE(Click("PowerUps/HollowCar"));
  EXPECT_FALSE(Bar().hollowCarActivate);
  // The blocked click spends nothing: the count is still 2.
  EXPECT_EQ(store().GetInt("HollowCarPowerCount"), 2);

  ASSERT_TRUE(Click("PowerUps/PedestrianVanish"));
  EXPECT_EQ(store().GetInt("pedestrianTutorial"), 1);
  EXPECT_FALSE(Shown("PowerUps/PedestrianHand"));
  EXPECT_TRUE(ButtonAt("PowerUps/HollowCar").interactable);
  for (engine::GameObject* p : GamePlayManager::Instance->walkingPeople) EXPECT_FALSE(p->ActiveSelf()) << p->Name();
  EXPECT_TRUE(HandShown("hand_1"));
  EXPECT_EQ(Tappable(), std::vector<std::string>{"car_7"});
  ASSERT_EQ(Touch("car_7"), &V("car_7"));
  EXPECT_FALSE(HandShown("hand_1"));
  EXPECT_EQ(Tappable(), kCars) << "car_7 keeps its collider: it was sent, not made hollow";
}

// A player who skipped fifteen uses the Hollow Car for the first time on seventeen, after its
// pedestrian step is done: that finishes the Hollow Car's tutorial and opens nothing here.
TEST_F(Tutorial, TheOtherPowerUpDoesNotReopenAStep) {
  store().SetInt("HollowCarPowerUnlocked", 1);
  store().SetInt("HollowCarPowerCount", 1);
  store().SetInt("PedestrianVanishPowerUnlocked", 1);
  store().SetInt("PedestrianVanishPowerCount", 1);
  Flags(0, 0);
  OpenLevel(17);
  ASSERT_TRUE(Click("PowerUps/PedestrianTutorial/Card/TryButton"));
  ASSERT_TRUE(Click("PowerUps/PedestrianVanish"));
  ASSERT_EQ(Touch("car_7"), &V("car_7"));
  // An ASSERT because the check after the Hollow Car proves something only if the hand was already
  // gone before it.
  ASSERT_FALSE(HandShown("hand_1"));

  ASSERT_TRUE(Click("PowerUps/HollowCar"));
  EXPECT_EQ(store().GetInt("carTutorial"), 1);
  EXPECT_TRUE(Bar().hollowCarActivate);
  EXPECT_FALSE(HandShown("hand_1")) << "the hand does not come back to a vehicle that has gone";
  EXPECT_FALSE(Shown("PowerUps/PedestrianHand"));
}

// Steps name vehicles that may have left the board by the time they run; names that are no
// vehicle or hand of the board are left out.
TEST_F(Tutorial, StepsOutliveTheVehiclesTheyName) {
  OpenBoard(
      {{"vehicles", {Car("car_1", {-6, 0.6f, -4}, 0, {-6, 0.6f, 40}), Car("car_2", {6, 0.6f, -4}, 0, {6, 0.6f, 40})}}});
  TutorialDescription t;
  t.teaches = "DoubleRoad";
  t.collidersOff = {"car_9"};
  // hand_1 stands over a vehicle that exists and is up from the start. hand_2 names car_9, which
  // this board of two does not have, so it is not made at all.
  t.hands = {{"hand_1", "car_2", true}, {"hand_2", "car_9", false}};
  // The step run by touching car_2. It names hand_3, which does not exist, hand_1, which it must
  // hide, and car_1, which has left by then.
  t.steps = {{"car_2", {"hand_3"}, {"hand_1"}, {"car_1"}, {}}};
  TutorialSetup::Attach(*LevelController::Instance->currentLevel, t);
  EXPECT_TRUE(log.Contains("no vehicle \"car_9\""));
  EXPECT_TRUE(log.Contains("no hand \"hand_3\""));
  EXPECT_TRUE(HandShown("hand_1"));
  EXPECT_EQ(Board(TutorialSetup::kHandsChild + "/hand_2"), nullptr);

  ASSERT_EQ(Touch("car_1"), &V("car_1"));
  // car_1 must be off the board before car_2 is touched, or the step would still find it. The wait
  // gives up after 10 s.
  ASSERT_TRUE(game.loop().RunUntil([this] { return !Board("Vehicles/car_1"); }, 10.0)) << "car_1 leaves";
  ASSERT_EQ(Touch("car_2"), &V("car_2"));
  EXPECT_FALSE(HandShown("hand_1"));
}

TEST_F(Tutorial, TheCameraEasesFromTheBoardsFramingToItsTarget) {
  // The level camera's zoom, set as the test needs it.
  const int listener = world().scenes().AddSceneLoadedListener([this](engine::Scene&) {
    engine::GameObject& camera = *world().Find("Main Camera");
    CameraController* zoom = camera.GetComponent<CameraController>();
    if (!zoom) zoom = &camera.AddComponent<CameraController>();
    zoom->targetOrthographicSize = 5.0f;
    zoom->duration = 1.0f;
    zoom->endOnFraming = false;
  });
  game.OpenLevel(1);  // its board is framed at 16, set as it is placed
  std::vector<std::pair<double, float>> samples;
  // The zoom lasts 1 s, so sampling up to 1.5 s on the clock leaves about half a second for it to
  // begin.
  while (world().clock().Time() < 1.5) {
    game.loop().StepFrame();
    if (const engine::Camera* camera = engine::Camera::Main(world())) {
      samples.emplace_back(world().clock().Time(), camera->orthographicSize);
    }
  }
  world().scenes().RemoveSceneLoadedListener(listener);
  double start = -1;  // the frame the zoom began in: the last one at the board's framing
  for (const auto& [t, size] : samples) {
    // An exact comparison works here because 16 has an exact float value and the size has not
    // moved yet. Later matches overwrite earlier ones, so the last frame at 16 stays.
    if (size == 16.0f) start = t;
  }
  // Also protects samples.back() at the end: with no samples, start stays -1 and the test stops
  // here.
  ASSERT_GE(start, 0.0) << "the zoom starts from the board's framing";
  for (const auto& [t, size] : samples) {
    if (t <= start) continue;
    const double u = std::min(1.0, t - start);
    // A half cosine from 16 to 5. At u = 0 it gives 16, at u = 0.5 the cosine is 0 and it gives 16
    // - 5.5 = 10.5, at u = 1 it gives 5. As the duration is 1 s, the seconds since the start
    // already are the fraction u.
    const double expected = 16.0 + (5.0 - 16.0) * 0.5 * (1.0 - std::cos(3.14159265358979323846 * u));
    EXPECT_NEAR(size, expected, 1e-3) << "at " << t - start << " s";
  }
  // Exact, unlike the checks above: the zoom must land on its target and not merely near it.
  EXPECT_EQ(samples.back().second, 5.0f);
}

}  // namespace
}  // namespace game
