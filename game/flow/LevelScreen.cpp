/*
 * Builds the interface of a level scene in code. The builder functions create nested objects,
 * place them, attach button listeners and hand pointers to the components that drive them, among
 * them UIManager. BuildLevelScreen is the entry point and calls the builders in an order that lets
 * later ones use what earlier ones made. The listeners here either hold a reference to a component
 * in the scene or, for GamePlayManager, look up the instance when the button is pressed.
 */
#include "game/flow/LevelScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/anim/Dialogue.h"
#include "game/anim/FPSDisplay.h"
#include "game/anim/FUTAnimations.h"
#include "game/anim/ObjectToggle.h"
#include "game/anim/TweenManager.h"
#include "game/economy/MovingCash.h"
#include "game/economy/RollingCounter.h"
#include "game/flow/ColourBlindMode.h"
#include "game/flow/Confetti.h"
#include "game/flow/PowerUpBar.h"
#include "game/flow/ResultPanelScreen.h"
#include "game/flow/SoundController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/TrafficMovesText.h"
#include "game/race/RaceScreens.h"
#include "game/shop/ShopScreens.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace game::ui;

constexpr vec4 kPill{0.05f, 0.08f, 0.14f, 0.6f};
constexpr vec4 kPanel{0.11f, 0.2f, 0.36f, 0.98f};
constexpr vec4 kLost{0.86f, 0.33f, 0.24f, 1.0f};
constexpr vec2 kWideButton{340.0f, 84.0f};

// The coin count of the top bar, which the fly-in aims at and pulses.
GameObject& BuildCoinBar(GameObject& parent, UIManager& ui) {
  GameObject& bar = Shape(parent, "CoinBar", kPill).gameObject();
  RectOf(bar).Place({0.0f, 1.0f}, {140.0f, 56.0f}, {14.0f, -22.0f});
  // The icon has to be the bar's first child, because BuildCoinFlight takes coinBar.Child(0) as
  // the point the coins fly to.
  RectOf(Coin(bar, "CoinIcon", 40.0f)).Place({0.0f, 0.5f}, {44.0f, 44.0f}, {6.0f, 0.0f});
  engine::Text& count = Label(bar, "SuccessCoinsBarText", "0", 30, kWhite, true, TextAnchor::MiddleLeft);
  RectOf(count.gameObject()).Place({0.0f, 0.5f}, {84.0f, 56.0f}, {52.0f, 0.0f});
  // A large total stays on one line even when it is wider than its 84-unit box.
  count.wrap = false;
  ui.successCoinsBarText = &count;
  return bar;
}

void BuildTopBar(GameObject& canvas, UIManager& ui) {
  // A dim band that keeps white text readable on any board; it lets taps through to the board.
  RectOf(Shape(canvas, "TopBar", {0.0f, 0.0f, 0.0f, 0.3f}).gameObject())
      .Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -100.0f}, {0.0f, 0.0f});
  BuildCoinBar(canvas, ui);

  // The pill and the level number are siblings with the same anchor and offset, not parent and
  // child, so moving or hiding one does not affect the other. UIManager gets a pointer to each.
  GameObject& image = Shape(canvas, "LevelNumberImage", kPill).gameObject();
  RectOf(image).Place({0.5f, 1.0f}, {200.0f, 60.0f}, {0.0f, -20.0f});
  ui.levelNumberImage = &image;
  engine::Text& level = Label(canvas, "LevelNumberText", "", 36, kWhite, true);
  RectOf(level.gameObject()).Place({0.5f, 1.0f}, {240.0f, 60.0f}, {0.0f, -20.0f});
  ui.levelNumberText = &level;

  engine::Button& pause = RaisedButton(canvas, "PauseButton", {1.0f, 1.0f}, {64.0f, 60.0f}, {-14.0f, -20.0f}, kIndigo,
                                       kIndigoShadow);
  // The icon goes into the button's second child, as in Switch and CaptionSwitch, so these places
  // all depend on the order in which RaisedButton makes its children.
  RectOf(Icon(pause.gameObject().Child(1), "Icon", "\uf04c", 28, kWhite).gameObject()).Stretch();
  // Holding `ui` by reference relies on the button living under the same canvas that carries
  // UIManager, so that the two go away together.
  pause.onClick.AddListener([&ui] { ui.PauseButton(); });

  // Stacked under the level number, which ends 80 below the top edge (20 + 60). This panel takes
  // 90 to 134, and the notice built by BuildNotice starts at 150.
  GameObject& moves = Shape(canvas, "MovesPanel", kPill).gameObject();
  RectOf(moves).Place({0.5f, 1.0f}, {200.0f, 44.0f}, {0.0f, -90.0f});
  engine::Text& count = Label(moves, "MovesCountText", "", 28, kWhite, true);
  count.wrap = false;
  ui.movesCountText = &count;
  count.gameObject().SetActive(false);  // shown once a board is placed
}

