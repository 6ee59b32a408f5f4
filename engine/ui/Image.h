#pragma once
// A coloured rectangle in its object's RectTransform, optionally only partly filled (progress
// bars, the draining timer over a power-up button). The sprite is a name only: the frontend draws
// every image as a flat quad of its colour.

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Image : public Component {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA; default opaque white
  std::string sprite;                       // default none
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  // 0..1 (clamped when drawn); 1 draws the whole rect; default 1
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left. Default 0.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only; default on
  bool raycastTarget = true;  // taps on it count as taps on the UI (and stop there); default on

  float Alpha() const { return color.w; }
  void SetAlpha(float alpha) { color.w = alpha; }
};

}  // namespace engine
