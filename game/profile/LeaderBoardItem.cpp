/*
 * Fills a leaderboard row's name, rank and colour, skipping parts that are null, and on cloning
 * passes its four part pointers, arrow included, through the clone map.
 */
#include "game/profile/LeaderBoardItem.h"

#include "engine/core/CloneMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LeaderBoardItem::SetUp(const std::string& name, const std::string& /*avatar*/, int rank, glm::vec4 bg) {
  if (nameText) nameText->SetText(name);
  if (rankText) rankText->SetText(std::to_string(rank));
  if (background) background->color = bg;
}

void LeaderBoardItem::OnCloned(const engine::CloneMap& map) {
  map.Remap(nameText);
  map.Remap(rankText);
  map.Remap(background);
  map.Remap(arrow);
}

}  // namespace game
