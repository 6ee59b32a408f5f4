// The small animation components on their own: each one's timeline at its times, and the cases
// where a naive version would crash or misbehave (no frames, an empty screen, a paused clock).

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Rotation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/anim/CarAnimation.h"
#include "game/anim/Dialogue.h"
#include "game/anim/FPSDisplay.h"
#include "game/anim/ObjectAnimator.h"
#include "game/anim/ObjectToggle.h"
#include "game/anim/Rotation.h"
#include "game/anim/SafeAreaAdjuster.h"
#include "game/anim/TweenManager.h"
#include "game/anim/UIImageAnimation.h"
#include "game/gameplay/GamePlayManager.h"
#include "tests/game/anim/AnimWorld.h"

namespace game {
namespace {

using testing::AnimWorld;

// Make, RunTo, Now, loop, world and log come from AnimWorld. RunTo takes a point on the clock, not
// a length of time, so tests that have already used up time add their offsets to a saved Now().
class AnimComponents : public AnimWorld {};

// --- the board intro -----------------------------------------------------------------------

TEST_F(AnimComponents, TheBoardIntroGrowsEachCarInTurnAndHoldsInputUntilTheLast) {
  GamePlayManager& rules = Make("Rules").AddComponent<GamePlayManager>();
  engine::GameObject& board = Make("Board");
  std::vector<engine::GameObject*> cars;
  for (int i = 0; i < 4; ++i) cars.push_back(&board.AddChild("car_" + std::to_string(i)));
  engine::GameObject& introObject = board.AddChild("CarAnimation");
  // Inactive until its car list is filled, so that the intro begins at the activation below with
  // all four cars in place.
  introObject.SetActive(false);
  CarAnimation& intro = introObject.AddComponent<CarAnimation>();
  for (engine::GameObject* car : cars) intro.cars.push_back(&car->transform());
  loop.StepFrame();
  const double start = Now();
  introObject.SetActive(true);
  loop.StepFrame();
  EXPECT_FALSE(rules.isTouchActive);

  // Car k starts at k * 0.25 s (1 s shared by four) and lands 2 s later.
  struct Check {
    double at;
    int landed;  // pops heard so far
    bool input;
  };
  // Landings fall at 2.0, 2.25, 2.5 and 2.75 s, and each check comes 0.03 s after one. Input opens
  // earlier, between 0.9 and 1.03 s, about when the shared second of starts is over and before the
  // first car has landed.
  const Check checks[] = {{0.2, 0, false}, {0.9, 0, false}, {1.03, 0, true}, {2.03, 1, true},
                          {2.28, 2, true}, {2.53, 3, true},  {2.78, 4, true}};
  for (const Check& c : checks) {
    RunTo(start + c.at);
    SCOPED_TRACE(c.at);
    // The pops add up over the whole run, since nothing clears the log between checks.
    EXPECT_EQ(engine::AudioLog::Count("Panel Pop"), static_cast<size_t>(c.landed));
    EXPECT_EQ(rules.isTouchActive, c.input);
    // A count of exactly one at every later check also shows that the completion line is not
    // logged again as the cars land.
    EXPECT_EQ(log.Count("All car animations complete. Perform additional task here."), c.input ? 1u : 0u);
  }
  for (engine::GameObject* car : cars) EXPECT_FLOAT_EQ(car->transform().LocalScale().x, 1.0f) << car->Name();
  for (const engine::AudioLogEntry& e : engine::AudioLog::Entries()) {
    EXPECT_FLOAT_EQ(e.volume, 0.25f);
    EXPECT_EQ(e.priority, 128);
    EXPECT_FALSE(e.loop);
  }
}

// With no cars there is nothing to wait for: input must be open and the line logged within three
// frames, and logged once, not once a frame.
TEST_F(AnimComponents, ABoardIntroWithoutCarsOnlyLogsAndKeepsInputOpen) {
  GamePlayManager& rules = Make("Rules").AddComponent<GamePlayManager>();
  Make("Intro").AddComponent<CarAnimation>();
  loop.RunFrames(3);
  EXPECT_TRUE(rules.isTouchActive);
  EXPECT_EQ(log.Count("All car animations complete. Perform additional task here."), 1u);
}

// --- TweenManager --------------------------------------------------------------------------

TEST_F(AnimComponents, TweenManagerStartsItsRotationAtTheEulerAnglesItNames) {
  engine::GameObject& o = Make("Spinner");
  // The fields are set while the object is inactive, because activation alone, with no frame run,
  // must put it at its start angle.
  o.SetActive(false);
  TweenManager& tm = o.AddComponent<TweenManager>();
  tm.isRotation = true;
  tm.isRZ = true;
  tm.startRZ = 90.0f;
  tm.endRZ = 180.0f;
  tm.duration = 1.0f;
  o.SetActive(true);
  // At once: a quarter turn about z, not the quaternion (0, 0, 90, 0).
  EXPECT_LT(engine::AngleBetween(o.transform().LocalRotation(), engine::Euler(0.0f, 0.0f, 90.0f)), 0.01f);
  // Halfway through the 1 s turn from 90 to 180 degrees is 135. The tolerance of one degree allows
  // for the frame on which the clock stops.
  RunTo(0.5);
  EXPECT_NEAR(engine::AngleBetween(o.transform().LocalRotation(), engine::Euler(0.0f, 0.0f, 135.0f)), 0.0f, 1.0f);
  RunTo(1.1);
  EXPECT_LT(engine::AngleBetween(o.transform().LocalRotation(), engine::Euler(0.0f, 0.0f, 180.0f)), 0.01f);
}

TEST_F(AnimComponents, TweenManagerChannelsRunOnRealTimeWhileTheGameIsPaused) {
  engine::GameObject& canvas = Make("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& o = canvas.AddChild("Badge");
  o.SetActive(false);
  auto& rect = o.AddComponent<engine::RectTransform>();
  // Only y is animated. The 3 must give way to startY at once, while the 7 must survive.
  rect.anchoredPosition = {7.0f, 3.0f};
  auto& image = o.AddComponent<engine::Image>();
  TweenManager& tm = o.AddComponent<TweenManager>();
  tm.isPosition = true;
  tm.isY = true;
  tm.startY = 0.0f;
  tm.endY = 100.0f;
  tm.isScale = true;  // 2 -> 1 by default
  tm.isFade = true;   // 1 -> 0 by default
  // At this scale half a real second is half a microsecond of game time, so a channel running on
  // the game clock would still be at its start value when checked.
  world.clock().SetTimeScale(1e-6f);
  o.SetActive(true);
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(7.0f, 0.0f)) << "x is left alone";
  EXPECT_FLOAT_EQ(o.transform().LocalScale().x, 2.0f);
  loop.RunFor(0.5);
  EXPECT_NEAR(rect.anchoredPosition.y, 50.0f, 1.0f) << "Linear";
  EXPECT_NEAR(image.Alpha(), 0.5f, 0.02f);
  // OutQuad at half time has covered 1 - (1 - 0.5)^2 = 0.75 of the way, and from 2 to 1 that gives
  // 1.25. A linear scale would be at 1.5.
  EXPECT_NEAR(o.transform().LocalScale().x, 1.25f, 0.02f) << "the library's OutQuad";
  loop.RunFor(0.6);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 100.0f);
  EXPECT_FLOAT_EQ(o.transform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(image.Alpha(), 0.0f);
}

TEST_F(AnimComponents, TweenManagerShowsOnlyTheFirstChosenStarWhenItsScaleLands) {
  engine::GameObject& o = Make("Reward");
  o.SetActive(false);
  TweenManager& tm = o.AddComponent<TweenManager>();
  engine::GameObject* stars[3] = {&Make("Star1"), &Make("Star2"), &Make("Star3")};
  for (engine::GameObject* s : stars) s->SetActive(false);
  tm.staroneparticle = stars[0];
  tm.startwoparticle = stars[1];
  tm.starthreeparticle = stars[2];
  // The second and third stars are both chosen, so the test can tell "first chosen" from "all
  // chosen". The first star is assigned but not chosen, and must stay hidden.
  tm.isStartwoparticle = tm.isStarthreeparticle = true;
  tm.isScale = true;
  o.SetActive(true);
  // 0.9 and 1.1 s lie on either side of the end of the default 1 s scale, which is what reveals
  // the star.
  RunTo(0.9);
  EXPECT_FALSE(stars[1]->ActiveSelf());
  RunTo(1.1);
  EXPECT_FALSE(stars[0]->ActiveSelf());
  EXPECT_TRUE(stars[1]->ActiveSelf());
  EXPECT_FALSE(stars[2]->ActiveSelf());
}

// --- ObjectAnimator ------------------------------------------------------------------------

TEST_F(AnimComponents, ObjectAnimatorMovesTurnsAndScalesOneObjectAfterTheOther) {
  engine::GameObject& a = Make("A");
  engine::GameObject& b = Make("B");
  ObjectAnimator& anim = Make("Animator").AddComponent<ObjectAnimator>();
  // The empty entry between the two must be passed over without a crash and without taking a
  // turn's time: b still has to be finished by 6.3 s.
  anim.targetObjects = {&a, nullptr, &b};
  loop.StepFrame();
  anim.TriggerAnimations();
  // Each object moves, turns and scales for about a second apiece: a from 0 to 3 s, b from 3 to 6
  // s. The checks sit just before and just after these changes, with room for the frame that ran
  // before the trigger.
  RunTo(1.05);  // a has moved, b has not started
  EXPECT_NEAR(a.transform().Position().x, 5.0f, 1e-4f);
  EXPECT_EQ(b.transform().Position(), glm::vec3(0.0f));
  RunTo(1.95);
  EXPECT_FLOAT_EQ(a.transform().LocalScale().x, 1.0f) << "scaling comes after the turn";
  RunTo(2.1);
  EXPECT_LT(engine::AngleBetween(a.transform().Rotation(), engine::Euler(0.0f, 0.0f, 180.0f)), 0.01f);
  EXPECT_GT(a.transform().LocalScale().x, 1.0f);
  RunTo(2.95);
  EXPECT_EQ(b.transform().Position(), glm::vec3(0.0f)) << "b waits for all of a";
  RunTo(3.1);
  EXPECT_FLOAT_EQ(a.transform().LocalScale().x, 2.0f);
  RunTo(6.3);
  EXPECT_NEAR(b.transform().Position().x, 5.0f, 1e-4f);
  EXPECT_FLOAT_EQ(b.transform().LocalScale().y, 2.0f);
}

// --- ObjectToggle --------------------------------------------------------------------------

TEST_F(AnimComponents, ObjectToggleFlipsOnTheGameClockAndAllButStopsWhilePaused) {
  engine::GameObject& target = Make("Blink");
  ObjectToggle& toggle = Make("Toggle").AddComponent<ObjectToggle>();
  toggle.targetObject = &target;
  loop.StepFrame();
  // The default interval is 2 s: still on at 1.9, off by 2.05, and on again by 4.05.
  RunTo(1.9);
  EXPECT_TRUE(target.ActiveSelf());
  RunTo(2.05);
  EXPECT_FALSE(target.ActiveSelf());
  RunTo(4.05);
  EXPECT_TRUE(target.ActiveSelf());
  world.clock().SetTimeScale(1e-6f);
  loop.RunFor(60.0);  // a minute of real time is 60 microseconds of game time
  EXPECT_TRUE(target.ActiveSelf());
}

TEST_F(AnimComponents, ObjectToggleWithoutATargetJustWaits) {
  // A short interval makes about ten flips come due within the second, each with no target to act
  // on.
  Make("Toggle").AddComponent<ObjectToggle>().toggleInterval = 0.1f;
  loop.RunFor(1.0);
  EXPECT_TRUE(log.Messages().empty());
}

// --- UIImageAnimation ----------------------------------------------------------------------

TEST_F(AnimComponents, UIImageAnimationStepsThroughItsFramesFromTheSecond) {
  struct Case {
    std::vector<std::string> frames;
    std::vector<std::string> shown;  // in the middle of each of the first four frames
  };
  // The index moves on before a frame is shown, so three frames begin at "b" and wrap round to
  // "a". One frame wraps to itself. An empty list has no index to wrap to, and the sprite set
  // beforehand has to stay.
  const Case cases[] = {
      {{"a", "b", "c"}, {"b", "c", "a", "b"}},
      {{"only"}, {"only", "only", "only", "only"}},
      {{}, {"start", "start", "start", "start"}},  // nothing to show: the image keeps its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames.size());
    engine::GameObject& o = Make("Flipbook");
    engine::Image& image = o.AddComponent<engine::Image>();
    image.sprite = "start";
    UIImageAnimation& anim = o.AddComponent<UIImageAnimation>();
    anim.animationFrames = c.frames;
    // The clock runs on from case to case, so each one counts from its own start.
    const double start = Now();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
      // A frame lasts 0.2 s. Sampling at 0.1, 0.3, 0.5 and 0.7 s stays clear of the moments when
      // the sprite changes.
      RunTo(start + 0.2 * i + 0.1);
      shown.push_back(image.sprite);
    }
    EXPECT_EQ(shown, c.shown);
    world.Destroy(o);
    loop.StepFrame();
  }
}

// --- SafeAreaAdjuster ----------------------------------------------------------------------

TEST_F(AnimComponents, SafeAreaAdjusterAnchorsTheRectToTheSafeArea) {
  engine::GameObject& canvas = Make("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& o = canvas.AddChild("Safe");
  auto& rect = o.AddComponent<engine::RectTransform>();
  // A size of its own, which the adjuster must clear: the rect is to fill its anchors exactly,
  // with both offsets at zero.
  rect.sizeDelta = {50.0f, 50.0f};
  SafeAreaAdjuster& safe = o.AddComponent<SafeAreaAdjuster>();
  safe.screenWidth = 1000;
  safe.screenHeight = 2000;
  // As fractions of the 1000 x 2000 screen: x runs from 0 to 1, y from 100 / 2000 = 0.05 to (100 +
  // 1800) / 2000 = 0.95.
  safe.safeArea = engine::Rect::FromPositionSize({0.0f, 100.0f}, {1000.0f, 1800.0f});
  loop.StepFrame();
  EXPECT_EQ(rect.anchorMin, glm::vec2(0.0f, 0.05f));
  EXPECT_EQ(rect.anchorMax, glm::vec2(1.0f, 0.95f));
  EXPECT_EQ(rect.OffsetMin(), glm::vec2(0.0f));
  EXPECT_EQ(rect.OffsetMax(), glm::vec2(0.0f));
  // The whole log is compared, so the order of the lines counts, as does their format: plain
  // numbers for pixels, two decimals for anchors.
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Screen Width: 1000, Screen Height: 2000",
                                                      "Safe Area: Position(0, 100), Size(1000, 1800)",
                                                      "Anchor Min: (0.00, 0.05), Anchor Max: (1.00, 0.95)"}));
}

