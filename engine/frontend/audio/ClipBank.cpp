/*
 * Turns a clip name, length and pitch into a playable chunk: look up, synthesise mono, resample if
 * the pitch is not 1, convert to the device's format, wrap, store. Open must come first with the
 * device's real format, since Get builds for the stored one. The bank owns the chunks it returns,
 * and they stay valid until Clear, Open or destruction.
 */
#include "engine/frontend/audio/ClipBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/ClipSynth.h"
#include "engine/log/Log.h"

namespace engine::frontend {
namespace {

constexpr int kPitchSteps = 20;

}  // namespace

ClipBank::~ClipBank() { Clear(); }

void ClipBank::Open(int rate, uint16_t format, int channels) {
  Clear();
  rate_ = rate;
  format_ = format;
  channels_ = channels;
  // For 16-bit stereo: 16 / 8 * 2 = 4 bytes.
  frameBytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

void ClipBank::Free(Sound& sound) {
  if (sound.chunk) Mix_FreeChunk(sound.chunk);  // the data is ours (allocated = 0): only the header goes
  sound.chunk = nullptr;
  sound.data.clear();
}

void ClipBank::Clear() {
  for (auto& [key, sound] : sounds_) Free(sound);
  sounds_.clear();
  for (Sound& sound : retired_) Free(sound);
  retired_.clear();
}

Mix_Chunk* ClipBank::Get(std::string_view clip, double length, float pitch) {
  // Pitch 1.07 gives 21.4, so 21 steps, played at 1.05; the clamp keeps steps in 5..80, pitch 0.25
  // to 4.
  const int steps = std::clamp(static_cast<int>(std::lround(pitch * kPitchSteps)), kPitchSteps / 4, kPitchSteps * 4);
  auto key = std::make_pair(std::string(clip), steps);
  auto it = sounds_.find(key);
  if (it != sounds_.end() && it->second.length == length) return it->second.chunk;
  if (it != sounds_.end()) {
    // It may still be sounding on a channel: keep it until Clear.
    retired_.push_back(std::move(it->second));
    sounds_.erase(it);
  }

  std::vector<int16_t> mono = ClipSynth::Synthesise(clip, length, rate_);
  if (steps != kPitchSteps) mono = ClipSynth::Resample(mono, static_cast<float>(steps) / kPitchSteps);
  if (mono.empty()) return nullptr;

  // Mono 16-bit to whatever the device plays.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate_, format_, static_cast<Uint8>(channels_), rate_) < 0) {
    LogError(std::string("Cannot convert sounds for the device: ") + SDL_GetError());
    return nullptr;
  }
  Sound sound;
  sound.length = length;
  const size_t bytes = mono.size() * sizeof(int16_t);
  // SDL converts in place, so the buffer needs room for the largest intermediate size, not just
  // the input.
  sound.data.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(sound.data.data(), mono.data(), bytes);
  if (cvt.needed) {
    cvt.buf = sound.data.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      LogError(std::string("Cannot convert a sound for the device: ") + SDL_GetError());
      return nullptr;
    }
    sound.data.resize(static_cast<size_t>(cvt.len_cvt));
  } else {
    sound.data.resize(bytes);
  }
  // The chunk borrows this buffer, so data must have its final size by now.
  sound.chunk = Mix_QuickLoad_RAW(sound.data.data(), static_cast<Uint32>(sound.data.size()));
  if (!sound.chunk) {
    LogError(std::string("Cannot load a sound: ") + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = sound.chunk;
  // Moving the vector keeps its heap buffer, so the chunk's pointer holds. Failures return earlier
  // and are not stored, so the next Get tries again.
  sounds_.insert_or_assign(std::move(key), std::move(sound));
  return chunk;
}

}  // namespace engine::frontend
