#pragma once
// The ear of the game: one process-wide switch that pauses everything heard and a master volume,
// as a phone's battery saver or the app itself may set them. The audio model keeps playing;
// what reaches the speakers follows these.

namespace engine {

struct AudioListener {
  static inline bool pause = false;    // default: not paused
  static inline float volume = 1.0f;   // 0..1, default 1
  // Back to a fresh process's values (tests, a second launch in one process).
  static void Reset() {
    pause = false;
    volume = 1.0f;
  }
};

}  // namespace engine
