#pragma once
// Process-wide settings that scenes ask of the engine.

namespace engine {

class Application {
 public:
  // Frames per second the game asks for; -1 means the platform's default. The window's frame
  // loop follows it; headless runs use their own fixed step.
  static inline int targetFrameRate = -1;
};

}  // namespace engine
