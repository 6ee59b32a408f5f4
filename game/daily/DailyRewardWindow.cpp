/*
 * Builds the daily-reward window in code and wires it to the menu. One root object carries the
 * canvas, the calendar and the panel; the day cards, buttons, announcement and fly-in templates
 * are created under it and their pointers stored in the panel or the fly-in component. The root is
 * then switched off, and it wakes through the checker on the menu canvas or the calendar button.
 * Texts and card states are left blank here, since the panel fills them when it starts and
 * refreshes.
 */
#include "game/daily/DailyRewardWindow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/daily/DailyRewardCard.h"
#include "game/daily/DailyRewardChecker.h"
#include "game/daily/DailyRewardPanel.h"
#include "game/daily/DailyRewards.h"
#include "game/economy/Currency.h"
#include "game/economy/MovingCashDailyReward.h"
#include "game/menus/UI_MainMenu.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace game::ui;

constexpr vec2 kCardSize{110.0f, 140.0f};

// A day: "Day N" over the reward's icon and amount; a tick once claimed; a glow while claimable.
GameObject& DayCard(GameObject& parent, int day, vec2 anchor, vec2 size, vec2 at) {
  // The day number only names the object; the view gets its day and reward in
  // DailyRewardPanel::Start, from its position in Cards.
  engine::Image& face = Shape(parent, "Day" + std::to_string(day), kCard);
  GameObject& card = face.gameObject();
  RectOf(card).Place(anchor, size, at);
  GameObject& glow = Shape(card, "Highlight", {1.0f, 1.0f, 1.0f, 0.25f}).gameObject();
  // Reaches 5 units past each edge, so a 110 x 140 card gets a 120 x 150 glow that shows around it
  // as a rim.
  RectOf(glow).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {-5.0f, -5.0f}, {5.0f, 5.0f});
  DailyRewardCard& view = card.AddComponent<DailyRewardCard>();
  view.background = &face;
  view.highlight = &glow;
  view.dayText = &Label(card, "DayText", "", 20, kWhite, true);
  RectOf(view.dayText->gameObject()).Place({0.5f, 1.0f}, {size.x, 30.0f}, {0.0f, -4.0f});
  view.icon = &Icon(card, "Icon", "", 40, kWhite);
  RectOf(view.icon->gameObject()).Place({0.5f, 0.5f}, {size.x, 56.0f}, {0.0f, 4.0f});
  view.amountText = &Label(card, "Amount", "", 22, kWhite, true);
  RectOf(view.amountText->gameObject()).Place({0.5f, 0.0f}, {size.x, 32.0f}, {0.0f, 6.0f});
  GameObject& tick = Icon(card, "Claimed", "\uf00c", 34, kWhite).gameObject();
  RectOf(tick).Place({1.0f, 1.0f}, {40.0f, 40.0f}, {-2.0f, -2.0f});
  tick.SetActive(false);
  view.claimedMark = &tick;
  return card;
}

// The announcement of a claimed reward, with the offer to double it.
void BuildRewardPanel(GameObject& window, DailyRewardPanel& panel) {
  GameObject& card = ModalPanel(window, "RewardPanel", "Daily Reward", {440.0f, 460.0f});
  // The modal's outer object, not the card, so that hiding the announcement takes away everything
  // ModalPanel made for it.
  panel.panelReward = card.Parent();
  panel.imageReward = &Icon(card, "RewardIcon", "", 80, kGold);
  RectOf(panel.imageReward->gameObject()).Place({0.5f, 1.0f}, {200.0f, 90.0f}, {0.0f, -100.0f});
  panel.textReward = &Label(card, "RewardText", "", 30, kWhite, true);
  RectOf(panel.textReward->gameObject()).Place({0.5f, 1.0f}, {400.0f, 50.0f}, {0.0f, -196.0f});
  panel.reward2xButton = &CaptionButton(card, "Reward2xButton", "Double it", {0.5f, 0.0f}, {300.0f, 76.0f},
                                        {0.0f, 120.0f}, kGreen, kGreenShadow, "\uf03d", 30);
  panel.noThanksButton = &CaptionButton(card, "NoThanksButton", "No thanks", {0.5f, 0.0f}, {220.0f, 56.0f},
                                        {0.0f, 36.0f}, kCard, {0.0f, 0.0f, 0.0f, 0.2f}, nullptr, 24);
  engine::Button& close = RaisedButton(card, "CloseReward", {1.0f, 1.0f}, {56.0f, 56.0f}, {-12.0f, -12.0f}, kRed,
                                       kRedShadow);
  // The icon goes on the button's second child, as on the calendar button below; both depend on
  // the child order RaisedButton creates.
  RectOf(Icon(close.gameObject().Child(1), "Icon", "\uf00d", 28, kWhite).gameObject()).Stretch();
  panel.buttonCloseReward = &close;
}

