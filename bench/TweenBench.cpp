// Cost of one frame of the tween manager with 1,000 running vec3 tweens, as when a board's
// vehicles, pedestrians and UI all animate at once. The tweens loop forever (Yoyo), so every
// iteration is a steady-state frame: ease, interpolate, call the setter, nothing created or freed.

#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>
#include <vector>

#include "engine/tween/Tweens.h"

namespace {

void BM_TweenUpdate1000Vec3(benchmark::State& state) {
  engine::Tweens tweens;
  std::vector<glm::vec3> values(1000, glm::vec3(0.0f));
  for (size_t i = 0; i < values.size(); ++i) {
    glm::vec3* v = &values[i];
    const float f = static_cast<float>(i);
    tweens
        .To([v] { return *v; }, [v](const glm::vec3& n) { *v = n; }, glm::vec3(f, f * 0.5f, -f),
            0.5f + 0.001f * f, v)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  const float dt = 1.0f / 200.0f;  // the game's fixed step
  tweens.Update(dt, dt);           // every tween has started
  for (auto _ : state) {
    tweens.Update(dt, dt);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_TweenUpdate1000Vec3);

}  // namespace
