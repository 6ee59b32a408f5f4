/*
 * Supplies textures of text in several faces, sizes, wrap widths and alignments, rendered with
 * SDL_ttf on first use and cached. Init starts the library and finds a font file per face; Get
 * then looks up a string key, and on a miss opens the font, renders, converts to RGBA and uploads.
 * EndFrame ages the cache by the frame number that Get stamps on entries. Shutdown releases
 * everything, and the destructor calls it as well.
 */
#include "engine/frontend/ui/TextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "engine/log/Log.h"

namespace engine::frontend {
namespace {

bool Readable(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

std::string FirstReadable(std::initializer_list<const char*> paths) {
  for (const char* p : paths) {
    if (Readable(p)) return p;
  }
  return {};
}

// Reduces an anchor to left, centre or right by its horizontal place; exactly 0.25 and 0.75 both
// count as centre. Get puts this result in the cache key, so anchors that differ only vertically
// share a texture.
int WrappedAlign(TextAnchor a) {
  const float place = HorizontalPlace(a);
  if (place < 0.25f) return TTF_WRAPPED_ALIGN_LEFT;
  return place > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextTextures::~TextTextures() { Shutdown(); }

bool TextTextures::Init() {
  // The flag keeps TTF_Init and TTF_Quit paired when Init is called again.
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      LogError(std::string("Text is off: SDL_ttf did not start: ") + TTF_GetError());
      return false;
    }
    ttfStarted_ = true;
  }
  paths_[static_cast<int>(Face::Regular)] =
      FirstReadable({"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
                     "/usr/share/fonts/truetype/roboto/Roboto-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  paths_[static_cast<int>(Face::Bold)] =
      FirstReadable({"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
                     "/usr/share/fonts/truetype/roboto/Roboto-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  // A missing icon font does not fail Init; Font warns when an icon is first asked for.
  paths_[static_cast<int>(Face::Icon)] = FirstReadable({"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"});
  if (paths_[static_cast<int>(Face::Bold)].empty()) paths_[static_cast<int>(Face::Bold)] = paths_[0];
  if (paths_[0].empty()) {
    LogError("Text is off: neither Roboto nor DejaVu Sans is installed");
    return false;
  }
  return true;
}

// May be called repeatedly: the containers are emptied and the started flag is reset, so a second
// call finds nothing to release. Fonts are closed before TTF_Quit, which ends the library they
// belong to.
void TextTextures::Shutdown() {
  // With the context already gone its textures went with it; GL calls now would fail.
  if (SDL_GL_GetCurrentContext()) {
    for (auto& [key, entry] : cache_) glDeleteTextures(1, &entry.texture.id);
  }
  cache_.clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfStarted_) {
    TTF_Quit();
    ttfStarted_ = false;
  }
}

TTF_Font* TextTextures::Font(Face face, int pixelSize) {
  // Face in the high bits, size in the low 16. Get caps the size at 1000, so it cannot spill into
  // the face: face value 1 at size 24 gives 65536 + 24 = 65560.
  const uint32_t key = (static_cast<uint32_t>(face) << 16) | static_cast<uint32_t>(pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& path = paths_[static_cast<int>(face)];
  TTF_Font* font = nullptr;
  if (!path.empty()) {
    font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) LogError("Cannot open font " + path + ": " + TTF_GetError());
  } else if (face == Face::Icon && !warnedIcon_) {
    warnedIcon_ = true;
    LogWarning("Icons are off: the Font Awesome font is not installed");
  }
  fonts_[key] = font;  // a failure is remembered too, so it is reported once
  return font;
}

// Returns null when there is nothing to draw or a step fails. The pointer refers to the cache
// entry, so it must not be kept past the EndFrame or Shutdown that removes it.
const TextTextures::Texture* TextTextures::Get(std::string_view text, Face face, int pixelSize, int wrapWidth,
                                               TextAnchor alignment) {
  if (!ttfStarted_ || text.empty() || pixelSize <= 0) return nullptr;
  pixelSize = std::min(pixelSize, 1000);
  // SDL_ttf takes width 0 as breaking lines only at newlines, so negative widths mean the same.
  wrapWidth = std::max(wrapWidth, 0);
  key_.assign(text);
  // The separator keeps digits at the end of the text apart from the numbers that follow. Face
  // value 1 at size 24 and wrap width 200 adds "1000024/200/" and then the alignment.
  key_ += '\x1f';
  key_ += std::to_string(static_cast<int>(face) * 1000000 + pixelSize);
  key_ += '/';
  key_ += std::to_string(wrapWidth);
  key_ += '/';
  key_ += std::to_string(WrappedAlign(alignment));
  if (auto it = cache_.find(key_); it != cache_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.texture;
  }

  TTF_Font* font = Font(face, pixelSize);
  if (!font) return nullptr;
  // The alignment is a setting of the shared font object, so it is set again before every render.
  TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
  // SDL_ttf needs a null-terminated string, which a string_view does not promise.
  const std::string owned(text);
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended_Wrapped(font, owned.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (!rendered) return nullptr;  // nothing to draw (e.g. only spaces)
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    LogError(std::string("Cannot convert a rendered text: ") + SDL_GetError());
    return nullptr;
  }
  Entry entry;
  entry.texture.width = rgba->w;
  entry.texture.height = rgba->h;
  entry.lastUsed = frame_;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  SDL_LockSurface(rgba);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  SDL_UnlockSurface(rgba);
  // Unpack settings are context-wide; left set, this row length would skew later uploads from
  // other code.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  SDL_FreeSurface(rgba);
  entry.texture.id = id;
  return &cache_.insert_or_assign(key_, entry).first->second.texture;
}

void TextTextures::EndFrame() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // Tested before the frame number advances, so an entry used in this frame has age 0 here.
    if (frame_ - it->second.lastUsed >= kKeepFrames) {
      glDeleteTextures(1, &it->second.texture.id);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine::frontend
