// The pause panel's colour-blind switch in the level scene: off at first, each press shown and
// stored, and the stored choice in force from the first frame of every level scene after it.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/ColourBlindMode.h"
#include "tests/game/powerups/PowerUpScreen.h"

namespace game {
namespace {

constexpr const char* kButton = "Canvas/PausePanel/Card/ColourBlindButton";  // as a run script clicks it
constexpr const char* kOffMark = "PausePanel/Card/ColourBlindButton/Face/Off";

class ColourBlindSwitch : public testing::PowerUpScreen {
 protected:
  bool ClickSwitch() {
    engine::GameObject* o = world().Find(kButton);
    EXPECT_NE(o, nullptr) << kButton << " is not on screen";
    return o && o->GetComponent<engine::Button>()->Click();
  }
  bool OffMarkShown() {
    engine::GameObject* mark = Screen(kOffMark);
    EXPECT_NE(mark, nullptr);
    return mark && mark->ActiveSelf();
  }
};

TEST_F(ColourBlindSwitch, IsOffAtFirstAndEveryPressIsShownAndStored) {
  OpenLevel(1);
  EXPECT_FALSE(ColourBlindMode::IsOn());
  EXPECT_EQ(world().Find(kButton), nullptr) << "inside the closed pause panel";
  ASSERT_TRUE(Click("PauseButton"));
  EXPECT_TRUE(OffMarkShown());
  EXPECT_FALSE(store().HasKey(ColourBlindMode::prefs_colourBlindMode)) << "nothing stored before a press";

  ASSERT_TRUE(ClickSwitch());
  EXPECT_TRUE(ColourBlindMode::IsOn());
  EXPECT_FALSE(OffMarkShown());
  EXPECT_EQ(store().GetInt("ColourBlindMode", -1), 1);

  ASSERT_TRUE(ClickSwitch());
  EXPECT_FALSE(ColourBlindMode::IsOn());
  EXPECT_TRUE(OffMarkShown());
  EXPECT_EQ(store().GetInt("ColourBlindMode", -1), 0);
}

TEST_F(ColourBlindSwitch, TheStoredChoiceHoldsFromTheFirstFrameOfEveryLevelScene) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  const Case cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
    if (c.stored) {
      store().SetInt("ColourBlindMode", *c.stored);
    } else {
      store().DeleteKey("ColourBlindMode");
    }
    OpenLevel(2);
    EXPECT_EQ(ColourBlindMode::IsOn(), c.on);
    EXPECT_EQ(OffMarkShown(), !c.on);
    // The next scene takes over from this one, whichever of the two goes first.
    OpenLevel(3);
    EXPECT_EQ(ColourBlindMode::IsOn(), c.on);
    ASSERT_NE(ColourBlindMode::instance, nullptr);
    EXPECT_EQ(&ColourBlindMode::instance->gameObject(), world().Find("ColourBlindMode"));
  }
}

}  // namespace
}  // namespace game
