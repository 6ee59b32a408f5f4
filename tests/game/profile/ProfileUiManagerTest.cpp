// The profile on the main menu, driven through its buttons and fields on the menu as the game
// builds it: the header and panel on a first start and with stored values, the generated boards
// around the rank, choosing and unlocking avatars, naming the profile and the new-profile panel.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/profile/LeaderBoardItem.h"
#include "game/profile/ProfileData.h"
#include "game/profile/ProfileUiManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// The header path has no trailing slash because it is itself the button that gets clicked; the
// panel paths end in one, and the picker path ends where an avatar's id is appended.
const std::string kHeader = "MenuCanvas/TopBar/Profile";
const std::string kPanel = "ProfileCanvas/ProfilePanel/Card/";
const std::string kPicker = "ProfileCanvas/AvatarSelectPanel/Card/Grid/Avatar_";
const std::string kNewProfile = "ProfileCanvas/NewProfilePanel/Card/";

class ProfileScreen : public testing::MenuWorld {
 protected:
  ProfileUiManager& Manager() {
    EXPECT_NE(ProfileUiManager::instance, nullptr);
    return *ProfileUiManager::instance;
  }
  // A missing object or text comes back as a message naming the path, so the comparison fails
  // readably instead of crashing. Avatar pictures are text components as well, which lets the
  // tests read them through here.
  std::string TextAt(const std::string& path) {
    engine::GameObject* o = world.Find(path);
    EXPECT_NE(o, nullptr) << path;
    const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no text at " + path + ">";
  }
  engine::InputField* Field(const std::string& path) {
    engine::GameObject* o = world.Find(path);
    return o ? o->GetComponent<engine::InputField>() : nullptr;
  }
  // Opens the profile panel from the header, then the avatar picker.
  void OpenPicker() {
    // A failing ASSERT leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(Click(kHeader));
    ASSERT_TRUE(Click(kPanel + "AvatarButton"));
  }
  // Which picker items show their outline, as a string of item ids.
  std::string Outlined(const std::string& grid) {
    // Each id is followed by a space, so item 3 alone reads "3 " and no outline gives an empty
    // string. The picker's ids run from 0 to 11.
    std::string ids;
    for (int i = 0; i < 12; ++i) {
      if (Shown(grid + std::to_string(i) + "/Outline")) ids += std::to_string(i) + " ";
    }
    return ids;
  }
  // A board's rows as "rank name" lines, the player's marked with '*'.
  std::vector<std::string> Board(const std::vector<LeaderBoardItem*>& rows) {
    std::vector<std::string> lines;
    for (const LeaderBoardItem* row : rows) {
      // A row is recognised as the player's by its background colour alone. With the default
      // profile the player's global line reads "200*You", while other rows have a space in place
      // of the star.
      const bool player = row->background->color == Manager().playerRowBg;
      lines.push_back(row->rankText->text + (player ? "*" : " ") + row->nameText->text);
    }
    return lines;
  }
};

TEST_F(ProfileScreen, AFirstStartShowsTheDefaultProfileAndTheNewProfilePanel) {
  OpenMenu();
  const ProfileDatabase& db = ProfileData::Database();
  EXPECT_EQ(TextAt(kHeader + "/Name"), "You");
  EXPECT_EQ(TextAt(kHeader + "/Rank"), "#0200");
  EXPECT_EQ(TextAt(kHeader + "/AvatarBg/Avatar"), db.defaultAvatar);
  EXPECT_TRUE(Shown("ProfileCanvas/NewProfilePanel"));
  EXPECT_EQ(Field(kNewProfile + "NameField")->GetText(), "You");
  EXPECT_EQ(Outlined(kNewProfile + "Grid/Avatar_"), "") << "no avatar chosen yet";

  ASSERT_TRUE(Click(kHeader));
  EXPECT_EQ(TextAt(kPanel + "Rank"), "#0200");
  EXPECT_EQ(Field(kPanel + "NameField")->GetText(), "You");
  EXPECT_EQ(TextAt(kPanel + "AvatarButton/AvatarBg/Avatar"), db.defaultAvatar);
  EXPECT_EQ(TextAt(kPanel + "StatsTab/Matches/Value"), "0");
  EXPECT_EQ(TextAt(kPanel + "StatsTab/Wins/Value"), "0");
  EXPECT_EQ(TextAt(kPanel + "StatsTab/Loses/Value"), "0");
  EXPECT_EQ(TextAt(kPanel + "StatsTab/WinRate/Value"), "0%");
  EXPECT_FALSE(Shown(kPanel + "GlobalTab"));
  // The fallback of -1 shows that opening the menu and the panel never wrote the key.
  EXPECT_EQ(PlayerPrefs::GetInt("ProfileCreated", -1), -1) << "looking is not creating";
}