// The notice that one tap cost more than one move: an orange pill under the moves counter.
void BuildNotice(GameObject& canvas) {
  GameObject& notice = Node(canvas, "TrafficMovesText");
  RectOf(notice).Place({0.5f, 1.0f}, {420.0f, 52.0f}, {0.0f, -150.0f});
  // The component sits on the outer node, which stays active, while only the pill under it is
  // hidden. Hiding the node instead would make the component inactive too.
  TrafficMovesText& movesText = notice.AddComponent<TrafficMovesText>();
  GameObject& pill = Shape(notice, "Text", {0.96f, 0.55f, 0.16f, 0.95f}).gameObject();
  RectOf(pill).Stretch();
  RectOf(Label(pill, "Label", "Traffic! Extra moves used", 26, kWhite, true).gameObject()).Stretch();
  movesText.textGO = &pill;
  pill.SetActive(false);
}

void BuildConfetti(GameObject& canvas, UIManager& ui) {
  GameObject& confetti = Node(canvas, "ConfettiParticle");
  RectOf(confetti).Place({0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, -40.0f});
  constexpr vec4 kColours[] = {{0.98f, 0.36f, 0.42f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f}, {0.3f, 0.85f, 0.5f, 1.0f},
                               {0.35f, 0.6f, 1.0f, 1.0f},   {0.8f, 0.45f, 0.95f, 1.0f}};
  // Colour repeats every 5 pieces, width every 2 and height every 3, so the sequence of looks
  // starts again after 30. Piece 4, for example, is 8 by 18 in the fifth colour.
  for (int i = 0; i < 40; ++i) {
    engine::Image& piece = Shape(confetti, "Piece", kColours[i % 5]);
    RectOf(piece.gameObject()).Place({0.5f, 0.5f}, {i % 2 ? 12.0f : 8.0f, i % 3 ? 18.0f : 10.0f});
  }
  confetti.AddComponent<Confetti>();
  // Confetti throws its pieces from OnEnable, so activating this object is what starts a burst; it
  // has to be inactive first for that to happen.
  confetti.SetActive(false);
  ui.confettiParitcle = &confetti;
}

// A coin and an amount side by side, centred in the card.
engine::Text& RewardRow(GameObject& card, float y) {
  GameObject& row = Shape(card, "Reward", {0.0f, 0.0f, 0.0f, 0.25f}).gameObject();
  RectOf(row).Place({0.5f, 0.5f}, {260.0f, 90.0f}, {0.0f, y});
  RectOf(Coin(row, "CoinIcon", 60.0f)).Place({0.0f, 0.5f}, {70.0f, 70.0f}, {24.0f, 0.0f});
  engine::Text& amount = Label(row, "Amount", "0", 52, kGold, true, TextAnchor::MiddleLeft);
  RectOf(amount.gameObject()).Place({0.0f, 0.5f}, {150.0f, 90.0f}, {110.0f, 0.0f});
  return amount;
}

void Stars(GameObject& card, float y) {
  GameObject& stars = Node(card, "Stars");
  RectOf(stars).Place({0.5f, 0.5f}, {300.0f, 90.0f}, {0.0f, y});
  for (int i = 0; i < 3; ++i) {
    // The stars sit at x = -90, 0 and 90. The middle one is larger and 10 higher; its half-width
    // of 42 plus a neighbour's 32 makes 74, which leaves 16 between them.
    const float size = i == 1 ? 84.0f : 64.0f;
    RectOf(Icon(stars, "Star", "\uf005", static_cast<int>(size), kGold).gameObject())
        .Place({0.5f, 0.5f}, {size, size}, {(static_cast<float>(i) - 1.0f) * 90.0f, i == 1 ? 10.0f : 0.0f});
  }
}

