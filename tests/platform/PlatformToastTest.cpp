// Toasts: heard by the observer, on screen for 2 s of unscaled time, the newest replacing the last.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

class PlatformToastTest : public PlatformFixture {
 protected:
  // The toast on screen, "" when none.
  std::string OnScreen() {
    engine::GameObject* text = world.Find("Toast/Panel/Text");
    return text ? text->GetComponent<engine::Text>()->text : "";
  }
  size_t ToastObjects() {
    size_t n = 0;
    const engine::Scene& s = world.PersistentScene();
    for (size_t i = 0; i < s.RootCount(); ++i) n += s.Root(i).Name() == "Toast";
    return n;
  }
};

TEST_F(PlatformToastTest, ShowsForTwoSecondsOfUnscaledTimeAndTheNewestReplacesTheLast) {
  Start();
  // The game is paused: the toast still goes on real time.
  world.clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  platform->toast().Show("Ad is not available right now");
  EXPECT_EQ(observer.lines, std::vector<std::string>{"toast Ad is not available right now"});
  Run(1.5);
  EXPECT_EQ(OnScreen(), "Ad is not available right now");
  platform->toast().Show("Please check your internet");
  Run(0.01);
  EXPECT_EQ(OnScreen(), "Please check your internet");
  EXPECT_EQ(ToastObjects(), 1u);
  Run(1.9);
  EXPECT_EQ(OnScreen(), "Please check your internet") << "the new toast gets its own full time";
  Run(0.2);
  EXPECT_EQ(OnScreen(), "");
  EXPECT_EQ(ToastObjects(), 0u);
  EXPECT_EQ(platform->toast().LastText(), "Please check your internet");
}

}  // namespace
}  // namespace platform::test
