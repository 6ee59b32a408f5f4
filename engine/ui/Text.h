#pragma once
// A text on screen. The frontend draws it; the game only sets what it says.

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace engine