void BuildCompletePanels(GameObject& canvas, UIManager& ui) {
  {
    GameObject& card = ModalPanel(canvas, "InitialLevelCompletePanel", "Level Complete!", {460.0f, 500.0f}, kPanel);
    Stars(card, 110.0f);
    ui.initialRewardCash = &RewardRow(card, -10.0f);
    engine::Button& next = CaptionButton(card, "ContinueButton", "CONTINUE", {0.5f, 0.0f}, kWideButton, {0.0f, 40.0f},
                                         kGreen, kGreenShadow, "\uf04b");
    next.onClick.AddListener([&ui] { ui.LevelCompleteContinueButton(); });
    ui.initialContinueButton = &next;
    // UIManager gets the card's parent, not the card, so showing or hiding the panel takes in what
    // surrounds the card as well.
    ui.InitiallevelCompletePanel = card.Parent();
  }
  {
    GameObject& card = ModalPanel(canvas, "LevelCompletePanel", "Level Complete!", {460.0f, 560.0f}, kPanel);
    // Offsets are from the card's centre, so they grow with its height: 140 in this 560-unit card
    // and 110 in the 500-unit one above both put the stars 140 below the top edge (280 - 140, 250
    // - 110). The reward rows match in the same way, at 260.
    Stars(card, 140.0f);
    ui.rewardCash = &RewardRow(card, 20.0f);
    // The reward multiplier: its bar of cells under the reward, and its claim button.
    BuildRewardBar(card, ui);
    engine::Button& next = CaptionButton(card, "NoThanksButton", "CONTINUE", {0.5f, 0.0f}, kWideButton, {0.0f, 40.0f},
                                         kGreen, kGreenShadow, "\uf04b");
    next.onClick.AddListener([&ui] { ui.LevelCompleteNoThanksButton(); });
    ui.NoThanksButton = &next;
    ui.levelCompletePanel = card.Parent();
  }
}

void BuildFailPanel(GameObject& canvas, UIManager& ui) {
  GameObject& card = ModalPanel(canvas, "LevelFailPanel", "Level Failed", {460.0f, 640.0f}, kPanel);
  ui.levelFailPanel = card.Parent();
  RectOf(Icon(card, "Icon", "\uf119", 84, kLost).gameObject()).Place({0.5f, 1.0f}, {120.0f, 100.0f}, {0.0f, -100.0f});
  engine::Text& moves = Label(card, "OutOfMoves", "Out of moves!", 32, kSoft, true);
  RectOf(moves.gameObject()).Place({0.5f, 1.0f}, {420.0f, 50.0f}, {0.0f, -204.0f});
  ui.levelFailOutOfMoves = &moves.gameObject();
  engine::Text& hit = Label(card, "PedestrianHit", "You hit a pedestrian!", 32, kSoft, true);
  RectOf(hit.gameObject()).Place({0.5f, 1.0f}, {420.0f, 50.0f}, {0.0f, -204.0f});
  ui.levelFailPedestrianHit = &hit.gameObject();
  // The two reasons occupy the same spot, so having both active would print one over the other.
  // Both start hidden, and the pointers in UIManager let the right one be shown when the level
  // fails.
  moves.gameObject().SetActive(false);
  hit.gameObject().SetActive(false);

  // Revive by a rewarded video (the first two failures of a level) or skip it (from the third);
  // the flow sets the caption and the listener each time the panel opens.
  engine::Button& byAd = CaptionButton(card, "ReviveAdButton", "REVIVE", {0.5f, 0.0f}, kWideButton, {0.0f, 236.0f},
                                       kGreen, kGreenShadow, "\uf144");
  ui.levelFailReviveAdBtn = &byAd;
  ui.levelfailReviveAdTxt = CaptionOf(byAd);

  engine::Button& byCoins = CaptionButton(card, "ReviveCoinsButton", "Revive for 100", {0.5f, 0.0f}, kWideButton,
                                          {0.0f, 136.0f}, kOrange, kOrangeShadow, nullptr, 28);
  // No glyph was passed for this button because a coin picture takes its place. The caption's left
  // edge moves in by 40 to make room for it.
  RectOf(CaptionOf(byCoins)->gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {40.0f, 0.0f}, {0.0f, 0.0f});
  RectOf(Coin(byCoins.gameObject().Child(1), "CoinIcon", 40.0f)).Place({0.0f, 0.5f}, {44.0f, 44.0f}, {16.0f, 0.0f});
  // The manager is looked up at each press rather than captured, so a press while there is none
  // does nothing. The pause panel's HOME button works the same way.
  byCoins.onClick.AddListener([] {
    if (GamePlayManager* g = GamePlayManager::Instance) g->ReviveOnCoind();
  });
  GameObject& wallet = Node(card, "Coins");
  // Fits the gap between two buttons: measured from the card's bottom edge, the retry button takes
  // 18 to 82, this strip 88 to 128, and the coins button starts at 136.
  RectOf(wallet).Place({0.5f, 0.0f}, {300.0f, 40.0f}, {0.0f, 88.0f});
  // The caption is aligned right and the amount left, so they meet near the middle however many
  // digits there are. The caption's box runs from -151 to -1 and the amount's from 5 to 155, a gap
  // of 6.
  RectOf(Label(wallet, "Caption", "Your coins:", 22, kSoft, false, TextAnchor::MiddleRight).gameObject())
      .Place({0.5f, 0.5f}, {150.0f, 40.0f}, {-76.0f, 0.0f});
  engine::Text& cash = Label(wallet, "CashText", "0", 24, kGold, true, TextAnchor::MiddleLeft);
  RectOf(cash.gameObject()).Place({0.5f, 0.5f}, {150.0f, 40.0f}, {80.0f, 0.0f});
  ui.cashText = &cash;

  // Always a way on, whatever the ads and the coins allow.
  engine::Button& retry = CaptionButton(card, "RetryButton", "Try again", {0.5f, 0.0f}, {240.0f, 64.0f},
                                        {0.0f, 18.0f}, kIndigo, kIndigoShadow, "\uf01e", 26);
  // The pause panel's restart goes through RestartLevelPausePanel instead, so a change to how a
  // level restarts has to consider both paths.
  retry.onClick.AddListener([&ui] { ui.RestartLevel(); });
}

