// The run's event stream as tools read it: "t" then "event" first on every line, the fields in
// their order, numbers and strings printed the same way every time.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RunEvents.h"

namespace {

using app::RunEvents;

// Feeds events to a RunEvents object and compares the text it emits with exact JSON lines. The
// object gets two callbacks, one that collects each finished line and one that tells the time, so
// a test sets `now`, sends events and reads `lines`. No process is started and no real clock is
// used.
class RunEventsTest : public ::testing::Test {
 protected:
  double now = 0;
  std::vector<std::string> lines;
  // Both callbacks read the fixture through `this` at each call, so changing `now` affects the
  // next event. The line arrives as a view and is copied into the list, because the viewed text
  // need not outlive the call.
  RunEvents events{[this](std::string_view line) { lines.emplace_back(line); }, [this] { return now; }};
};

TEST_F(RunEventsTest, EachEventKeepsItsFieldOrder) {
  now = 1.25;
  events.Log(engine::LogLevel::Warning, "Quillora: User Session No is 1");
  events.Scene("MainMenu");
  events.Prefs("SDKsessionNumber", engine::Json(2));
  events.OnAd("AdMob", "AppOpen", "clearway-admob-app-open", "loaded");
  events.OnToast("No ad available");
  events.End("MainMenu");
  const std::vector<std::string> expected = {
      R"({"t":1.25,"event":"log","level":"warning","text":"Quillora: User Session No is 1"})",
      R"({"t":1.25,"event":"scene","name":"MainMenu"})",
      R"({"t":1.25,"event":"prefs","key":"SDKsessionNumber","value":2})",
      R"({"t":1.25,"event":"ad","network":"AdMob","format":"AppOpen","unit":"clearway-admob-app-open","action":"loaded"})",
      R"({"t":1.25,"event":"toast","text":"No ad available"})",
      R"({"t":1.25,"event":"end","scene":"MainMenu"})",
  };
  // Comparing the whole list also catches a missing, extra or reordered line.
  EXPECT_EQ(lines, expected);
}

TEST_F(RunEventsTest, AnalyticsParamsStayInTheOrderSentWithTheirTypes) {
  // The keys are deliberately out of alphabetical order: a sorting container would print "a" first
  // and fail. Whole numbers must print as 12 and not 12.0.
  events.OnAnalytics("Firebase", "level_complete",
                     {{"level", int64_t{12}}, {"name", std::string("Level_12")}, {"duration", 3.5}, {"a", int64_t{-1}}});
  // An empty parameter list must still print as an empty object, not as null or a missing field.
  events.OnAnalytics("ByteBrew", "SDKInfo", {});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            R"({"t":0.0,"event":"analytics","service":"Firebase","name":"level_complete","params":{"level":12,"name":"Level_12","duration":3.5,"a":-1}})");
  EXPECT_EQ(lines[1], R"({"t":0.0,"event":"analytics","service":"ByteBrew","name":"SDKInfo","params":{}})");
}

TEST_F(RunEventsTest, TimeIsRoundedToTheMillisecond) {
  struct Case {
    double seconds;
    const char* t;
  };
  // The rows cover the edges of rounding: half a millisecond goes up to 0.001, a tiny negative
  // time loses its minus sign, 2.9996 carries over to 3.0, and 0.1 + 0.2, slightly more than 0.3
  // in binary, prints as 0.3.
  for (const Case c : {Case{0.0004, "0.0"}, Case{-0.0004, "0.0"}, Case{0.0005, "0.001"}, Case{2.9996, "3.0"},
                       Case{1.0049999, "1.005"}, Case{86400.0, "86400.0"}, Case{0.1 + 0.2, "0.3"}}) {
    // All rows share one fixture, so the line of the previous row has to go before counting.
    lines.clear();
    now = c.seconds;
    events.Scene("S");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(R"({"t":)") + c.t + R"(,"event":"scene","name":"S"})") << c.seconds;
  }
}

TEST_F(RunEventsTest, TextsAreEscapedAndNeverBreakTheLine) {
  events.Log(engine::LogLevel::Info, "say \"hi\"\n\tthen\\go");
  events.OnToast(std::string("bad \xff byte"));  // not UTF-8: replaced, not thrown
  events.Prefs("key \"with\" quotes", engine::Json("line\nbreak"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"t":0.0,"event":"log","level":"info","text":"say \"hi\"\n\tthen\\go"})");
  // The three escaped bytes are U+FFFD, the replacement character, in UTF-8. This is an ordinary
  // string literal because a raw one would not interpret them.
  EXPECT_EQ(lines[1], "{\"t\":0.0,\"event\":\"toast\",\"text\":\"bad \xEF\xBF\xBD byte\"}");
  EXPECT_EQ(lines[2], R"({"t":0.0,"event":"prefs","key":"key \"with\" quotes","value":"line\nbreak"})");
}

TEST_F(RunEventsTest, StoredFloatsPrintAsTheirShortestText) {
  events.Prefs("musicVolume", engine::Json(0.1));
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
  // negating that literal would give a wider type.
  events.Prefs("coins", engine::Json(-2147483647 - 1));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"t":0.0,"event":"prefs","key":"musicVolume","value":0.1})");
  EXPECT_EQ(lines[1], R"({"t":0.0,"event":"prefs","key":"coins","value":-2147483648})");
}

TEST_F(RunEventsTest, NothingFollowsTheEndLine) {
  events.End("GameScene");
  events.Log(engine::LogLevel::Error, "shutting down");
  events.OnAd("MAX", "Interstitial", "u", "closed");
  EXPECT_TRUE(events.Closed());
  // Both later events were dropped silently, so the end line stays the last one even when shutdown
  // still logs.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"({"t":0.0,"event":"end","scene":"GameScene"})");
}

}  // namespace
