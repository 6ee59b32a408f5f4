#pragma once
// Taps on the UI, with no window needed: the frontend (or a test) hands over a tap in screen
// pixels and learns whether the UI took it, so that only the rest reaches the board.
//
// What a tap hits: the topmost object under the point, in drawing order (later canvases and later
// objects on top), among the ones that can be hit: enabled controls (Button, Toggle, Slider) and
// enabled images or texts with raycastTarget. Inactive and destroyed objects, objects outside
// their masks and branches whose canvas groups do not block raycasts cannot be hit. The hit goes
// to the control on that object or the nearest one above it. Anything hit takes the tap, even a
// control that does not react (interactable off, or a canvas group that is not interactable)
// and a plain panel: a tap on a greyed-out button or on a dialog's backdrop must not fall
// through to the board.

#include <glm/vec2.hpp>

namespace engine {

class GameObject;
class Selectable;
class World;

struct UiHit {
  GameObject* object = nullptr;       // the topmost object hit; null: the tap missed the UI
  Selectable* control = nullptr;      // the control it belongs to, if any
  bool reacts = false;                // the control is interactable and so gets the click
  glm::vec2 where{0.0f};              // the point within the control's rect, 0..1
};

class UiInput {
 public:
  // `screenPixel` counts from the bottom-left corner, like Camera's screen pixels (a window's
  // mouse y, which counts from the top, becomes height - y).
  static UiHit Raycast(const World& world, const glm::vec2& screenPixel, int screenWidth, int screenHeight);
  // Raycasts and clicks the control hit when it reacts. Returns whether the UI took the tap.
  static bool Click(World& world, const glm::vec2& screenPixel, int screenWidth, int screenHeight);
};

}  // namespace engine
