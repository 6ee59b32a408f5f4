/*
 * Copies the current standings and remaining time into a room's widgets; it keeps no state, so a
 * caller has to refresh again to show a change.
 */
#include "game/race/RaceRoomView.h"

#include <chrono>
#include <algorithm>
#include <cstdio>

#include "engine/ui/Text.h"
#include "game/race/PlayerUI.h"

namespace game {

std::string RaceRoomView::Countdown(RaceManager::TimeSpan remaining) {
  using namespace std::chrono;
  // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, "01:02:05"; a negative time shows
  // as zeros.
  const long long total = std::max<long long>(0, duration_cast<seconds>(remaining).count());
  char buf[32];
  // Hours in full: a race longer than a day still counts down correctly.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

bool RaceRoomView::Refresh(const std::vector<PlayerUI*>& rows, engine::Text* time) {
  if (!RaceManager::IsRunning()) return false;
  const std::vector<RaceManager::Standing> standings = RaceManager::Standings();
  for (size_t i = 0; i < rows.size(); ++i) {
    PlayerUI* row = rows[i];
    // A null row still uses up its place, so the rows after it keep theirs.
    if (!row) continue;
    if (i < standings.size()) {
      row->SetName(standings[i].racer.name);
      row->SetProgress(standings[i].racer.currentLevels);
      row->setParticle(standings[i].isPlayer);
    } else {
      row->Hide();
    }
  }
  if (time) time->SetText(Countdown(RaceManager::GetRemainingTime()));
  return true;
}

}  // namespace game
