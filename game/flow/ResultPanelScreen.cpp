/*
 * Builds two pieces of the level-end screen as object trees and hands pointers to their parts to
 * the components that run them. BuildResultPanel puts MultiplayerHandler and EmojiManager on the
 * canvas, then fills the handler's panel struct with titles, tabs, lists and colours; the tab and
 * home listeners call back into that same handler. BuildRewardBar does likewise for RewardBar and
 * the UIManager, whose rewardCash has to be set beforehand. The helpers above them each make one
 * repeated part.
 */
#include "game/flow/ResultPanelScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/EmojiManager.h"
#include "game/flow/MultiplayerHandler.h"
#include "game/flow/RewardBar.h"
#include "game/flow/UIManager.h"
#include "game/profile/LeaderBoardItem.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace game::ui;

constexpr vec4 kResultCard{0.07f, 0.15f, 0.27f, 0.97f};
// Rows are built in this colour and it is also handed over as otherLeaderBoardBg, so a row set
// back to it looks untouched.
constexpr vec4 kOtherRow{1.0f, 1.0f, 1.0f, 0.12f};
constexpr vec4 kWonRow{0.25f, 0.8f, 0.38f, 0.9f};
constexpr vec4 kLostRow{0.93f, 0.33f, 0.38f, 0.9f};
constexpr vec4 kTabOff{1.0f, 1.0f, 1.0f, 0.15f};
constexpr vec4 kBoardBack{0.0f, 0.0f, 0.0f, 0.3f};
constexpr int kRows = 7;
constexpr float kRowHeight = 34.0f;
// Distance from one row's top to the next; with rows 34 high it leaves a gap of 4.
constexpr float kRowPitch = 38.0f;
constexpr float kRowWidth = 464.0f;

// Row i hangs from the top of the content, 2 + 38 * i below it, so row 0 starts at 2 and row 6 at
// 230. Rank and name are left empty and the arrow hidden until the item is filled.
LeaderBoardItem& Row(GameObject& content, int i) {
  engine::Image& back = Shape(content, "Row" + std::to_string(i), kOtherRow);
  RectOf(back.gameObject()).Place({0.5f, 1.0f}, {kRowWidth, kRowHeight}, {0.0f, -2.0f - kRowPitch * static_cast<float>(i)});
  LeaderBoardItem& item = back.gameObject().AddComponent<LeaderBoardItem>();
  item.background = &back;
  engine::Text& rank = Label(back.gameObject(), "Rank", "", 22, kGold, true, TextAnchor::MiddleLeft);
  RectOf(rank.gameObject()).Place({0.0f, 0.5f}, {90.0f, kRowHeight}, {12.0f, 0.0f});
  rank.wrap = false;
  item.rankText = &rank;
  engine::Text& name = Label(back.gameObject(), "Name", "", 22, kWhite, false, TextAnchor::MiddleLeft);
  RectOf(name.gameObject()).Place({0.0f, 0.5f}, {300.0f, kRowHeight}, {108.0f, 0.0f});
  name.wrap = false;
  item.nameText = &name;
  engine::Text& arrow = Icon(back.gameObject(), "Arrow", "\uf062", 24, kGreen);
  RectOf(arrow.gameObject()).Place({1.0f, 0.5f}, {36.0f, kRowHeight}, {-8.0f, 0.0f});
  arrow.gameObject().SetActive(false);
  item.arrow = &arrow;
  return item;
}

// A list of seven rows in a scroll view that shows about four of them.
engine::ScrollRect& List(GameObject& board, const std::string& name, std::vector<LeaderBoardItem*>& rows) {
  GameObject& view = Node(board, name);
  RectOf(view).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {4.0f, 4.0f}, {-4.0f, -4.0f});
  view.AddComponent<engine::RectMask>();
  engine::ScrollRect& scroll = view.AddComponent<engine::ScrollRect>();
  GameObject& content = Node(view, "Content");
  // The content is 38 * 7 + 2 = 268 high. The board gets 262 - 90 - 8 = 164 of the card and the
  // view loses 4 at each edge, which leaves 156, so the rest is reached by scrolling.
  RectOf(content).Place({0.5f, 1.0f}, {kRowWidth, kRowPitch * kRows + 2.0f});
  scroll.content = &RectOf(content);
  for (int i = 0; i < kRows; ++i) rows.push_back(&Row(content, i));
  return scroll;
}

