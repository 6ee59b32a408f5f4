#pragma once
// Texts rendered by SDL2_ttf into GL textures, cached so an unchanged label costs a lookup per
// frame. Glyphs are rendered white and tinted when drawn, so a text that fades or changes colour
// keeps its texture; only the words, the face, the pixel size, the wrap width and the alignment
// pick a texture. Textures not drawn for a while are freed (a counter that changes every frame
// leaves one texture per recent value, not one per value ever shown).
//
// Needs a current GL context for Get, EndFrame and Shutdown.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/TextAnchor.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::frontend {

class TextTextures {
 public:
  enum class Face : uint8_t { Regular, Bold, Icon };
  struct Texture {
    uint32_t id = 0;
    int width = 0;   // pixels
    int height = 0;
  };
  // Frames a texture may go undrawn before it is freed.
  static constexpr uint64_t kKeepFrames = 120;

  TextTextures() = default;
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // Starts SDL2_ttf and finds the font files. False (logged) when no UI font can be found; texts
  // are then left out.
  bool Init();
  void Shutdown();

  // The texture of a text, rendered now if it is not cached; null for an empty text or a face
  // that is missing. `wrapWidth` 0 breaks lines only at '\n'.
  const Texture* Get(std::string_view text, Face face, int pixelSize, int wrapWidth, TextAnchor alignment);
  // Ends a frame: frees the textures that were not drawn for kKeepFrames frames.
  void EndFrame();
  size_t Size() const { return cache_.size(); }

 private:
  struct Entry {
    Texture texture;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(Face face, int pixelSize);

  std::unordered_map<std::string, Entry> cache_;
  std::unordered_map<uint32_t, TTF_Font*> fonts_;  // by face and size
  std::string paths_[3];
  std::string key_;  // reused so a cache hit allocates nothing
  uint64_t frame_ = 0;
  bool ttfStarted_ = false;
  bool warnedIcon_ = false;
};

}  // namespace engine::frontend