// A settings switch: its icon, with a red "off" mark over it while the setting is off.
engine::Button& Switch(GameObject& row, const std::string& name, const char* glyph, float x,
                       engine::GameObject*& offMark) {
  engine::Button& b = RaisedButton(row, name, {0.5f, 0.5f}, {96.0f, 90.0f}, {x, 0.0f}, kIndigo, kIndigoShadow);
  GameObject& face = b.gameObject().Child(1);
  RectOf(Icon(face, "Icon", glyph, 40, kWhite).gameObject()).Stretch();
  // The shade and the mark share one node, so a single SetActive call shows or hides both.
  GameObject& off = Node(face, "Off");
  RectOf(Shape(off, "Shade", {0.0f, 0.0f, 0.0f, 0.35f}).gameObject()).Stretch();
  RectOf(Icon(off, "Mark", "\uf05e", 64, kRed).gameObject()).Stretch();
  off.SetActive(false);
  // `offMark` refers to the owner's own pointer, such as sounds.soundOFF. Setting it here gives
  // the owner the mark to switch, without this function knowing which setting it belongs to.
  offMark = &off;
  return b;
}

// The colour-blind switch: as wide as the row above, with a caption, since no icon says it alone;
// its "off" mark covers the icon the way the other switches' marks do.
engine::Button& CaptionSwitch(GameObject& card, const std::string& name, const char* glyph, const std::string& caption,
                              float y, engine::GameObject*& offMark) {
  engine::Button& b = RaisedButton(card, name, {0.5f, 1.0f}, {388.0f, 76.0f}, {0.0f, y}, kIndigo, kIndigoShadow);
  GameObject& face = b.gameObject().Child(1);
  RectOf(Icon(face, "Icon", glyph, 34, kWhite).gameObject()).Place({0.0f, 0.5f}, {76.0f, 76.0f}, {8.0f, 0.0f});
  engine::Text& label = Label(face, "Label", caption, 28, kWhite, true, TextAnchor::MiddleLeft);
  // The icon takes 8 to 84 from the left edge, so the label starts at 92. The mark below uses the
  // same box as the icon and so leaves the caption uncovered.
  RectOf(label.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {92.0f, 0.0f}, {-12.0f, 0.0f});
  label.wrap = false;
  GameObject& off = Node(face, "Off");
  RectOf(off).Stretch();
  RectOf(Shape(off, "Shade", {0.0f, 0.0f, 0.0f, 0.35f}).gameObject()).Stretch();
  RectOf(Icon(off, "Mark", "\uf05e", 56, kRed).gameObject()).Place({0.0f, 0.5f}, {76.0f, 76.0f}, {8.0f, 0.0f});
  // Hidden only for the time being: when ColourBlindMode wakes it sets the mark from the stored
  // choice.
  off.SetActive(false);
  offMark = &off;
  return b;
}

