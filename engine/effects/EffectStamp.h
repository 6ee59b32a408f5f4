#pragma once
// When an effect (a sound, a haptic pulse) was recorded: its place in the process-wide order of
// every recorded effect, and the frame and game time of the clock that was current.

#include <cstdint>

namespace engine {

struct EffectStamp {
  uint64_t sequence = 0;  // 1 for the first effect of the process, then increasing (never reset)
  int64_t frame = -1;     // the clock's FrameCount(); -1 when recorded without a clock
  double time = 0;        // the clock's game time; 0 when recorded without a clock
};

}  // namespace engine
