#pragma once
// One row of the race room's standings: name, "levels/total", a progress bar, and the highlight
// that marks the player's own row.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

class PlayerUI : public engine::Component {
 public:
  engine::Text* playerNameText = nullptr;
  engine::Text* playerLevelText = nullptr;
  engine::Slider* playerProgressSlider = nullptr;
  engine::GameObject* particle = nullptr;  // the player's highlight

  void SetName(const std::string& name);
  // Level text: the whole levels done + "/" + the race's level count; the bar shows the same.
  void SetProgress(float currentLevel);
  void setParticle(bool Active);
  // An empty row: no name, no level text, an empty bar, no highlight.
  void Hide();
};

}  // namespace game
