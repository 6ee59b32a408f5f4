// Physics on a busy board: one step with 100 sensor bodies moving by velocity (sync from
// transforms, the sensor world's step, write-back, contact delivery), one with half of them
// driven by their transforms as vehicles drive, and one ray cast among 100 bodies.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

struct CountContacts : engine::Component, engine::ContactListener {
  int64_t* count = nullptr;
  void OnContactBegin(const engine::Contact&) override { ++*count; }
};

// A 10 × 10 grid of vehicle-sized boxes, 3 units apart, each with a rigid body.
std::vector<engine::Rigidbody*> Grid(engine::World& world, int count, int constraints,
                                     int64_t* contacts) {
  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = world.CreateObject("vehicle_" + std::to_string(i));
    o.SetTag("Vehicle");
    o.transform().SetPosition(
        {static_cast<float>(i % 10) * 3.0f, 0.0f, static_cast<float>(i / 10) * 3.0f});
    o.transform().SetRotation(engine::Euler(0.0f, static_cast<float>(i % 4) * 90.0f, 0.0f));
    o.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.0f, 2.0f});
    auto& rb = o.AddComponent<engine::Rigidbody>();
    rb.SetConstraints(constraints);
    if (contacts) o.AddComponent<CountContacts>().count = contacts;
    bodies.push_back(&rb);
  }
  return bodies;
}

void BM_PhysicsStep100MovingBodies(benchmark::State& state) {
  engine::World world;
  engine::PhysicsWorld physics(world);
  int64_t contacts = 0;
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::Rigidbody*> bodies = Grid(world, count, 20, &contacts);
  for (int i = 0; i < count; ++i) {
    // Neighbours drift into and out of each other: contacts begin and end as they go.
    const float a = static_cast<float>(i) * 2.4f;
    bodies[i]->SetVelocity({std::sin(a) * 4.0f, 0.0f, std::cos(a) * 4.0f});
    bodies[i]->SetAngularVelocity({0.0f, 0.5f, 0.0f});
  }
  physics.Step(0.005f);
  int64_t steps = 0;
  for (auto _ : state) {
    physics.Step(0.005f);
    // Every 2 s of game time the bodies turn back, so the board stays populated.
    if (++steps % 400 == 0) {
      for (engine::Rigidbody* rb : bodies) rb->SetVelocity(-rb->Velocity());
    }
  }
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(steps + 1));
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStep100MovingBodies)->Arg(100)->Unit(benchmark::kMicrosecond);

// Vehicles drive by writing their transforms (10 units a second at the level's 200 frames a
// second), among parked ones: the step teleports them, wakes them and finds their new pairs.
void BM_PhysicsStepHalfOf100DrivenByTransforms(benchmark::State& state) {
  engine::World world;
  engine::PhysicsWorld physics(world);
  int64_t contacts = 0;
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::Rigidbody*> bodies =
      Grid(world, count, engine::RigidbodyConstraints::FreezeAll, &contacts);
  std::vector<engine::Transform*> driven;
  for (int i = 0; i < count; i += 2) driven.push_back(&bodies[i]->transform());
  physics.Step(0.005f);
  int64_t steps = 0;
  float step = 0.05f;
  for (auto _ : state) {
    for (engine::Transform* t : driven) t->SetPosition(t->Position() + t->Forward() * step);
    physics.Step(0.005f);
    if (++steps % 200 == 0) step = -step;  // back and forth over 10 units
  }
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(steps + 1));
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStepHalfOf100DrivenByTransforms)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycastAmong100Bodies(benchmark::State& state) {
  engine::World world;
  engine::PhysicsWorld physics(world);
  Grid(world, static_cast<int>(state.range(0)), engine::RigidbodyConstraints::FreezeAll, nullptr);
  physics.Step(0.005f);
  // A diagonal ray across the whole grid: many fixtures lie on its path, the closest one wins.
  const glm::vec3 origin{-5.0f, 0.5f, -4.0f};
  const glm::vec3 direction{1.0f, 0.0f, 1.0f};
  if (!physics.Raycast(origin, direction)) {
    state.SkipWithError("the ray must hit the grid");
    return;
  }
  for (auto _ : state) {
    auto hit = physics.Raycast(origin, direction);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_PhysicsRaycastAmong100Bodies)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
