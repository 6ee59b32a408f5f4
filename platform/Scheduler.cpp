#include "platform/Scheduler.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/log/Log.h"

namespace platform {

Scheduler::Id Scheduler::After(double seconds, std::function<void()> fn) {
  // A negative (or NaN) latency would answer "in the past", which is the next pump anyway.
  if (std::isnan(seconds) || seconds < 0) seconds = 0;
  const Id id = nextId_++;
  entries_.push_back({now_ + seconds, id, std::move(fn)});
  return id;
}

void Scheduler::Cancel(Id id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void Scheduler::Pump(double now) {
  if (now > now_) now_ = now;
  // Ids grow with every After: whatever is scheduled from here on belongs to the next pump.
  const Id limit = nextId_;
  for (;;) {
    size_t best = entries_.size();
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.id >= limit || e.due > now_) continue;
      if (best == entries_.size() || e.due < entries_[best].due ||
          (e.due == entries_[best].due && e.id < entries_[best].id)) {
        best = i;
      }
    }
    if (best == entries_.size()) return;
    std::function<void()> fn = std::move(entries_[best].fn);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(best));
    // The answers run inside the frame loop: one that throws is reported and the rest still run.
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      engine::LogError(std::string("platform: a service callback threw: ") + e.what());
    } catch (...) {
      engine::LogError("platform: a service callback threw");
    }
  }
}

size_t Scheduler::Pending() const { return entries_.size(); }

}  // namespace platform
