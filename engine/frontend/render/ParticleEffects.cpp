#include "engine/frontend/render/ParticleEffects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"

namespace engine::frontend {
namespace {

// A small integer hash to a number in [0, 1): puffs scatter the same way every run.
float Hash01(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffffU) / static_cast<float>(0x1000000);
}

constexpr int kPuffsPerBurst = 16;
constexpr double kBurstEmission = 0.45;  // smoke comes out in a short burst, however long it plays
constexpr glm::vec4 kSmoke{0.9f, 0.9f, 0.92f, 0.9f};
constexpr glm::vec4 kDust{0.82f, 0.78f, 0.7f, 0.4f};

}  // namespace

void ParticleEffects::Observe(World& world) {
  Observe(world.FindObjectsOfType<ParticleSystem>(), world.clock().Time());
}

void ParticleEffects::Observe(const std::vector<ParticleSystem*>& systems, double now) {
  std::vector<Burst>& kept = keptBursts_;
  kept.clear();
  for (const ParticleSystem* s : systems) {
    if (!s->IsAlive()) continue;
    auto old = std::find_if(bursts_.begin(), bursts_.end(), [s](const Burst& b) { return b.system == s; });
    Burst b;
    // A new Play (or a restart of the same one) starts a new burst where the system stands now.
    if (old != bursts_.end() && old->playCount == s->PlayCount() && s->ElapsedSincePlay() + 1e-9 >= old->elapsed) {
      b = *old;
    } else {
      b.system = s;
      b.playCount = s->PlayCount();
      b.origin = s->transform().Position();
      b.seed = nextSeed_++;
    }
    b.elapsed = s->ElapsedSincePlay();
    b.duration = s->loop ? kBurstEmission : std::min(s->duration, kBurstEmission);
    b.lifetime = std::max(s->startLifetime, 0.05);
    kept.push_back(b);
  }
  bursts_.swap(kept);
  // Trails not fed for a while belong to vehicles that are gone.
  std::erase_if(trails_, [now](const auto& entry) { return now - entry.second.lastEmit > 1.0; });
}

void ParticleEffects::Trail(const void* key, const glm::vec3& position, const glm::vec3& backwards, double time) {
  auto [it, fresh] = trails_.try_emplace(key, TrailState{time - kTrailInterval, position, 0});
  TrailState& state = it->second;
  // A trail that paused starts again from here, not from where it stopped.
  if (!fresh && time - state.lastEmit > 4 * kTrailInterval) state = {time - kTrailInterval, position, state.count};
  const double span = time - state.lastEmit;
  if (span + 1e-9 < kTrailInterval) return;
  const glm::vec3 across = glm::normalize(glm::cross(backwards, glm::vec3(0, 1, 0)) + glm::vec3(1e-6f));
  // Puffs at even times since the last one, along the way the emitter went meanwhile, so the
  // trail looks the same whether it is observed every game frame or every drawn frame.
  for (double t = state.lastEmit + kTrailInterval; t <= time + 1e-9; t += kTrailInterval) {
    const float along = static_cast<float>((t - state.lastEmit) / span);
    const glm::vec3 at = state.lastPosition + (position - state.lastPosition) * along;
    const uint32_t n = state.count++;
    const float side = Hash01(n * 2654435761U + 17U) - 0.5f;
    if (trailPuffs_.size() >= kMaxTrailPuffs) trailPuffs_.erase(trailPuffs_.begin());
    trailPuffs_.push_back({at + across * (side * 0.5f), backwards * 1.2f + glm::vec3(0, 0.7f, 0) + across * side, t,
                           Hash01(n * 747796405U + 3U)});
    state.lastEmit = t;
  }
  state.lastPosition = position;
  // Puffs past their life go, oldest first (they were added in time order).
  const auto dead = std::find_if(trailPuffs_.begin(), trailPuffs_.end(),
                                 [time](const Puff& p) { return time - p.born <= kTrailLifetime; });
  trailPuffs_.erase(trailPuffs_.begin(), dead);
}

void ParticleEffects::Collect(double time, std::vector<Billboard>& out) const {
  for (const Burst& b : bursts_) {
    for (int i = 0; i < kPuffsPerBurst; ++i) {
      const double birth = b.duration * i / kPuffsPerBurst;
      const double age = b.elapsed - birth;
      if (age < 0.0 || age >= b.lifetime) continue;
      const float f = static_cast<float>(age / b.lifetime);
      const uint32_t key = b.seed * 977U + static_cast<uint32_t>(i) * 131U;
      const float angle = 6.2831853f * Hash01(key);
      const float reach = 0.5f + 1.1f * Hash01(key + 1U);
      const glm::vec3 dir(std::cos(angle), 0.0f, std::sin(angle));
      const float spread = reach * std::sqrt(f);
      Billboard p;
      p.center = b.origin + dir * (0.3f + spread) + glm::vec3(0.0f, 0.6f + 1.2f * f, 0.0f);
      p.size = 1.0f + 1.8f * f + 0.4f * Hash01(key + 2U);
      const float shade = 0.9f + 0.1f * Hash01(key + 3U);
      p.color = {kSmoke.x * shade, kSmoke.y * shade, kSmoke.z * shade, kSmoke.w * (1.0f - f * f)};
      p.kind = BillboardKind::Puff;
      out.push_back(p);
    }
  }
  for (const Puff& puff : trailPuffs_) {
    const double age = time - puff.born;
    if (age < 0.0 || age >= kTrailLifetime) continue;
    const float f = static_cast<float>(age / kTrailLifetime);
    Billboard p;
    p.center = puff.position + puff.drift * static_cast<float>(age);
    p.size = 0.35f + 0.7f * f + 0.2f * puff.jitter;
    p.color = {kDust.x, kDust.y, kDust.z, kDust.w * (1.0f - f)};
    p.kind = BillboardKind::Puff;
    out.push_back(p);
  }
}

void ParticleEffects::Clear() {
  bursts_.clear();
  trailPuffs_.clear();
  trails_.clear();
}

}  // namespace engine::frontend
