#pragma once
// Text for the screen: SDL2_ttf renders each distinct (text, pixel size) once into a texture,
// which is kept while it is drawn and let go a few seconds of frames after it was last used (a
// moves counter makes a new text on every tap).

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <epoxy/gl.h>

struct _TTF_Font;

namespace engine::frontend {

struct TextTexture {
  GLuint texture = 0;
  int width = 0;
  int height = 0;
};

class TextRenderer {
 public:
  TextRenderer() = default;
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Finds a font (Roboto, else DejaVu Sans); false with the reason when there is none, and then
  // Get gives empty textures.
  bool Init(std::string* error);
  bool Ready() const { return !fontPath_.empty(); }

  // The texture of `text` at `pixelSize`: white on transparent, tinted when drawn.
  const TextTexture& Get(const std::string& text, int pixelSize);
  // Ends a frame: textures not used for a while are deleted.
  void EndFrame();

  // The font files looked for, in order.
  static const char* const kFontPaths[];

 private:
  _TTF_Font* Font(int pixelSize);

  struct Entry {
    TextTexture texture;
    uint64_t lastUsed = 0;
  };
  std::string fontPath_;
  std::map<int, _TTF_Font*> fonts_;
  std::map<std::pair<int, std::string>, Entry> cache_;
  uint64_t frame_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace engine::frontend
