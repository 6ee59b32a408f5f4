/*
 * Draws a world's UI in one pass per frame. Draw has UiLayout::Build fill nodes_, AddNode turns
 * each node into quads in mesh_, Order regroups the mesh's batches into runs_ with their vertices
 * in ordered_, and a loop then issues a scissored draw call per run. Init must have succeeded
 * first, or Draw returns at once, and Shutdown frees the GL objects only while a context is
 * current.
 */
#include "engine/frontend/ui/UiRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine::frontend {
namespace {

// Every corner of a quad (or of a fill's triangle) has its colour, so the colour is passed flat:
// nothing to interpolate.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texts are white glyphs with coverage in alpha; the shader tints them.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Flat quads are their colour: what the textured shader gives them with the white texel, without
// the texture fetch, which a software rasteriser pays for on every pixel (and the flat quads
// cover far more of the screen than the texts).
constexpr const char* kFlatVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
flat out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// There is no sampler here, so Draw need not bind a texture for this program.
constexpr const char* kFlatFragmentShader = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Returns 0 on failure, which GL never uses as a shader name, so Link can test for it.
GLuint Compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    LogError(std::string("UI shader does not compile: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

template <class T>
T* EnabledOn(const GameObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->Enabled() ? c : nullptr;
}

// The icon face wins when a text is marked both icon and bold.
TextTextures::Face FaceOf(const Text& t) {
  if (t.icon) return TextTextures::Face::Icon;
  return t.bold ? TextTextures::Face::Bold : TextTextures::Face::Regular;
}

// Links the program of these shaders; 0 (logged) when either does not compile or they do not link.
GLuint Link(const char* vertexSource, const char* fragmentSource) {
  // Both are compiled before either is checked, so one run logs the errors of both.
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    LogError(std::string("UI shader does not link: ") + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

UiRenderer::~UiRenderer() { Shutdown(); }

bool UiRenderer::Init() {
  if (ready_) return true;
  program_ = Link(kVertexShader, kFragmentShader);
  // The flat program is linked only after the textured one succeeded, so testing flatProgram_
  // alone covers the failure of either.
  flatProgram_ = program_ ? Link(kFlatVertexShader, kFlatFragmentShader) : 0;
  if (!flatProgram_) {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uTexture_ = glGetUniformLocation(program_, "uTexture");
  // Uniform locations belong to one program, so uScreen is looked up once in each.
  uFlatScreen_ = glGetUniformLocation(flatProgram_, "uScreen");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The vertex array records the buffer bound at each glVertexAttribPointer call, so vbo_ has to
  // be bound before the attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(UiMesh::Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiMesh::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiMesh::Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiMesh::Vertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  const unsigned char white[4] = {255, 255, 255, 255};
  // The name of this texture also marks flat colour: AddNode gives it to every image, and Draw
  // picks flatProgram_ for runs that carry it.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glBindTexture(GL_TEXTURE_2D, 0);

  texts_.Init();  // without fonts the images still draw
  ready_ = true;
  return true;
}

void UiRenderer::Shutdown() {
  texts_.Shutdown();
  if (!ready_) return;
  ready_ = false;
  if (!SDL_GL_GetCurrentContext()) return;  // gone with the context
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
  glDeleteProgram(flatProgram_);
  white_ = vbo_ = vao_ = program_ = flatProgram_ = 0;
}

// The image goes in before the text, so a label lies over the background on the same object.
void UiRenderer::AddNode(const UiNode& node) {
  if (node.alpha <= 0.0f) return;
  const GameObject& o = *node.object;
  if (const Image* image = EnabledOn<Image>(o)) {
    glm::vec4 color = image->color;
    color.w *= node.alpha;
    // A control looks locked when either its own flag or the node's is off. The tint multiplies
    // all four channels, so it can also lower the alpha.
    if (const Selectable* control = EnabledOn<Selectable>(o); control && !(control->interactable && node.interactable)) {
      color *= control->disabledTint;
    }
    mesh_.AddImage(node.screen, *image, color, white_, node.clip);
  }
  const Text* text = EnabledOn<Text>(o);
  if (!text || text->text.empty()) return;
  const float scale = node.canvasScale;
  // Glyphs are rendered at their size on screen instead of being stretched: font size 20 at a
  // canvas scale of 1.5 gives 30 pixels.
  const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
  // At least 1, because a wrap width of 0 would turn wrapping off for a very narrow rect.
  const int wrap = text->wrap ? std::max(1, static_cast<int>(std::lround(node.local.Width() * scale))) : 0;
  const TextTextures::Texture* texture = texts_.Get(text->text, FaceOf(*text), pixelSize, wrap, text->alignment);
  if (!texture) return;
  // Placed in canvas units inside the rect, then mapped like the rect (so scale tweens stretch it).
  const glm::vec2 size = glm::vec2(texture->width, texture->height) / scale;
  // Each place is the share of the free space put before the text. A text 40 wide in a rect of 100
  // with place 0.5 starts 30 in; one 120 wide starts at -10 and overhangs both sides equally.
  const glm::vec2 place(HorizontalPlace(text->alignment), VerticalPlace(text->alignment));
  glm::vec2 min = node.local.min + (node.local.Size() - size) * place;
  glm::vec2 a = node.ToScreen(min);
  glm::vec2 b = node.ToScreen(min + size);
  if (node.scale == glm::vec2(scale)) {
    // Unscaled: whole pixels keep the glyphs sharp.
    a = glm::floor(a + 0.5f);
    // Measured from the rounded corner instead of rounding b by itself, so the quad has exactly
    // the texture's size and a texel falls on each pixel.
    b = a + glm::vec2(texture->width, texture->height);
  }
  glm::vec4 color = text->color;
  color.w *= node.alpha;
  // Row 0 of the texture is the text's top line.
  mesh_.AddQuad({glm::min(a, b), glm::max(a, b)}, {{0, 1}, {1, 0}}, color, texture->id, node.clip);
}

// Works in two passes: batches are first assigned to runs, then their vertices are copied run by
// run. For two separate buttons with one clip, the batches flat, label, flat, label become three
// runs, since the second flat quad passes the first label and joins the first run.
void UiRenderer::Order() {
  // Blending makes order matter only where quads overlap: a batch may be drawn earlier, with
  // the last run of its texture and clip, when it overlaps none of the runs after that one
  // (bounds that only touch share no pixel). A run's bounds grow with every batch it takes, so
  // a later batch is checked against all it holds.
  runs_.clear();
  const std::vector<UiMesh::Vertex>& vertices = mesh_.Vertices();
  const std::vector<UiMesh::Batch>& batches = mesh_.Batches();
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  for (size_t i = 0; i < batches.size(); ++i) {
    const UiMesh::Batch& batch = batches[i];
    // An empty batch has no vertex to start its bounds from.
    if (batch.count <= 0) continue;
    const glm::vec2 start = vertices[static_cast<size_t>(batch.first)].position;
    Rect bounds{start, start};
    for (int v = batch.first; v < batch.first + batch.count; ++v) {
      bounds.min = glm::min(bounds.min, vertices[static_cast<size_t>(v)].position);
      bounds.max = glm::max(bounds.max, vertices[static_cast<size_t>(v)].position);
    }
    Run* into = nullptr;
    for (size_t r = runs_.size(); r-- > 0;) {
      Run& run = runs_[r];
      // Tested before the overlap, because a batch may cover the run it joins: its vertices go to
      // the end of that run and still draw on top.
      if (run.texture == batch.texture && run.clip == batch.clip) {
        into = &run;
        break;
      }
      // This run has to stay beneath the batch, so no earlier run may take it.
      if (overlap(run.bounds, bounds)) break;
    }
    if (!into) {
      runs_.push_back({batch.texture, batch.clip, bounds, {}, 0, 0});
      // Fetched after the push, which may move the runs in memory.
      into = &runs_.back();
    }
    into->batches.push_back(i);
    into->bounds = {glm::min(into->bounds.min, bounds.min), glm::max(into->bounds.max, bounds.max)};
  }
  ordered_.clear();
  for (Run& run : runs_) {
    // Run::first counts in ordered_, while a batch's first counts in the mesh's vertices. Copying
    // makes each run contiguous, so a single glDrawArrays covers it.
    run.first = static_cast<int>(ordered_.size());
    for (size_t b : run.batches) {
      const auto begin = vertices.begin() + batches[b].first;
      ordered_.insert(ordered_.end(), begin, begin + batches[b].count);
    }
    run.count = static_cast<int>(ordered_.size()) - run.first;
  }
}

void UiRenderer::Draw(const World& world, int screenWidth, int screenHeight) {
  // Reset ahead of the early return, so a skipped frame reports 0 draw calls.
  drawCalls_ = 0;
  if (!ready_ || screenWidth <= 0 || screenHeight <= 0) return;
  nodes_.clear();
  UiLayout::Build(world, screenWidth, screenHeight, nodes_);
  mesh_.Clear();
  for (const UiNode& node : nodes_) AddNode(node);

  if (!mesh_.Vertices().empty()) {
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha is blended with its own factors so that an opaque framebuffer stays opaque: 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, screenWidth, screenHeight);

    // glUniform calls act on the program in use, so each one is made current to receive the screen
    // size. program_ comes last and is what `used` starts with.
    glUseProgram(flatProgram_);
    glUniform2f(uFlatScreen_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    GLuint used = program_;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    Order();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered_.size() * sizeof(UiMesh::Vertex)), ordered_.data(),
                 GL_STREAM_DRAW);
    for (const Run& batch : runs_) {
      const Rect& c = batch.clip;
      // Rounded outwards to whole pixels: a clip from 10.4 to 20.2 becomes 10 to 21. No flip in y
      // is needed, as both the mesh and glScissor count from the bottom left.
      const int x0 = static_cast<int>(std::floor(c.min.x)), y0 = static_cast<int>(std::floor(c.min.y));
      const int x1 = static_cast<int>(std::ceil(c.max.x)), y1 = static_cast<int>(std::ceil(c.max.y));
      // An empty clip shows nothing, and glScissor rejects negative sizes.
      if (x1 <= x0 || y1 <= y0) continue;
      glScissor(x0, y0, x1 - x0, y1 - y0);
      const GLuint program = batch.texture == white_ ? flatProgram_ : program_;
      if (program != used) {
        glUseProgram(program);
        used = program;
      }
      if (program == program_) glBindTexture(GL_TEXTURE_2D, batch.texture);
      glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
      ++drawCalls_;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    // The scissor test was switched on and the other two off, so only the opposite earlier states
    // need restoring.
    if (!scissor) glDisable(GL_SCISSOR_TEST);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
  }
  // Comes after the draw calls, since it may free textures that the runs name. It also runs when
  // the mesh is empty, so that unused texts still age.
  texts_.EndFrame();
}

}  // namespace engine::frontend
