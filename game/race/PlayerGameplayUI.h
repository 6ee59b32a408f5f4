#pragma once
// One row of the standings strip in the level: rank badge, car, name and "levels/total", with
// the highlight that marks the player's own row.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class PlayerGameplayUI : public engine::Component {
 public:
  engine::Text* playerNameText = nullptr;
  engine::Text* playerRankText = nullptr;
  engine::Text* playerLevelText = nullptr;
  engine::Text* playerCarImage = nullptr;    // the car glyph, coloured by place
  engine::Image* playerRankImage = nullptr;  // the badge behind the rank, coloured by place
  engine::GameObject* particle = nullptr;    // the player's highlight
};

}  // namespace game
