// The player's ad revenue: hand-offs from any thread counted in order on the main thread, the
// threshold events a rising total crosses, the total kept across launches, the buffer of
// open-ad records replayed once the menu is up, and the day count since the first launch.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/WallClock.h"
#include "platform/Platform.h"
#include "quillora/AdData.h"
#include "quillora/AdRevenue.h"
#include "quillora/FirebaseManager.h"
#include "tests/quillora/SdkTestState.h"

namespace quillora::testing {
namespace {

using Strings = std::vector<std::string>;

// Members are built in declaration order and torn down in reverse, so the world outlives the
// platform made from it and the SDK state outlives both. `revenue` refers to one shared object and
// stays in use after AdRevenue::Reset(), so Reset must clear that object in place, not replace it.
class AdRevenueTest : public ::testing::Test {
 protected:
  // The body runs after the member initializers, so the platform already exists. Without this call
  // crossings are only logged and no threshold event reaches analytics.
  AdRevenueTest() { FirebaseManager::Instance().SetFirebaseOkToUse(); }

  // Names of the threshold events sent, in order, and the "value" and "Format" each carried.
  Strings ThresholdEvents() const {
    Strings names;
    for (const platform::RecordedEvent& e : platform->analytics().Events()) {
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      if (e.name.rfind("AdLTV_", 0) == 0) names.push_back(e.name);
    }
    return names;
  }

