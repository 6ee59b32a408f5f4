#pragma once
// Keys pressed during the current frame. The frontend (or a test) reports presses before a frame;
// the world clears them when the frame ends.

#include <set>

namespace engine {

enum class Key { Escape, F, R, T, Space, Enter, Backspace };

class Input {
 public:
  static bool GetKeyDown(Key key) { return Down().count(key) > 0; }
  static void PressKey(Key key) { Down().insert(key); }
  static void EndFrame() { Down().clear(); }

 private:
  static std::set<Key>& Down() {
    static std::set<Key> keys;
    return keys;
  }
};

}  // namespace engine
