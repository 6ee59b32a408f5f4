// Pictures of the level scene, rendered offscreen exactly as the window draws them: a board is
// drawn, boards differ, and a vehicle that left is no longer in the picture.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "app/LevelView.h"
#include "engine/frontend/Window.h"
#include "tests/frontend/OffscreenWindow.h"
#include "engine/frontend/render/OffscreenTarget.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/Vehicle.h"
#include "game/headless/HeadlessGame.h"

namespace engine::frontend {
using app::LevelView;

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct Picture {
  std::vector<uint8_t> rgba;
  glm::ivec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Distinct colours, counted on a coarse grid so anti-aliased edges do not inflate it.
  size_t Colours() const {
    std::vector<bool> seen(1 << 15);
    size_t n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      const size_t key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
      if (!seen[key]) {
        seen[key] = true;
        ++n;
      }
    }
    return n;
  }
};

double DifferentPixels(const Picture& a, const Picture& b) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                  std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
    n += d > 24;
  }
  return static_cast<double>(n) / static_cast<double>(a.rgba.size() / 4);
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetMinLogLevel(engine::LogLevel::Warning);
    std::string error;
    window_ = clearway_test::OpenOffscreenWindow(kWidth, kHeight, &error);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    ASSERT_TRUE(target_.Create(kWidth, kHeight, 4, &error)) << error;
    ASSERT_TRUE(view_.Init(&error)) << error;
  }
  void TearDown() override { engine::SetMinLogLevel(engine::LogLevel::Info); }

  // Plays `level` to game time `at`, tapping `tap` (if any) at 0.5 s, and renders that frame.
  Picture Render(int level, double at, const std::string& tap = "") {
    game::HeadlessGame game({game::HeadlessGame::DefaultContentDir()});
    EXPECT_TRUE(game.Ready());
    game.OpenLevel(level);
    bool tapped = tap.empty();
    while (game.world().clock().Time() < at) {
      game.loop().StepFrame();
      game::GamePlayManager* gpm = game::GamePlayManager::Instance;
      if (!tapped && gpm && gpm->vehicles && game.world().clock().Time() >= 0.5) {
        tapped = true;
        if (engine::GameObject* v = gpm->vehicles->gameObject().FindChild(tap)) v->GetComponent<game::Vehicle>()->OnTap();
      }
      view_.Observe(game.world());
    }
    EXPECT_TRUE(tapped) << tap << " was never on the board";
    target_.Bind();
    view_.Draw(game.world(), kWidth, kHeight);
    stats_ = view_.Stats();
    // Where the bonnet of car_3 is on the screen (off the centre line beneath it), for the tests
    // that look at it.
    if (game::GamePlayManager* gpm = game::GamePlayManager::Instance; gpm && gpm->vehicles) {
      if (engine::GameObject* v = gpm->vehicles->gameObject().FindChild("car_3")) {
        const auto* body = v->Child(static_cast<size_t>(game::VehiclePart::Body)).GetComponent<MeshRenderer>();
        const glm::vec3 bonnet = v->transform().TransformPoint(
            body->center + glm::vec3(body->size.x * 0.3f, body->size.y * 0.02f, body->size.z * 0.45f));
        const glm::vec3 s = Camera::Main(game.world())->WorldToScreenPoint(bonnet);
        bonnet_ = {static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
      }
    }
    return {target_.ReadPixels()};
  }

  std::unique_ptr<Window> window_;
  OffscreenTarget target_;
  LevelView view_;
  SceneStats stats_;
  glm::ivec2 bonnet_{-1, -1};
};

TEST_F(ScreenshotTest, DrawsTheBoardAndTwoBoardsDiffer) {
  const Picture first = Render(1, 1.0);
  // Ground, roads, markings, vehicles, arrows, text: a board is far from a flat fill.
  EXPECT_GT(first.Colours(), 40u);
  EXPECT_GE(stats_.meshInstances, 3 * 3 + 2 + 1) << "three vehicles with body, shadow and arrow, two roads, ground";
  const Picture second = Render(2, 1.0);
  EXPECT_GT(second.Colours(), 40u);
  EXPECT_GT(DifferentPixels(first, second), 0.02);
}

TEST_F(ScreenshotTest, AVehicleIsDrawnWhereItStandsAndIsGoneOnceItLeft) {
  const Picture before = Render(1, 0.4);
  const glm::ivec2 at = bonnet_;
  ASSERT_TRUE(at.x >= 0 && at.x < kWidth && at.y >= 0 && at.y < kHeight) << "car_3 is on the screen";
  // car_3 is amber: warm and bright on the bonnet...
  const glm::ivec3 paint = before.At(at.x, at.y);
  EXPECT_GT(paint.x - paint.z, 100) << paint.x << "," << paint.y << "," << paint.z;
  // ... and after it drove off, the same pixel shows the grey road.
  const Picture after = Render(1, 3.0, "car_3");
  const glm::ivec3 road = after.At(at.x, at.y);
  EXPECT_LT(std::abs(road.x - road.z), 30) << road.x << "," << road.y << "," << road.z;
  EXPECT_LT(road.x, 120);
}

}  // namespace
}  // namespace engine::frontend