  SdkTestState sdk;
  engine::World world;
  std::unique_ptr<platform::Platform> platform =
      std::make_unique<platform::Platform>(world, platform::Platform::Options{});
  AdRevenue& revenue = AdRevenue::Current();
  const FirebaseManager& fm = FirebaseManager::Instance();
};

TEST_F(AdRevenueTest, ATotalReportsEveryThresholdItCrossesLowestFirst) {
  // The limits come from the manager, yet the literal cases below also pin their range: the lowest
  // four lie above 0.002 and at or below 0.02, and the top one is above 0.035.
  const double top50 = fm.LtvDay1Top50, top40 = fm.LtvDay1Top40, top30 = fm.LtvDay1Top30, top20 = fm.LtvDay1Top20,
               top10 = fm.LtvDay1Top10;
  struct Case {
    const char* what;
    double previous, current;
    Strings events;
  };
  // The rule behind every row: a threshold t is crossed when previous < t <= current. Going from 0
  // to top50 therefore crosses it, going from top50 to top40 reports only top40, and no t fits
  // between 0.02 and a lower 0.001.
  const Case cases[] = {
      {"a jump from 0.002 to 0.02 crosses four", 0.002, 0.02,
       {"AdLTV_OneDay_Top50Percent", "AdLTV_OneDay_Top40Percent", "AdLTV_OneDay_Top30Percent",
        "AdLTV_OneDay_Top20Percent"}},
      {"staying below the next threshold sends nothing", 0.02, 0.035, {}},
      {"reaching a threshold exactly crosses it", 0, top50, {"AdLTV_OneDay_Top50Percent"}},
      {"starting on a threshold does not cross it again", top50, top40, {"AdLTV_OneDay_Top40Percent"}},
      {"from on the top threshold upward", top10, 1.0, {}},
      {"from one threshold exactly to the next", top40, top30, {"AdLTV_OneDay_Top30Percent"}},
      {"the last one", top20, top10, {"AdLTV_OneDay_Top10Percent"}},
      {"all five in one step", 0, 1.0,
       {"AdLTV_OneDay_Top50Percent", "AdLTV_OneDay_Top40Percent", "AdLTV_OneDay_Top30Percent",
        "AdLTV_OneDay_Top20Percent", "AdLTV_OneDay_Top10Percent"}},
      {"a falling total crosses nothing", 0.02, 0.001, {}},
  };
  for (const Case& c : cases) {
    // The platform keeps the events of all earlier cases, so only those past this count belong to
    // the current one.
    const size_t before = platform->analytics().Events().size();
    revenue.LogTcpaFirebaseAdRevenueEvent(c.previous, c.current, "Interestitial");
    const auto& events = platform->analytics().Events();
    Strings sent;
    for (size_t i = before; i < events.size(); ++i) {
      sent.push_back(events[i].name);
      // Fatal, because the lines below index both parameters.
      ASSERT_EQ(events[i].params.size(), 2u);
      EXPECT_EQ(events[i].params[0].name, "value");
      // Each event carries the new total, not the threshold it crossed: all four events of the
      // first case hold 0.02.
      EXPECT_EQ(std::get<double>(events[i].params[0].value), c.current) << c.what;
      EXPECT_EQ(events[i].params[1].name, "Format");
      EXPECT_EQ(std::get<std::string>(events[i].params[1].value), "Interestitial");
    }
    EXPECT_EQ(sent, c.events) << c.what;
    // A case without events has no last name to compare, so what the field holds then is not
    // checked.
    if (!c.events.empty()) {
      EXPECT_EQ(revenue.thresholdEventName, c.events.back()) << c.what;
    }
  }
}

TEST_F(AdRevenueTest, WithoutTheClientACrossingIsOnlyLogged) {
  // Undoes the constructor's SetFirebaseOkToUse().
  FirebaseManager::Reset();
  revenue.LogTcpaFirebaseAdRevenueEvent(0.002, 0.005, "Banner");
  EXPECT_TRUE(ThresholdEvents().empty());
  // One line for each crossing: 0.002 to 0.005 passes Top50 and Top40. The name is still recorded
  // although nothing is sent.
  EXPECT_EQ(sdk.log.Count("Quillora: Firebase not Working."), 2u);
  EXPECT_EQ(revenue.thresholdEventName, "AdLTV_OneDay_Top40Percent");
}

TEST_F(AdRevenueTest, EveryHandOffCountsInOrderEvenBeforeTheMainThreadRuns) {
  revenue.updateUserLevelLTV(0.0025f, "OpenAd");
  // A paid callback on a network's own thread.
  std::thread network([&] { revenue.updateUserLevelLTV(0.0015f, "RewardedVideo"); });
  // Joining here fixes the order of the two hand-offs and makes the second visible to the checks.
  // A std::thread destroyed while still joinable would end the process.
  network.join();
  EXPECT_TRUE(revenue.HandOffPending());
  EXPECT_TRUE(ThresholdEvents().empty()) << "nothing happens off the main thread";

  revenue.Pump();
  EXPECT_FALSE(revenue.HandOffPending());
  // Each float is widened before the addition, as the exact comparison needs; adding them as
  // floats could round differently.
  const double first = static_cast<double>(0.0025f);
  const double total = first + static_cast<double>(0.0015f);
  EXPECT_EQ(revenue.userLevelLTV, total);
  EXPECT_EQ(revenue.previousOnedayAdRevenueCache, total);
  // The running total is a double and is narrowed only for the store. The default of -1 makes a
  // missing key fail.
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("userLevelLTV", -1), static_cast<float>(total));
  // The first crossed Top50 and the second Top40, each with its own format.
  const auto& events = platform->analytics().Events();
  // The total goes from 0 to 0.0025 and then to about 0.004. Merged into one step, the two
  // hand-offs would give both events the same format.
  ASSERT_EQ(ThresholdEvents(), (Strings{"AdLTV_OneDay_Top50Percent", "AdLTV_OneDay_Top40Percent"}));
  EXPECT_EQ(std::get<std::string>(events[0].params[1].value), "OpenAd");
  EXPECT_EQ(std::get<std::string>(events[1].params[1].value), "RewardedVideo");
  EXPECT_EQ(sdk.LinesStarting("Quillora: *** ").size(), 2u);
  EXPECT_EQ(sdk.LinesStarting("Quillora: LTV Logged: ").size(), 2u);

