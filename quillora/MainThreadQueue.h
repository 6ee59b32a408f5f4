#pragma once
// Work that callbacks of outside libraries hand to the main thread: posted from any thread, run
// in the order posted by the owner's per-frame step.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace quillora {

class MainThreadQueue {
 public:
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(fn));
  }
  // Runs what was posted before the call; work posted while running waits for the next one.
  void Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(work_);
    }
    for (auto& fn : batch) fn();
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return work_.empty();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    work_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> work_;
};

}  // namespace quillora
