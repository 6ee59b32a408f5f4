// The run script played against a world and the phone's stand-ins: which actions run when, in
// which order, and which button a caption finds.

#include <string>

#include <gtest/gtest.h>

#include "app/RunScript.h"
#include "app/ScriptPlayer.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"

namespace {

using app::RunScript;
using app::ScriptPlayer;

// Plays short scripts against a world and a phone built in memory, with the test choosing each
// frame time it passes to RunDue. Script turns JSON text into actions, ScriptPlayer applies them,
// and the test reads the effect from the phone, from button listeners or from the captured log. A
// player remembers which actions it has run, so successive RunDue calls in a test move forward in
// time.
RunScript Script(const std::string& text) {
  std::string error;
  std::optional<RunScript> s = RunScript::Parse(text, &error);
  EXPECT_TRUE(s) << error;
  return s.value_or(RunScript{});
}

class ScriptPlayerTest : public ::testing::Test {
 protected:
  // The caption goes on a child object by default, or on the button's own object when
  // `captionOnChild` is false, so tests can set up either layout.
  engine::Button& AddButton(const std::string& name, const std::string& caption, bool captionOnChild = true) {
    engine::GameObject& o = world.CreateObject(name);
    engine::Button& b = o.AddComponent<engine::Button>();
    engine::GameObject& label = captionOnChild ? o.AddChild("Label") : o;
    label.AddComponent<engine::Text>().text = caption;
    return b;
  }

  engine::World world;
  // The phone is built from `world`, so it must be declared after it: members are constructed in
  // this order and destroyed in reverse.
  platform::Platform phone{world, platform::Platform::Options{}};
};

TEST_F(ScriptPlayerTest, ActionsDueOnOneFrameRunInFileOrderNotTimeOrder) {
  // Both are due at 0.005 s: the file says offline, then online again.
  ScriptPlayer player(Script(R"([{"at": 0.004, "do": "network", "online": false},
                                 {"at": 0.001, "do": "network", "online": true}])"),
                      world, phone);
  // Sorting by time would run the 0.001 s action first and leave the phone offline; file order
  // ends with it online.
  player.RunDue(0.005);
  EXPECT_TRUE(phone.reachability().Online());
}

TEST_F(ScriptPlayerTest, AnActionRunsOnceAndNotBeforeItsTime) {
  ScriptPlayer player(Script(R"([{"at": 1, "do": "focus", "gained": false},
                                 {"at": 2, "do": "clock", "advance": 86400},
                                 {"at": 3, "do": "quit"}])"),
                      world, phone);
  // Taken before any action runs, so the checks below measure the jump itself and not the absolute
  // time.
  const double wall = phone.WallSeconds();
  player.RunDue(0.995);
  EXPECT_TRUE(phone.focus().Focused());
  // A frame time that is a sum of steps lands a hair short of 1 s and is still that moment.
  player.RunDue(0.995 + 0.005 - 1e-12);
  // The frame at 0.995 s was 5 ms early and did nothing. This one is short of 1 s by about 1e-12,
  // which counts as rounding error, so the action runs.
  EXPECT_FALSE(phone.focus().Focused());
  // Focus is restored by hand so that a second run of the same action would be noticed.
  phone.focus().Set(true);
  player.RunDue(2.5);
  EXPECT_TRUE(phone.focus().Focused()) << "the focus action ran once only";
  EXPECT_NEAR(phone.WallSeconds() - wall, 86400, 1e-6);
  player.RunDue(2.6);
  EXPECT_NEAR(phone.WallSeconds() - wall, 86400, 1e-6) << "the clock jumped once only";
  EXPECT_FALSE(player.QuitAsked());
  player.RunDue(3);
  EXPECT_TRUE(player.QuitAsked());
}

TEST_F(ScriptPlayerTest, AClickByCaptionTakesTheFirstActiveButtonShowingExactlyThat) {
  engine::Button& hidden = AddButton("Hidden", "PLAY");
  engine::Button& almost = AddButton("Almost", "PLAY!");
  engine::Button& play = AddButton("Play", "PLAY");
  engine::Button& second = AddButton("Second", "PLAY", false);
  // Created first and with the right caption, this button would win if the search did not skip
  // inactive objects.
  hidden.gameObject().SetActive(false);
  // Each listener adds its own power of ten, so the sum tells which buttons were pressed and how
  // often. The expected 11 is one press of `play` and one of `second`.
  int clicked = 0;
  play.onClick.AddListener([&] { clicked += 1; });
  second.onClick.AddListener([&] { clicked += 10; });
  hidden.onClick.AddListener([&] { clicked += 100; });
  almost.onClick.AddListener([&] { clicked += 1000; });
  EXPECT_EQ(ScriptPlayer::ButtonWithText(world, "PLAY"), &play);
  // A caption that merely begins with the text is no match. "PLAY!" on an earlier button tests the
  // same thing for the search above.
  EXPECT_EQ(ScriptPlayer::ButtonWithText(world, "PLA"), nullptr);

  // "Second" shows the same caption but comes later, so the caption click goes to `play` and the
  // path is what reaches this one.
  ScriptPlayer player(Script(R"([{"at": 0, "do": "click", "text": "PLAY"},
                                 {"at": 0, "do": "click", "path": "Second"}])"),
                      world, phone);
  player.RunDue(0);
  EXPECT_EQ(clicked, 11);
}

TEST_F(ScriptPlayerTest, AClickOrTapThatFindsNothingWarnsAndGoesOn) {
  engine::Button& off = AddButton("Off", "OFF");
  // The object stays active and shows the right caption, yet a button that is not interactable
  // counts as nothing to click.
  off.interactable = false;
  world.CreateObject("NoButton");
  // The capture has to exist before RunDue, or the warnings would be missed.
  engine::LogCapture log;
  ScriptPlayer player(Script(R"([{"at": 0, "do": "click", "path": "Nowhere"},
                                 {"at": 0, "do": "click", "path": "NoButton"},
                                 {"at": 0, "do": "click", "text": "OFF"},
                                 {"at": 0, "do": "tap", "vehicle": "car_1"},
                                 {"at": 0, "do": "closeAd"},
                                 {"at": 0, "do": "quit"}])"),
                      world, phone);
  player.RunDue(0);
  const std::vector<std::pair<engine::LogLevel, std::string>> expected = {
      {engine::LogLevel::Warning, "run: click \"Nowhere\": nothing to click"},
      {engine::LogLevel::Warning, "run: click \"NoButton\": nothing to click"},
      {engine::LogLevel::Warning, "run: click \"OFF\": nothing to click"},
      {engine::LogLevel::Warning, "run: tap \"car_1\": no such vehicle"},
  };
  // The full list is compared in order, so it also shows that closing an ad when none is open logs
  // nothing.
  EXPECT_EQ(log.Lines(), expected);
  EXPECT_TRUE(player.QuitAsked()) << "the actions after the misses still ran";
}

}  // namespace