  revenue.Pump();
  EXPECT_EQ(revenue.userLevelLTV, total) << "a hand-off counts once";
}

TEST_F(AdRevenueTest, TheTotalCarriesOverToTheNextLaunch) {
  revenue.updateUserLevelLTV(0.002f, "Interestitial");
  revenue.Pump();
  ASSERT_TRUE(ThresholdEvents().empty());

  // The next launch: a fresh process with the same store.
  AdRevenue::Reset();
  // The store and the platform stay as they are, while the manager has to be enabled again or the
  // crossing below would not be sent.
  FirebaseManager::Reset();
  FirebaseManager::Instance().SetFirebaseOkToUse();
  revenue.LoadFromPrefs();
  EXPECT_EQ(revenue.previousOnedayAdRevenueCache, static_cast<double>(0.002f));
  revenue.updateUserLevelLTV(0.001f, "Interestitial");
  revenue.Pump();
  // 0.002 + 0.001 gives 0.003, which passes Top50. Had the stored total not been loaded, 0.001
  // alone would cross nothing.
  EXPECT_EQ(ThresholdEvents(), Strings{"AdLTV_OneDay_Top50Percent"});
}

TEST_F(AdRevenueTest, BufferedRecordsAreReplayedInOrderThenDropped) {
  // The two flags choose which network's data is filled in, so the four records below cover one,
  // the other, both and neither.
  auto record = [](Placeholders p, bool admob, bool max) {
    AdData d;
    d.PlaceholderName = p;
    d.SubPlaceholder = "OpenAd";
    if (admob) d.AdmobData = platform::AdValue{1, 3000, "USD"};
    if (max) d.MaxAdData = platform::MaxAdInfo{"clearway-max-app-open", "APPOPEN", "AppLovin", "", 0.003, "estimated"};
    return d;
  };
  revenue.setBufferDataObjs(record(Placeholders::Default, true, false));
  revenue.setBufferDataObjs(record(Placeholders::Menu, false, true));
  revenue.setBufferDataObjs(record(Placeholders::Shop, true, true));
  revenue.setBufferDataObjs(record(Placeholders::Reward, false, false));
  EXPECT_EQ(sdk.log.Count("Quillora: Object Added to Buffer"), 4u);
  ASSERT_EQ(revenue.Buffer().size(), 4u);

  sdk.log.Clear();
  revenue.pushBufferData(true, true);
  // Each replayed record also goes to the attribution bridge, which is not started here.
  const std::string noAttribution =
      "Quillora: Either AppsFlyer SDK is not Inited or AppsFlyer Quillora Obj is Not Placed in Scene";
  // Only a record with exactly one network's data gets a "Done" line and an attribution line, and
  // their order differs: attribution comes first for AdMob and last for MAX. Shop, with both, and
  // Reward, with neither, leave just their status line.
  EXPECT_EQ(sdk.log.Messages(), (Strings{"Quillora: Buffer Data List Size is 4",
                                         "Ad Status: AdPaid, Ad Format: OpenAd, Placeholder: Default", noAttribution,
                                         "Quillora: Buffer Entry Admob Done",
                                         "Ad Status: AdPaid, Ad Format: OpenAd, Placeholder: Menu",
                                         "Quillora: Buffer Entry Max Done", noAttribution,
                                         "Ad Status: AdPaid, Ad Format: OpenAd, Placeholder: Shop",
                                         "Ad Status: AdPaid, Ad Format: OpenAd, Placeholder: Reward"}));
  EXPECT_TRUE(revenue.Buffer().empty());
  EXPECT_TRUE(platform->analytics().Events().empty()) << "buffered records are no analytics events";
  EXPECT_FALSE(revenue.HandOffPending()) << "nor revenue";

  sdk.log.Clear();
  revenue.pushBufferData(true, true);
  EXPECT_EQ(sdk.log.Messages(), Strings{"Quillora: Buffer Data List Size is 0"});
}

// --- the day count ----------------------------------------------------------------------------

class DaysPlayingTest : public ::testing::Test {
 protected:
  using TimePoint = engine::WallClock::TimePoint;

  DaysPlayingTest() {
    // The lambda reads `now` at every call, so Later() takes effect at once.
    engine::WallClock::SetSource([this] { return now; });
  }
  // The source captured `this`, so it must be removed before the fixture is gone.
  ~DaysPlayingTest() override { engine::WallClock::SetSource(nullptr); }

  void Later(std::chrono::seconds s) { now += s; }

