#pragma once
// The two clocks of the game. Game time advances by real time times the time scale; real time
// ignores the scale. The game pauses by setting the scale to kPausedTimeScale, never to 0, so that
// everything measured in game time still moves by a hair and nothing divides by zero.

#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr float kPausedTimeScale = 1e-6f;

  // Advances both clocks by one frame of `realDelta` seconds.
  void Advance(double realDelta);

  double Time() const { return time_; }                  // game seconds since start
  float DeltaTime() const { return deltaTime_; }         // game seconds of the current frame
  double RealTime() const { return realTime_; }          // real seconds since start
  float UnscaledDeltaTime() const { return realDelta_; } // real seconds of the current frame
  int64_t FrameCount() const { return frameCount_; }     // frames begun so far

  float TimeScale() const { return timeScale_; }
  // Negative values are a programming error and are clamped to 0.
  void SetTimeScale(float scale);

 private:
  double time_ = 0;
  double realTime_ = 0;
  float deltaTime_ = 0;
  float realDelta_ = 0;
  float timeScale_ = 1;
  int64_t frameCount_ = 0;
};

}  // namespace engine
