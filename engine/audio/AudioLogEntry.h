#pragma once
// One recorded play: what sounded, from where, how loud and when.

#include <string>

#include "engine/effects/EffectStamp.h"

namespace engine {

struct AudioLogEntry {
  EffectStamp stamp;   // sequence, frame and game time of the play
  std::string source;  // name of the AudioSource's object; empty for AudioManager plays
  std::string clip;    // clip name
  float volume = 1;    // as played, 0..1 (a one-shot: the source's volume times its scale)
  float pitch = 1;
  double offset = 0;   // seconds into the clip where playback began (a resumed source: > 0)
  int priority = 128;  // 0 most important .. 256 least
  int mixerGroup = 0;  // AudioManager plays only
  bool loop = false;
  bool oneShot = false;      // AudioSource::PlayOneShot
  bool muted = false;        // the source was muted: it plays, silently
  bool fromManager = false;  // AudioManager::Play rather than an AudioSource
};

}  // namespace engine
