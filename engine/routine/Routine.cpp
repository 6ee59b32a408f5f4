/*
 * Ties coroutine frames to the scheduler's entry for their outermost routine. Awaiting a child
 * passes the entry down and makes the child current, so the scheduler can resume the innermost
 * coroutine directly; finishing passes control back to the parent. The wait types only record a
 * condition in the entry, which the scheduler tests on later passes.
 */
#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    // The exchange empties `other`, so a frame has one owner and is destroyed once.
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// With no parent, or after a failure, the noop handle returns control to the scheduler's resume
// call. A parent waiting on a failed child is thus never resumed; its frame goes when the root is
// destroyed.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent && p.entry && !p.entry->failed) {
    p.entry->current = p.parent;
    return p.parent;
  }
  if (p.entry) p.entry->dead = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  // A routine that throws ends; the exception must not cross the frame loop.
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  LogError("routine stopped by an exception: " + what);
  if (entry) entry->failed = true;
}

// The child was created suspended; returning its handle starts it in place of the parent. Sharing
// the entry lets waits inside the child reach the same record.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  Handle c = child.handle_;
  c.promise().entry = parent.promise().entry;
  c.promise().parent = parent;
  if (c.promise().entry) c.promise().entry->current = c;
  return c;
}

void RoutineEntry::SetWait(WaitKind kind, double seconds) {
  wait = kind;
  // Ready compares this frame number with the current one, which keeps most waits from ending in
  // the frame that set them.
  setFrame = scheduler->clock().FrameCount();
  // A routine asking for the end of the frame while the end of the frame is being served waits
  // for the next one.
  if (kind == WaitKind::EndOfFrame && scheduler->InEndOfFramePhase()) ++setFrame;
  if (kind == WaitKind::GameSeconds) until = scheduler->clock().Time() + seconds;
  if (kind == WaitKind::RealSeconds) until = scheduler->clock().RealTime() + seconds;
}

namespace {
RoutineEntry& EntryOf(Routine::Handle h) {
  RoutineEntry* e = h.promise().entry;
  // Waits only make sense inside a routine that a scheduler started.
  if (!e) std::terminate();
  return *e;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  EntryOf(h).SetWait(WaitKind::GameSeconds, seconds);
}
void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
  EntryOf(h).SetWait(WaitKind::RealSeconds, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { EntryOf(h).SetWait(WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) const {
  EntryOf(h).SetWait(WaitKind::EndOfFrame);
}
void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineEntry& e = EntryOf(h);
  e.predicate = std::move(predicate);
  e.SetWait(WaitKind::Until);
}
void WaitWhile::await_suspend(Routine::Handle h) {
  RoutineEntry& e = EntryOf(h);
  e.predicate = std::move(predicate);
  e.SetWait(WaitKind::While);
}

}  // namespace engine