// The fly-in of the menu: icons cloned over the window, flying to the menu's counters.
void BuildFlyIn(GameObject& root, engine::Canvas& canvas, UI_MainMenu& menu, GameObject& from) {
  GameObject& layer = Node(root, "MovingCash");
  RectOf(layer).Stretch();
  MovingCashDailyReward& flyIn = Node(root, "RewardEffects").AddComponent<MovingCashDailyReward>();
  flyIn.coinIcon = &Coin(root, "CoinTemplate", 40.0f);
  flyIn.pedestrianVanishIcon = &Icon(root, "PedestrianTemplate", "\uf183", 40, {1.0f, 0.75f, 0.85f, 1.0f}).gameObject();
  flyIn.hollowCarIcon = &Icon(root, "HollowCarTemplate", "\uf1b9", 40, {0.7f, 0.95f, 1.0f, 1.0f}).gameObject();
  for (GameObject* t : {flyIn.coinIcon, flyIn.pedestrianVanishIcon, flyIn.hollowCarIcon}) {
    // The three are patterns to clone, so they get one common size and stay switched off; left on,
    // they would sit in the middle of the screen.
    RectOf(*t).Place({0.5f, 0.5f}, {40.0f, 40.0f});
    t->SetActive(false);
  }
  // The announcement's reward icon, so the flight is tied to the picture of what was won.
  flyIn.objectPosition = &from;
  flyIn.overlayCanvas = &canvas;
  flyIn.movingCashParent = &layer;
  flyIn.cashBar = menu.cashPos ? menu.cashPos->Parent() : nullptr;
  flyIn.spacing = 40.0f;
  // DailyRewardPanel::Grant finds the fly-in through this menu field; without it rewards are still
  // credited, but no icons fly.
  menu.movingCashDailyReward = &flyIn.gameObject();
}

}  // namespace

// The menu's native_Ad and cashPos are read once, here, so they must be set before the call. A
// null cashPos is accepted and leaves the fly-in without a cash bar.
void BuildDailyRewardWindow(GameObject& menuCanvas, engine::Scene& scene, UI_MainMenu& menu) {
  scene.CreateObject("Currency").AddComponent<Currency>();

  GameObject& root = scene.CreateObject("DailyReward");
  engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = 11;
  DailyRewards& calendar = root.AddComponent<DailyRewards>();
  DailyRewardPanel& panel = root.AddComponent<DailyRewardPanel>();
  panel.dailyRewards = &calendar;
  panel.NativeAds = menu.native_Ad;
  menu.dailyRewardPanel = &root;

  GameObject& card = ModalPanel(root, "Window", "Daily Rewards", {500.0f, 640.0f});
  panel.dailyRewardCanvas = card.Parent();
  // Days 1-4 on the first row, 5-6 on the second with the week's big prize beside them.
  const float gap = 8.0f;
  for (int day = 1; day <= 4; ++day) {
    // Centres four columns 118 apart (card 110 plus gap 8) on the window: x is -177, -59, 59 and
    // 177.
    const float x = (static_cast<float>(day) - 2.5f) * (kCardSize.x + gap);
    panel.Cards.push_back(&DayCard(card, day, {0.5f, 1.0f}, kCardSize, {x, -110.0f}));
  }
  for (int day = 5; day <= 6; ++day) {
    // Subtracting 4 puts days 5 and 6 under days 1 and 2, at -177 and -59; the row lies 152 lower,
    // a card's height plus 12.
    const float x = (static_cast<float>(day - 4) - 2.5f) * (kCardSize.x + gap);
    panel.Cards.push_back(&DayCard(card, day, {0.5f, 1.0f}, kCardSize, {x, -262.0f}));
  }
  // Covers the last two columns: width 2 * 110 + 8 = 228, centred at 118, halfway between 59 and
  // 177. It has to be added last, since the panel matches cards to days by their order in Cards.
  panel.Cards.push_back(&DayCard(card, 7, {0.5f, 1.0f}, {2.0f * kCardSize.x + gap, kCardSize.y},
                                 {0.5f * (kCardSize.x + gap) + 0.5f * (kCardSize.x + gap), -262.0f}));
  panel.buttonClaim = &CaptionButton(card, "ClaimButton", "CLAIM", {0.5f, 0.0f}, {300.0f, 84.0f}, {0.0f, 120.0f},
                                     kGreen, kGreenShadow, "\uf06b", 36);
  // Same place and size as the claim button; DailyRewardPanel::Refresh shows one or the other.
  panel.buttonClose = &CaptionButton(card, "CloseButton", "CLOSE", {0.5f, 0.0f}, {300.0f, 84.0f}, {0.0f, 120.0f},
                                     kIndigo, kIndigoShadow, nullptr, 36);
  engine::Text& next = Label(card, "Hint", "A new reward every day", 22, kSoft);
  RectOf(next.gameObject()).Place({0.5f, 0.0f}, {440.0f, 40.0f}, {0.0f, 50.0f});
  // Must come before BuildFlyIn, which is handed the imageReward created here.
  BuildRewardPanel(*panel.dailyRewardCanvas, panel);
  BuildFlyIn(root, canvas, menu, panel.imageReward->gameObject());
  // Switched off only when everything is wired. On the first activation the panel subscribes to
  // the calendar, whose first update then raises the initialise event that opens the window if a
  // reward is due.
  root.SetActive(false);

  // Only on coming back from a level; the calendar button opens it at any time.
  menuCanvas.AddComponent<DailyRewardChecker>().DailyRewardMainObj = engine::ObjectRef<GameObject>(&root);
  engine::Button& open = RaisedButton(menuCanvas, "DailyButton", {0.0f, 1.0f}, {110.0f, 110.0f}, {20.0f, -110.0f},
                                      kOrange, kOrangeShadow);
  GameObject& face = open.gameObject().Child(1);
  RectOf(Icon(face, "Icon", "\uf073", 44, kWhite).gameObject()).Place({0.5f, 0.5f}, {80.0f, 60.0f}, {0.0f, 12.0f});
  RectOf(Label(face, "Label", "Daily", 22, kWhite, true).gameObject()).Place({0.5f, 0.0f}, {100.0f, 30.0f}, {0.0f, 8.0f});
  GameObject* window = panel.dailyRewardCanvas;
  open.onClick.AddListener([&root, window] {
    // Both are needed: CLOSE hides only the window and leaves the root on, while before the first
    // opening the root itself is off.
    root.SetActive(true);
    window->SetActive(true);
  });
}

}  // namespace game
