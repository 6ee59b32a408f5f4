#pragma once
// The retry back-off of the ad formats: after the n-th failure of a run the next load waits
// 2^min(6, n) seconds of real time (2, 4, 8, 16, 32, 64, then 64 again).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/routine/Routine.h"

namespace quillora {

inline double BackOffDelay(int32_t failures) { return std::pow(2.0, std::min<int32_t>(6, failures)); }

// Runs `then` after `seconds` of real time (a pause of the game does not hold it back).
inline engine::Routine AfterRealSeconds(double seconds, std::function<void()> then) {
  co_await engine::WaitSecondsRealtime{static_cast<float>(seconds)};
  then();
}

}  // namespace quillora
