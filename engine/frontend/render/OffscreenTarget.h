#pragma once
// A framebuffer of its own to draw a picture into (screenshots, tests, benchmarks): colour and
// depth, multisampled when asked, resolved into a plain one when read back.

#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>

namespace engine::frontend {

class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False with the reason when the driver refuses the framebuffer; `samples` 0 for none (a
  // driver that offers fewer gets what it has).
  bool Create(int width, int height, int samples, std::string* error);
  // Draws go here from now on.
  void Bind() const;
  // RGBA bytes, rows from the top of the picture down (as image files store them).
  std::vector<uint8_t> ReadPixels() const;

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Release();

  int width_ = 0, height_ = 0;
  GLuint drawFbo_ = 0, color_ = 0, depth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;  // only when multisampled
};

// Writes RGBA rows (top first) as a PNG file; false with the reason.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error);

}  // namespace engine::frontend
