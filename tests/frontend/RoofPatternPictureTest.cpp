// Colour-blind mode in the pictures the window and the screenshots draw: while it is on, every
// vehicle carries its colour's pattern on its top, drawn over the body in its tone; switched off,
// the board is drawn exactly as before; the patterns' meshes are made once and drawn instanced.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "app/LevelView.h"
#include "engine/frontend/Window.h"
#include "tests/frontend/OffscreenWindow.h"
#include "engine/frontend/render/OffscreenTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/ColourBlindMode.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/RoofPattern.h"
#include "game/gameplay/VehicleLook.h"
#include "tests/game/powerups/PowerUpScreen.h"

namespace game {
namespace {

using engine::Json;
using engine::frontend::Decal;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

Json Vehicle(const std::string& name, float x, float z, float yaw, const char* size) {
  const float out = yaw > 0.0f ? 80.0f : -80.0f;
  return {{"name", name},      {"position", {x, 0.6f, z}}, {"yaw", yaw}, {"size", size}, {"direction", "Forward"},
          {"waypoints", {{out, 0.6f, z}}}};
}

// Eight vehicles, one of each palette colour (by their place in the list): hatchbacks, saloons,
// trucks and buses, all side on to the camera so that no cabin stands between it and a badge, and
// clear of the top bar and the power-up bar.
Json TestBoard() {
  Json vehicles = Json::array();
  const char* sizes[] = {"Smaller", "Normal", "Bigger", "Bigger"};
  for (int i = 0; i < 8; ++i) {
    const std::string name = (i % 4 == 3 ? "bus_" : "car_") + std::to_string(i + 1);
    vehicles.push_back(Vehicle(name, i % 2 ? 3.0f : -3.0f, -6.5f + 1.5f * static_cast<float>(i), i % 2 ? 90.0f : -90.0f,
                               sizes[i % 4]));
  }
  return {{"camera", {{"orthographicSize", 9}}}, {"vehicles", vehicles}};
}

struct Picture {
  std::vector<uint8_t> rgba;
  glm::ivec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

class RoofPatternPicture : public testing::PowerUpScreen {
 protected:
  void SetUp() override {
    std::string error;
    window_ = clearway_test::OpenOffscreenWindow(kWidth, kHeight, &error);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    ASSERT_TRUE(target_.Create(kWidth, kHeight, 4, &error)) << error;
    ASSERT_TRUE(view_.Init(&error)) << error;
    OpenBoard(TestBoard());
    // Past the intro, every vehicle grown in and parked.
    Run(6.0);
  }

  Picture Draw() {
    target_.Bind();
    view_.Draw(world(), kWidth, kHeight);
    return {target_.ReadPixels()};
  }

  static size_t DifferentPixels(const Picture& a, const Picture& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
      n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    }
    return n;
  }

  // The decals by the vehicle whose body they lie on.
  std::map<std::string, std::vector<Decal>> DecalsByVehicle() const {
    std::map<std::string, std::vector<Decal>> out;
    for (const Decal& d : view_.RoofDecals()) out[d.onto->gameObject().Parent()->Name()].push_back(d);
    return out;
  }

