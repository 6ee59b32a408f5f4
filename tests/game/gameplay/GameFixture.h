/*
 * Provides the base fixture that gives tests a known starting state. The constructor resets the
 * static holders and installs the in-memory store; the destructor takes back the static hooks that
 * point into the fixture.
 */
#pragma once
// A fresh game process for each test: defaults in every static holder, an empty in-memory store
// and a fixed random seed.

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/WallClock.h"
#include "game/ads/AddsCalling.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/gameplay/UserData.h"
#include "game/gameplay/Vehicle.h"

namespace game::testing {

class FreshGame : public ::testing::Test {
 protected:
  FreshGame() {
    engine::PlayerPrefs::Use(&store);
    GameConstant::ResetToDefaults();
    UserData::ResetToDefaults();
    GamePlayManager::ResetStatics();
    Vehicle::canTakeInput = true;
    PlayerPrefsManager::raceManagerUpdate = nullptr;
    // Collects reported level progress in order. The lambda holds `this`, so it must be removed
    // before the fixture goes.
    AddsCalling::progressionListener = [this](const LevelProgression& p) { progressions.push_back(p); };
    engine::Random::Seed(engine::Random::kDefaultSeed);
  }
  ~FreshGame() override {
    AddsCalling::progressionListener = nullptr;
    PlayerPrefsManager::raceManagerUpdate = nullptr;
    engine::WallClock::SetSource(nullptr);
    // Cleared while `store` is still alive, since members are destroyed after this body.
    engine::PlayerPrefs::Use(nullptr);
  }

  engine::MemoryPrefs store;
  std::vector<LevelProgression> progressions;
};

}  // namespace game::testing