void BuildPausePanel(GameObject& canvas, UIManager& ui, SoundController& sounds) {
  GameObject& card = ModalPanel(canvas, "PausePanel", "Paused", {460.0f, 690.0f}, kPanel);
  ui.pausePanel = card.Parent();
  GameObject& row = Node(card, "Switches");
  RectOf(row).Place({0.5f, 1.0f}, {420.0f, 100.0f}, {0.0f, -120.0f});
  // Each call does two things: it stores the mark in the sound controller and returns the button
  // for its listener. Centres 130 apart with a width of 96 leave 34 between the switches.
  Switch(row, "SoundButton", "\uf028", -130.0f, sounds.soundOFF).onClick.AddListener([&sounds] { sounds.setSound(); });
  Switch(row, "MusicButton", "\uf001", 0.0f, sounds.musicOFF).onClick.AddListener([&sounds] { sounds.setMusic(); });
  Switch(row, "VibrationButton", "\uf10b", 130.0f, sounds.vibrationOFF).onClick.AddListener([&sounds] {
    sounds.setVibration();
  });
  // Its own object at the scene's root, awake while the panel is closed: the board is drawn with
  // the stored choice from the first frame.
  ColourBlindMode& colourBlind =
      canvas.GetScene()->CreateObject("ColourBlindMode").AddComponent<ColourBlindMode>();
  // The listener holds a reference to a component outside the canvas, so the ColourBlindMode
  // object has to last as long as this panel can be pressed.
  CaptionSwitch(card, "ColourBlindButton", "\uf06e", "Colour-blind mode", -252.0f, colourBlind.colourBlindOFF)
      .onClick.AddListener([&colourBlind] { colourBlind.setColourBlind(); });
  // Three buttons 84 high at 36, 136 and 236 leave 16 between them. The top one ends at 320, below
  // the colour-blind switch, whose lower edge is at 690 - 252 - 76 = 362.
  CaptionButton(card, "ResumeButton", "RESUME", {0.5f, 0.0f}, kWideButton, {0.0f, 236.0f}, kGreen, kGreenShadow,
                "\uf04b")
      .onClick.AddListener([&ui] { ui.PausePanelCloseButton(); });
  CaptionButton(card, "RestartButton", "RESTART", {0.5f, 0.0f}, kWideButton, {0.0f, 136.0f}, kOrange, kOrangeShadow,
                "\uf01e")
      .onClick.AddListener([&ui] { ui.RestartLevelPausePanel(); });
  CaptionButton(card, "HomeButton", "HOME", {0.5f, 0.0f}, kWideButton, {0.0f, 36.0f}, kIndigo, kIndigoShadow, "\uf015")
      .onClick.AddListener([] {
        if (GamePlayManager* g = GamePlayManager::Instance) g->HomeButton();
      });
}

