#pragma once
// Flat drawing over the picture, in pixels from the top-left corner: rounded rectangles and text.
// Few things are drawn this way (a label, a counter, a panel), so each is its own draw call.

#include <string>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/frontend/render/ShaderProgram.h"
#include "engine/frontend/render/TextRenderer.h"

namespace engine::frontend {

enum class TextAlign { Left, Center, Right };

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(const glm::vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

class Overlay2D {
 public:
  Overlay2D() = default;
  ~Overlay2D();
  Overlay2D(const Overlay2D&) = delete;
  Overlay2D& operator=(const Overlay2D&) = delete;

  // False with the reason when the shaders fail; a missing font only leaves text out (logged).
  bool Init(std::string* error);

  // Starts drawing over a framebuffer of this size (sets the GL state it needs).
  void Begin(int width, int height);
  void Rect(const PixelRect& rect, const glm::vec4& color, float radius = 0.0f);
  // Text with its top edge at y, aligned about x; returns its size in pixels.
  glm::vec2 Text(const std::string& text, int pixelSize, float x, float y, const glm::vec4& color,
                 TextAlign align = TextAlign::Left);
  glm::vec2 MeasureText(const std::string& text, int pixelSize);
  void End();

  TextRenderer& text() { return text_; }

 private:
  void Quad(const PixelRect& rect, const glm::vec4& color, float radius, GLuint texture);

  ShaderProgram program_;
  TextRenderer text_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLint uRect_ = -1, uScreen_ = -1, uColor_ = -1, uRadius_ = -1, uTextured_ = -1, uTexture_ = -1;
  int width_ = 1, height_ = 1;
};

}  // namespace engine::frontend
