#pragma once
// The store behind the process-wide effect logs (audio plays, haptic pulses): appending is cheap,
// and only the newest `capacity` records are kept, so a long headless run does not grow without
// bound. Records stay contiguous and in order, so readers get a plain span.

#include <cassert>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RecentLog {
 public:
  explicit RecentLog(size_t capacity) : capacity_(capacity) { assert(capacity > 0); }

  void Append(T record) {
    records_.push_back(std::move(record));
    if (records_.size() - first_ > capacity_) {
      ++first_;
      ++dropped_;
    }
    // Erasing one record at a time from the front would move the whole vector on every append
    // once the log is full; the dropped ones are left to pile up to one capacity's worth and erased
    // together instead (amortised constant time, at most twice the capacity in memory).
    if (first_ >= capacity_) {
      records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
  }

  // Oldest first. Invalidated by the next Append or Clear.
  std::span<const T> Records() const { return {records_.data() + first_, records_.size() - first_}; }
  size_t Size() const { return records_.size() - first_; }
  size_t Capacity() const { return capacity_; }
  // Records dropped to respect the capacity since the last Clear.
  size_t Dropped() const { return dropped_; }

  void Clear() {
    records_.clear();
    first_ = 0;
    dropped_ = 0;
  }

 private:
  std::vector<T> records_;
  size_t first_ = 0;  // records before this index have been dropped
  size_t capacity_;
  size_t dropped_ = 0;
};

}  // namespace engine
