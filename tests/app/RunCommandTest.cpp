// `clearway run` as tools and tests use it: the binary, its JSON lines and its exit codes.

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using clearway_test::CommandRun;
using OrderedJson = nlohmann::ordered_json;

// Starts the built command with `run` arguments and judges it from outside, by exit status, stdout
// and stderr. A test writes its inputs with File, passes the quoted paths to Run, turns stdout
// into JSON with Events, and checks the stream with ExpectWellFormed before it looks for
// particular scenes, prefs or log lines. The temporary folder belongs to one test, but runs inside
// that test that name the same data folder share stored progress, so their order matters.
class RunCommand : public ::testing::Test {
 protected:
  // A file in the test's own folder with `text` in it; its path, quoted for the shell.
  std::string File(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a command can read it.
    std::ofstream(dir / name) << text;
    return "'" + (dir / name).string() + "'";
  }
  // Builds the quoted path and creates nothing, so a test can still ask whether the run made the
  // folder.
  std::string DataDir(const std::string& name = "data") { return "'" + (dir / name).string() + "'"; }

  static CommandRun Run(const std::string& args) { return clearway_test::RunClearway("run " + args); }

  // Every line parsed; a line that is not one JSON object fails the test.
  static std::vector<OrderedJson> Events(const CommandRun& r) {
    std::vector<OrderedJson> events;
    for (const std::string& line : clearway_test::LinesOf(r.out)) {
      // Each line is parsed twice: here to get an empty result instead of an exception on bad
      // text, and below into ordered JSON, which keeps the keys as printed so that their order can
      // be checked.
      std::optional<engine::Json> plain = engine::ParseJson(line);
      EXPECT_TRUE(plain && plain->is_object()) << line;
      // The failure is already recorded above. Skipping the line keeps the throwing parse below
      // from ending the test early.
      if (!plain) continue;
      events.push_back(OrderedJson::parse(line));
    }
    return events;
  }

  // The stream's shape, whatever happened in it: "t" then "event" first on every line, times
  // never going back, and one `end` line, the last.
  static void ExpectWellFormed(const std::vector<OrderedJson>& events) {
    // A fatal assertion here leaves this helper but not the test that called it, so callers still
    // guard their own use of back().
    ASSERT_FALSE(events.empty());
    double last = 0;
    for (size_t i = 0; i < events.size(); ++i) {
      const OrderedJson& e = events[i];
      // Two fields must exist before the iterator is read, advanced and read again.
      ASSERT_GE(e.size(), 2u) << e.dump();
      auto it = e.begin();
      EXPECT_EQ(it.key(), "t") << e.dump();
      // Equal times pass, since several events can carry the same time; a smaller one fails.
      // Starting from 0 also rejects a negative first time.
      EXPECT_GE(it->get<double>(), last) << e.dump();
      last = it->get<double>();
      ++it;
      EXPECT_EQ(it.key(), "event") << e.dump();
      // The equality works both ways: an `end` before the last line fails, and so does a last line
      // that is something else. Of three events, just the one at index 2 may be `end`.
      EXPECT_EQ(e["event"] == "end", i + 1 == events.size()) << "line " << i << ": " << e.dump();
    }
  }

  static std::vector<std::string> Scenes(const std::vector<OrderedJson>& events) {
    std::vector<std::string> names;
    for (const OrderedJson& e : events) {
      if (e["event"] == "scene") names.push_back(e["name"]);
    }
    return names;
  }

  static bool HasPrefs(const std::vector<OrderedJson>& events, const std::string& key, const OrderedJson& value) {
    return std::any_of(events.begin(), events.end(), [&](const OrderedJson& e) {
      // The event name is tested first because the other keys belong to prefs lines, and reading
      // an absent key from a const JSON object is not allowed.
      return e["event"] == "prefs" && e["key"] == key && e["value"] == value;
    });
  }

  static bool HasLog(const std::vector<OrderedJson>& events, const std::string& level, const std::string& text) {
    return std::any_of(events.begin(), events.end(), [&](const OrderedJson& e) {
      return e["event"] == "log" && e["level"] == level && e["text"] == text;
    });
  }

  engine::test::TempDir dir;
};

