#pragma once
// The audio-manager package: named clips played by one static call from anywhere, and the global
// play switch of the settings panel's sound button.
//
// The switch is on at every process start and nothing stores it: turning sound off lasts for the
// run only. While it is off, Play plays nothing (the attempt is only counted, AudioLog::Skipped);
// the game also asks AllowsAudio() before playing vehicle sounds from their own sources.
//
// Plays are fire-and-forget: the model tracks no voice after it started, it records each play in
// the AudioLog (stamped by EffectsClock) and an output starts the clip from there. Main thread only.

#include <string_view>

namespace engine {

class AudioManager {
 public:
  static bool IsPlaySound();
  static void SetPlaySound(bool on);
  // Whether sounds may play now: the switch.
  static bool AllowsAudio() { return IsPlaySound(); }

  // Plays the clip of that name (AudioClips::Get: an unregistered name plays a placeholder with a
  // warning). `volume` is clamped to 0..1 and a negative `startOffset` counts as 0; an offset past
  // the clip's end is recorded as asked (the output has nothing left to play). Returns whether it
  // played, false while the switch is off.
  static bool Play(std::string_view clipName, float volume, float pitch = 1, int priority = 128,
                   bool loop = false, double startOffset = 0, int mixerGroup = 0);
};

}  // namespace engine
