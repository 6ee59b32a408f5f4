#pragma once
// Clips its object's children to its rect, for drawing and for taps (a scroll view's viewport).

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