GameObject& Banner(GameObject& canvas, UIManager& /*ui*/, const std::string& name, const char* glyph, vec4 glyphColor,
                   const std::string& title, const std::string& text) {
  GameObject& card = ModalPanel(canvas, name, title, {460.0f, 520.0f}, kPanel);
  // The card's parent is the banner proper: it holds the dark background and FUTAnimations, and it
  // is what UIManager keeps. The card can therefore move inside it while the background stays put.
  GameObject& banner = *card.Parent();
  // Stars over the card while it shows, the middle one twinkling; gone with the continue.
  GameObject& sparkles = Node(card, "Sparkles");
  RectOf(sparkles).Place({0.5f, 1.0f}, {420.0f, 60.0f}, {0.0f, 10.0f});
  // The middle star comes last so that it becomes Child(2), the one the toggle below switches.
  // Putting the offsets in left-to-right order would make a side star twinkle instead.
  for (float x : {-170.0f, 170.0f, 0.0f}) {
    RectOf(Icon(sparkles, "Star", "\uf005", 30, kGold).gameObject()).Place({0.5f, 0.5f}, {40.0f, 40.0f}, {x, 0.0f});
  }
  // Placed on the container, which stays active while the star is switched off, rather than on the
  // star itself.
  ObjectToggle& twinkle = sparkles.AddComponent<ObjectToggle>();
  twinkle.targetObject = &sparkles.Child(2);
  twinkle.toggleInterval = 0.4f;
  GameObject& icon = Icon(card, "Icon", glyph, 110, glyphColor).gameObject();
  RectOf(icon).Place({0.5f, 1.0f}, {160.0f, 140.0f}, {0.0f, -100.0f});
  GameObject& words = Label(card, "Text", text, 28, kSoft).gameObject();
  RectOf(words).Place({0.5f, 1.0f}, {400.0f, 120.0f}, {0.0f, -250.0f});
  engine::Button& next = CaptionButton(card, "ContinueButton", "CONTINUE", {0.5f, 0.0f}, kWideButton, {0.0f, 36.0f},
                                       kGreen, kGreenShadow, "\uf04b");

  FUTAnimations& fut = banner.AddComponent<FUTAnimations>();
  fut.blackBG = banner.GetComponent<engine::Image>();
  fut.particleEffect = &sparkles;
  // The icon and, further down, the text are children of the card, so they travel with it. Their
  // own hidden and shown positions are relative to the card, not to the screen.
  fut.policemanLogo = &icon;
  fut.character = &card;
  fut.avoidThePolicemenText = &words;
  fut.continueButton = &next.gameObject();
  // Off this canvas: the card below the bottom edge, the icon above the top, the text below.
  fut.positions = {.characterHidden = -760.0f, .characterShown = 0.0f, .logoHidden = 600.0f, .logoShown = 0.0f,
                   .textHidden = -640.0f, .textShown = 0.0f};
  // Once the card is in, it breathes until the player goes on.
  TweenManager& breathe = card.AddComponent<TweenManager>();
  breathe.isScale = true;
  breathe.startScale = 1.0f;
  breathe.endScale = 1.03f;
  breathe.duration = 0.8f;
  breathe.isScaleLoop = true;
  // Off to begin with, so that the looping scale between 1 and 1.03 does not run during the card's
  // entrance.
  breathe.SetEnabled(false);
  // `fut` refers to a component on the banner, not to a local object, so the captured reference
  // still holds after this function returns.
  next.onClick.AddListener([&fut] { fut.Btn(); });
  return banner;
}

// The message box of the whole run, on a canvas of its own over everything (the first level
// scene's box stays for the run; later ones give way to it), and the frame-rate readout.
void BuildMessageBoxAndReadout(GameObject& canvas) {
  GameObject& root = canvas.GetScene()->CreateObject("Dialogue");
  root.AddComponent<engine::Canvas>().sortingOrder = 50;
  engine::Image& box = Shape(root, "DialogueBox", kBar);
  RectOf(box.gameObject()).Place({0.5f, 0.5f}, {420.0f, 110.0f}, {0.0f, -260.0f});
  engine::Text& message = Label(box.gameObject(), "Text", "", 26, kWhite);
  RectOf(message.gameObject()).Stretch({0, 0}, {1, 1}, {16.0f, 8.0f}, {-16.0f, -8.0f});
  // Only the box is hidden. Dialogue goes on the root, which stays active, and reaches the box
  // through the pointer set below.
  box.gameObject().SetActive(false);
  Dialogue& dialogue = root.AddComponent<Dialogue>();
  dialogue.dialogueBox = &box.gameObject();
  dialogue.dialogueText = &message;

  GameObject& readout = Node(canvas, "FPSDisplay");
  RectOf(readout).Place({1.0f, 1.0f}, {200.0f, 30.0f}, {-16.0f, -96.0f});
  engine::Text& label = Label(readout, "Text", "", 16, {0.0f, 1.0f, 0.0f, 1.0f}, true, TextAnchor::MiddleRight);
  RectOf(label.gameObject()).Stretch();
  readout.AddComponent<FPSDisplay>().textMesh = &label;
  // FPSDisplay sits on the very object hidden here, so the readout stays out of sight until
  // something activates that object.
  readout.SetActive(false);
}

