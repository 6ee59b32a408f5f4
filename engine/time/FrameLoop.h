#pragma once
// Drives a World with fixed game frames. Real time that passes is added to an accumulator; every
// whole step in it runs one frame. A long gap (a stall, a breakpoint, a window drag) is capped so
// the game does not try to catch up on it all at once. Headless runs call the Run* methods, which
// step as fast as the machine can: a minute of play takes milliseconds and repeats exactly.

#include <functional>

namespace engine {

class World;

class FrameLoop {
 public:
  static constexpr double kDefaultStep = 1.0 / 200.0;
  static constexpr double kDefaultMaxGap = 0.25;

  explicit FrameLoop(World& world, double step = kDefaultStep, double maxGap = kDefaultMaxGap);

  double Step() const { return step_; }
  void SetStep(double step);
  double MaxGap() const { return maxGap_; }
  void SetMaxGap(double maxGap) { maxGap_ = maxGap; }

  // Adds `realSeconds` (capped at MaxGap) and runs the whole frames it completes; returns how many.
  int Advance(double realSeconds);
  // How far the accumulator is into the next frame, 0 to 1 (for drawing between frames).
  double Alpha() const { return accumulator_ / step_; }

  // Runs exactly one frame.
  void StepFrame();
  void RunFrames(long frames);
  // Runs the frames that fit in `realSeconds` of real time.
  void RunFor(double realSeconds);
  // Runs until `done` is true after a frame (true) or `maxRealSeconds` have passed (false).
  bool RunUntil(const std::function<bool()>& done, double maxRealSeconds);

  long FramesRun() const { return framesRun_; }

 private:
  World* world_;
  double step_;
  double maxGap_;
  double accumulator_ = 0;
  long framesRun_ = 0;
};

}  // namespace engine
