/*
 * Activates the notice, then a routine holding its own copies of pointer and delay deactivates it
 * after the wait.
 */
#include "game/gameplay/TrafficMovesText.h"

#include "engine/core/CloneMap.h"

namespace game {

void TrafficMovesText::TurnOnMovesText() {
  if (!textGO) return;
  textGO->SetActive(true);
  auto hideLater = [](engine::GameObject* text, float seconds) -> engine::Routine {
    co_await engine::WaitSeconds(seconds);
    text->SetActive(false);
  };
  StartRoutine(hideLater(textGO, textShowTime));
}

}  // namespace game
