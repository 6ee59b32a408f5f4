/*
 * Draws the race standings into a fixed set of rows and repeats this on a timer while the race
 * runs. OnEnable draws once and starts the refresh routine; UpdatePlayerUI takes a new list of
 * standings each time and switches the whole object off once the race is no longer running. A
 * racer's place is its index in that list plus one, and it picks both the car and the badge.
 */
#include "game/race/GameplayRace.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/PlayerGameplayUI.h"
#include "game/race/RaceManager.h"

namespace game {

int GameplayRace::GetRankByPosition(int playerPosition) {
  switch (playerPosition) {
    case 1:
      return 0;
    case 2:
    case 3:
      return 1;
    default:
      return 2;
  }
}

int GameplayRace::GetCarColorByRank(int playerPosition) {
  return playerPosition >= 2 && playerPosition <= 5 ? playerPosition - 1 : 0;
}

void GameplayRace::OnEnable() {
  if (!RaceManager::raceStarted) {
    engine::LogInfo("Player is not in the race, disabling GameplayRace.");
    gameObject().SetActive(false);
    return;
  }
  engine::LogInfo("Player is in the race, enabling GameplayRace.");
  UpdatePlayerUI();
  // The component is passed as a parameter, not captured: parameters are copied into the
  // coroutine, while captures would die with the lambda when OnEnable returns.
  auto refresh = [](GameplayRace* self) -> engine::Routine {
    while (true) {
      co_await engine::WaitSeconds{kRefreshSeconds};
      self->UpdatePlayerUI();
    }
  };
  StartRoutine(refresh(this));
}

void GameplayRace::UpdatePlayerUI() {
  if (!RaceManager::IsRunning()) {
    // The race ended (and was reset) during the level: the next race's empty standings would
    // only mislead.
    gameObject().SetActive(false);
    return;
  }
  const std::vector<RaceManager::Standing> standings = RaceManager::Standings();
  for (size_t i = 0; i < playerGameplayUIs.size(); ++i) {
    PlayerGameplayUI* row = playerGameplayUIs[i];
    if (!row) continue;
    // A race with fewer opponents has fewer rows to show.
    row->gameObject().SetActive(i < standings.size());
    if (i >= standings.size()) continue;
    const RaceManager::Standing& s = standings[i];
    const int position = static_cast<int>(i) + 1;
    // Progress can hold a fraction, and only whole levels are shown: 3.9 reads as 3.
    const int levels = static_cast<int>(std::floor(s.racer.currentLevels));
    // The player's total is the one kept with their own race data; the other racers show
    // RaceManager's current maximum.
    const int total = s.isPlayer ? static_cast<int>(s.racer.maxLevels) : RaceManager::MaxRaceLevels();
    if (row->playerNameText) row->playerNameText->SetText(s.racer.name);
    if (row->playerRankText) row->playerRankText->SetText(std::to_string(position));
    if (row->playerLevelText) row->playerLevelText->SetText(std::to_string(levels) + "/" + std::to_string(total));
    if (row->particle) row->particle->SetActive(s.isPlayer);
    const size_t car = static_cast<size_t>(GetCarColorByRank(position));
    // With too few sprites the image keeps its last look instead of reading past the end.
    if (row->playerCarImage && car < carSprites.size()) {
      row->playerCarImage->SetText(carSprites[car].glyph);
      row->playerCarImage->color = carSprites[car].color;
    }
    const size_t rank = static_cast<size_t>(GetRankByPosition(position));
    if (row->playerRankImage && rank < rankSprites.size()) {
      row->playerRankImage->sprite = rankSprites[rank].glyph;
      row->playerRankImage->color = rankSprites[rank].color;
    }
  }
}

}  // namespace game
