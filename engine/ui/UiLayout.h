#pragma once
// Lays out UI trees for a screen size. The renderer and the tap handling share it, so what is
// drawn is exactly what can be tapped.

#include <optional>
#include <vector>

#include "engine/ui/UiNode.h"

namespace engine {

class Canvas;
class GameObject;
class World;

class UiLayout {
 public:
  // Every active object under the world's root canvases, in drawing order (back to front):
  // canvases in Canvas::Roots order, each tree parents first, children in order. Inactive and
  // destroyed objects are left out with their children. Appends to `out`, so a caller can keep
  // one vector and clear it each frame without allocating.
  static void Build(const World& world, int screenWidth, int screenHeight, std::vector<UiNode>& out);
  static void BuildCanvas(const Canvas& canvas, int screenWidth, int screenHeight, std::vector<UiNode>& out);

  // The node of one object (active or not), laid out from its root canvas; none when no enabled
  // canvas is above it.
  static std::optional<UiNode> Locate(const GameObject& object, int screenWidth, int screenHeight);
};

}  // namespace engine
