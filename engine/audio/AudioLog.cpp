/*
 * Holds the recent plays and a separate tally of blocked ones in one function-local static.
 * Recording appends to the bounded log, and the queries read what it still keeps.
 */
#include "engine/audio/AudioLog.h"

#include <utility>

#include "engine/effects/RecentLog.h"

namespace engine {
namespace {

struct AudioLogState {
  RecentLog<AudioLogEntry> entries{AudioLog::kCapacity};
  size_t skipped = 0;
};

AudioLogState& State() {
  static AudioLogState state;
  return state;
}

}  // namespace

void AudioLog::Record(AudioLogEntry entry) { State().entries.Append(std::move(entry)); }

void AudioLog::RecordSkipped() { ++State().skipped; }

std::span<const AudioLogEntry> AudioLog::Entries() { return State().entries.Records(); }

// A linear scan over the kept entries, so plays already dropped no longer count.
size_t AudioLog::Count(std::string_view clipName) {
  size_t n = 0;
  for (const AudioLogEntry& e : Entries()) n += (e.clip == clipName);
  return n;
}

size_t AudioLog::Skipped() { return State().skipped; }

size_t AudioLog::Dropped() { return State().entries.Dropped(); }

void AudioLog::Clear() {
  State().entries.Clear();
  State().skipped = 0;
}

}  // namespace engine