void BuildBanners(GameObject& canvas, UIManager& ui) {
  // The four banners share one layout and one entrance and differ in name, icon, colour and words.
  // A new one needs its own UIManager field, since that pointer is how it is kept for showing
  // later.
  ui.walkingPeopleFUT = &Banner(canvas, ui, "WalkingPeopleFUT", "\uf183", {1.0f, 0.75f, 0.85f, 1.0f}, "Pedestrians!",
                                "People cross the roads. Send a vehicle only when its way is clear: hitting a "
                                "pedestrian fails the level.");
  ui.DoubleRoadFUT = &Banner(canvas, ui, "DoubleRoadFUT", "\uf018", kGold, "Double roads",
                             "Two lanes side by side. Each vehicle keeps to its own lane all the way out.");
  ui.LeaderBoardFUT = &Banner(canvas, ui, "LeaderBoardFUT", "\uf091", kGold, "Leaderboard",
                              "Every level you clear lifts you up the ranks. Keep going!");
  ui.BossLevelFUT = &Banner(canvas, ui, "BossLevelFUT", "\uf06d", kRed, "Hard Level",
                            "More traffic, fewer moves. Think before you tap!");
  BuildMessageBoxAndReadout(canvas);
}

// The coins that fly from the panel to the coin bar, over everything else.
void BuildCoinFlight(GameObject& canvas, UIManager& ui, GameObject& coinBar) {
  GameObject& templateCoin = Coin(canvas, "CoinTemplate", 44.0f);
  RectOf(templateCoin).Place({0.5f, 0.5f}, {48.0f, 48.0f});
  // This coin is only a pattern for the ones that fly; left active, it would sit in the middle of
  // the canvas.
  templateCoin.SetActive(false);
  GameObject& origin = Node(canvas, "CoinOrigin");
  // The offset of 20 above the centre is the one BuildCompletePanels gives the reward row of the
  // larger panel, so the two should be changed together.
  RectOf(origin).Place({0.5f, 0.5f}, {10.0f, 10.0f}, {0.0f, 20.0f});
  GameObject& flying = Node(canvas, "MovingCashParent");
  RectOf(flying).Stretch();
  MovingCash& cash = canvas.AddComponent<MovingCash>();
  cash.Template = &templateCoin;
  cash.objectPosition = &origin;
  cash.destination = &coinBar.Child(0);
  cash.moveSpeed = MovingCash::kLevelScreenMoveSpeed;
  cash.spacing = 40.0f;  // canvas units: the burst is visible around the panel's coin
  cash.movingCashParent = &flying;
  cash.overlayCanvas = canvas.GetComponent<engine::Canvas>();
  cash.cashBar = &coinBar;
  ui.movingCash = &cash;
}

}  // namespace

// The order of the calls carries data. BuildTopBar sets successCoinsBarText before the counter
// takes it as its label, BuildPowerUpBar makes the lock labels that are then found by path, and
// SoundController exists before the pause panel stores its marks there.
UIManager& BuildLevelScreen(engine::Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  SoundController& sounds = scene.CreateObject("SoundController").AddComponent<SoundController>();
  // The flow's references are wired before it wakes: the components below are added after it,
  // but the scene wakes them only once it is built.
  UIManager& ui = canvas.AddComponent<UIManager>();
  BuildTopBar(canvas, ui);
  // The name has to match the one given in BuildCoinBar, because the result is dereferenced
  // straight away.
  GameObject& coinBar = *canvas.FindChild("CoinBar");
  RollingCounter& counter = canvas.AddComponent<RollingCounter>();
  counter.SetLabel(ui.successCoinsBarText);
  ui.counter = &counter;

  BuildPowerUpBar(canvas);
  // The power-ups' lock labels read "LVL" and the level each unlocks at.
  for (auto [field, path] : {std::pair{&ui.hollowtext, "PowerUps/HollowCar/Locked/LevelText"},
                             {&ui.chartext, "PowerUps/PedestrianVanish/Locked/LevelText"}}) {
    // `field` points at UIManager's own member, so the assignment fills it in directly. A path
    // that finds no object leaves the member as it was, so renaming parts of the power-up bar
    // means changing these paths too.
    if (GameObject* o = canvas.Find(path)) *field = o->GetComponent<engine::Text>();
  }
  BuildNotice(canvas);
  BuildConfetti(canvas, ui);
  BuildBanners(canvas, ui);
  BuildCompletePanels(canvas, ui);
  BuildFailPanel(canvas, ui);
  BuildResultPanel(canvas);
  BuildPausePanel(canvas, ui, sounds);
  BuildCoinFlight(canvas, ui, coinBar);
  BuildLevelRace(scene, ui);
  BuildLevelShop(scene, ui);
  return ui;
}

}  // namespace game
