// Camera::Main keeps its answer between calls: every change that can alter the answer must be
// seen at once, in the same frame, without a frame passing in between.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

struct TwoCameras {
  World world;
  GameObject& rig = world.CreateObject("Rig");
  GameObject& mainObject = rig.AddChild("Main Camera");
  GameObject& otherObject = world.CreateObject("Other Camera");
  Camera& main = mainObject.AddComponent<Camera>();
  Camera& other = otherObject.AddComponent<Camera>();
  GameObject& bystander = world.CreateObject("Bystander");

  TwoCameras() {
    mainObject.SetTag("MainCamera");
    world.Frame(0.005);
  }
};

TEST(CameraMain, SeesEveryChangeThatAltersTheAnswerAtOnce) {
  TwoCameras s;
  ASSERT_EQ(Camera::Main(s.world), &s.main);

  s.world.Destroy(s.bystander);
  EXPECT_EQ(Camera::Main(s.world), &s.main) << "another object going changes nothing";

  s.otherObject.SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(s.world), &s.main) << "the first enabled camera with the tag wins";
  s.main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(s.world), &s.other);
  s.main.SetEnabled(true);
  s.otherObject.SetTag("Untagged");
  EXPECT_EQ(Camera::Main(s.world), &s.main);

  s.mainObject.SetTag("Untagged");
  EXPECT_EQ(Camera::Main(s.world), nullptr);
  s.mainObject.SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(s.world), &s.main);

  World elsewhere;
  EXPECT_EQ(Camera::Main(elsewhere), nullptr) << "a camera of another world is not this world's";
  EXPECT_EQ(Camera::Main(s.world), &s.main);

  // Destroyed through its parent, in the middle of a frame: gone before the frame ends.
  s.world.Destroy(s.rig);
  EXPECT_EQ(Camera::Main(s.world), nullptr);
  s.world.Frame(0.005);
  EXPECT_EQ(Camera::Main(s.world), nullptr);
}

}  // namespace
}  // namespace engine
