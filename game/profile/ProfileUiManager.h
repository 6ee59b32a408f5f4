#pragma once
// The main menu's profile: the header in the top bar, the profile panel with its statistics and
// two generated leaderboards, the avatar picker, and the new-profile panel a player meets on a
// first visit. Everything it shows is read from the stored profile (ProfileData); every change the
// player makes is stored at once.
//
// The screens are built elsewhere and hand their parts over through the fields below; any part
// left null is skipped, so a screen can show a subset.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/profile/ProfileUiTab.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class AvatarSelectItem;
class LeaderBoardItem;

class ProfileUiManager : public engine::Component {
 public:
  static inline ProfileUiManager* instance = nullptr;  // the live one, while its scene lives

  // The header.
  engine::Text* mainProfileAvatar = nullptr;
  engine::Text* mainProfileAvatarBg = nullptr;
  engine::Text* mainProfileName = nullptr;
  engine::Text* mainProfileRank = nullptr;
  // The header is narrow: a longer name shows this many characters and "…". 0: always whole.
  int mainProfileNameLength = 0;

  // The profile panel.
  engine::GameObject* profilePanel = nullptr;
  engine::Text* profileAvatar = nullptr;
  engine::Text* profileAvatarBg = nullptr;
  engine::InputField* profileNameField = nullptr;
  engine::Text* profileRank = nullptr;
  engine::Text* totalMatchesText = nullptr;
  engine::Text* winsText = nullptr;
  engine::Text* losesText = nullptr;
  engine::Text* winPercentageText = nullptr;
  std::vector<ProfileUiTab*> tabs;

  // The avatar picker over the profile panel, and the one on the new-profile panel. Items are
  // made under their parent by `createAvatarItem`, one per avatar.
  engine::GameObject* avatarSelectPanel = nullptr;
  engine::GameObject* avatarSelectParent = nullptr;
  engine::GameObject* newProfileAvatarParent = nullptr;
  std::function<AvatarSelectItem*(engine::GameObject& parent)> createAvatarItem;
  std::vector<AvatarSelectItem*> avatarItems;
  std::vector<AvatarSelectItem*> newProfileAvatarItems;

  // The new-profile panel.
  engine::GameObject* newProfilePanel = nullptr;
  engine::Text* newProfileAvatar = nullptr;
  engine::Text* newProfileAvatarBg = nullptr;
  engine::InputField* newProfileNameField = nullptr;

  // The two boards' rows, top to bottom.
  std::vector<LeaderBoardItem*> globalLeaderBoard;
  std::vector<LeaderBoardItem*> localLeaderBoard;
  glm::vec4 playerRowBg{0.37f, 0.44f, 0.96f, 1.0f};  // the player's row; default indigo
  glm::vec4 otherRowBg{1.0f, 1.0f, 1.0f, 0.12f};    // everyone else's; default a faint white
  // The disc behind the picture while no avatar is chosen; default a soft blue-grey.
  glm::vec4 defaultAvatarBg{0.55f, 0.62f, 0.75f, 1.0f};

  void UpdateMainProfile();
  void UpdateProfilePanel();
  void UpdateNewProfilePanel();
  void SetUpAvatarSelection();
  void SetUpNewProfileAvatarSelection();
  // Sets every item of both pickers up again (after an unlock changes what is locked).
  void RefreshAvatarSelections();
  void OnSelectAvatar(int id);
  // The name fields' end of edit. An empty or all-blank name is not stored: the old one stays.
  void SetPlayerName(const std::string& _name);
  void NewProfileSave();
  void OpenProfilePanel();
  void CloseProfilePanel();
  void OpenAvatarSelectPanel();
  void CloseAvatarSelectPanel();
  void TabShift(ProfileUiTabType type);
  void SetLeaderBoards();

  // `number` with at least `minimumDigits` digits, zero-padded after any sign: (200, 4) is "0200".
  static std::string FormatNumber(int number, int minimumDigits);

  ~ProfileUiManager() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetUpItems(engine::GameObject* parent, std::vector<AvatarSelectItem*>& items);
  // The chosen avatar's colour, or the default one while none (or none valid) is chosen.
  glm::vec4 PlayerAvatarBg() const;
  void ShowAvatar(engine::Text* picture, engine::Text* disc) const;
  void FillBoard(std::vector<LeaderBoardItem*>& rows, int baseRank);
  // Puts the stored name on the player's row of both boards, leaving the other rows as drawn.
  void ShowPlayerOnBoards();
  bool NewProfileOpen() const;
};

}  // namespace game
