// The run script as a person writes it: every action read with its values, every mistake refused
// in one line that names the action.

#include <string>

#include <gtest/gtest.h>

#include "app/RunScript.h"

namespace {

using app::RunScript;
using Kind = RunScript::Kind;

// Hands script text to RunScript::Parse and checks both of its outcomes: a script whose actions
// carry the values written, or an empty result with the reason in `error`. Accepted scripts are
// checked field by field. Faults in valid JSON are checked against the full message through a
// table of refusals, and broken JSON by the start of its message alone.
TEST(RunScript, ReadsEveryActionInFileOrder) {
  std::string error;
  const std::optional<RunScript> script = RunScript::Parse(R"([
    {"at": 2.5, "do": "click", "path": "Canvas/Play"},
    {"at": 1, "do": "click", "text": "PLAY"},
    {"at": 3, "do": "tap", "vehicle": "car_1"},
    {"at": 4, "do": "focus", "gained": false},
    {"at": 5, "do": "network", "online": true},
    {"at": 6, "do": "closeAd"},
    {"at": 7, "do": "clock", "advance": -3600},
    {"at": 0, "do": "quit"}
  ])",
                                                           &error);
  // Stops on a refusal and prints its reason, because the script is dereferenced next and an empty
  // optional must not be.
  ASSERT_TRUE(script) << error;
  const auto& a = script->Actions();
  // The count is fatal because the checks below index up to a[7].
  ASSERT_EQ(a.size(), 8u);
  // File order is kept, not time order: actions due on the same frame run as written.
  EXPECT_EQ(a[0].kind, Kind::Click);
  EXPECT_EQ(a[0].at, 2.5);
  EXPECT_EQ(a[0].path, "Canvas/Play");
  // A click names its button by path or by caption, and the one not given stays empty, which is
  // how the two forms can be told apart.
  EXPECT_EQ(a[0].text, "");
  EXPECT_EQ(a[1].text, "PLAY");
  EXPECT_EQ(a[1].path, "");
  EXPECT_EQ(a[2].kind, Kind::Tap);
  EXPECT_EQ(a[2].vehicle, "car_1");
  EXPECT_EQ(a[3].kind, Kind::Focus);
  // "gained" and "online" are both stored in `flag`, so its meaning depends on the action's kind.
  EXPECT_FALSE(a[3].flag);
  EXPECT_EQ(a[4].kind, Kind::Network);
  EXPECT_TRUE(a[4].flag);
  EXPECT_EQ(a[5].kind, Kind::CloseAd);
  EXPECT_EQ(a[6].kind, Kind::Clock);
  // A negative advance is accepted and sets the clock back by an hour, whereas a negative "at" is
  // refused.
  EXPECT_EQ(a[6].advance, -3600);
  EXPECT_EQ(a[7].kind, Kind::Quit);
  // Zero is the lowest time allowed. This action is the earliest of all yet stays last, which
  // shows that nothing was sorted.
  EXPECT_EQ(a[7].at, 0);
  // The index counts from 0 in file order, the same numbering the refusal messages use.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].index, i);
}

TEST(RunScript, AnEmptyArrayIsAScriptWithNothingToDo) {
  std::string error;
  const std::optional<RunScript> script = RunScript::Parse(" [ ] ", &error);
  ASSERT_TRUE(script) << error;
  // A script without actions is a valid result and differs from a refusal, which returns no script
  // at all.
  EXPECT_TRUE(script->Actions().empty());
}

// One row of the table: the script text and the complete message it must produce.
struct Refusal {
  const char* text;
  const char* error;
};

class RunScriptRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(RunScriptRefusal, NamesTheActionAndTheFault) {
  std::string error;
  EXPECT_FALSE(RunScript::Parse(GetParam().text, &error));
  // The whole message is compared, so any change of wording in the parser has to be made in the
  // table as well.
  EXPECT_EQ(error, GetParam().error);
}

