/*
 * Holds one entry per started routine and resumes it when its wait is over. Start runs a routine
 * to its first wait; two passes per frame then test the waits and resume what is ready. Stopping
 * only marks an entry dead and frees its frame if possible; Sweep erases entries once no pass is
 * running, so indices stay valid during a pass.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace engine {
namespace {
// Frame times are sums of fixed steps; allow for the rounding of those sums.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    // Destroying the root is enough: a child frame is owned by the awaiter inside its parent's
    // frame.
    if (e->root) e->root.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->scheduler = this;
  entry->id = nextId_++;
  entry->owner = owner;
  entry->root = routine.Release();
  entry->current = entry->root;
  entry->root.promise().entry = entry.get();
  // Refers to the heap object, not the vector slot, because the routine may start others during
  // Resume and make the vector reallocate.
  RoutineEntry& e = *entry;
  entries_.push_back(std::move(entry));
  Resume(e);
  if (e.dead) {
    if (iterating_ == 0) Sweep();
    // The sweep may have freed `e`, so it is not touched after it.
    return {};
  }
  return RoutineHandle(e.id);
}

void RoutineScheduler::Kill(RoutineEntry& e) {
  e.dead = true;
  // The frame of a running coroutine cannot be destroyed under it; Resume does it on return.
  if (!e.running && e.root) {
    e.root.destroy();
    e.root = {};
    e.current = {};
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (!handle.Valid()) return;
  for (auto& e : entries_) {
    if (e->id == handle.Id() && !e->dead) {
      Kill(*e);
      break;
    }
  }
  if (iterating_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
  for (auto& e : entries_) {
    if (e->owner == owner && !e->dead) Kill(*e);
  }
  if (iterating_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
  if (!handle.Valid()) return false;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->id == handle.Id() && !e->dead; });
}

size_t RoutineScheduler::ActiveCount() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
}

size_t RoutineScheduler::CountFor(const void* owner) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [owner](const auto& e) { return !e->dead && e->owner == owner; });
}

bool RoutineScheduler::Ready(const RoutineEntry& e, bool endOfFrame) const {
  if (e.dead || e.running) return false;
  const int64_t frame = clock_->FrameCount();
  // The same frame is accepted here, so a wait set during Update ends at the end of that frame.
  // SetWait adds one when the wait is set in the end-of-frame phase itself.
  if (endOfFrame) return e.wait == WaitKind::EndOfFrame && frame >= e.setFrame;
  if (frame <= e.setFrame) return false;
  switch (e.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    // Ten steps of 0.1 add up to 0.9999999999999999; without the tolerance a wait of 1 second
    // would last one frame more.
    case WaitKind::GameSeconds: return clock_->Time() + kTimeEpsilon >= e.until;
    case WaitKind::RealSeconds: return clock_->RealTime() + kTimeEpsilon >= e.until;
    case WaitKind::EndOfFrame: return false;
    // An empty predicate counts as a wait that is over.
    case WaitKind::Until: return !e.predicate || e.predicate();
    case WaitKind::While: return !e.predicate || !e.predicate();
  }
  return false;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
  // Cleared before resuming, because the routine sets its next wait while it runs; clearing
  // afterwards would wipe that wait.
  e.wait = WaitKind::None;
  e.predicate = nullptr;
  e.running = true;
  e.current.resume();
  e.running = false;
  if (e.failed) e.dead = true;
  // Covers a routine that ended and one stopped during its own run, whose frame Kill had to leave
  // alone.
  if (e.dead && e.root) {
    e.root.destroy();
    e.root = {};
    e.current = {};
  }
}

void RoutineScheduler::ResumeAfterUpdate() {
  ++iterating_;
  // Index loop: routines may start others (appended, first resumed next frame).
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *entries_[i];
    if (Ready(e, false)) Resume(e);
  }
  --iterating_;
  Sweep();
}

void RoutineScheduler::ResumeAtEndOfFrame() {
  ++iterating_;
  // Read by SetWait: a routine resumed at the end of frame 7 that asks for the end of the frame
  // again records frame 8.
  inEndOfFrame_ = true;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *entries_[i];
    if (Ready(e, true)) Resume(e);
  }
  inEndOfFrame_ = false;
  --iterating_;
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (iterating_ != 0) return;
  // A running entry is kept even when dead, since Resume still uses it after the coroutine
  // returns.
  std::erase_if(entries_, [](const auto& e) { return e->dead && !e->running; });
}

}  // namespace engine
