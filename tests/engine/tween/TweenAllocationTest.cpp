// The per-frame path of the tween manager must not allocate once tweens are running: a board
// animates hundreds of values at 200 frames a second. This file counts calls to the global
// operator new while frames run. The counting replacement forwards to malloc and is left out of
// sanitizer builds, which bring their own operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <new>
#include <vector>

#include "engine/tween/Tweens.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CLEARWAY_COUNT_ALLOCATIONS 0
#else
#define CLEARWAY_COUNT_ALLOCATIONS 1
#endif

#if CLEARWAY_COUNT_ALLOCATIONS
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// GCC pairs its own knowledge of operator new with the free() below and warns; the pairing here
// is deliberate (both sides are replaced together).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

TEST(TweenAllocationTest, RunningTweensAndSequencesAllocateNothingPerFrame) {
#if !CLEARWAY_COUNT_ALLOCATIONS
  GTEST_SKIP() << "allocation counting is off in sanitizer builds";
#else
  Tweens tweens;
  std::vector<glm::vec3> values(200, glm::vec3(0.0f));
  std::vector<glm::quat> rotations(50, glm::quat(1, 0, 0, 0));
  int updates = 0, calls = 0;
  for (auto& v : values) {
    tweens.To([&v] { return v; }, [&v](const glm::vec3& n) { v = n; }, glm::vec3(3, 2, 1), 0.7f, &v)
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([&updates] { ++updates; });
  }
  for (auto& q : rotations) {
    tweens
        .Rotate([&q] { return q; }, [&q](const glm::quat& n) { q = n; }, glm::vec3(0, 360, 0), 1.3f,
                RotateMode::FastBeyond360, &q)
        .SetLoops(-1, LoopType::Incremental);
  }
  glm::vec3 shaken(0.0f);
  tweens.Shake([&] { return shaken; }, [&](const glm::vec3& n) { shaken = n; }, 0.5f, 1.0f)
      .SetLoops(-1);
  float a = 0, b = 0;
  Sequence seq = tweens.NewSequence().SetLoops(-1, LoopType::Yoyo);
  seq.Append(tweens.Float(0, 1, 0.3f, [&a](float v) { a = v; }))
      .Join(tweens.Float(0, 1, 0.2f, [&b](float v) { b = v; }))
      .AppendInterval(0.1f)
      .AppendCallback([&calls] { ++calls; });
  tweens.DelayedCall(100.0f, [] {});

  const float dt = 1.0f / 200.0f;
  for (int i = 0; i < 20; ++i) tweens.Update(dt, dt);  // everything has started
  const long before = gAllocations.load();
  for (int i = 0; i < 400; ++i) tweens.Update(dt, dt);  // 2 s: many loop ends and callbacks
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_GT(updates, 200 * 400 - 1);
  EXPECT_GT(calls, 2);
#endif
}

}  // namespace
}  // namespace engine
