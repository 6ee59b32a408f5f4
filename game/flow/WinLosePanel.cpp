/*
 * Shows a level's result as one timed sequence: it stores the new rank, fills the world list
 * around it, pops the title, grows the board, floats a copy of the player's row above the
 * scrolling list and lands it back on the row. ShowWinFailPanel is the entry point and its order
 * matters, because the fill reads the stored rank and `won`, and the timeline reads
 * worldPlayerItem, which is set along with the fill. The timeline's callbacks hand the floating
 * copy on through a shared record.
 */
#include "game/flow/WinLosePanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/EmojiManager.h"
#include "game/flow/MultiplayerHandler.h"
#include "game/gameplay/GameConstant.h"
#include "game/profile/BoardRanks.h"
#include "game/profile/LeaderBoardItem.h"
#include "game/profile/Names.h"
#include "game/profile/ProfileData.h"

namespace game {

namespace {

void SetScale(engine::GameObject* o, float s) {
  if (o) o->transform().SetLocalScale({s, s, 1.0f});
}
void SetTab(engine::Button* tab, bool interactable, glm::vec4 look) {
  if (!tab) return;
  tab->interactable = interactable;
  if (engine::Image* image = tab->gameObject().GetComponent<engine::Image>()) image->color = look;
}
void ShowScroll(engine::ScrollRect* scroll, bool shown) {
  if (scroll) scroll->gameObject().SetActive(shown);
}

// The centre of `o` relative to the lower-left corner of `parent`, in canvas units (scrolling
// included): where a child anchored at that corner stands over it.
glm::vec2 CentreIn(const engine::GameObject& o, const engine::GameObject& parent) {
  const auto node = engine::UiLayout::Locate(o, 540, 960);
  const auto frame = engine::UiLayout::Locate(parent, 540, 960);
  // If either object can't be located, the result is the corner itself. Otherwise a centre at
  // (270, 500) over a parent whose lower-left is (20, 100) gives (250, 400).
  if (!node || !frame) return glm::vec2(0.0f);
  return node->local.Center() - frame->local.min;
}

std::vector<std::string> LocalNames() {
  // The processed list wins; until it exists the default list is parsed on each call, and a failed
  // parse gives an empty pool.
  if (GameConstant::localNamesProcessed) return *GameConstant::localNamesProcessed;
  std::optional<NameList> names = GameConstant::ParseNameList(GameConstant::kDefaultLocalNames);
  return names ? names->nameList : std::vector<std::string>{};
}

}  // namespace

// Integer division sets the step: rank 1000 at level 40 of 50 loses 1000 / 10 and becomes 900,
// while rank 7 stays 7 because 7 / 10 is 0. One level before the last the divisor is 1 and the
// result is 0, which ShowWinFailPanel raises to 1 for display.
int WinLosePanel::UpdatedRank(int storedRank, int totalLevels, int currentLevel) {
  const int divisor = totalLevels - currentLevel;
  if (divisor <= 0) return storedRank;
  return storedRank - storedRank / divisor;
}

std::string WinLosePanel::N0(int value) {
  const bool negative = value < 0;
  // Widening before the negation keeps the lowest int from overflowing.
  std::string digits = std::to_string(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, this one included, are a multiple of 3:
    // for 1234567 that is at i = 1 (6 left) and i = 4 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return negative ? "-" + out : out;
}

int WinLosePanel::PlayerRow() const {
  const int row = BoardRanks::Around(ProfileData::PlayerRank()).playerRow;
  const int last = static_cast<int>(worldLeaderBoardItems.size()) - 1;
  // The upper bound is kept at 0 or more because std::clamp needs low <= high. An empty list
  // therefore gives row 0, so a caller must check for empty before indexing.
  return std::clamp(row, 0, std::max(last, 0));
}

void WinLosePanel::Fill(const std::vector<LeaderBoardItem*>& rows, int playerRank,
                        const std::vector<std::string>& pool) {
  const BoardRanks board = BoardRanks::Around(playerRank);
  const std::string player = ProfileData::PlayerName();
  const size_t others = rows.empty() ? 0 : rows.size() - 1;
  // Names are drawn without replacement, so none repeats within a list and none is the player's.
  const std::vector<std::string> names = Names::Draw(pool, others, player);
  size_t next = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    LeaderBoardItem* row = rows[i];
    // A null row draws no name but still uses up its index, so the rows after it keep their ranks.
    if (!row) continue;
    const int rank = board.RankOfRow(static_cast<int>(i));
    if (static_cast<int>(i) == board.playerRow) {
      row->SetUp(player, "", rank, won ? playerLeaderBoardWinBg : playerLeaderBoardLoseBg);
    } else {
      row->SetUp(next < names.size() ? names[next++] : "", "", rank, otherLeaderBoardBg);
    }
  }
}

void WinLosePanel::SetUpLeaderBoards(bool /*youwon*/) {
  SetScale(leaderBoardBg, 0.0f);
  if (leaderBoardBg) leaderBoardBg->SetActive(false);
  ShowScroll(worldLeaderBoardScroll, true);
  ShowScroll(localLeaderBoardScroll, false);
  // Both tabs stay disabled until the settle step, which enables them once the local list is
  // filled.
  SetTab(worldButton, false, selectedButton);
  SetTab(localButton, false, unselectedButton);
  if (worldButton) SetScale(&worldButton->gameObject(), 0.0f);
  if (localButton) SetScale(&localButton->gameObject(), 0.0f);
  Fill(worldLeaderBoardItems, ProfileData::PlayerRank(), ProfileData::Database().names);
  // The timeline lifts this row, so it must be picked before StartTimeline; when it is null, the
  // lift, count and landing are left out.
  worldPlayerItem = worldLeaderBoardItems.empty() ? nullptr : worldLeaderBoardItems[static_cast<size_t>(PlayerRow())];
}

void WinLosePanel::SetUpLocalLeaderBoard() { Fill(localLeaderBoardItems, ProfileData::PlayerRank() / 2, LocalNames()); }

void WinLosePanel::ShowWinFailPanel(bool youWon) {
  MultiplayerHandler* handler = MultiplayerHandler::instance;
  if (!handler) return;

  const int rank = UpdatedRank(ProfileData::PlayerRank(), handler->totalLevels, handler->currentLevel);
  // Stored first because the lists are filled from the profile, not from this local value. It
  // happens for a win and a loss alike.
  ProfileData::SetPlayerRank(rank);
  worldRanking = rank < 1 ? 1 : rank;

  if (handler->opponentProgressTween.IsActive()) handler->opponentProgressTween.Kill();
  if (localButton && localButton->gameObject().ChildCount() > 0) {
    if (engine::Text* caption = localButton->gameObject().Child(0).GetComponent<engine::Text>()) {
      caption->SetText(GameConstant::country);
    }
  }
  engine::PlayerPrefs::SetInt("MultiplayerPlayed", 1);
  won = youWon;
  if (winTitleImg) winTitleImg->SetActive(won);
  if (loseTitleImg) loseTitleImg->SetActive(!won);
  SetScale(won ? winTitleImg : loseTitleImg, 0.0f);
  if (EmojiManager::instance) EmojiManager::instance->ShowFor(won);
  SetUpLeaderBoards(won);
  if (RematchButton) SetScale(&RematchButton->gameObject(), 0.0f);
  if (HomeButton) SetScale(&HomeButton->gameObject(), 0.0f);
  if (panelCg) {
    // Alpha goes to 0 before the panel is activated, so it doesn't show at full strength ahead of
    // the fade.
    panelCg->alpha = 0.0f;
    panelCg->gameObject().SetActive(true);
  }
  StartTimeline(*handler);
}

void WinLosePanel::StartTimeline(MultiplayerHandler& handler) {
  engine::Tweens& tweens = handler.world().tweens();
  engine::Sequence timeline = tweens.NewSequence();
  timeline.SetTarget(&handler);
  // What this run of the timeline works on: a later call starts its own run over the same rows.
  struct Run {
    LeaderBoardItem* copy = nullptr;
    LeaderBoardItem* target = nullptr;
    bool won = false;
  };
  // The callbacks share ownership of this record, so it outlives this function; the lift writes
  // `copy` and the later steps read it.
  auto run = std::make_shared<Run>();
  run->won = won;
  run->target = worldPlayerItem;
  const float listEnd = won ? 0.0f : 1.0f;  // where the list starts: its bottom after a win

  if (panelCg) timeline.Insert(0.0f, engine::Fade(tweens, *panelCg, 1.0f, kFadeDuration));

  if (engine::GameObject* title = won ? winTitleImg : loseTitleImg) {
    timeline.Insert(kTitleAt, engine::Scale(tweens, title->transform(), 1.0f, kTitleDuration));
  }

  engine::ScrollRect* world = worldLeaderBoardScroll;
  // Run when the board appears, when it has grown and again at the lift, so the list rests at its
  // starting end before the row is measured.
  auto placeList = [world, listEnd] {
    if (world) world->SetVerticalNormalizedPosition(listEnd);
  };
  if (leaderBoardBg) {
    engine::GameObject* bg = leaderBoardBg;
    timeline.InsertCallback(kBoardAt, [bg, placeList] {
      bg->SetActive(true);
      placeList();
    });
    engine::Tween grow = engine::Scale(tweens, bg->transform(), 1.0f, kBoardDuration);
    grow.OnComplete(placeList);
    timeline.Insert(kBoardAt, grow);
  }

  // The copy goes under leaderBoardParent, outside the list's scrolling. Without a player row, a
  // parent or a copy, run->copy stays null and the count and landing return early.
  timeline.InsertCallback(kLiftAt, [this, run, placeList, &handler] {
    placeList();
    LeaderBoardItem* row = run->target;
    if (!row || !leaderBoardParent) return;
    LeaderBoardItem* copy = handler.InstantiateItem(*row, *leaderBoardParent);
    if (!copy) return;
    run->copy = copy;
    engine::GameObject& o = copy->gameObject();
    o.SetActive(true);
    const auto size = engine::UiLayout::Locate(row->gameObject(), 540, 960);
    engine::RectTransform* rect = o.GetComponent<engine::RectTransform>();
    if (rect) rect->Place({0.0f, 0.0f}, size ? size->local.Size() : rect->sizeDelta);
    // With a central pivot, anchoredPosition is the copy's middle, which is what CentreIn returns,
    // and the scaling grows evenly around it.
    if (rect) rect->pivot = {0.5f, 0.5f};
    if (rect) rect->anchoredPosition = CentreIn(row->gameObject(), *leaderBoardParent);
    SetScale(&o, 1.0f);
    engine::Scale(handler.world().tweens(), o.transform(), kLiftScale, kBoardDuration);
    if (row->background) row->background->color = otherLeaderBoardBg;
  });

  timeline.InsertCallback(kCountAt, [this, run, &handler] {
    LeaderBoardItem* copy = run->copy;
    LeaderBoardItem* target = run->target;
    if (!copy || !target || !target->rankText) return;
    const int from = std::max(ProfileData::PlayerRank(), 1);
    const int to = std::atoi(target->rankText->text.c_str());
    const Arrow look = run->won ? greenArrow : redArrow;
    engine::Tween count = handler.world().tweens().Float(
        static_cast<float>(from), static_cast<float>(to), kCountDuration, [copy, to](float value) {
          // Rounding to nearest keeps a value such as 41.9999 from printing as 41.
          if (copy->rankText) copy->rankText->SetText(N0(static_cast<int>(std::lround(value))));
          // The same rank each step; written once (a stored rank below 1 already reads as 1).
          if (std::max(ProfileData::PlayerRank(), 1) != to) ProfileData::SetPlayerRank(to);
        });
    count.SetTarget(&handler);
    count.OnStart([copy, look] {
      if (!copy->arrow) return;
      copy->arrow->SetText(look.glyph);
      copy->arrow->color = look.color;
      copy->arrow->gameObject().SetActive(true);
    });
    count.OnComplete([copy] {
      if (copy->arrow) copy->arrow->gameObject().SetActive(false);
    });
  });
  if (world) {
    // Runs over the same second as the count, towards the end opposite listEnd: from 0 to 1 after
    // a win, from 1 to 0 after a loss.
    timeline.Insert(kCountAt, engine::VerticalNormalizedPosition(tweens, *world, won ? 1.0f : 0.0f, kCountDuration));
  }

  timeline.InsertCallback(kSettleAt, [this, run, &handler] {
    LeaderBoardItem* copy = run->copy;
    LeaderBoardItem* target = run->target;
    if (!copy || !target || !leaderBoardParent) return;
    engine::Tweens& t = handler.world().tweens();
    engine::Scale(t, copy->gameObject().transform(), 1.0f, kSettleDuration);
    engine::RectTransform* rect = copy->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const glm::vec4 look = run->won ? playerLeaderBoardWinBg : playerLeaderBoardLoseBg;
    // The centre is measured again, because the scroll has moved the row since the lift.
    engine::AnchoredPosition(t, *rect, CentreIn(target->gameObject(), *leaderBoardParent), kSettleDuration)
        .OnComplete([this, copy, target, look] {
          // The row gets the player's highlight back as the copy over it is hidden; the copy is
          // deactivated, not destroyed.
          target->SetUp(copy->nameText ? copy->nameText->text : ProfileData::PlayerName(), "", worldRanking, look);
          copy->gameObject().SetActive(false);
        });
  });
  // A callback of its own, so the early returns above can't skip it. The local list is filled
  // before the tabs are enabled, so it is ready when the player can switch to it.
  timeline.InsertCallback(kSettleAt, [this] {
    SetUpLocalLeaderBoard();
    for (engine::Button* tab : {worldButton, localButton}) {
      if (tab) tab->interactable = true;
    }
  });
  for (engine::Button* b : {worldButton, localButton, RematchButton, HomeButton}) {
    if (b) {
      timeline.Insert(kSettleAt,
                      engine::Scale(tweens, b->gameObject().transform(), 1.0f, kSettleDuration).SetEase(engine::Ease::OutBack));
    }
  }
}

void WinLosePanel::Remap(const engine::CloneMap& map) {
  map.Remap(panelCg);
  map.Remap(winTitleImg);
  map.Remap(loseTitleImg);
  map.Remap(leaderBoardBg);
  map.Remap(worldLeaderBoardScroll);
  map.Remap(localLeaderBoardScroll);
  for (LeaderBoardItem*& row : worldLeaderBoardItems) map.Remap(row);
  for (LeaderBoardItem*& row : localLeaderBoardItems) map.Remap(row);
  map.Remap(worldButton);
  map.Remap(localButton);
  map.Remap(RematchButton);
  map.Remap(HomeButton);
  map.Remap(leaderBoardParent);
  // This points at one of the world rows and must follow them, or the clone would lift a row of
  // the panel it was cloned from.
  map.Remap(worldPlayerItem);
}

}  // namespace game
