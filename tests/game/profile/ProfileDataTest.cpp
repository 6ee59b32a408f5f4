// The stored profile and the name lists: first-start values, the chosen avatar (also one stored
// past the end), the win percentage's edges, and which name lists are accepted and how names are
// drawn from them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/profile/Names.h"
#include "game/profile/ProfileData.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game::testing {
namespace {

class Profile : public FreshGame {};

// The getters run before the prefs are inspected, because reading the name or rank is what stores
// its default. The avatar id of -1 stands for no choice and leads to the default picture.
TEST_F(Profile, AFirstStartReadsAndWritesTheDefaults) {
  EXPECT_EQ(ProfileData::PlayerName(), "You");
  EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerName"), "You") << "written on first read";
  EXPECT_EQ(ProfileData::PlayerRank(), 200);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerRank"), 200);
  EXPECT_EQ(ProfileData::PlayerAvatarId(), -1);
  EXPECT_EQ(ProfileData::playerAvatar(), ProfileDatabase::Shipped().defaultAvatar);
  EXPECT_EQ(ProfileData::WinPercentage(), 0.0f);
}

TEST_F(Profile, TheAvatarPictureAndTheWinPercentageStayInRange) {
  const ProfileDatabase& db = ProfileDatabase::Shipped();
  ProfileData::SetPlayerAvatarId(3);
  EXPECT_EQ(ProfileData::playerAvatar(), db.Avatars[3].sprite);
  // Valid ids run from 0 to size minus 1, so the size itself is the first one past the end.
  ProfileData::SetPlayerAvatarId(static_cast<int>(db.Avatars.size()));
  EXPECT_EQ(ProfileData::playerAvatar(), db.defaultAvatar) << "an id past the end";

  struct Case {
    int wins, matches;
    float percent;
  };
  // One win in 4 gives 25. No matches gives 0 even with 3 wins, which avoids dividing by zero; 9
  // of 3 would be 300 and is held at 100, and -2 of 5 would be -40 and is raised to 0.
  for (const Case c : {Case{0, 0, 0}, Case{3, 0, 0}, Case{1, 4, 25}, Case{9, 3, 100}, Case{-2, 5, 0}}) {
    ProfileData::SetWins(c.wins);
    ProfileData::SetTotalMatches(c.matches);
    EXPECT_EQ(ProfileData::WinPercentage(), c.percent) << c.wins << "/" << c.matches;
  }
}

TEST_F(Profile, OnlyAListThatCanBeDrawnFromReplacesTheNames) {
  ProfileData profile;
  const std::vector<std::string> shipped = profile.profileDatabase.names;
  struct Case {
    const char* json;
    const char* line;  // the start of what is logged
  };
  // The last three lists have ten entries, so they pass the length rule and are refused for the
  // duplicate, the empty name or the player's name alone.
  const Case refused[] = {
      {"[\"Ann\", ", "Failed to parse names JSON: "},
      {"{\"nameList\": []}", "Failed to parse names JSON: not an array of names"},
      {"[1, 2]", "Failed to parse names JSON: a name that is not a string"},
      {"[\"A\",\"B\",\"C\"]", "Names list refused (3 names, fewer than 10)"},
      {"[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\",\"H\",\"I\",\"A\"]", "Names list refused (\"A\" twice)"},
      {"[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\",\"H\",\"I\",\"\"]", "Names list refused (an empty name)"},
      {"[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\",\"H\",\"I\",\"You\"]", "Names list refused (the player's own name"},
  };
  for (const Case& c : refused) {
    // A new capture for each case keeps an earlier refusal from satisfying the check on the last
    // message.
    engine::LogCapture log;
    EXPECT_FALSE(profile.OverrideNamesList(c.json)) << c.json;
    EXPECT_EQ(profile.profileDatabase.names, shipped) << c.json;
    ASSERT_FALSE(log.Messages().empty());
    // rfind with position 0 matches only at the start, so the rest of the line may vary.
    EXPECT_EQ(log.Messages().back().rfind(c.line, 0), 0u) << log.Messages().back();
  }
  // Ten distinct names are the shortest list that is accepted.
  EXPECT_TRUE(profile.OverrideNamesList("[\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\",\"H\",\"I\",\"J\"]"));
  EXPECT_EQ(profile.profileDatabase.names.size(), 10u);
  EXPECT_TRUE(Names::Fault(ProfileDatabase::Shipped().names).empty());
}

TEST_F(Profile, DrawsAreDistinctWithoutThePlayerAndNeverAskForMoreThanThereIs) {
  // Only three names can be drawn: the second Ann, the empty entry and the player's You drop out.
  const std::vector<std::string> names = {"Ann", "Bo", "You", "Ann", "", "Cy"};
  // The draw is random, so it is repeated to give a wrong pick many chances to show.
  for (int round = 0; round < 50; ++round) {
    const std::vector<std::string> two = Names::Draw(names, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    for (const std::string& n : two) EXPECT_TRUE(n == "Ann" || n == "Bo" || n == "Cy") << n;
  }
  // Asking for 9 with three usable names returns what there is instead of failing or looping.
  const std::vector<std::string> all = Names::Draw(names, 9);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), (std::set<std::string>{"Ann", "Bo", "Cy"}));
  EXPECT_TRUE(Names::Draw({}, 4).empty());
}

}  // namespace
}  // namespace game::testing