TEST_F(AnimComponents, SafeAreaAdjusterLeavesTheAnchorsOfAScreenWithNoSize) {
  engine::GameObject& o = Make("Safe");
  auto& rect = o.AddComponent<engine::RectTransform>();
  // Four different values, so that a change to any one anchor shows.
  rect.anchorMin = {0.1f, 0.2f};
  rect.anchorMax = {0.3f, 0.4f};
  SafeAreaAdjuster& safe = o.AddComponent<SafeAreaAdjuster>();
  // Dividing by this width would give anchors that are not finite numbers.
  safe.screenWidth = 0;
  loop.StepFrame();
  EXPECT_EQ(rect.anchorMin, glm::vec2(0.1f, 0.2f));
  EXPECT_EQ(rect.anchorMax, glm::vec2(0.3f, 0.4f));
  EXPECT_TRUE(log.Contains("Safe area not applied"));
  EXPECT_FALSE(log.Contains("Anchor Min"));
}

// --- FPSDisplay ----------------------------------------------------------------------------

TEST_F(AnimComponents, FPSDisplayFormatsTwoDecimalsWithHalvesToEven) {
  // 0.125 and 0.375 are exact in binary, so they are true ties: one goes down to .12 and the other
  // up to .38, each to an even last digit. Rounding halves up would give .13 for the first. Below
  // 1 the leading zero is dropped.
  const std::pair<double, const char*> cases[] = {
      {200.0, "200.00"}, {59.8, "59.80"}, {0.125, ".12"}, {0.375, ".38"}, {0.5, ".50"}, {12.0, "12.00"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FPSDisplay::FormatTwoDecimals(value), text) << value;
}

TEST_F(AnimComponents, FPSDisplayShowsAReadingEveryHalfSecondOfRealTime) {
  engine::GameObject& o = Make("FPS");
  engine::Text& text = o.AddComponent<engine::Text>();
  FPSDisplay& fps = o.AddComponent<FPSDisplay>();
  fps.textMesh = &text;
  world.clock().SetTimeScale(1e-6f);  // unscaled time counts
  // 0.3 s is short of the first half second, so the text is still empty. The next 0.3 s carries
  // the total past it.
  loop.RunFor(0.3);
  EXPECT_EQ(text.text, "");
  loop.RunFor(0.3);
  // The loop's frames are 5 ms of real time, and 1000 / 5 = 200 frames a second.
  EXPECT_EQ(text.text, "FPS: 200.00 (5.00 ms)");
  EXPECT_FLOAT_EQ(fps.fps, 200.0f);
}

TEST_F(AnimComponents, FPSDisplayLabelSitsByTheRightEdgeWhenAlignedRight) {
  FPSDisplay& fps = Make("FPS").AddComponent<FPSDisplay>();
  // Right-aligned by default: the left edge is the screen width less the 16 margin and the text
  // width, 540 - 16 - 120 = 404.
  EXPECT_EQ(fps.LabelRect(540, 120.0f).min, glm::vec2(540.0f - 16.0f - 120.0f, 16.0f));
  fps.alignment = 0;
  EXPECT_EQ(fps.LabelRect(540, 120.0f).min, glm::vec2(16.0f, 16.0f));
  // Aligned left, the label has a fixed size and does not follow the text width of 120.
  EXPECT_EQ(fps.LabelRect(540, 120.0f).Size(), glm::vec2(200.0f, 100.0f));
}

// --- Dialogue ------------------------------------------------------------------------------

TEST_F(AnimComponents, DialogueShowsEachMessageForItsFullTimeAndTheFirstBoxWins) {
  engine::GameObject& root = Make("Dialogue");
  engine::GameObject& box = root.AddChild("Box");
  box.SetActive(false);
  engine::Text& text = box.AddComponent<engine::Text>();
  Dialogue& dialogue = root.AddComponent<Dialogue>();
  dialogue.dialogueBox = &box;
  dialogue.dialogueText = &text;
  loop.StepFrame();
  ASSERT_EQ(Dialogue::Instance, &dialogue);
  // Instance is already taken, so the newcomer's object has to be gone after one frame and the
  // pointer must stay on the first.
  Make("Dialogue2").AddComponent<Dialogue>();
  loop.StepFrame();
  EXPECT_EQ(Dialogue::Instance, &dialogue);
  EXPECT_EQ(world.Find("Dialogue2"), nullptr) << "a later box gives way";

  const double start = Now();
  dialogue.ShowDialogueBox("Saved!");
  EXPECT_TRUE(box.ActiveSelf());
  EXPECT_EQ(text.text, "Saved!");
  RunTo(start + 1.0);
  // The first message would close the box at 1.5 s. Shown again at 1.0, the box must stay open
  // until 2.5, so the check at 2.0 fails if the old timer still runs.
  dialogue.ShowDialogueBox("Again");
  RunTo(start + 2.0);
  EXPECT_TRUE(box.ActiveSelf()) << "the second message keeps its 1.5 s";
  RunTo(start + 2.55);
  EXPECT_FALSE(box.ActiveSelf());
  world.Destroy(root);
  loop.StepFrame();
  // Instance is static and outlives the object, so it has to be cleared on destruction or it would
  // point at freed memory, in later tests too.
  EXPECT_EQ(Dialogue::Instance, nullptr);
}

// --- Rotation ------------------------------------------------------------------------------

TEST_F(AnimComponents, RotationTurnsAboutItsOwnForwardAxisOnGameTime) {
  engine::GameObject& o = Make("Wheel");
  // Turned a quarter about y first, so that the wheel's own forward axis no longer lies along the
  // world's z and the two can be told apart.
  o.transform().SetLocalRotation(engine::Euler(0.0f, 90.0f, 0.0f));
  o.AddComponent<Rotation>().rotateSpeed = -90.0f;
  loop.StepFrame();
  RunTo(1.0 + loop.Step());
  // The spin is multiplied on the right, which makes it a turn about the local axis; on the left
  // it would be about the parent's z. One second at -90 degrees a second is a quarter turn. A 5 ms
  // frame more or less is 0.45 degrees, just inside the tolerance.
  const glm::quat expected = engine::Euler(0.0f, 90.0f, 0.0f) * engine::AngleAxis(-90.0f, {0.0f, 0.0f, 1.0f});
  EXPECT_LT(engine::AngleBetween(o.transform().LocalRotation(), expected), 0.5f);
}

}  // namespace
}  // namespace game