TEST_F(RunCommand, RefusesBadInputInOneLineWithNothingOnStdout) {
  const std::string script = File("script.json", R"([{"at": 1, "do": "jump"}])");
  const std::string notJson = File("notjson.json", "[{\"at\": 1,");
  const std::string platformTypo = File("platform.json", R"({"netwrok": {"online": false}})");
  const std::string aFile = File("plain.txt", "not a folder");
  // 1e999 is beyond the range of a double, so the number cannot be stored even though its syntax
  // is valid JSON.
  const std::string hugeSeed = File("huge.json", R"({"seed": 1e999})");
  struct Case {
    std::string args;
    std::string mentions;  // what the one line must name
  };
  // The numeric rows sit outside the accepted ranges or types: 86401 is one second more than a
  // day, and 4294967296 is 2 to the power 32, one more than an unsigned 32-bit integer holds.
  // "10s" starts with a good number, so reading a prefix is not enough.
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"--seconds", "--seconds"},
      {"--seconds 0", "--seconds"},
      {"--seconds -3", "--seconds"},
      {"--seconds 86401", "--seconds"},
      {"--seconds 10s", "--seconds"},
      {"--seed -1", "--seed"},
      {"--seed 1.5", "--seed"},
      {"--seed 4294967296", "--seed"},
      {"--platform /nonexistent/platform.json", "/nonexistent/platform.json"},
      {"--platform " + platformTypo, "netwrok"},
      {"--platform " + hugeSeed, "1e999"},
      {"--script /nonexistent/script.json", "/nonexistent/script.json"},
      {"--script " + notJson, "not JSON"},
      {"--script " + script, "script: action 0: unknown action \"jump\""},
      {"--data-dir " + aFile, "not a folder"},
  };
  for (const Case& c : cases) {
    const CommandRun r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
    // Exactly one line break means the message is ended properly and has no second line; text
    // without a final break would count 0 and fail.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
  }
  // A refused run on a data folder leaves no store behind.
  EXPECT_EQ(Run("--data-dir " + DataDir() + " --script " + script).status, 2);
  // The folder itself must be absent, not just empty, so the script has to be refused before the
  // data folder is created.
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

TEST_F(RunCommand, TheSameInputsGiveTheSameOutputByteForByte) {
  // The last click finds no button, so its warning is part of the output being compared, along
  // with whatever the focus and clock changes cause.
  const std::string script = File("script.json", R"([
    {"at": 0.5, "do": "focus", "gained": false},
    {"at": 0.7, "do": "focus", "gained": true},
    {"at": 1, "do": "clock", "advance": 3600},
    {"at": 4, "do": "click", "text": "no such caption"}
  ])");
  // The device's facts are set: left out, they are read from this machine, whose free memory moves.
  const std::string platform = File("device.json", R"({"device": {"totalMemoryMB": 8000, "memoryMB": 4000,
    "heapMB": 120, "battery": {"level": 1, "discharging": false}}})");
  const std::string args = "--seconds 12 --script " + script + " --platform " + platform;
  const CommandRun a = Run(args);
  ASSERT_EQ(a.status, 0) << a.err;
  ExpectWellFormed(Events(a));
  // Raw stdout is compared, not parsed events, so a change in spacing or number format fails too.
  // With no data folder, the second run does not start from progress saved by the first.
  EXPECT_EQ(Run(args).out, a.out);
  // --seed feeds the game and the stand-ins alike; the same seed again is the same run again.
  const CommandRun seeded = Run(args + " --seed 99");
  ASSERT_EQ(seeded.status, 0) << seeded.err;
  EXPECT_EQ(Run(args + " --seed 99").out, seeded.out);
}

TEST_F(RunCommand, FirstLaunchGoesIntoTheLevelAndTheNextOneToTheMenu) {
  const CommandRun first = Run("--seconds 15 --data-dir " + DataDir());
  ASSERT_EQ(first.status, 0) << first.err;
  const std::vector<OrderedJson> a = Events(first);
  ExpectWellFormed(a);
  // Calling back() on an empty list is undefined, so the test stops here if no scene was reported.
  ASSERT_FALSE(Scenes(a).empty());
  EXPECT_EQ(Scenes(a).back(), "GameScene");
  EXPECT_EQ(a.back()["scene"], "GameScene");
  EXPECT_TRUE(HasPrefs(a, "FirstTimeGameOpen", 1));
  EXPECT_TRUE(HasPrefs(a, "SDKsessionNumber", 1));
  EXPECT_TRUE(HasLog(a, "info", "Quillora: User Session No is 1"));

  // The same folder as the first run, so this process starts from what the earlier one stored: the
  // session number goes from 1 to 2.
  const CommandRun second = Run("--seconds 15 --data-dir " + DataDir());
  ASSERT_EQ(second.status, 0) << second.err;
  const std::vector<OrderedJson> b = Events(second);
  ExpectWellFormed(b);
  ASSERT_FALSE(Scenes(b).empty());
  EXPECT_EQ(Scenes(b).back(), "MainMenu");
  EXPECT_EQ(b.back()["scene"], "MainMenu");
  EXPECT_TRUE(HasPrefs(b, "SDKsessionNumber", 2));
  EXPECT_FALSE(HasPrefs(b, "FirstTimeGameOpen", 1)) << "only the first launch stores it";
  // Without a data folder every run is a first launch.
  const CommandRun memory = Run("--seconds 15");
  EXPECT_EQ(Events(memory).back()["scene"], "GameScene");
}

