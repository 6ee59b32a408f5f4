#pragma once
// The level grid the main menu opens: one button object per level, each drawn locked, current or
// completed from the player's level index, and scrolled to the current one.
//
// Every button object has five children, used by position:
//   0  the button's face; its first child is the lock mark
//   1  the completed mark
//   2  the current mark
//   3  the locked look
//   4  the number label (a Text)
// and a Level component that plays it.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace game {

class LevelButtonGrid : public engine::Component {
 public:
  engine::ScrollRect* scrollRect = nullptr;
  std::vector<engine::GameObject*> levels;  // the buttons, level 1 first
  int columns = 1;                           // buttons per row of the content, for scrolling

  // Draws every button from the current index (also done each time the grid is enabled).
  void Refresh();

 protected:
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
