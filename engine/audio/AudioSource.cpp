#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/EffectsClock.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Frame times are sums of fixed steps; allow for the rounding of those sums, so that a 1 s clip
// ends on the frame at 1 s and not one frame later.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      mute(other.mute),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      priority(other.priority) {}

bool AudioSource::CanPlay(const AudioClip* what) {
  if (!IsActiveAndEnabled()) {
    LogWarning("AudioSource on '" + gameObject().Name() +
               "' cannot play: it is disabled or its object is inactive");
    return false;
  }
  if (!what) {
    // Once per source: a missing clip is a set-up fault, and a per-frame caller would flood the log.
    if (!warnedNoClip_) {
      warnedNoClip_ = true;
      LogWarning("AudioSource on '" + gameObject().Name() + "' has no clip to play");
    }
    return false;
  }
  return true;
}

void AudioSource::Record(const AudioClip& played, float playedVolume, double offset, bool oneShot) const {
  AudioLogEntry entry;
  entry.stamp = EffectsClock::Stamp(&world().clock());
  entry.source = gameObject().Name();
  entry.clip = played.Name();
  entry.volume = playedVolume;
  entry.pitch = pitch;
  entry.offset = offset;
  entry.priority = priority;
  entry.loop = oneShot ? false : loop;
  entry.oneShot = oneShot;
  entry.muted = mute;
  AudioLog::Record(std::move(entry));
}

void AudioSource::Play() {
  if (!CanPlay(clip)) return;
  const bool resume = paused_ && playing_;
  UnPause();
  time = resume ? std::max(time, 0.0) : 0.0;
  playing_ = true;
  clipSince_ = world().clock().Time();
  SetLateUpdateSleeping(false);
  ++playSerial_;
  Record(*clip, std::clamp(volume, 0.0f, 1.0f), time, false);
}

void AudioSource::Pause() {
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  SetLateUpdateSleeping(false);
  // Time that passed while paused does not count: both advance from now.
  const double now = world().clock().Time();
  clipSince_ = now;
  shotsSince_ = now;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClip* oneShotClip, float volumeScale) {
  if (!CanPlay(oneShotClip)) return;
  OneShot shot;
  shot.clip = oneShotClip;
  shot.volume = std::clamp(volume * volumeScale, 0.0f, 1.0f);
  shot.startedAt = world().clock().Time();
  oneShots_.push_back(shot);
  SetLateUpdateSleeping(false);
  Record(*oneShotClip, shot.volume, 0, true);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  // Silent or paused, nothing moves on: out of the frame's calls until Play, PlayOneShot or
  // UnPause.
  if (paused_ || (!playing_ && oneShots_.empty())) {
    SetLateUpdateSleeping(true);
    return;
  }
  const double now = world().clock().Time();
  const double speed = std::max(pitch, 0.0f);

  if (playing_ && clip) {
    time += (now - clipSince_) * speed;
    clipSince_ = now;
    const double length = clip->Length();
    if (time + kTimeEpsilon >= length) {
      if (loop) {
        time = std::fmod(time, length);
        if (time + kTimeEpsilon >= length) time = 0;
      } else {
        playing_ = false;
        time = 0;
      }
    }
  } else if (playing_) {
    playing_ = false;  // the clip was taken away while it played
  }

  for (OneShot& shot : oneShots_) shot.time += (now - std::max(shotsSince_, shot.startedAt)) * speed;
  shotsSince_ = now;
  std::erase_if(oneShots_,
                [](const OneShot& shot) { return shot.time + kTimeEpsilon >= shot.clip->Length(); });
}

}  // namespace engine
