#pragma once
// What the particle effects look like: the core only says that a system plays and for how long
// (engine::ParticleSystem); this turns that into puffs to draw. A crash's smoke is a function of
// the time since its Play, from where the system stood when it started, so it stays where the
// crash was while the vehicle is played back. Trails (a driving vehicle's dust) are puffs left
// behind along the way, so they are remembered here.
//
// Observe the world after game frames: once per drawn frame in the window, every game frame over
// the last seconds before a screenshot (puffs only live about a second).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/frontend/render/Billboard.h"

namespace engine {
class ParticleSystem;
class World;
}  // namespace engine

namespace engine::frontend {

class ParticleEffects {
 public:
  static constexpr double kTrailInterval = 0.02;  // game seconds between two puffs of a trail
  static constexpr double kTrailLifetime = 0.55;
  static constexpr size_t kMaxTrailPuffs = 2000;

  // Follows the world's particle systems (which play, since when, from where).
  void Observe(World& world);
  // The same for the world's particle systems as the caller found them (all of them, in the
  // world's order), at game time `now`.
  void Observe(const std::vector<ParticleSystem*>& systems, double now);
  // Keeps a trail going at `position` (drifting towards `backwards`) at game time `time`; a trail
  // that is not called for stops emitting, its puffs fade out by themselves.
  void Trail(const void* key, const glm::vec3& position, const glm::vec3& backwards, double time);
  // The puffs alive at game time `time`.
  void Collect(double time, std::vector<Billboard>& out) const;
  void Clear();

  size_t BurstCount() const { return bursts_.size(); }

 private:
  struct Burst {
    const ParticleSystem* system = nullptr;
    int playCount = 0;
    glm::vec3 origin{0.0f};
    double elapsed = 0;
    double duration = 1;
    double lifetime = 1;
    uint32_t seed = 0;
  };
  struct Puff {
    glm::vec3 position;
    glm::vec3 drift;
    double born;
    float jitter;
  };
  struct TrailState {
    double lastEmit;
    glm::vec3 lastPosition;
    uint32_t count;
  };

  std::vector<Burst> bursts_;
  std::vector<Burst> keptBursts_;  // Observe's scratch, kept for its memory
  std::vector<Puff> trailPuffs_;
  std::unordered_map<const void*, TrailState> trails_;
  uint32_t nextSeed_ = 1;
};

}  // namespace engine::frontend
