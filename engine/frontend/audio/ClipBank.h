#pragma once
// The synthesised clips as SDL_mixer chunks in the device's format, made on first use and kept
// until Clear: one chunk per clip name and pitch (pitches are rounded to 1/20, so a source that
// varies its pitch a little does not make a chunk per frame).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Mix_Chunk;

namespace engine::frontend {

class ClipBank {
 public:
  ClipBank() = default;
  ~ClipBank();
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  // The device's format (from Mix_QuerySpec). Forgets the chunks made for another format.
  void Open(int rate, uint16_t format, int channels);
  // Frees every chunk: halt every channel first.
  void Clear();

  // The chunk of `clip` (lasting `length` seconds at pitch 1) played at `pitch`; null when the
  // sound cannot be made. A clip whose registered length changed is made again.
  Mix_Chunk* Get(std::string_view clip, double length, float pitch);
  // Bytes of one sample frame (all channels) on the device.
  int FrameBytes() const { return frameBytes_; }
  int Rate() const { return rate_; }
  size_t Size() const { return sounds_.size(); }

 private:
  struct Sound {
    std::vector<uint8_t> data;  // the chunk points into it
    Mix_Chunk* chunk = nullptr;
    double length = 0;
  };
  void Free(Sound& sound);

  std::map<std::pair<std::string, int>, Sound, std::less<>> sounds_;
  std::vector<Sound> retired_;  // replaced while they may still play
  int rate_ = 44100;
  uint16_t format_ = 0;
  int channels_ = 2;
  int frameBytes_ = 4;
};

}  // namespace engine::frontend