// A tab starts in the unselected colour. Image and Button share one object because Global and
// Local in MultiplayerHandler recolour a tab through the Image beside its Button.
engine::Button& Tab(GameObject& card, const std::string& name, const std::string& caption, float x) {
  engine::Image& face = Shape(card, name, kTabOff);
  face.raycastTarget = true;
  RectOf(face.gameObject()).Place({0.5f, 1.0f}, {200.0f, 34.0f}, {x, -48.0f});
  // The caption is the tab's first child.
  RectOf(Label(face.gameObject(), "Label", caption, 22, kWhite, true).gameObject()).Stretch();
  return face.gameObject().AddComponent<engine::Button>();
}

engine::Button& CornerButton(GameObject& card, const std::string& name, const char* glyph, vec2 anchor, float x,
                             vec4 color, vec4 shadow) {
  engine::Button& b = RaisedButton(card, name, anchor, {48.0f, 38.0f}, {x, -4.0f}, color, shadow);
  // Child 1 is the button's face, so this depends on the order in which RaisedButton adds its
  // children.
  RectOf(Icon(b.gameObject().Child(1), "Icon", glyph, 22, kWhite).gameObject()).Stretch();
  return b;
}

}  // namespace

MultiplayerHandler& BuildResultPanel(GameObject& canvas) {
  // Both components live on the canvas rather than on the panel, so hiding the panel leaves them
  // active.
  MultiplayerHandler& handler = canvas.AddComponent<MultiplayerHandler>();
  EmojiManager& emoji = canvas.AddComponent<EmojiManager>();
  WinLosePanel& p = handler.winLosePanelUi;

  GameObject& root = Node(canvas, "ResultPanel");
  RectOf(root).Stretch();
  p.panelCg = &root.AddComponent<engine::CanvasGroup>();
  root.SetActive(false);

  // Under the top bar, over the panels' titles: their rewards and buttons stay free.
  GameObject& card = Shape(root, "Card", kResultCard).gameObject();
  RectOf(card).Place({0.5f, 1.0f}, {500.0f, 262.0f}, {0.0f, -138.0f});

  engine::Text& wonTitle = Label(card, "WinTitle", "YOU WON!", 30, kGold, true);
  RectOf(wonTitle.gameObject()).Place({0.5f, 1.0f}, {280.0f, 40.0f}, {0.0f, -4.0f});
  p.winTitleImg = &wonTitle.gameObject();
  // Takes the same place and size as the winning title, so just one of the two should show at a
  // time.
  engine::Text& lostTitle = Label(card, "LoseTitle", "YOU LOST", 30, kRed, true);
  RectOf(lostTitle.gameObject()).Place({0.5f, 1.0f}, {280.0f, 40.0f}, {0.0f, -4.0f});
  p.loseTitleImg = &lostTitle.gameObject();
  p.winColor = kGold;
  p.loseColor = kRed;

  // Faces either side of the title: happy after a win, sad after a loss.
  for (float x : {-150.0f, 150.0f}) {
    engine::Text& funny = Icon(card, "FunnyEmoji", "\uf118", 30, kGold);
    RectOf(funny.gameObject()).Place({0.5f, 1.0f}, {40.0f, 40.0f}, {x, -4.0f});
    emoji.FunnyEmoji.push_back(&funny.gameObject());
    // The sad face lies exactly on the happy one, at x -150 and again at 150; the two EmojiManager
    // lists are what keeps the pairs apart.
    engine::Text& sad = Icon(card, "SadEmoji", "\uf119", 30, kRed);
    RectOf(sad.gameObject()).Place({0.5f, 1.0f}, {40.0f, 40.0f}, {x, -4.0f});
    emoji.SadEmoji.push_back(&sad.gameObject());
  }

  engine::Button& rematch =
      CornerButton(card, "RematchButton", "\uf00d", {0.0f, 1.0f}, 6.0f, kIndigo, kIndigoShadow);
  // The panel steps aside: what is left of the level's own panel can be seen whole.
  rematch.onClick.AddListener([&root] { root.SetActive(false); });
  p.RematchButton = &rematch;
  engine::Button& home = CornerButton(card, "HomeButton", "\uf015", {1.0f, 1.0f}, -6.0f, kIndigo, kIndigoShadow);
  // The listener holds a reference to the handler, which has to live as long as the button can be
  // pressed; both belong to the same canvas.
  home.onClick.AddListener([&handler] { handler.HomeButton(); });
  p.HomeButton = &home;

  // The tabs are 200 wide and centred 104 either side of the middle, which leaves 8 between them.
  engine::Button& worldTab = Tab(card, "WorldButton", "World", -104.0f);
  worldTab.onClick.AddListener([&handler] { handler.Global(); });
  p.worldButton = &worldTab;
  engine::Button& localTab = Tab(card, "LocalButton", "Local", 104.0f);
  localTab.onClick.AddListener([&handler] { handler.Local(); });
  p.localButton = &localTab;
  p.selectedButton = kIndigo;
  p.unselectedButton = kTabOff;

  GameObject& board = Shape(card, "LeaderBoard", kBoardBack).gameObject();
  RectOf(board).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {14.0f, 8.0f}, {-14.0f, -90.0f});
  p.leaderBoardBg = &board;
  p.worldLeaderBoardScroll = &List(board, "WorldList", p.worldLeaderBoardItems);
  p.localLeaderBoardScroll = &List(board, "LocalList", p.localLeaderBoardItems);
  // The world list is the one switched on at first; from then on Global and Local show one list
  // and hide the other.
  p.localLeaderBoardScroll->gameObject().SetActive(false);
  p.otherLeaderBoardBg = kOtherRow;
  p.playerLeaderBoardWinBg = kWonRow;
  p.playerLeaderBoardLoseBg = kLostRow;
  p.greenArrow = {"\uf062", kGreen};
  p.redArrow = {"\uf063", kRed};

  // The floating copy of the player's row rides over the list, unclipped and unscaled.
  GameObject& lift = Node(card, "LeaderBoardParent");
  RectOf(lift).Stretch();
  p.leaderBoardParent = &lift;
  return handler;
}

