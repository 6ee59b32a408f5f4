/*
 * Fills the profile header, the profile panel, the avatar pickers and the leaderboards from the
 * stored ProfileData, and writes the player's choices back to it. Start draws it all once. After
 * that a new name or avatar goes into ProfileData first, and the update methods then read it back
 * from there, so this class keeps no copy of the profile that could go stale. Both kinds of change
 * also set a flag in PlayerPrefs that keeps the new-profile panel closed at the next start.
 */
#include "game/profile/ProfileUiManager.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/profile/AvatarSelectItem.h"
#include "game/profile/BoardRanks.h"
#include "game/profile/LeaderBoardItem.h"
#include "game/profile/Names.h"
#include "game/profile/ProfileData.h"

namespace game {
namespace {

// A flag kept apart from the profile values themselves: a missing key reads as 0, which means a
// new player.
constexpr const char* kProfileCreated = "ProfileCreated";
// Rank labels are padded to this width: 37 shows as #0037, while 12345 keeps its five digits.
constexpr int kRankDigits = 4;

bool ProfileCreated() { return engine::PlayerPrefs::GetInt(kProfileCreated, 0) == 1; }
void MarkProfileCreated() { engine::PlayerPrefs::SetInt(kProfileCreated, 1); }

void SetNumber(engine::Text* text, int value) {
  if (text) text->SetText(std::to_string(value));
}

// The stored avatar id when it names an avatar of the data, else -1.
int ValidAvatarId() {
  // With 12 avatars, ids 0 to 11 pass and 12 gives -1, so a caller may index Avatars with any
  // result that is not negative.
  const int id = ProfileData::PlayerAvatarId();
  return id >= 0 && static_cast<size_t>(id) < ProfileData::Database().Avatars.size() ? id : -1;
}

// Only spaces and tabs count as blank, and an empty name is blank too.
bool Blank(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

// Needs a name that is not Blank: otherwise both searches find nothing and substr throws. For "
// Al " the first hit is 2 and the last is 3, so two characters are kept.
std::string Trimmed(const std::string& name) {
  const size_t first = name.find_first_not_of(" \t");
  const size_t last = name.find_last_not_of(" \t");
  return name.substr(first, last - first + 1);
}

// `name` cut to `length` characters (UTF-8) and "…" when it is longer; 0: whole.
std::string Shortened(const std::string& name, int length) {
  if (length <= 0) return name;
  int characters = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut below never
    // splits one.
    if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
    // True at the first byte of the character after the last one allowed. With length 3, "Anna" is
    // cut at index 3 to "Ann…", while "Ann" ends the loop first and comes back whole.
    if (characters++ == length) return name.substr(0, i) + "\u2026";
  }
  return name;
}

}  // namespace

// Only the registered manager clears the pointer, so destroying a second one leaves the first
// reachable.
ProfileUiManager::~ProfileUiManager() {
  if (instance == this) instance = nullptr;
}

void ProfileUiManager::Awake() {
  if (!instance) instance = this;
}

void ProfileUiManager::Start() {
  UpdateMainProfile();
  UpdateProfilePanel();
  SetUpAvatarSelection();
  TabShift(ProfileUiTabType::Stats);
  SetLeaderBoards();
  const bool created = ProfileCreated();
  // The second picker's items are made only for a new player; RefreshAvatarSelections later tells
  // by the empty list that they were never needed.
  if (!created) {
    UpdateNewProfilePanel();
    SetUpNewProfileAvatarSelection();
  }
  // The new-profile panel greets a player until the profile is saved; later visits never see it.
  if (newProfilePanel) newProfilePanel->SetActive(!created);
}

std::string ProfileUiManager::FormatNumber(int number, int minimumDigits) {
  // Through a wider type: the magnitude of the lowest int does not fit in an int.
  std::string digits = std::to_string(std::llabs(static_cast<long long>(number)));
  // Only digits are counted, and the sign is added afterwards: (-7, 4) pads to "0007" and returns
  // "-0007".
  if (static_cast<int>(digits.size()) < minimumDigits) {
    digits.insert(0, static_cast<size_t>(minimumDigits) - digits.size(), '0');
  }
  return number < 0 ? "-" + digits : digits;
}

glm::vec4 ProfileUiManager::PlayerAvatarBg() const {
  const int id = ValidAvatarId();
  return id < 0 ? defaultAvatarBg : ProfileData::Database().Avatars[static_cast<size_t>(id)].bgColor;
}

// The picture is set as text, while the disc behind it only changes colour.
void ProfileUiManager::ShowAvatar(engine::Text* picture, engine::Text* disc) const {
  if (picture) picture->SetText(ProfileData::playerAvatar());
  if (disc) disc->color = PlayerAvatarBg();
}

void ProfileUiManager::UpdateMainProfile() {
  ShowAvatar(mainProfileAvatar, mainProfileAvatarBg);
  if (mainProfileRank) mainProfileRank->SetText("#" + FormatNumber(ProfileData::PlayerRank(), kRankDigits));
  if (mainProfileName) mainProfileName->SetText(Shortened(ProfileData::PlayerName(), mainProfileNameLength));
}

void ProfileUiManager::UpdateProfilePanel() {
  ShowAvatar(profileAvatar, profileAvatarBg);
  // A focused field is left alone, so a refresh does not overwrite what the player is typing.
  if (profileNameField && !profileNameField->IsFocused()) profileNameField->SetText(ProfileData::PlayerName());
  if (profileRank) profileRank->SetText("#" + FormatNumber(ProfileData::PlayerRank(), kRankDigits));
  SetNumber(totalMatchesText, ProfileData::TotalMatches());
  SetNumber(winsText, ProfileData::Wins());
  SetNumber(losesText, ProfileData::Loses());
  if (winPercentageText) {
    // Halves round away from zero: 62.5 shows as 63%.
    winPercentageText->SetText(std::to_string(std::lround(ProfileData::WinPercentage())) + "%");
  }
}

void ProfileUiManager::UpdateNewProfilePanel() {
  ShowAvatar(newProfileAvatar, newProfileAvatarBg);
  if (newProfileNameField && !newProfileNameField->IsFocused()) {
    newProfileNameField->SetText(ProfileData::PlayerName());
  }
}

void ProfileUiManager::SetUpItems(engine::GameObject* parent, std::vector<AvatarSelectItem*>& items) {
  const std::vector<Avatar>& avatars = ProfileData::Database().Avatars;
  // Made once per avatar; later calls set the same items up again.
  while (parent && createAvatarItem && items.size() < avatars.size()) {
    AvatarSelectItem* item = createAvatarItem(*parent);
    // Without this break a maker that returns null would loop forever, since the list would stop
    // growing. The next call tries again for the items still to be made.
    if (!item) break;
    item->manager = this;
    items.push_back(item);
  }
  // An item's index is its avatar's id. With no valid choice this is -1, which matches no index,
  // so no item is marked.
  const int selected = ValidAvatarId();
  for (size_t i = 0; i < items.size() && i < avatars.size(); ++i) {
    if (items[i]) items[i]->SetUp(avatars[i], static_cast<int>(i) == selected);
  }
}

void ProfileUiManager::SetUpAvatarSelection() { SetUpItems(avatarSelectParent, avatarItems); }

void ProfileUiManager::SetUpNewProfileAvatarSelection() { SetUpItems(newProfileAvatarParent, newProfileAvatarItems); }

void ProfileUiManager::RefreshAvatarSelections() {
  SetUpAvatarSelection();
  if (!newProfileAvatarItems.empty()) SetUpNewProfileAvatarSelection();
}

bool ProfileUiManager::NewProfileOpen() const { return newProfilePanel && newProfilePanel->ActiveSelf(); }

void ProfileUiManager::OnSelectAvatar(int id) {
  const std::vector<Avatar>& avatars = ProfileData::Database().Avatars;
  // A bad id is dropped before anything is stored or redrawn.
  if (id < 0 || static_cast<size_t>(id) >= avatars.size()) return;
  auto outline = [](std::vector<AvatarSelectItem*>& items, int at, bool on) {
    if (at >= 0 && static_cast<size_t>(at) < items.size() && items[static_cast<size_t>(at)]) {
      items[static_cast<size_t>(at)]->SetSelected(on);
    }
  };
  // A stored id past the end names no item: there is no outline to take away.
  if (const int previous = ValidAvatarId(); previous >= 0) {
    outline(avatarItems, previous, false);
    if (NewProfileOpen()) outline(newProfileAvatarItems, previous, false);
  }
  // Must stay between the two outline steps: the code above needs the old id to clear its outline,
  // and the updates below read the new one. Picking the current avatar again takes its outline off
  // and puts it back.
  ProfileData::SetPlayerAvatarId(id);
  outline(avatarItems, id, true);
  // A pick alone counts as having a profile: the new-profile panel stays open for now but does not
  // return at the next Start.
  MarkProfileCreated();
  UpdateMainProfile();
  UpdateProfilePanel();
  if (NewProfileOpen()) {
    outline(newProfileAvatarItems, id, true);
    UpdateNewProfilePanel();
  }
}

void ProfileUiManager::SetPlayerName(const std::string& _name) {
  if (!Blank(_name)) {
    // The Blank check above is what makes Trimmed valid to call here.
    ProfileData::SetPlayerName(Trimmed(_name));
    MarkProfileCreated();
    UpdateMainProfile();
    // Redraws just the player's row; SetLeaderBoards would also draw new opponents.
    ShowPlayerOnBoards();
  }
  // Both fields show the stored name: the one just typed, or the old one back after a blank.
  const std::string stored = ProfileData::PlayerName();
  for (engine::InputField* field : {profileNameField, newProfileNameField}) {
    if (field && !field->IsFocused()) field->SetText(stored);
  }
}

// Writes neither name nor avatar, because SetPlayerName and OnSelectAvatar store them as they
// change.
void ProfileUiManager::NewProfileSave() {
  if (newProfilePanel) newProfilePanel->SetActive(false);
  MarkProfileCreated();
}

void ProfileUiManager::OpenProfilePanel() {
  if (profilePanel) profilePanel->SetActive(true);
  // The panel opens on the statistics, whichever tab was showing when it was closed.
  TabShift(ProfileUiTabType::Stats);
}

void ProfileUiManager::CloseProfilePanel() {
  if (profilePanel) profilePanel->SetActive(false);
}

void ProfileUiManager::OpenAvatarSelectPanel() {
  if (avatarSelectPanel) avatarSelectPanel->SetActive(true);
}

void ProfileUiManager::CloseAvatarSelectPanel() {
  if (avatarSelectPanel) avatarSelectPanel->SetActive(false);
}

// No current tab is remembered: each tab in the list is told whether its type matches, which turns
// the old one off in the same pass.
void ProfileUiManager::TabShift(ProfileUiTabType type) {
  for (ProfileUiTab* tab : tabs) {
    if (tab) tab->StateChange(tab->type == type);
  }
}

// The player takes one row, so one name fewer than the rows is drawn. The empty board is handled
// apart because 0 - 1 in size_t would wrap to a huge count.
void ProfileUiManager::FillBoard(std::vector<LeaderBoardItem*>& rows, int baseRank) {
  const ProfileDatabase& db = ProfileData::Database();
  const std::string player = ProfileData::PlayerName();
  const BoardRanks ranks = BoardRanks::Around(baseRank);
  // Distinct on this board, and never the player's own name.
  const std::vector<std::string> names = Names::Draw(db.names, rows.empty() ? 0 : rows.size() - 1, player);
  // Counts apart from the row index, since the player's row uses no name: with the player in row
  // 2, row 3 takes names[2].
  size_t nextName = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    LeaderBoardItem* row = rows[i];
    const int rowIndex = static_cast<int>(i);
    // The row's avatar is drawn as the board always drew one, though no row shows it.
    const std::string avatar = db.opponentAvatars.empty()
                                   ? std::string()
                                   : db.opponentAvatars[static_cast<size_t>(
                                         engine::Random::Range(0, static_cast<int>(db.opponentAvatars.size())))];
    if (rowIndex == ranks.playerRow) {
      if (row) row->SetUp(player, ProfileData::playerAvatar(), ranks.RankOfRow(rowIndex), playerRowBg);
      continue;
    }
    // A list too short for the board leaves the rows it cannot fill hidden rather than repeated.
    const bool named = nextName < names.size();
    if (row) {
      // Switches the row on as well as off, because an earlier call with too few names may have
      // hidden it.
      row->gameObject().SetActive(named);
      if (named) row->SetUp(names[nextName], avatar, ranks.RankOfRow(rowIndex), otherRowBg);
    }
    // Moves on even when the row is null, so a missing row still uses up its name.
    if (named) ++nextName;
  }
}

void ProfileUiManager::ShowPlayerOnBoards() {
  const int rank = ProfileData::PlayerRank();
  // The bases must match those in SetLeaderBoards, or the player's row and rank would be worked
  // out differently from the rest of the board.
  for (const auto& [rows, base] : {std::pair{&globalLeaderBoard, rank}, std::pair{&localLeaderBoard, rank / 2}}) {
    const BoardRanks ranks = BoardRanks::Around(base);
    // A board too short to reach the player's row is left as it is.
    if (ranks.playerRow < static_cast<int>(rows->size()) && (*rows)[static_cast<size_t>(ranks.playerRow)]) {
      (*rows)[static_cast<size_t>(ranks.playerRow)]->SetUp(ProfileData::PlayerName(), ProfileData::playerAvatar(),
                                                           ranks.RankOfRow(ranks.playerRow), playerRowBg);
    }
  }
}

// Redraws both boards in full, opponents included. The local one is built around half the player's
// rank, rounded down: 201 gives 100.
void ProfileUiManager::SetLeaderBoards() {
  const int rank = ProfileData::PlayerRank();
  FillBoard(globalLeaderBoard, rank);
  FillBoard(localLeaderBoard, rank / 2);
}

}  // namespace game