  SdkTestState sdk;
  // 2026-12-25T09:00:00 UTC.
  TimePoint now = std::chrono::system_clock::from_time_t(1798189200);  // a winter morning of 2026
};

TEST_F(DaysPlayingTest, TheFirstLaunchIsDayZeroAndWholeDaysCountAfterIt) {
  EXPECT_EQ(CalculateDaysPlayingGame(), 0);
  EXPECT_TRUE(sdk.Logged("Quillora: User Play Day is 0"));
  const std::string stored = engine::PlayerPrefs::GetString("FirstSessionDate");
  // A local date-time: "YYYY-MM-DDThh:mm:ss".
  const std::string shape = "dddd-dd-ddTdd:dd:dd";
  // Fatal, because the loop indexes `stored` by the length of `shape`.
  ASSERT_EQ(stored.size(), shape.size()) << stored;
  for (size_t i = 0; i < shape.size(); ++i) {
    // A 'd' stands for any digit and other characters must match themselves. The cast is needed
    // because isdigit is undefined for negative char values.
    EXPECT_TRUE(shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(stored[i])) != 0 : stored[i] == shape[i])
        << stored;
  }

  struct Step {
    std::chrono::seconds later;
    int32_t day;
  };
  using std::chrono::hours;
  // Steps add up: 23 h is day 0 even though midnight has passed, 25 h and 47 h are day 1, 47:59:59
  // is still day 1, and 48 h is day 2. Another 365 days make 367.
  const Step steps[] = {
      {hours(23), 0}, {hours(2), 1}, {hours(22), 1}, {std::chrono::seconds(3599), 1}, {std::chrono::seconds(1), 2},
      {hours(24 * 365), 367},
  };
  for (const Step& s : steps) {
    Later(s.later);
    EXPECT_EQ(CalculateDaysPlayingGame(), s.day);
    EXPECT_TRUE(sdk.Logged("Quillora: User Play Day is " + std::to_string(s.day)));
  }
  EXPECT_EQ(engine::PlayerPrefs::GetString("FirstSessionDate"), stored) << "written on the first launch only";
}

TEST_F(DaysPlayingTest, AnUnreadableFirstDateIsDayZeroAndStaysAsItWas) {
  // February 30, month 13 and hour 24 have the right shape but name no real moment. A space for
  // the T, a trailing Z and a leading sign break the shape, though a lenient number parser would
  // take the sign.
  for (const char* text : {"yesterday", "", "2026-02-30T10:00:00", "2026-12-25 09:00:00", "2026-12-25T09:00:00Z",
                           "2026-13-01T00:00:00", "2026-12-25T24:00:00", "+026-12-25T09:00:00"}) {
    engine::PlayerPrefs::SetString("FirstSessionDate", text);
    // Cleared each round, so the single exception line counted below belongs to this text.
    sdk.log.Clear();
    EXPECT_EQ(CalculateDaysPlayingGame(), 0) << text;
    EXPECT_EQ(sdk.LinesStarting("Quillora: Exception in Day Calculation : ").size(), 1u) << text;
    EXPECT_EQ(engine::PlayerPrefs::GetString("FirstSessionDate"), text);
  }
  // The clock stands in December 2026, over a thousand days later; a failed parse would give 0, so
  // a loose bound is enough.
  engine::PlayerPrefs::SetString("FirstSessionDate", "2024-02-29T12:00:00");
  EXPECT_GT(CalculateDaysPlayingGame(), 600) << "a leap day reads";
}

// A calendar day that is 23 hours long still counts as a day.
TEST_F(DaysPlayingTest, DaysAreCalendarDaysAcrossADaylightSavingChange) {
  const char* previous = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards `previous` only
  // tells whether TZ was set at all.
  const std::string saved = previous ? previous : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  engine::PlayerPrefs::SetString("FirstSessionDate", "2026-03-28T12:00:00");
  // 2026-03-29T12:00:00 in Berlin, summer time, is 10:00 UTC: 23 hours after the stored moment.
  std::tm t{};
  // tm counts years from 1900 and months from 0, so 2 is March. The -1 in tm_isdst lets mktime
  // work out summer time from the zone.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 29;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  now = std::chrono::system_clock::from_time_t(std::mktime(&t));
  // Kept in a variable so the zone, which is shared by the whole process, is restored before the
  // check. Elapsed time would give 23 h and day 0; the local date-times lie 24 h apart and give 1.
  const int32_t day = CalculateDaysPlayingGame();
  if (previous) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    // A variable that was unset must be removed again, since an empty TZ is not the same as none.
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(day, 1);
}

}  // namespace
}  // namespace quillora::testing
