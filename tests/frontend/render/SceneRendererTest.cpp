// The scene renderer's pixels, drawn offscreen without multisampling: each face in its colour lit
// as it faces the light, the road, ground and crossing patterns on their own shapes, and where
// roads cross, the higher one on top and of two at one height the later one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/frontend/Window.h"
#include "tests/frontend/OffscreenWindow.h"
#include "engine/frontend/render/OffscreenTarget.h"
#include "engine/frontend/render/SceneRenderer.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine::frontend {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));  // the renderer's
const glm::vec3 kMarking{0.94f, 0.94f, 0.9f};

// A colour lit on a face of this world normal, as the renderer lights it.
glm::vec3 Lit(const glm::vec3& color, const glm::vec3& normal) {
  return color * (0.52f + 0.52f * std::max(glm::dot(glm::normalize(normal), kLight), 0.0f));
}

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = clearway_test::OpenOffscreenWindow(kWidth, kHeight, &error, 0);
    if (!window_) GTEST_SKIP() << "no OpenGL 3.3 context here: " << error;
    ASSERT_TRUE(target_.Create(kWidth, kHeight, 0, &error)) << error;
    ASSERT_TRUE(renderer_.Init(&error)) << error;
    NewWorld();
  }

  // An empty world seen from above and behind, as the boards are.
  void NewWorld() {
    world_ = std::make_unique<World>();
    GameObject& eye = world_->CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0.0f, 20.0f, -12.0f});
    eye.transform().SetRotation(Euler(60.0f, 0.0f, 0.0f));
    camera_ = &eye.AddComponent<Camera>();
    camera_->orthographicSize = 5.0f;
    camera_->pixelWidth = kWidth;
    camera_->pixelHeight = kHeight;
  }

  MeshRenderer& Look(const char* name, MeshShape shape, const glm::vec3& size, const glm::vec3& color, float yaw = 0,
                     int variant = 0) {
    GameObject& o = world_->CreateObject(name);
    o.transform().SetRotation(Euler(0.0f, yaw, 0.0f));
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.color = glm::vec4(color, 1.0f);
    r.variant = variant;
    return r;
  }

  void Render() {
    target_.Bind();
    renderer_.Draw(*world_, *camera_, kWidth, kHeight, {});
    pixels_ = target_.ReadPixels();
  }

  // The colour drawn where `r` shows the point `local` of its own frame (scaled by its size).
  glm::vec3 At(const MeshRenderer& r, const glm::vec3& local) const {
    const glm::vec3 world = r.gameObject().transform().TransformPoint(r.center + local * r.size);
    const glm::vec3 screen = camera_->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off the picture";
    const size_t i = (static_cast<size_t>(std::clamp(y, 0, kHeight - 1)) * kWidth +
                      static_cast<size_t>(std::clamp(x, 0, kWidth - 1))) * 4;
    return glm::vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
  }

  static void ExpectColor(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
    constexpr float kTolerance = 3.0f / 255.0f;
    EXPECT_NEAR(got.x, want.x, kTolerance) << what;
    EXPECT_NEAR(got.y, want.y, kTolerance) << what;
    EXPECT_NEAR(got.z, want.z, kTolerance) << what;
  }

  std::unique_ptr<Window> window_;
  OffscreenTarget target_;
  SceneRenderer renderer_;
  std::unique_ptr<World> world_;
  Camera* camera_ = nullptr;
  std::vector<uint8_t> pixels_;
};

TEST_F(SceneRendererTest, EachFaceIsItsColourLitAsItFacesTheLight) {
  // Turned, so that the faces the camera sees are lit three different ways.
  const glm::vec3 color{0.8f, 0.4f, 0.2f};
  const MeshRenderer& box = Look("Box", MeshShape::Box, {4.0f, 2.0f, 4.0f}, color, 30.0f);
  Render();
  const Transform& t = box.gameObject().transform();
  struct Face {
    const char* name;
    glm::vec3 local;  // its middle, in the unit box
    glm::vec3 normal;
  };
  const Face faces[] = {
      {"top", {0, 0.5f, 0}, {0, 1, 0}}, {"front", {0, 0, -0.5f}, {0, 0, -1}}, {"side", {0.5f, 0, 0}, {1, 0, 0}}};
  for (const Face& face : faces) {
    ExpectColor(At(box, face.local), Lit(color, t.TransformDirection(face.normal)), face.name);
  }
}

