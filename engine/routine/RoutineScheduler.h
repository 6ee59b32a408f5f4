#pragma once
// Runs the routines of one world, in the order they were started.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Clock;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, While };

struct RoutineEntry {
  RoutineScheduler* scheduler = nullptr;
  uint64_t id = 0;
  const void* owner = nullptr;      // the component the routine belongs to
  Routine::Handle root;             // outermost coroutine (owned)
  Routine::Handle current;          // innermost coroutine that is suspended
  WaitKind wait = WaitKind::None;
  double until = 0;                 // for the second-based waits
  int64_t setFrame = 0;             // frame in which the wait was set
  std::function<bool()> predicate;  // for WaitUntil / WaitWhile
  bool running = false;             // inside resume right now
  bool dead = false;                // finished or stopped; frame already destroyed or about to be
  bool failed = false;              // threw; ends the whole routine

  void SetWait(WaitKind kind, double seconds = 0);
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(&clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts `routine` for `owner` and runs it up to its first wait. A routine that finishes without
  // waiting gives an invalid handle.
  RoutineHandle Start(const void* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const void* owner);
  bool IsRunning(const RoutineHandle& handle) const;
  size_t ActiveCount() const;
  size_t CountFor(const void* owner) const;

  // The two points of the frame where routines resume: after Update, and at the end of the frame.
  void ResumeAfterUpdate();
  void ResumeAtEndOfFrame();

  const Clock& clock() const { return *clock_; }
  bool InEndOfFramePhase() const { return inEndOfFrame_; }

 private:
  bool Ready(const RoutineEntry& e, bool endOfFrame) const;
  void Resume(RoutineEntry& e);
  void Kill(RoutineEntry& e);
  void Sweep();

  const Clock* clock_;
  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  uint64_t nextId_ = 1;
  int iterating_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace engine
