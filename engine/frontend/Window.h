#pragma once
// The game's window and its OpenGL 3.3 core context, and the events the game cares about.
// A visible window uses whatever video driver SDL picks for the desktop; an offscreen one (for
// screenshots, tests and benchmarks) asks for SDL's "offscreen" driver explicitly, because
// without a display SDL would otherwise fall back to an invisible window without telling.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

struct SDL_Window;

namespace engine::frontend {

struct WindowOptions {
  std::string title = "Clearway";
  int width = 540;  // window size (portrait by default)
  int height = 960;
  bool resizable = true;
  bool offscreen = false;  // no window on screen: render to framebuffers and read them back
  int samples = 4;         // multisampling of the window's picture; 0 for none
  bool vsync = true;
};

// FocusGained / FocusLost: the window got or lost the keyboard focus (the phone's app focus).
// Text: characters typed, as the keyboard layout makes them (for text fields).
enum class WindowEventType { Quit, Tap, Key, Resized, FocusGained, FocusLost, Text };

struct WindowEvent {
  WindowEventType type = WindowEventType::Quit;
  glm::vec2 pixel{0.0f};  // Tap: drawable pixels from the top-left corner
  Key key = Key::Escape;  // Key: the key pressed
  std::string text;       // Text: the characters, UTF-8
};

class Window {
 public:
  // Starts SDL's video and opens the window with a current GL context; null with the reason.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Whether a desktop session is there to open a window on (DISPLAY or WAYLAND_DISPLAY).
  static bool DisplayAvailable();

  // The drawable size in pixels (larger than the window's on high-density screens).
  int Width() const;
  int Height() const;

  // Appends what happened since the last call.
  void PollEvents(std::vector<WindowEvent>& out);
  // Shows the frame drawn into the window's framebuffer.
  void Present();
  void ToggleFullscreen();
  bool IsFullscreen() const;
  // The display's refresh rate in Hz (60 when unknown).
  int RefreshRate() const;
  // Whether Present waits for the display (swap interval 1 took).
  bool VsyncOn() const { return vsync_; }
  const char* VideoDriver() const;
  std::string GlDescription() const;

  SDL_Window* Handle() const { return window_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace engine::frontend
