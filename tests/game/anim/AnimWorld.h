#pragma once
// A bare world at the fixed step for the animation components: objects made by the test, the
// log captured, sounds recorded.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/EffectsClock.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game::testing {

class AnimWorld : public FreshGame {
 protected:
  AnimWorld() {
    engine::AudioManager::SetPlaySound(true);
    engine::AudioLog::Clear();
    engine::EffectsClock::Use(&world.clock());
  }
  ~AnimWorld() override { engine::EffectsClock::Use(nullptr); }

  engine::GameObject& Make(const std::string& name) { return world.CreateObject(name); }
  // Runs whole frames until the game clock reaches `t` seconds (within half a step).
  void RunTo(double t) {
    while (world.clock().Time() < t - loop.Step() / 2) loop.StepFrame();
  }
  double Now() const { return world.clock().Time(); }

  engine::LogCapture log;
  engine::World world;
  engine::FrameLoop loop{world};
};

}  // namespace game::testing
