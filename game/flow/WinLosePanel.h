#pragma once
// The result panel of a finished level: a title, the world leaderboard around the player's world
// rank and a local leaderboard, played in one fixed timeline. Finishing a level lifts the world
// rank by a share that grows as the player nears the last level with a board of its own.
//
// A plain record held by the level scene's MultiplayerHandler, which runs its tweens: every
// timer of the panel belongs to that component and stops with it.
//
// Sound where the plain reading would not be:
// - past the last catalogued level the rank stays as it is (the share's divisor would be 0 or
//   negative and the rank would grow);
// - a stored rank of 0 or less is shown and counted as 1, and no row shows a rank below 1 (near
//   the top the player's row moves up, see BoardRanks);
// - the rank count always aims at the player's own row, after a loss too, so it ends on the
//   player's rank;
// - the title pops from nothing to its full size: a second scale to 0 started in the same moment
//   would win and leave the panel without its title.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {
class Button;
class CanvasGroup;
class CloneMap;
class GameObject;
class ScrollRect;
}  // namespace engine

namespace game {

class LeaderBoardItem;
class MultiplayerHandler;

struct WinLosePanel {
  // The rank-change arrow's look: an icon-font glyph and its colour.
  struct Arrow {
    std::string glyph;
    glm::vec4 color{1.0f};
  };

  // The timeline, in seconds from the call.
  static constexpr float kFadeDuration = 0.25f;
  static constexpr float kTitleAt = 0.25f;
  static constexpr float kTitleDuration = 0.2f;
  static constexpr float kBoardAt = 0.75f;
  static constexpr float kBoardDuration = 0.5f;
  static constexpr float kLiftAt = 1.75f;
  static constexpr float kLiftScale = 1.2f;
  static constexpr float kCountAt = 2.75f;
  static constexpr float kCountDuration = 1.0f;
  static constexpr float kSettleAt = 3.75f;
  static constexpr float kSettleDuration = 0.5f;

  engine::CanvasGroup* panelCg = nullptr;
  engine::GameObject* winTitleImg = nullptr;
  engine::GameObject* loseTitleImg = nullptr;
  glm::vec4 winColor{1.0f};  // carried; nothing reads it
  glm::vec4 loseColor{1.0f};
  std::string winTextSprite;  // carried; nothing reads it
  std::string loseTextSprite;
  engine::GameObject* leaderBoardBg = nullptr;
  engine::ScrollRect* worldLeaderBoardScroll = nullptr;
  engine::ScrollRect* localLeaderBoardScroll = nullptr;
  std::vector<LeaderBoardItem*> worldLeaderBoardItems;
  std::vector<LeaderBoardItem*> localLeaderBoardItems;
  engine::Button* worldButton = nullptr;  // its first child's text is the caption
  engine::Button* localButton = nullptr;
  glm::vec4 otherLeaderBoardBg{1.0f};
  glm::vec4 playerLeaderBoardWinBg{1.0f};
  glm::vec4 playerLeaderBoardLoseBg{1.0f};
  Arrow greenArrow;
  Arrow redArrow;
  engine::Button* RematchButton = nullptr;
  engine::Button* HomeButton = nullptr;
  bool won = false;
  int worldRanking = 1;  // at least 1
  int localRanking = 0;  // carried; nothing reads it
  engine::GameObject* leaderBoardParent = nullptr;  // holds the floating copy; not scaled
  glm::vec4 selectedButton{1.0f};
  glm::vec4 unselectedButton{1.0f};
  LeaderBoardItem* worldPlayerItem = nullptr;

  // Updates the world rank, prepares the panel and starts its timeline. Needs the scene's
  // MultiplayerHandler; without one nothing happens.
  void ShowWinFailPanel(bool youWon);
  // Fills the world list around the stored rank (the outcome shown is the stored `won`).
  void SetUpLeaderBoards(bool youwon);
  // Fills the local list around half the stored rank.
  void SetUpLocalLeaderBoard();

  // The world rank after completing level `currentLevel` of `totalLevels`: the rank less its
  // share rank / (total - current). Unchanged on the last level and past it.
  static int UpdatedRank(int storedRank, int totalLevels, int currentLevel);
  // Whole number with thousands separators: 1234567 -> "1,234,567".
  static std::string N0(int value);

  // Points the references at the copies after the handler was cloned.
  void Remap(const engine::CloneMap& map);

 private:
  // The player's row on the world list, where the count ends.
  int PlayerRow() const;
  void Fill(const std::vector<LeaderBoardItem*>& rows, int playerRank, const std::vector<std::string>& pool);
  void StartTimeline(MultiplayerHandler& handler);
};

}  // namespace game