RewardBar& BuildRewardBar(GameObject& card, UIManager& ui) {
  GameObject& bar = Shape(card, "RewardBar", {0.0f, 0.0f, 0.0f, 0.3f}).gameObject();
  RectOf(bar).Place({0.5f, 0.5f}, {392.0f, 40.0f}, {0.0f, -48.0f});
  ui.RewardBar_ = &bar;
  RewardBar& rewardBar = bar.AddComponent<RewardBar>();
  for (int k = 0; k < RewardBar::kCells; ++k) {
    GameObject& cell = Node(bar, "Cell" + std::to_string(k));
    // Cells are 52 wide at a pitch of 55, with 5 before the first: cell 6 spans 335 to 387 of the
    // bar's 392, so 5 remain after it. A change to kCells means reworking these numbers.
    RectOf(cell).Place({0.0f, 0.5f}, {52.0f, 34.0f}, {5.0f + 55.0f * static_cast<float>(k), 0.0f});
    const std::string caption = "x" + std::to_string(rewardBar.rewardXValues[static_cast<size_t>(k)]);
    engine::Image& dull = Shape(cell, "Dull", {1.0f, 1.0f, 1.0f, 0.14f});
    RectOf(dull.gameObject()).Stretch();
    RectOf(Label(dull.gameObject(), "Label", caption, 20, kSoft, true).gameObject()).Stretch();
    // The lit shape reaches 2 units past the cell on each side and is added after the dull one, so
    // it covers it when shown. It begins hidden, which makes the cell start dull.
    engine::Image& lit = Shape(cell, "Outline", kGold);
    RectOf(lit.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {-2.0f, -2.0f}, {2.0f, 2.0f});
    RectOf(Label(lit.gameObject(), "Label", caption, 24, kDarkGold, true).gameObject()).Stretch();
    lit.gameObject().SetActive(false);
    rewardBar.DullShapes[static_cast<size_t>(k)] = &dull;
    rewardBar.SelectionOutline[static_cast<size_t>(k)] = &lit;
  }
  engine::Button& claim = CaptionButton(card, "GetReward2xButton", "CLAIM", {0.5f, 0.0f}, {340.0f, 72.0f},
                                        {0.0f, 132.0f}, kOrange, kOrangeShadow, "\uf144");
  claim.onClick.AddListener([&rewardBar] { rewardBar.RewardXButtonPressed(); });
  ui.GetReward2xButton = &claim;
  rewardBar.RewardXButton = &claim;
  rewardBar.buttonText = CaptionOf(claim);
  // Copied as it stands now: a rewardCash assigned to the UIManager after this call wouldn't reach
  // the bar.
  rewardBar.rwardBarCashText = ui.rewardCash;
  return rewardBar;
}

}  // namespace game
