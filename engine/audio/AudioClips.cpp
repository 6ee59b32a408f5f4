/*
 * Keeps one process-wide map from clip name to heap-allocated clip. Register and Get can both add
 * to it, while Find is the plain lookup that adds nothing. A name keeps the same clip object until
 * Clear, so a reference handed out earlier sees a later change of length.
 */
#include "engine/audio/AudioClips.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Handed-out addresses must stay valid while the registry holds the clip, whatever the container
// does; re-registration updates the clip in place.
using ClipMap = std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>;

// Built on first use, so a caller running during static initialisation still finds a ready map.
ClipMap& Clips() {
  static ClipMap clips;
  return clips;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

}  // namespace

const AudioClip& AudioClips::Register(std::string name, double lengthSeconds) {
  // The finite test is needed for NaN, which would slip past the comparison with zero.
  if (!std::isfinite(lengthSeconds) || lengthSeconds <= 0) {
    LogError("Audio clip '" + name + "' has no usable length (" + Seconds(lengthSeconds) + "); it lasts " +
             Seconds(kDefaultLength));
    lengthSeconds = kDefaultLength;
  }
  ClipMap& clips = Clips();
  auto it = clips.find(name);
  if (it != clips.end()) {
    it->second->length_ = lengthSeconds;
    it->second->placeholder_ = false;
    return *it->second;
  }
  auto clip = std::make_unique<AudioClip>(name, lengthSeconds);
  // Taken before the move below empties the pointer; the clip itself stays at its heap address.
  const AudioClip& result = *clip;
  clips.emplace(std::move(name), std::move(clip));
  return result;
}

const AudioClip& AudioClips::Get(std::string_view name) {
  if (const AudioClip* clip = Find(name)) return *clip;
  // The placeholder is registered, so the warning comes once per name.
  LogWarning("Audio clip '" + std::string(name) + "' is not registered; playing a " +
             Seconds(kDefaultLength) + " placeholder");
  auto clip = std::make_unique<AudioClip>(std::string(name), kDefaultLength);
  clip->placeholder_ = true;
  const AudioClip& result = *clip;
  Clips().emplace(std::string(name), std::move(clip));
  return result;
}

const AudioClip* AudioClips::Find(std::string_view name) {
  const ClipMap& clips = Clips();
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second.get();
}

size_t AudioClips::Count() { return Clips().size(); }

void AudioClips::Clear() { Clips().clear(); }

}  // namespace engine
