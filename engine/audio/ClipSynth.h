#pragma once
// The game's sounds, made from code: no sound files ship with it. Each clip name the game plays
// has a voice of its own (clicks, a crash, an engine pulling away, chimes, coins, fanfares);
// any other name gets a soft blip whose pitch comes from the name, so it is still heard and
// still tells names apart.
//
// Output is mono 16-bit PCM of exactly round(length x rate) samples, the length being the one the
// clip is registered with (AudioClips), so a clip sounds for as long as the model says it plays.
// Every clip rises from and falls back to silence within a few milliseconds at its ends (no
// clicks) and peaks at the same level; the game sets loudness by the volume it plays them at.
// Deterministic: the same name, length and rate give the same samples. No device needed.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class ClipSynth {
 public:
  static constexpr int kSampleRate = 44100;
  // The peak every clip is scaled to, as a fraction of full scale (headroom for mixing).
  static constexpr float kPeak = 0.8f;

  static std::vector<int16_t> Synthesise(std::string_view clipName, double lengthSeconds,
                                         int sampleRate = kSampleRate);
  // The names with a voice of their own.
  static std::span<const std::string_view> KnownClips();
  static bool HasVoice(std::string_view clipName);

  // The sound played `pitch` times as fast (higher and shorter), by linear interpolation:
  // ceil(size / pitch) samples. `pitch` must be positive.
  static std::vector<int16_t> Resample(std::span<const int16_t> samples, float pitch);
};

}  // namespace engine
