#pragma once
// The stand-ins' latencies: callbacks due at a platform time (unscaled seconds since the app
// started), run when the frame loop pumps the platform at the start of a frame. Entries run in
// order of due time, then of scheduling; an entry scheduled while pumping waits for the next pump,
// so a zero latency still answers on a later frame, as a real service's callback would.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Scheduler {
 public:
  using Id = uint64_t;

  double Now() const { return now_; }
  Id After(double seconds, std::function<void()> fn);
  void Cancel(Id id);
  // Moves the clock to `now` (never back) and runs what is due.
  void Pump(double now);
  size_t Pending() const;

 private:
  struct Entry {
    double due;
    Id id;
    std::function<void()> fn;
  };
  double now_ = 0;
  Id nextId_ = 1;
  std::vector<Entry> entries_;
};

}  // namespace platform
