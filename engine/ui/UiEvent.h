#pragma once
// The listeners of a UI control (a button's click, a slider's or toggle's value change), which
// game code can replace at run time: RemoveAllListeners, then AddListener.

#include <cassert>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) {
    assert(listener && "a listener must be callable");
    listeners_.push_back(std::move(listener));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  // Calls every listener in the order they were added. The list is copied first: a listener that
  // replaces the listeners (a button re-pointed by its own click) changes the next Invoke, and
  // the listeners of this one all run.
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
