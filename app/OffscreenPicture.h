#pragma once
// One picture rendered offscreen, as the window would show it: the offscreen GL context, its
// framebuffer and the level view, opened before anything runs (no context, no picture, nothing to
// play for), then the frame drawn and written to a PNG. The two screenshot modes share it.

#include <memory>
#include <string>

#include "app/LevelView.h"
#include "engine/frontend/Window.h"
#include "engine/frontend/render/OffscreenTarget.h"

namespace engine {
class World;
}

namespace app {

class OffscreenPicture {
 public:
  // False with the reason when no offscreen context, target or renderer can be had.
  bool Open(int width, int height, std::string* error);
  app::LevelView& view() { return view_; }
  // The game sees the picture's size, as it sees the window's.
  void SizeCamera(engine::World& world) const;
  // Draws the world's frame and writes it to `path`; false with the reason.
  bool Write(engine::World& world, const std::string& path, std::string* error);

 private:
  int width_ = 0, height_ = 0;
  std::unique_ptr<engine::frontend::Window> window_;
  engine::frontend::OffscreenTarget target_;
  app::LevelView view_;
};

}  // namespace app
