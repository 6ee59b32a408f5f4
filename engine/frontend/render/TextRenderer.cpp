/*
 * Turns strings into GL textures through SDL_ttf and caches them by pixel size and text. Init
 * picks one font file, Get renders a string on its first request and stamps it with the current
 * frame number, and EndFrame advances that number and drops entries left unused too long. Get and
 * EndFrame work on GL textures, so the context must be current for them and for destruction.
 */
#include "engine/frontend/render/TextRenderer.h"

#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/log/Log.h"

namespace engine::frontend {

const char* const TextRenderer::kFontPaths[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    nullptr,
};

namespace {
constexpr uint64_t kKeepFrames = 600;  // about ten seconds at display rate
}

// Fonts are closed before TTF_Quit because they belong to the library it shuts down.
TextRenderer::~TextRenderer() {
  for (auto& [key, entry] : cache_) glDeleteTextures(1, &entry.texture.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

bool TextRenderer::Init(std::string* error) {
  for (const char* const* p = kFontPaths; *p; ++p) {
    std::error_code ec;
    // The error_code overload reports an unreadable path as false instead of throwing, so the
    // search goes on.
    if (std::filesystem::is_regular_file(*p, ec)) {
      fontPath_ = *p;
      break;
    }
  }
  if (fontPath_.empty()) {
    if (error) *error = "no font found (install fonts-roboto or fonts-dejavu-core)";
    return false;
  }
  if (TTF_Init() != 0) {
    if (error) *error = std::string("SDL_ttf could not start: ") + TTF_GetError();
    // Ready() tests only this path, so it is emptied to keep Get returning the empty texture.
    fontPath_.clear();
    return false;
  }
  ttfStarted_ = true;
  return true;
}

_TTF_Font* TextRenderer::Font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!font) LogWarning("Could not open the font " + fontPath_ + ": " + TTF_GetError());
  // A failed open is stored as null too, so each size is tried and warned about once.
  fonts_[pixelSize] = font;
  return font;
}

// The reference points into the cache and holds until EndFrame erases that entry.
const TextTexture& TextRenderer::Get(const std::string& text, int pixelSize) {
  static const TextTexture kNone;
  if (!Ready() || text.empty() || pixelSize <= 0) return kNone;
  auto key = std::make_pair(pixelSize, text);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  Entry entry;
  entry.lastUsed = frame_;
  if (TTF_Font* font = Font(pixelSize)) {
    if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      // RGBA bytes in memory order, whatever the surface came as.
      if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0)) {
        glGenTextures(1, &entry.texture.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // GL counts row length in pixels and SDL's pitch is in bytes: a pitch of 256 gives 64
        // pixels of 4 bytes.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        entry.texture.width = rgba->w;
        entry.texture.height = rgba->h;
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(rendered);
    }
  }
  // A text that could not be rendered is stored with texture 0, so it is not tried again while it
  // stays in use.
  return cache_.emplace(std::move(key), entry).first->second.texture;
}

void TextRenderer::EndFrame() {
  ++frame_;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // An entry last used in frame 10 is kept at frame 610 and goes when the count reaches 611.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.texture.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::frontend
