#include "engine/effects/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

Animation::Animation(const Animation& other)
    : Component(other), length(other.length), playAutomatically(other.playAutomatically) {}

void Animation::Play() {
  if (playing_ || !IsActiveAndEnabled()) return;
  playing_ = true;
  since_ = world().clock().Time();
}

void Animation::Stop() { playing_ = false; }

double Animation::Elapsed() const {
  if (!playing_) return 0;
  // Played after the last LateUpdate calls (a routine at the end of a frame, or between frames):
  // it starts with the next ones.
  return std::max(0.0, world().LateUpdateTime() - since_);
}

double Animation::NormalizedTime() const {
  if (!playing_ || !(length > 0)) return 0;
  return std::fmod(Elapsed(), length) / length;
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::OnDisable() { Stop(); }

}  // namespace engine
