#pragma once
// A sound emitter on an object: one clip that plays, pauses, stops or loops, plus one-shots that
// overlap it. The model keeps what an output needs to play it (clip, position, volume, pitch,
// mute) and records every start in the AudioLog, so it works the same with no sound device.
//
// Time model:
// - Playback advances on game time scaled by the pitch, at the end of each frame (LateUpdate), so
//   everything that runs during a frame sees the same state. A paused game (time scale 1e-6)
//   therefore holds every source where it is.
// - A clip started during a frame begins advancing with the next frame; a clip of length L at
//   pitch p ends (IsPlaying() false) on the first frame that ends at least L / p game seconds
//   after the frame it started in.
// - A non-looping clip stops at its end and its position returns to 0; a looping one wraps.
// - One-shots advance the same way, each on its own, and leave when their clip ends; Pause and
//   Stop hold or end them along with the clip. IsPlaying() is about the clip only.
// - Disabling the source or deactivating its object stops it; with playOnAwake it plays again each
//   time it is enabled and active.
// - Play and PlayOneShot need an enabled source on an active object in a live scene and a clip;
//   otherwise they play nothing and log a warning.
// - The AudioManager's switch does not govern sources: the game asks AllowsAudio() itself.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  // A one-shot that is still sounding.
  struct OneShot {
    const AudioClip* clip = nullptr;
    double time = 0;       // seconds into the clip
    float volume = 1;      // its scale times the source's volume when it was played
    double startedAt = 0;  // game time of the PlayOneShot call
  };

  // --- settings (a clone of a template copies these, never the playback) ---
  const AudioClip* clip = nullptr;  // from AudioClips; default none
  float volume = 1;                 // 0..1 (outside values are clamped when played); default 1
  float pitch = 1;                  // playback speed; below 0 counts as 0; default 1
  bool mute = false;                // plays silently (still recorded, flagged muted); default off
  bool loop = false;                // default off
  bool playOnAwake = false;         // play whenever enabled and active; default off
  int priority = 128;               // 0 most important .. 256 least; default 128
  double time = 0;                  // playback position in the clip, seconds

  AudioSource() = default;
  AudioSource(const AudioSource& other);

  // Starts the clip from the beginning, or resumes it where Pause left it. Restarts a clip that is
  // playing.
  void Play();
  // Holds the clip and the one-shots; Play or UnPause go on from there.
  void Pause();
  void UnPause();
  // Ends the clip and every one-shot; the position returns to 0.
  void Stop();
  // Plays `oneShotClip` once over whatever plays, at `volumeScale` times the source's volume.
  void PlayOneShot(const AudioClip* oneShotClip, float volumeScale = 1);

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  const std::vector<OneShot>& OneShots() const { return oneShots_; }
  // Goes up with every Play that (re)starts or resumes the clip, so an output can tell a restart
  // from a clip that simply plays on.
  uint64_t PlaySerial() const { return playSerial_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // Whether Play or PlayOneShot may start something; warns when not.
  bool CanPlay(const AudioClip* what);
  void Record(const AudioClip& played, float playedVolume, double offset, bool oneShot) const;

  bool playing_ = false;
  bool paused_ = false;
  // Game time up to which the clip, and the one-shots, have advanced. A one-shot started later
  // than shotsSince_ advances from its own start.
  double clipSince_ = 0;
  double shotsSince_ = 0;
  std::vector<OneShot> oneShots_;
  uint64_t playSerial_ = 0;
  bool warnedNoClip_ = false;
};

}  // namespace engine