// Rows go from the outer shape to "at", "do" and the keys of each action. In the row with four
// actions the first three are good, so the message must say action 3, counting from 0. Names are
// case-sensitive: "Click" is unknown. A key that is valid for one action is still refused on
// another, as "vehicle" is on a click.
INSTANTIATE_TEST_SUITE_P(
    Faults, RunScriptRefusal,
    ::testing::Values(
        Refusal{R"({"at": 1, "do": "quit"})", "script: needs a JSON array of actions"},
        Refusal{R"([1])", "script: action 0: not an object"},
        Refusal{R"([{"do": "quit"}])", R"(script: action 0: "at" is missing)"},
        Refusal{R"([{"at": -0.5, "do": "quit"}])", R"(script: action 0: "at" needs a number of seconds, 0 or more)"},
        Refusal{R"([{"at": "1", "do": "quit"}])", R"(script: action 0: "at" needs a number of seconds, 0 or more)"},
        Refusal{R"([{"at": 1}])", R"(script: action 0: "do" is missing)"},
        Refusal{R"([{"at": 1, "do": 3}])", R"(script: action 0: "do" needs the name of an action)"},
        Refusal{R"([{"at":0,"do":"quit"},{"at":1,"do":"closeAd"},{"at":2,"do":"quit"},{"at":3,"do":"jump"}])",
                R"(script: action 3: unknown action "jump")"},
        Refusal{R"([{"at": 1, "do": "Click", "path": "A"}])", R"(script: action 0: unknown action "Click")"},
        Refusal{R"([{"at": 1, "do": "quit", "when": 2}])", R"(script: action 0: unknown key "when" for quit)"},
        Refusal{R"([{"at": 1, "do": "click", "path": "A", "vehicle": "car_1"}])",
                R"(script: action 0: unknown key "vehicle" for click)"},
        Refusal{R"([{"at": 1, "do": "click", "path": "A", "text": "PLAY"}])",
                R"(script: action 0: click needs exactly one of "path" or "text")"},
        Refusal{R"([{"at": 1, "do": "click"}])", R"(script: action 0: click needs exactly one of "path" or "text")"},
        Refusal{R"([{"at": 1, "do": "click", "path": 7}])", R"(script: action 0: "path" needs a non-empty string)"},
        Refusal{R"([{"at": 1, "do": "click", "text": ""}])", R"(script: action 0: "text" needs a non-empty string)"},
        Refusal{R"([{"at": 1, "do": "tap"}])", R"(script: action 0: tap needs "vehicle")"},
        Refusal{R"([{"at": 1, "do": "focus", "gained": "yes"}])", R"(script: action 0: "gained" needs true or false)"},
        Refusal{R"([{"at": 1, "do": "network"}])", R"(script: action 0: network needs "online")"},
        Refusal{R"([{"at": 1, "do": "clock"}])", R"(script: action 0: clock needs "advance")"},
        Refusal{R"([{"at": 1, "do": "clock", "advance": "1d"}])", R"(script: action 0: "advance" needs a number of seconds)"},
        // A name with a line break in it must not break the one-line message.
        Refusal{"[{\"at\": 1, \"do\": \"ju\\nmp\"}]", R"(script: action 0: unknown action "ju\nmp")"}));

TEST(RunScript, TextThatIsNotJsonIsRefusedInOneLine) {
  // A number too large for a double is refused like a syntax error, not thrown.
  for (const char* text : {"", "[", "[{\"at\": 1,}]", "quit at 3", "[{\"at\": 1e999, \"do\": \"quit\"}]"}) {
    // A fresh string for each text, so a message left by the previous one cannot satisfy the
    // checks.
    std::string error;
    EXPECT_FALSE(RunScript::Parse(text, &error)) << text;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // What follows it is left open, apart from the ban on line breaks below.
    EXPECT_EQ(error.rfind("script: not JSON: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
