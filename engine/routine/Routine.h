#pragma once
// Routines: game behaviour written as C++20 coroutines that wait between steps.
//
//   Routine Blink(Component& c) {
//     while (true) { co_await WaitSeconds(0.5); c.gameObject().SetActive(...); }
//   }
//   component.StartRoutine(Blink(component));
//
// A routine belongs to a component and runs on the world's RoutineScheduler. It starts at once and
// runs until its first wait; afterwards it is resumed once per frame (after Update) when its wait is
// over, or at the end of the frame for EndOfFrame. It stops when its component's object is
// deactivated or destroyed. Awaiting another Routine runs that one to completion first.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineEntry;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineEntry* entry = nullptr;  // the scheduler's record of the outermost routine
    Handle parent;                  // the routine awaiting this one, if any
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }

  // `co_await OtherRoutine(...)` runs the other routine inside this one.
  struct Awaiter;
  Awaiter operator co_await() && noexcept;

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() { return std::exchange(handle_, {}); }
  Handle handle_;
};

struct Routine::Awaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}
};

inline Routine::Awaiter Routine::operator co_await() && noexcept { return Awaiter{std::move(*this)}; }

// --- waits ---------------------------------------------------------------------------------

// Resumes on the first frame whose game time is at least `seconds` later (never the same frame).
struct WaitSeconds {
  // Spelt out, so that WaitSeconds(s) builds also where C++20's parenthesised aggregate
  // initialisation is missing (clang before 16, which the fuzz build uses).
  constexpr explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// As WaitSeconds, on real time: goes on while the game is paused.
struct WaitSecondsRealtime {
  constexpr explicit WaitSecondsRealtime(double s) : seconds(s) {}  // see WaitSeconds
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes on the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after LateUpdate.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which `predicate` is true (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which `predicate` is false.
struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// A weak reference to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool Valid() const { return id_ != 0; }
  uint64_t Id() const { return id_; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

}  // namespace engine
