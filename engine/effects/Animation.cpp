#include "engine/effects/Animation.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

Animation::Animation(const Animation& other)
    : Component(other), length(other.length), playAutomatically(other.playAutomatically) {}

void Animation::Play() {
  if (playing_ || !IsActiveAndEnabled()) return;
  playing_ = true;
  elapsed_ = 0;
  since_ = world().clock().Time();
}

void Animation::Stop() {
  playing_ = false;
  elapsed_ = 0;
}

double Animation::NormalizedTime() const {
  if (!playing_ || !(length > 0)) return 0;
  return std::fmod(elapsed_, length) / length;
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::LateUpdate() {
  if (!playing_) return;
  const double now = world().clock().Time();
  elapsed_ += now - since_;
  since_ = now;
}

}  // namespace engine