TEST_F(RunCommand, AScriptThatFindsNothingSaysSoAndAQuitEndsTheRun) {
  const std::string script = File("script.json", R"([
    {"at": 0.2, "do": "click", "path": "Nowhere/Button"},
    {"at": 0.3, "do": "click", "text": "NO SUCH CAPTION"},
    {"at": 0.4, "do": "tap", "vehicle": "car_99"},
    {"at": 2, "do": "quit"},
    {"at": 3, "do": "click", "path": "Never/Reached"}
  ])");
  const CommandRun r = Run("--seconds 20 --script " + script);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<OrderedJson> events = Events(r);
  ExpectWellFormed(events);
  EXPECT_TRUE(HasLog(events, "warning", "run: click \"Nowhere/Button\": nothing to click"));
  EXPECT_TRUE(HasLog(events, "warning", "run: click \"NO SUCH CAPTION\": nothing to click"));
  EXPECT_TRUE(HasLog(events, "warning", "run: tap \"car_99\": no such vehicle"));
  // Had the action at 3 s run, it would have left this warning, since no such button exists. Its
  // absence shows that the quit at 2 s stopped the script.
  EXPECT_FALSE(HasLog(events, "warning", "run: click \"Never/Reached\": nothing to click"));
  // The frame in which the quit came is the last one.
  const double end = events.back()["t"];
  // The window is a hundredth of a second wide: a frame landing just after 2 s passes, while going
  // on to the 3 s action or the 20 s limit fails.
  EXPECT_GE(end, 2.0);
  EXPECT_LE(end, 2.01);
}

TEST_F(RunCommand, OfflineIsTheSameAsAPlatformFileWithoutNetwork) {
  const std::string offlineFile = File("offline.json", R"({"network": {"online": false}})");
  const CommandRun flag = Run("--seconds 8 --offline");
  const CommandRun file = Run("--seconds 8 --platform " + offlineFile);
  ASSERT_EQ(flag.status, 0) << flag.err;
  ExpectWellFormed(Events(flag));
  EXPECT_EQ(flag.out, file.out);
  // Guards the comparison above, which would also hold if the flag and the file were both ignored.
  EXPECT_NE(flag.out, Run("--seconds 8").out);
}

TEST_F(RunCommand, NetworksWithoutFillRetryEachUnitOnTheDoublingBackOff) {
  const std::string platform = File("nofill.json", R"({"ads": {"max": {"fill": 0}, "admob": {"fill": 0}}})");
  // The six waits add up to 126 s and the six failures before them to 3 s, so the seventh request
  // comes 129 s after the first. A run of 140 s has room for it but ends before an eighth.
  const CommandRun r = Run("--seconds 140 --data-dir " + DataDir() + " --platform " + platform);
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::vector<double>> loads;  // unit -> times of its load requests
  for (const OrderedJson& e : Events(r)) {
    if (e["event"] == "ad" && e["action"] == "load") loads[e["unit"].get<std::string>()].push_back(e["t"]);
  }
  // Each load fails after the network's 0.5 s, and the next one follows after the back-off.
  const double backOff[] = {2, 4, 8, 16, 32, 64};
  for (const char* unit : {"clearway-max-interstitial", "clearway-admob-interstitial", "clearway-max-rewarded",
                           "clearway-admob-rewarded"}) {
    SCOPED_TRACE(unit);
    // Indexing the map adds an empty list for a unit that never asked for an ad, so that case
    // shows up as a size of 0 below.
    const std::vector<double>& t = loads[unit];
    ASSERT_EQ(t.size(), 7u) << "one request in flight, one retry pending";
    // Seven requests give six gaps, the first 2 + 0.5 = 2.5 s and the last 64 + 0.5 = 64.5 s. The
    // tolerance allows for times that fall on frames and are rounded.
    for (size_t i = 0; i + 1 < t.size(); ++i) EXPECT_NEAR(t[i + 1] - t[i], backOff[i] + 0.5, 0.011) << "retry " << i + 1;
  }
}

}  // namespace