  std::unique_ptr<engine::frontend::Window> window_;
  engine::frontend::OffscreenTarget target_;
  app::LevelView view_;
};

TEST_F(RoofPatternPicture, EveryVehicleCarriesItsColoursPatternWhileTheModeIsOn) {
  ASSERT_NE(ColourBlindMode::instance, nullptr);
  const Picture off = Draw();
  EXPECT_TRUE(view_.RoofDecals().empty());
  const int offCalls = view_.Stats().drawCalls;

  ColourBlindMode::instance->setColourBlind();  // as the pause panel's switch does
  const Picture on = Draw();
  const std::map<std::string, std::vector<Decal>> decals = DecalsByVehicle();
  std::map<int, RoofPattern::Kind> patternOfMesh;
  for (int i = 0; i < 8; ++i) {
    const std::string name = (i % 4 == 3 ? "bus_" : "car_") + std::to_string(i + 1);
    SCOPED_TRACE(name);
    const auto found = decals.find(name);
    ASSERT_NE(found, decals.end()) << "no pattern on it";
    const engine::GameObject& vehicle = V(name).gameObject();
    const auto* body = vehicle.Child(static_cast<size_t>(VehiclePart::Body)).GetComponent<engine::MeshRenderer>();
    const RoofPattern::Kind pattern = VehicleLook::kPalettePatterns[static_cast<size_t>(i)];
    for (const Decal& d : found->second) {
      EXPECT_EQ(d.onto, body);
      // One mesh per pattern, whichever vehicle it is on.
      const auto [mesh, fresh] = patternOfMesh.emplace(d.mesh, pattern);
      EXPECT_EQ(mesh->second, pattern) << "a mesh drawn for two patterns";
      // On the top of the body, within its outline.
      const glm::vec3 at(d.local[3]);
      EXPECT_LE(std::abs(at.x), body->size.x * 0.5f);
      EXPECT_LE(std::abs(at.z), body->size.z * 0.5f);
      EXPECT_GE(at.y, -body->size.y * 0.5f);
      EXPECT_EQ(glm::vec4(d.color.x, d.color.y, d.color.z, 1.0f), d.color);
    }
  }
  EXPECT_EQ(patternOfMesh.size(), RoofPattern::kCount);
  // Instanced: at most one more draw call per pattern, however many badges.
  EXPECT_LE(view_.Stats().drawCalls, offCalls + static_cast<int>(RoofPattern::kCount));
  EXPECT_GT(DifferentPixels(off, on), 2000u) << "the badges are seen";

  // The next frame draws the same meshes again: nothing is made per frame.
  std::set<int> meshes;
  for (const Decal& d : view_.RoofDecals()) meshes.insert(d.mesh);
  Draw();
  for (const Decal& d : view_.RoofDecals()) EXPECT_TRUE(meshes.count(d.mesh)) << d.mesh;

  ColourBlindMode::instance->setColourBlind();
  const Picture again = Draw();
  EXPECT_TRUE(view_.RoofDecals().empty());
  EXPECT_EQ(DifferentPixels(off, again), 0u) << "switched off, the board is drawn as it was";
}

// A badge on a bonnet, a boot, a cab or a roof is drawn over its panel (not lost in it) in its
// tone: a point inside the pattern's first piece shows the tone, lit as the tops are.
TEST_F(RoofPatternPicture, ABadgeBesideTheArrowShowsItsToneOverThePanel) {
  ColourBlindMode::instance->setColourBlind();
  const Picture on = Draw();
  const engine::Camera& camera = *engine::Camera::Main(world());
  size_t checked = 0;
  for (const auto& [name, list] : DecalsByVehicle()) {
    const engine::GameObject& vehicle = V(name).gameObject();
    const auto* arrows = &vehicle.Child(static_cast<size_t>(VehiclePart::Arrows));
    float arrowSide = 0.0f;
    for (size_t i = 0; i < arrows->ChildCount(); ++i) {
      if (arrows->Child(i).ActiveSelf()) arrowSide = arrows->Child(i).GetComponent<engine::MeshRenderer>()->size.x;
    }
    for (const Decal& d : list) {
      if (std::abs(d.local[0][0] - arrowSide) < 1e-4f) continue;  // the one under the arrow, round its strokes
      const RoofPattern::Polygon& piece = RoofPattern::Shape(vehicle.GetComponent<VehicleLook>()->Pattern()).front();
      glm::vec2 middle(0.0f);
      for (const glm::vec2& p : piece) middle += p / static_cast<float>(piece.size());
      const glm::vec3 local = glm::vec3(d.local * glm::vec4(middle.x, 0.0f, middle.y, 1.0f)) + d.onto->center;
      const glm::vec3 s = camera.WorldToScreenPoint(d.onto->transform().TransformPoint(local));
      const glm::ivec3 pixel = on.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
      // Tops are lit at 0.52 + 0.52 * the light's height over them (its direction has y = 1 over a
      // length of about 1.193).
      const glm::vec3 expected = glm::vec3(d.color) * (0.52f + 0.52f / 1.1927f) * 255.0f;
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(pixel[c], expected[c], 24.0f) << name << " at " << s.x << "," << s.y;
      }
      ++checked;
    }
  }
  EXPECT_GE(checked, 8u);
}

}  // namespace
}  // namespace game
