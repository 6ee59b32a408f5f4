#pragma once
// One call to the phone's haptics, as recorded by engine::Haptics.

#include <cstdint>
#include <vector>

#include "engine/effects/EffectStamp.h"

namespace engine {

enum class HapticKind {
  HeavyImpact,  // the haptics package's heavy pulse
  Vibrate,      // the vibrator for `milliseconds`
  Pattern,      // the vibrator through `pattern` (alternating off and on times), `repeat`
  Cancel,       // the vibrator stopped
};

struct HapticEvent {
  EffectStamp stamp;
  HapticKind kind = HapticKind::Vibrate;
  int64_t milliseconds = 0;      // Vibrate
  std::vector<int64_t> pattern;  // Pattern
  int repeat = -1;               // Pattern: index to repeat from, -1 for once
};

}  // namespace engine
