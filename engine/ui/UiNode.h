#pragma once
// One UI object as laid out for a screen: what the renderer draws and what tap handling tests.

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

struct UiNode {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;  // the root canvas it belongs to
  int parent = -1;                 // index of the parent's node in the same list; -1 for a canvas
  // The object's rect in canvas units. All rects of one canvas share this space; scales only
  // change how it maps to the screen.
  Rect local;
  // Canvas units to screen pixels for this object and its children: screen = scale * p + offset
  // (per axis). It includes the canvas scale and every local scale down to this object.
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};
  Rect screen;         // `local` on the screen, in pixels from the bottom-left
  Rect clip;           // pixels: the part of the screen where this object can be seen and tapped
  float canvasScale = 1.0f;  // the canvas's scale factor alone (text is rendered at this size)
  float alpha = 1.0f;        // product of the canvas groups above (and on) it
  bool interactable = true;  // every canvas group above lets controls react
  bool blocksRaycasts = true;

  glm::vec2 ToScreen(const glm::vec2& p) const { return scale * p + offset; }
};

}  // namespace engine
