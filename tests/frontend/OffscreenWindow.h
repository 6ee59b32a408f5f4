#pragma once
// The game's own window, offscreen, for the tests that draw: the GL driver is loaded and kept as
// in the game. Null (and `error` says why) where the machine has no OpenGL 3.3 context.

#include <memory>
#include <string>

#include "engine/frontend/Window.h"

namespace clearway_test {

inline std::unique_ptr<engine::frontend::Window> OpenOffscreenWindow(
    int width, int height, std::string* error, int samples = engine::frontend::WindowOptions{}.samples) {
  engine::frontend::WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  options.samples = samples;
  options.vsync = false;
  return engine::frontend::Window::Open(options, error);
}

}  // namespace clearway_test
