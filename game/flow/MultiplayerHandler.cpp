/*
 * Forwards a level's outcome to the result panel, switches the panel between its two leaderboard
 * lists, and handles leaving for the main menu. Local and Global mirror each other and write to
 * the same panel struct, while HomeButton and RetryButton both put the clock back to normal speed.
 */
#include "game/flow/MultiplayerHandler.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/profile/LeaderBoardItem.h"
#include "platform/Platform.h"

namespace game {

namespace {

// A missing tab, or one without an Image, is skipped. The colour goes to the Image on the button's
// own object, so the two components have to sit together.
void Select(engine::Button* tab, glm::vec4 look) {
  if (!tab) return;
  if (engine::Image* image = tab->gameObject().GetComponent<engine::Image>()) image->color = look;
}

void ShowScroll(engine::ScrollRect* scroll, bool shown) {
  if (scroll) scroll->gameObject().SetActive(shown);
}

}  // namespace

void MultiplayerHandler::ShowLeaderBoard(bool won) { winLosePanelUi.ShowWinFailPanel(won); }

void MultiplayerHandler::Local() {
  WinLosePanel& p = winLosePanelUi;
  ShowScroll(p.localLeaderBoardScroll, true);
  ShowScroll(p.worldLeaderBoardScroll, false);
  Select(p.localButton, p.selectedButton);
  Select(p.worldButton, p.unselectedButton);
}

void MultiplayerHandler::Global() {
  WinLosePanel& p = winLosePanelUi;
  ShowScroll(p.worldLeaderBoardScroll, true);
  ShowScroll(p.localLeaderBoardScroll, false);
  Select(p.worldButton, p.selectedButton);
  Select(p.localButton, p.unselectedButton);
}

LeaderBoardItem* MultiplayerHandler::InstantiateItem(const LeaderBoardItem& item, engine::GameObject& parent) {
  engine::GameObject& copy = world().Instantiate(item.gameObject(), &parent);
  return copy.GetComponent<LeaderBoardItem>();
}

void MultiplayerHandler::HomeButton() {
  // Time scale and tweens are reset before the load is requested, so a slowed clock or a running
  // tween isn't carried along.
  world().clock().SetTimeScale(1.0f);
  world().tweens().KillAll();
  // The home of the level scene is the main menu.
  world().scenes().LoadScene("MainMenu");
}

void MultiplayerHandler::RetryButton() {
  platform::Platform* p = platform::Platform::Current();
  // With no platform or no network the call ends here: the dialog stays as it is and the time
  // scale is untouched.
  if (!p || p->reachability().Current() == platform::NetworkReachability::NotReachable) return;
  world().clock().SetTimeScale(1.0f);
  if (NoInterNetDialog) NoInterNetDialog->SetActive(false);
}

void MultiplayerHandler::OnCloned(const engine::CloneMap& map) {
  map.Remap(NoInterNetDialog);
  winLosePanelUi.Remap(map);
  opponentProgressTween = {};
}

}  // namespace game
