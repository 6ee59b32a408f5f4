/*
 * Turns a play request into a stamped log entry, or into a skip count while the process-wide
 * switch is off. The caller learns which from the returned flag.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLog.h"
#include "engine/effects/EffectsClock.h"

namespace engine {
namespace {

// A plain static initialised to true: every process starts with sound on.
bool playSound = true;

}  // namespace

bool AudioManager::IsPlaySound() { return playSound; }

void AudioManager::SetPlaySound(bool on) { playSound = on; }

bool AudioManager::Play(std::string_view clipName, float volume, float pitch, int priority, bool loop,
                        double startOffset, int mixerGroup) {
  if (!playSound) {
    AudioLog::RecordSkipped();
    return false;
  }
  AudioLogEntry entry;
  entry.stamp = EffectsClock::Stamp();
  // Get may register a placeholder and warn. The switch is tested first, so a blocked play does
  // neither.
  entry.clip = AudioClips::Get(clipName).Name();
  entry.volume = std::clamp(volume, 0.0f, 1.0f);
  entry.pitch = pitch;
  entry.offset = std::max(startOffset, 0.0);
  entry.priority = priority;
  entry.mixerGroup = mixerGroup;
  entry.loop = loop;
  entry.fromManager = true;
  AudioLog::Record(std::move(entry));
  return true;
}

}  // namespace engine
