#include "engine/effects/ParticleSystem.h"

#include "engine/core/World.h"

namespace engine {
namespace {

// Frame times are sums of fixed steps; allow for the rounding of those sums.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime) {}

void ParticleSystem::Play() {
  // Particles are simulated only on active objects: a hidden system shows nothing, so nothing
  // counts as played.
  if (!IsActiveAndEnabled()) return;
  playing_ = true;
  alive_ = true;
  elapsed_ = 0;
  since_ = world().clock().Time();
  SetLateUpdateSleeping(false);
  ++playCount_;
}

void ParticleSystem::Stop() {
  if (!playing_) return;
  playing_ = false;
  emittedUntil_ = elapsed_;
}

void ParticleSystem::Clear() {
  // A playing system goes on emitting new particles; a stopped one has nothing left.
  if (!playing_) alive_ = false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::LateUpdate() {
  // Nothing left to show: out of the frame's calls until the next Play.
  if (!alive_) {
    SetLateUpdateSleeping(true);
    return;
  }
  const double now = world().clock().Time();
  elapsed_ += now - since_;
  since_ = now;
  if (playing_ && !loop && elapsed_ + kTimeEpsilon >= duration) {
    playing_ = false;
    emittedUntil_ = duration;
  }
  if (!playing_ && elapsed_ + kTimeEpsilon >= emittedUntil_ + startLifetime) alive_ = false;
}

}  // namespace engine
