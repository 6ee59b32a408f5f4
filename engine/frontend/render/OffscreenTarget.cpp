/*
 * Draws go into renderbuffers held by a framebuffer object, and the finished picture comes back as
 * RGBA bytes ready for a PNG. Create builds the draw framebuffer and, when samples are in use, a
 * second single-sample one that ReadPixels blits into before reading. A non-zero resolveFbo_ is
 * what tells ReadPixels to take that extra step. Create has to succeed before Bind or ReadPixels
 * is used, and a GL context must be current throughout, destruction included.
 */
#include "engine/frontend/render/OffscreenTarget.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::frontend {

OffscreenTarget::~OffscreenTarget() { Release(); }

void OffscreenTarget::Release() {
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  // Zeroed names make a second Release harmless, which matters because Create calls it first and
  // the destructor calls it again.
  drawFbo_ = resolveFbo_ = color_ = depth_ = resolveColor_ = 0;
}

bool OffscreenTarget::Create(int width, int height, int samples, std::string* error) {
  Release();
  width_ = width;
  height_ = height;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 8 samples where the driver's limit is 4 becomes 4, and a negative one becomes 0,
  // which gives plain single-sample storage.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));

  glGenFramebuffers(1, &drawFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // Tests the clamped count, so a driver without multisampling gets no resolve framebuffer.
  if (complete && samples > 0) {
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // On success the new target stays bound, so drawing can start without a call to Bind.
  glBindFramebuffer(GL_FRAMEBUFFER, complete ? drawFbo_ : 0);
  if (!complete) {
    Release();
    if (error) *error = "the driver refused a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer";
    return false;
  }
  return true;
}

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }

std::vector<uint8_t> OffscreenTarget::ReadPixels() const {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
  // glReadPixels cannot read a multisampled framebuffer, so the samples are first averaged into
  // the plain one. Such a blit needs equal source and destination sizes.
  if (resolveFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  }
  // Rows arrive without padding, matching the width * 4 bytes each that the buffer is sized for.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // Leaves the draw framebuffer bound for both reading and drawing, so further draws still land
  // here.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  // GL counts rows from the bottom; pictures from the top.
  std::vector<uint8_t> topDown(bottomUp.size());
  // With a height of 3, output row 0 copies GL row 2 and output row 2 copies GL row 0.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(topDown.data() + static_cast<size_t>(y) * row,
                bottomUp.data() + static_cast<size_t>(height_ - 1 - y) * row, row);
  }
  // The picture is opaque, whatever blending left in the alpha channel.
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return topDown;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
  // A 2x2 picture needs 16 bytes; a longer buffer passes and its tail is ignored.
  if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "the picture has fewer pixels than its size says";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace engine::frontend
