/*
 * Keeps the one size given to Open and uses it for the camera, the drawing and the PNG alike, so
 * Open must succeed before Write.
 */
#include "app/OffscreenPicture.h"

#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace app {

bool OffscreenPicture::Open(int width, int height, std::string* error) {
  width_ = width;
  height_ = height;
  engine::frontend::WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  options.resizable = false;
  options.vsync = false;
  window_ = engine::frontend::Window::Open(options, error);
  if (!window_) return false;
  // Both need the GL context that the window brings, so it opens first; if the target fails, the
  // view is never started.
  return target_.Create(width, height, 4, error) && view_.Init(error);
}

void OffscreenPicture::SizeCamera(engine::World& world) const {
  // Draw sets this same size, but only once a picture is made; without a main camera nothing
  // happens.
  if (engine::Camera* camera = engine::Camera::Main(world)) {
    camera->pixelWidth = width_;
    camera->pixelHeight = height_;
  }
}

bool OffscreenPicture::Write(engine::World& world, const std::string& path, std::string* error) {
  view_.Observe(world);
  // Draw renders into whichever framebuffer is bound.
  target_.Bind();
  view_.Draw(world, width_, height_);
  const std::vector<uint8_t> pixels = target_.ReadPixels();
  return engine::frontend::WritePng(path, width_, height_, pixels, error);
}

}  // namespace app
