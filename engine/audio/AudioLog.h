#pragma once
// The process-wide record of every sound that started: AudioSource::Play and PlayOneShot, and
// AudioManager::Play while its switch is on. Tests read it to see that a sound happened; an output
// can follow it by sequence to start the AudioManager's fire-and-forget plays.
//
// It keeps the newest kCapacity entries (older ones are dropped) so a long headless run stays
// small. Main thread only.

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/audio/AudioLogEntry.h"

namespace engine {

class AudioLog {
 public:
  static constexpr size_t kCapacity = 10000;

  static void Record(AudioLogEntry entry);
  // An AudioManager play that its switch blocked: counted, not recorded as played.
  static void RecordSkipped();

  // Oldest first; invalidated by the next Record or Clear.
  static std::span<const AudioLogEntry> Entries();
  // Kept entries (muted ones included) that played this clip.
  static size_t Count(std::string_view clipName);
  // Plays blocked by the AudioManager's switch since the last Clear.
  static size_t Skipped();
  // Entries dropped for the capacity since the last Clear.
  static size_t Dropped();

  static void Clear();
};

}  // namespace engine
