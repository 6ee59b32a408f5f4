#pragma once
// A text on screen, laid out in its object's RectTransform. The frontend draws it with the UI font
// (or, for icons, the icon font, where `text` holds the glyph's UTF-8, e.g. "\uf155"); the game
// sets what it says and how it looks.

#include <glm/vec4.hpp>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;
  int fontSize = 28;                                  // canvas units (pixels at the reference size); default 28
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};            // RGBA; default opaque white
  TextAnchor alignment = TextAnchor::MiddleCenter;    // default centred
  bool icon = false;                                  // draw with the icon font; default off
  bool bold = false;                                  // default off
  bool wrap = true;                                   // break lines at the rect's width; default on
  // Whether taps on it count as taps on the UI. Off by default, unlike images: labels over the
  // board must not swallow the taps meant for the vehicles beneath them.
  bool raycastTarget = false;

  void SetText(std::string value) { text = std::move(value); }
  float Alpha() const { return color.w; }
  void SetAlpha(float alpha) { color.w = alpha; }
};

}  // namespace engine
