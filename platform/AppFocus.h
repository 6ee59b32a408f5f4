#pragma once
// The app gaining and losing focus (the window's focus events; the run script's focus action).
// Listeners hear every change, in the order they were added.

#include <functional>
#include <utility>
#include <vector>

namespace platform {

class AppFocus {
 public:
  int AddListener(std::function<void(bool focused)> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  // Tells the listeners; a repeat of the current state is told too (a phone may send it).
  void Set(bool focused) {
    focused_ = focused;
    auto copy = listeners_;
    for (auto& [id, fn] : copy) fn(focused);
  }
  bool Focused() const { return focused_; }

 private:
  bool focused_ = true;
  int nextId_ = 1;
  std::vector<std::pair<int, std::function<void(bool)>>> listeners_;
};

}  // namespace platform
