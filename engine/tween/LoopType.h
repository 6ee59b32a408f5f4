#pragma once
// How a tween or sequence repeats when it has more than one loop.

namespace engine {

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop plays backwards (the ease is mirrored with it)
  Incremental,  // each loop continues from where the previous one ended, adding the same change
};

}  // namespace engine
