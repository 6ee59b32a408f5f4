#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/SplashSceneController.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game {
namespace {

class SplashLoading : public testing::FreshGame {
 protected:
  // The loading screen as the start scene has it (its fields set before it wakes), stepped `step`
  // seconds a frame. Returns once the scene is active; its first frame is the next one.
  void Open(double step, float duration = 2.0f) {
    loop.SetStep(step);
    world.scenes().Register("Splash", [this, duration](engine::Scene& scene) {
      engine::GameObject& canvas = scene.CreateObject("SplashCanvas");
      logo = &canvas.AddChild("LogoArea");
      text = &canvas.AddChild("LoadingText").AddComponent<engine::Text>();
      bar = &canvas.AddChild("Bar").AddComponent<engine::Image>();
      bar->fillAmount = 0.0f;
      SplashSceneController& c = canvas.AddComponent<SplashSceneController>();
      c.durationInSeconds = duration;
      c.loadingText = text;
      c.loadingFillerBar = bar;
      c.LogoArea = logo;
    });
    world.scenes().LoadScene("Splash");
    loop.StepFrame();
    ASSERT_EQ(world.ActiveScene().Name(), "Splash");
  }

  engine::World world;
  engine::FrameLoop loop{world};
  engine::GameObject* logo = nullptr;
  engine::Text* text = nullptr;
  engine::Image* bar = nullptr;
};

TEST_F(SplashLoading, PercentRoundsHalvesToEven) {
  // A step of 1/128 s over 1.5625 s adds exactly half a percent a frame, so every other frame
  // is an exact half and the tie rule alone decides it. Frame k shows the timer of k - 1 steps.
  Open(1.0 / 128.0, 1.5625f);
  std::vector<std::string> shown;
  std::vector<float> fills;
  for (int frame = 1; frame <= 202; ++frame) {
    loop.StepFrame();
    shown.push_back(text->text);
    fills.push_back(bar->fillAmount);
  }
  struct Case {
    int frame;
    const char* text;
  };
  for (Case c : {Case{1, "0%"}, {2, "0%"}, {3, "1%"}, {4, "2%"}, {5, "2%"}, {6, "2%"}, {7, "3%"}, {8, "4%"},
                 {10, "4%"}, {12, "6%"}, {198, "98%"}, {199, "99%"}, {200, "100%"}, {201, "100%"}}) {
    EXPECT_EQ(shown[c.frame - 1], c.text) << "frame " << c.frame;
  }
  EXPECT_FLOAT_EQ(fills[100], 100.0f / 200.0f) << "the bar is the timer over the duration";
  EXPECT_FLOAT_EQ(fills.back(), 1.0f);
}

TEST_F(SplashLoading, EndsOnAHundredPercentAndAFullBarAfterTheDuration) {
  Open(engine::FrameLoop::kDefaultStep);
  loop.RunFor(1.0);
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f);
  EXPECT_TRUE(text->text == "49%" || text->text == "50%") << text->text;
  loop.RunFor(1.02);
  EXPECT_EQ(text->text, "100%");
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
  // Nothing else moves it: it stays full however long the start scene waits for the SDK.
  loop.RunFor(30.0);
  EXPECT_EQ(text->text, "100%");
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
}

TEST_F(SplashLoading, TheBarFollowsGameTimeAndTheLogoRealTime) {
  Open(engine::FrameLoop::kDefaultStep);
  EXPECT_FALSE(logo->ActiveSelf()) << "hidden from the start";
  world.clock().SetTimeScale(0.25f);
  loop.RunFor(0.98);
  EXPECT_FALSE(logo->ActiveSelf());
  loop.RunFor(0.04);
  EXPECT_TRUE(logo->ActiveSelf()) << "a second of real time after the scene started";
  EXPECT_NEAR(bar->fillAmount, 0.125f, 0.01f) << "a quarter of a second of game time";
  loop.RunFor(7.0);
  EXPECT_EQ(text->text, "100%");
}

TEST_F(SplashLoading, NoDurationShowsAHundredAtOnce) {
  Open(engine::FrameLoop::kDefaultStep, 0.0f);
  loop.StepFrame();
  EXPECT_EQ(text->text, "100%");
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
}

}  // namespace
}  // namespace game
