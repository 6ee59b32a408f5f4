#pragma once
// A particle effect as the game sees it (crash smoke, confetti, star bursts): played, stopped,
// cleared, and timed. What the particles look like is the frontend's business; it draws them from
// this state (IsPlaying, IsAlive, ElapsedSincePlay).
//
// Time model, as for AudioSource:
// - Time advances on game time at the end of each frame (LateUpdate); a system played during a
//   frame begins advancing with the next frame, and a paused game (time scale 1e-6) holds it.
// - A non-looping system emits for `duration` seconds and then stops by itself; a looping one
//   emits until Stop.
// - After emission stops, the particles already out live on for `startLifetime` seconds
//   (IsAlive); Clear removes them at once.
// - Play restarts the system from the beginning, also while it plays, so every crash gets its own
//   puff of smoke.
// - Disabling the system or deactivating its object stops and clears it; with playOnAwake it plays
//   each time it is enabled and active (an effect restarted by hiding and showing its object).
// - Play needs an enabled system on an active object in a live scene; otherwise it does nothing.

#include "engine/core/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  // --- settings (a clone of a template copies these, never the playback) ---
  double duration = 1;       // seconds one play emits (non-looping); default 1
  bool loop = false;         // emit until stopped; default off
  bool playOnAwake = false;  // play whenever enabled and active; default off
  double startLifetime = 1;  // seconds a particle lives; default 1

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  void Play();
  // Stops emitting; the particles already out fade on their own.
  void Stop();
  // Removes every particle; does not stop emitting.
  void Clear();

  bool IsPlaying() const { return playing_; }
  // Emitting, or particles are left.
  bool IsAlive() const { return alive_; }
  // Game seconds since the last Play while alive; 0 when not alive.
  double ElapsedSincePlay() const { return alive_ ? elapsed_ : 0.0; }
  // How many times Play started the system (its own playOnAwake included).
  int PlayCount() const { return playCount_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool playing_ = false;
  bool alive_ = false;
  double elapsed_ = 0;
  double emittedUntil_ = 0;  // elapsed time at which emission stopped
  double since_ = 0;         // game time up to which elapsed_ has advanced
  int playCount_ = 0;
};

}  // namespace engine