TEST_F(ProfileScreen, StoredValuesShowWithTheRankPaddedToFourDigitsAtLeast) {
  struct Case {
    int rank, matches, wins, loses;
    const char* rankText;
    const char* percent;
  };
  // The values are stored before the menu opens, and header and panel must then agree on them. Two
  // wins in 3 matches are 66.7 percent and show as 67%, so the rate is rounded; 5 wins in 2
  // matches stop at 100%.
  for (const Case& c :
       {Case{1, 3, 2, 1, "#0001", "67%"}, Case{200, 4, 1, 3, "#0200", "25%"}, Case{9999, 8, 8, 0, "#9999", "100%"},
        Case{12345, 0, 0, 0, "#12345", "0%"}, Case{250, 2, 5, 0, "#0250", "100%"}}) {
    SCOPED_TRACE(c.rankText);
    ProfileData::SetPlayerRank(c.rank);
    ProfileData::SetTotalMatches(c.matches);
    ProfileData::SetWins(c.wins);
    ProfileData::SetLoses(c.loses);
    OpenMenu();
    EXPECT_EQ(TextAt(kHeader + "/Rank"), c.rankText);
    ASSERT_TRUE(Click(kHeader));
    EXPECT_EQ(TextAt(kPanel + "Rank"), c.rankText);
    EXPECT_EQ(TextAt(kPanel + "StatsTab/Matches/Value"), std::to_string(c.matches));
    EXPECT_EQ(TextAt(kPanel + "StatsTab/Wins/Value"), std::to_string(c.wins));
    EXPECT_EQ(TextAt(kPanel + "StatsTab/Loses/Value"), std::to_string(c.loses));
    EXPECT_EQ(TextAt(kPanel + "StatsTab/WinRate/Value"), c.percent);
  }
  struct Format {
    int number, digits;
    const char* text;
  };
  // The sign does not count as a digit, so -7 with three digits becomes -007, and 0 digits still
  // prints the whole number. The last case is the smallest int, whose magnitude does not fit an
  // int; it is written as a subtraction because its literal would not fit either.
  for (const Format f :
       {Format{0, 4, "0000"}, Format{7, 0, "7"}, Format{-7, 3, "-007"}, Format{-2147483647 - 1, 4, "-2147483648"}}) {
    EXPECT_EQ(ProfileUiManager::FormatNumber(f.number, f.digits), f.text);
  }
}

// Row 0 is the player's rank minus 2, but at least 1. In these cases the local rank is half the
// global one rounded down, also at least 1: rank 7 gives local rank 3, so the local board starts
// at 1 with the player on row 2, while rank 5 gives 2 and puts the player on row 1.
TEST_F(ProfileScreen, TheBoardsCountFromTwoAboveThePlayerButNeverBelowRankOne) {
  struct Case {
    int rank;
    int globalFirst, globalRow;  // the rank on row 0, and the player's row
    int localFirst, localRow;
  };
  for (const Case& c : {Case{200, 198, 2, 98, 2}, Case{1, 1, 0, 1, 0}, Case{2, 1, 1, 1, 0}, Case{3, 1, 2, 1, 0},
                        Case{5, 3, 2, 1, 1}, Case{7, 5, 2, 1, 2}}) {
    SCOPED_TRACE("rank " + std::to_string(c.rank));
    ProfileData::SetPlayerRank(c.rank);
    ProfileData::SetPlayerName("Mia");  // also one of the shipped names: never drawn next to the player
    OpenMenu();
    // Both boards go through the same checks, each with its own first rank and player row.
    for (const auto& [rows, first, playerRow] : {std::tuple{&Manager().globalLeaderBoard, c.globalFirst, c.globalRow},
                                                 std::tuple{&Manager().localLeaderBoard, c.localFirst, c.localRow}}) {
      const std::vector<std::string> board = Board(*rows);
      ASSERT_EQ(board.size(), 7u);
      std::set<std::string> names;
      for (int i = 0; i < 7; ++i) {
        const std::string& line = board[static_cast<size_t>(i)];
        const std::string rank = std::to_string(first + i);
        EXPECT_EQ(line.substr(0, rank.size()), rank) << line;
        // The mark follows the rank directly and the name follows the mark: in a line starting
        // with 198 the mark is at index 3 and the name begins at 4.
        const bool player = line[rank.size()] == '*';
        EXPECT_EQ(player, i == playerRow) << line;
        const std::string name = line.substr(rank.size() + 1);
        EXPECT_EQ(name == "Mia", player) << line;
        names.insert(name);
      }
      EXPECT_EQ(names.size(), 7u) << "names are distinct on a board";
    }
  }
}