TEST_F(SceneRendererTest, PatternsLieOnTheirOwnShapes) {
  const glm::vec3 asphalt{0.27f, 0.29f, 0.33f}, grass{0.55f, 0.74f, 0.52f};
  const MeshRenderer& ground = Look("Ground", MeshShape::Ground, {200.0f, 0.0f, 200.0f}, grass);
  // A road of two lanes (edge lines, a dashed centre line), and a crossing on a second road.
  MeshRenderer& road = Look("Road", MeshShape::Road, {6.0f, 0.02f, 40.0f}, asphalt, 0.0f, 2);
  road.center = {-2.0f, 0.01f, 0.0f};
  MeshRenderer& crossing = Look("Crossing", MeshShape::Crossing, {1.6f, 0.02f, 3.0f}, asphalt, 0.0f);
  crossing.center = {1.8f, 0.05f, 0.0f};
  Render();
  const glm::vec3 up{0, 1, 0};
  struct Sample {
    const char* what;
    const MeshRenderer* on;
    glm::vec3 local;
    glm::vec3 color;
  };
  // Points of the road and the crossing in units from their middle (the unit frame times size).
  auto onRoad = [&](float across, float along) { return glm::vec3(across / 6.0f, 0.5f, along / 40.0f); };
  auto onCrossing = [&](float along) { return glm::vec3(0.0f, 0.5f, along / 3.0f); };
  const Sample samples[] = {
      {"the road between its lines", &road, onRoad(1.5f, 0.6f), asphalt},
      {"its edge line", &road, onRoad(6.0f * 0.5f - 0.27f, 0.6f), kMarking},
      {"its centre line, on a dash", &road, onRoad(0.0f, 0.6f), kMarking},
      {"its centre line, between dashes", &road, onRoad(0.0f, 1.8f), asphalt},
      {"a crossing's bar", &crossing, onCrossing(0.0f), kMarking},
      {"between its bars", &crossing, onCrossing(0.5f), asphalt},
      {"a tile of the ground", &ground, {2.2f / 200.0f, 0, 2.5f / 200.0f}, grass},
      {"the next tile, a shade darker", &ground, {2.2f / 200.0f, 0, 4.5f / 200.0f}, grass * 0.965f},
  };
  for (const Sample& s : samples) ExpectColor(At(*s.on, s.local), Lit(s.color, up), s.what);
}

TEST_F(SceneRendererTest, WhereRoadsCrossTheHigherShowsAndOfTwoAtOneHeightTheLater) {
  const glm::vec3 red{0.7f, 0.2f, 0.2f}, blue{0.2f, 0.2f, 0.7f};
  struct Case {
    float first, second;  // the heights of the road along and the road across, drawn in that order
    glm::vec3 shown;
  };
  const Case cases[] = {{0.01f, 0.01f, blue}, {0.03f, 0.01f, red}, {0.01f, 0.03f, blue}, {0.03f, 0.03f, blue}};
  for (const Case& c : cases) {
    SCOPED_TRACE("heights " + std::to_string(c.first) + ", " + std::to_string(c.second));
    NewWorld();
    MeshRenderer& along = Look("Along", MeshShape::Road, {3.0f, 0.02f, 20.0f}, red, 0.0f, 1);
    along.center.y = c.first;
    MeshRenderer& across = Look("Across", MeshShape::Road, {3.0f, 0.02f, 20.0f}, blue, 90.0f, 1);
    across.center.y = c.second;
    Render();
    ExpectColor(At(along, {0, 0.5f, 0}), Lit(c.shown, {0, 1, 0}), "the middle of the crossing");
  }
}

}  // namespace
}  // namespace engine::frontend
