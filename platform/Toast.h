#pragma once
// A short message over the game: the observer hears it (a run event headless), and a UI object
// "Toast" (a canvas near the bottom of the screen) shows the text for 2 seconds in the window and
// headless alike.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace platform {

class Platform;

class Toast {
 public:
  static constexpr double kDuration = 2.0;  // seconds of unscaled time on screen

  explicit Toast(Platform& platform) : platform_(&platform) {}
  ~Toast();
  Toast(const Toast&) = delete;
  Toast& operator=(const Toast&) = delete;
  void Show(const std::string& text);
  const std::string& LastText() const { return last_; }

 private:
  Platform* platform_;
  std::string last_;
  uint64_t timer_ = 0;
  engine::GameObject* overlay_ = nullptr;
  std::weak_ptr<const bool> overlayAlive_;
};

}  // namespace platform
