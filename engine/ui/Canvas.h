#pragma once
// The root of a UI tree: everything below it is laid out in canvas units and drawn over the 3D
// view. Canvas units are the reference resolution's pixels: the canvas scales with the screen
// (between fitting its width and its height, by matchWidthOrHeight), so a layout made for
// 540 x 960 keeps its proportions on any phone.
//
// Canvases draw in sorting order, then in the order they were enabled; within one, objects draw
// in hierarchy order (children over parents, later siblings over earlier ones). A Canvas below
// another canvas adds nothing: its objects belong to the outer one.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class World;

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{540.0f, 960.0f};  // default 540 x 960 (portrait phone)
  // 0 scales with the width, 1 with the height, in between a blend (in log space, so halving one
  // and doubling the other evens out). Default 0.5.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher draws on top; default 0
  // The part of the screen clear of notches and rounded corners, in pixels from the bottom-left.
  // The frontend (or the device stand-in) keeps it current; empty means the whole screen.
  Rect safeArea;

  // Screen pixels per canvas unit; 1 for a screen of the reference resolution.
  float ScaleFactor(int screenWidth, int screenHeight) const;
  // The canvas's own rect in canvas units: (0, 0) to the screen's size over the scale factor.
  Rect CanvasRect(int screenWidth, int screenHeight) const;
  // The safe area clamped to the screen; the whole screen when none is set.
  Rect SafeArea(int screenWidth, int screenHeight) const;
  // Makes `rect` cover exactly the safe area when it is a direct child of the canvas: its anchors
  // become the safe area's fractions of the screen and its offsets zero.
  void FitToSafeArea(RectTransform& rect, int screenWidth, int screenHeight) const;

  // The root canvases of `world` that are enabled on active objects, in drawing order.
  static std::vector<Canvas*> Roots(const World& world);

 protected:
  // Enabled canvases keep themselves in a list, so the renderer and the tap handling do not walk
  // the whole scene for them every frame.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
