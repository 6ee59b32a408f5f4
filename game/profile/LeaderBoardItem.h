#pragma once
// One row of a leaderboard: a name, a rank and the row's background. Backgrounds stand for the
// row's look (another player, the player after a win, the player after a loss), so they are
// colours here. The avatar a row is given is not shown. `arrow` is the rank-change arrow some
// boards show on the player's row; it stays hidden unless a board shows it.

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LeaderBoardItem : public engine::Component {
 public:
  engine::Text* nameText = nullptr;
  engine::Text* rankText = nullptr;
  engine::Image* background = nullptr;
  engine::Text* arrow = nullptr;  // may be absent

  // Name text, rank in decimal (no separators), background colour.
  void SetUp(const std::string& name, const std::string& avatar, int rank, glm::vec4 bg);

 protected:
  // A copied row points at its own texts and background, not at the original's.
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
