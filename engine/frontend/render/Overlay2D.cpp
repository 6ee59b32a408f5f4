/*
 * Each rectangle or text is one draw of the same unit quad, stretched to a pixel rectangle by
 * uniforms. Init builds the shader and the quad once; after that a frame runs Begin, then Rect and
 * Text calls in back-to-front order, then End. Both drawing calls end in Quad, which relies on the
 * program, vertex array and blend state that Begin set.
 */
#include "engine/frontend/render/Overlay2D.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine::frontend {
namespace {

// Pixel y grows downwards while clip space grows upwards, hence the flipped sign: y = 0 maps to 1
// and y = uScreen.y to -1.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
void main() {
  vec2 p = uRect.xy + aCorner * uRect.zw;
  vUv = aCorner;
  vLocal = aCorner * uRect.zw;
  gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// A texture supplies only coverage through its alpha, the colour being uColor's. Otherwise d is
// the signed distance to the rounded outline, negative inside, and alpha fades over 1.5 pixels
// around it. For a 100x40 rectangle with radius 10, the middle of the left edge gives q = (10,
// -10) and d = 0, so half the alpha; the very corner gives d of about 4.1 and is discarded.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  float alpha = uColor.a;
  if (uTextured == 1) {
    alpha *= texture(uTexture, vUv).a;
  } else if (uRadius > 0.0) {
    vec2 halfSize = uRect.zw * 0.5;
    vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(uRadius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    alpha *= 1.0 - smoothstep(-0.75, 0.75, d);
  }
  if (alpha <= 0.0) discard;
  fragColor = vec4(uColor.rgb, alpha);
}
)";

}  // namespace

Overlay2D::~Overlay2D() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool Overlay2D::Init(std::string* error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  uRect_ = program_.Uniform("uRect");
  uScreen_ = program_.Uniform("uScreen");
  uColor_ = program_.Uniform("uColor");
  uRadius_ = program_.Uniform("uRadius");
  uTextured_ = program_.Uniform("uTextured");
  uTexture_ = program_.Uniform("uTexture");
  // Ordered for a triangle strip, and used as both position and texture coordinate.
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  std::string why;
  // A text failure is only logged, so rectangles still work without a font.
  if (!text_.Init(&why)) LogWarning("Texts are not drawn: " + why);
  return true;
}

void Overlay2D::Begin(int width, int height) {
  // The vertex shader divides by this size, so an empty window must not yield 0.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
}

void Overlay2D::Quad(const PixelRect& rect, const glm::vec4& color, float radius, GLuint texture) {
  glUniform4f(uRect_, rect.x, rect.y, rect.width, rect.height);
  glUniform4f(uColor_, color.x, color.y, color.z, color.w);
  // A radius beyond half the shorter side would break the distance formula, so 30 on a 100x40
  // rectangle becomes 20.
  glUniform1f(uRadius_, std::min(radius, std::min(rect.width, rect.height) * 0.5f));
  glUniform1i(uTextured_, texture ? 1 : 0);
  if (texture) glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Overlay2D::Rect(const PixelRect& rect, const glm::vec4& color, float radius) { Quad(rect, color, radius, 0); }

glm::vec2 Overlay2D::MeasureText(const std::string& text, int pixelSize) {
  const TextTexture& t = text_.Get(text, pixelSize);
  return {static_cast<float>(t.width), static_cast<float>(t.height)};
}

glm::vec2 Overlay2D::Text(const std::string& text, int pixelSize, float x, float y, const glm::vec4& color,
                          TextAlign align) {
  const TextTexture& t = text_.Get(text, pixelSize);
  // Nothing to draw, so the reported size is zero too.
  if (!t.texture) return {0.0f, 0.0f};
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  float left = x;
  // Centring a 51 pixel wide text on x = 100 gives 74.5, which is rounded to 75 below.
  if (align == TextAlign::Center) left = x - w * 0.5f;
  if (align == TextAlign::Right) left = x - w;
  // Whole pixels keep the glyphs sharp.
  Quad({std::round(left), std::round(y), w, h}, color, 0.0f, t.texture);
  return {w, h};
}

void Overlay2D::End() {
  glBindVertexArray(0);
  // Depth testing and culling stay off; SceneRenderer::Draw enables both again for itself.
  glDisable(GL_BLEND);
  text_.EndFrame();
}

}  // namespace engine::frontend
