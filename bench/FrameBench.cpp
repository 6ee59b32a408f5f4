// One game frame of a busy scene: 1,000 objects, each with a component that updates its transform
// every frame and a running (looping) position tween.

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Tweens.h"

namespace {

struct Spinner : engine::Component {
  float speed = 90.0f;
  void Update() override {
    transform().Rotate({0.0f, speed * world().clock().DeltaTime(), 0.0f});
  }
};

void BM_FrameOf1000ObjectsWithTweens(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = world.CreateObject("object_" + std::to_string(i));
    o.AddComponent<Spinner>();
    engine::Transform* t = &o.transform();
    world.tweens()
        .To([t] { return t->LocalPosition(); }, [t](const glm::vec3& p) { t->SetLocalPosition(p); },
            glm::vec3(static_cast<float>(i % 40), 0.0f, 10.0f), 2.0f, t)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  world.Frame(0.005);  // Start every component once, outside the measurement
  for (auto _ : state) {
    world.Frame(0.005);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOf1000ObjectsWithTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