// Picking an avatar is enough to create the profile, and the name stays at its default. The two
// pickers share one choice, so a tap in either must move the outline in both.
TEST_F(ProfileScreen, ChoosingAnAvatarStoresItAndMarksTheProfileCreatedWithoutAName) {
  OpenMenu();
  const ProfileDatabase& db = ProfileData::Database();
  OpenPicker();
  ASSERT_TRUE(Click(kPicker + "3"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerAvatarId", -1), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("ProfileCreated", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "You");
  EXPECT_EQ(Outlined(kPicker), "3 ");
  EXPECT_EQ(TextAt(kHeader + "/AvatarBg/Avatar"), db.Avatars[3].sprite);
  EXPECT_EQ(world.Find(kHeader + "/AvatarBg")->GetComponent<engine::Text>()->color, db.Avatars[3].bgColor);
  EXPECT_EQ(TextAt(kPanel + "AvatarButton/AvatarBg/Avatar"), db.Avatars[3].sprite);

  // The new-profile panel is still open under the picker: its picker and preview follow.
  EXPECT_EQ(Outlined(kNewProfile + "Grid/Avatar_"), "3 ");
  EXPECT_EQ(TextAt(kNewProfile + "AvatarBg/Avatar"), db.Avatars[3].sprite);
  ASSERT_TRUE(Click(kNewProfile + "Grid/Avatar_5"));
  EXPECT_EQ(Outlined(kPicker), "5 ");
  EXPECT_EQ(Outlined(kNewProfile + "Grid/Avatar_"), "5 ");
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerAvatarId", -1), 5);
}

// 12 is the first id past the last avatar, 99 lies far beyond it and -5 is below zero. Such an id
// must not keep a valid avatar from being chosen afterwards.
TEST_F(ProfileScreen, AStoredAvatarIdThatNamesNoAvatarShowsTheDefaultAndNoOutline) {
  for (const int id : {12, 99, -5}) {
    SCOPED_TRACE(id);
    ProfileData::SetPlayerAvatarId(id);
    OpenMenu();
    EXPECT_EQ(TextAt(kHeader + "/AvatarBg/Avatar"), ProfileData::Database().defaultAvatar);
    OpenPicker();
    EXPECT_EQ(Outlined(kPicker), "");
    ASSERT_TRUE(Click(kPicker + "1"));
    EXPECT_EQ(Outlined(kPicker), "1 ");
    // Called directly because the picker has no item 12 to click; the stored choice of 1 must
    // survive.
    Manager().OnSelectAvatar(12);  // past the end: refused
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerAvatarId", -1), 1);
  }
}

TEST_F(ProfileScreen, ALockedAvatarTakesNoTapAndItsUnlockNeedsAWatchedVideo) {
  OpenMenu();
  OpenPicker();
  const ProfileDatabase& db = ProfileData::Database();
  // Expected states come from the avatar data, so the loop holds whichever avatars are locked. The
  // checks below rely on avatar 9 being one of them, hence the assertion after the loop.
  for (size_t i = 0; i < db.Avatars.size(); ++i) {
    const std::string item = kPicker + std::to_string(i);
    const bool locked = !db.Avatars[i].IsUnlocked();
    EXPECT_EQ(Shown(item + "/UnlockButton"), locked) << item;
    EXPECT_EQ(Shown(item + "/AdIcon"), locked) << item;
  }
  ASSERT_FALSE(db.Avatars[9].IsUnlocked());
  // The click is accepted by the item, so it is the handling of the tap that has to leave the
  // stored id alone.
  ASSERT_TRUE(Click(kPicker + "9"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerAvatarId", -1), -1) << "a locked avatar is not chosen by a tap";
  // Without an SDK no video can be shown: the unlock does not happen.
  ASSERT_TRUE(Click(kPicker + "9/UnlockButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("AvatarUnlocked", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerAvatarId", -1), -1);
  EXPECT_TRUE(Shown(kPicker + "9/UnlockButton"));
}

// The flag is one setting shared by all avatars, not one per avatar. It is set before the menu
// opens, and a locked avatar can then be chosen by a plain tap.
TEST_F(ProfileScreen, AnUnlockedFlagOpensEveryLockedAvatar) {
  Avatar::SetUnlocked(true);
  OpenMenu();
  OpenPicker();
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(Shown(kPicker + std::to_string(i) + "/UnlockButton")) << i;
  ASSERT_TRUE(Click(kPicker + "10"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerAvatarId", -1), 10);
}

TEST_F(ProfileScreen, ANameIsStoredTrimmedAndABlankOneLeavesTheOldName) {
  struct Case {
    const char* typed;
    const char* stored;
    bool created;
    const char* header;  // the narrow header shortens long names
  };
  // Names are trimmed and cut to 16 characters, so the 17 of "Seventeen letters" lose their last
  // one. The header keeps up to 8 characters and otherwise shows the first 8 and an ellipsis.
  // Characters are counted, not bytes: "Zoë Müll" is 8 although ë and ü take two bytes each in
  // UTF-8.
  for (const Case& c :
       {Case{"Ann", "Ann", true, "Ann"}, Case{"  Bo Li ", "Bo Li", true, "Bo Li"}, Case{"", "You", false, "You"},
        Case{"   ", "You", false, "You"}, Case{"Zoë Müller", "Zoë Müller", true, "Zoë Müll…"},
        Case{"Eightish", "Eightish", true, "Eightish"},
        Case{"Seventeen letters", "Seventeen letter", true, "Seventee…"}}) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    // Each case begins as a first start, so a blank entry falls back to You and the created flag
    // is unset.
    store.DeleteAll();
    OpenMenu();
    ASSERT_TRUE(Click(kHeader));
    engine::InputField* field = Field(kPanel + "NameField");
    ASSERT_NE(field, nullptr);
    // Copied before the edit to show later that the other rows keep their names. At the default
    // rank of 200 the player is on row 2 of both boards, as 200 and as 100.
    std::vector<std::string> global = Board(Manager().globalLeaderBoard);
    std::vector<std::string> local = Board(Manager().localLeaderBoard);
    global[2] = std::string("200*") + c.stored;  // only the player's rows change
    local[2] = std::string("100*") + c.stored;
    // Follows a player's order of focusing, typing and leaving the field; the results are checked
    // only once the edit has ended.
    field->Focus();
    field->SetText(c.typed);
    field->EndEdit();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.stored);
    EXPECT_EQ(PlayerPrefs::GetInt("ProfileCreated", 0) == 1, c.created);
    EXPECT_EQ(TextAt(kHeader + "/Name"), c.header);
    EXPECT_EQ(field->GetText(), c.stored) << "the field shows what is stored";
    EXPECT_EQ(Field(kNewProfile + "NameField")->GetText(), c.stored);
    EXPECT_EQ(Board(Manager().globalLeaderBoard), global);
    EXPECT_EQ(Board(Manager().localLeaderBoard), local);
  }
}

TEST_F(ProfileScreen, SavingTheNewProfileHidesItForGood) {
  OpenMenu();
  ASSERT_TRUE(Shown("ProfileCanvas/NewProfilePanel"));
  // Saved with name and avatar untouched, so accepting the defaults also creates the profile.
  ASSERT_TRUE(Click(kNewProfile + "SaveButton"));
  EXPECT_FALSE(Shown("ProfileCanvas/NewProfilePanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("ProfileCreated", 0), 1);
  OpenMenu();
  EXPECT_FALSE(Shown("ProfileCanvas/NewProfilePanel")) << "the next visit";
}

TEST_F(ProfileScreen, TabsShowOnePageAtATimeAndTheStatisticsOnEveryOpening) {
  OpenMenu();
  ASSERT_TRUE(Click(kHeader));
  const char* pages[] = {"StatsTab", "GlobalTab", "LocalTab"};
  const char* tabs[] = {"Stats", "Global", "Local"};
  // The order visits each tab and ends on Local, so finding the statistics after reopening proves
  // that the page was reset and not merely left as it was.
  for (int pressed : {1, 2, 0, 2}) {
    ASSERT_TRUE(Click(kPanel + "Tabs/" + tabs[pressed]));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Shown(kPanel + pages[i]), i == pressed) << tabs[pressed] << " pressed, " << pages[i];
      // Each tab has separate objects for its two looks, and exactly one of them may be visible.
      EXPECT_EQ(Shown(kPanel + "Tabs/" + tabs[i] + "/On"), i == pressed);
      EXPECT_EQ(Shown(kPanel + "Tabs/" + tabs[i] + "/Off"), i != pressed);
    }
  }
  ASSERT_TRUE(Click(kPanel + "Close"));
  EXPECT_FALSE(Shown("ProfileCanvas/ProfilePanel"));
  ASSERT_TRUE(Click(kHeader));
  EXPECT_TRUE(Shown(kPanel + "StatsTab"));
  EXPECT_FALSE(Shown(kPanel + "LocalTab"));
}

}  // namespace
}  // namespace game
