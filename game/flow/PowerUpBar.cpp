#include "game/flow/PowerUpBar.h"

#include <string>

#include "game/gameplay/GameConstant.h"
#include "game/ui/Widgets.h"

namespace game {

namespace {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace game::ui;

constexpr vec2 kButtonSize{104.0f, 104.0f};
constexpr float kSideMargin = 24.0f;
constexpr float kBottomMargin = 78.0f;  // above the banner strip (50, or 60 adaptive)
// The hint's face: a teal of its own, apart from the two power-ups' indigo and orange.
constexpr vec4 kTeal{0.13f, 0.66f, 0.70f, 1.0f};
constexpr vec4 kTealShadow{0.05f, 0.38f, 0.42f, 1.0f};

// What one power-up's button is made of.
struct PowerUpButton {
  engine::Button* button = nullptr;
  engine::Image* fill = nullptr;
  GameObject* countPanel = nullptr;
  engine::Text* countText = nullptr;
  GameObject* adIcon = nullptr;
  GameObject* locked = nullptr;
};

// `anchor` is where on the bottom edge of the canvas the button sits: a corner, or the middle.
PowerUpButton BuildButton(GameObject& bar, const std::string& name, const std::string& title, const char* glyph,
                          vec4 glyphColor, vec4 face, vec4 shadow, vec2 anchor, int unlockLevel) {
  PowerUpButton b;
  const float x = anchor.x < 0.5f ? kSideMargin : anchor.x > 0.5f ? -kSideMargin : 0.0f;
  const vec2 position{x, kBottomMargin};
  b.button = &RaisedButton(bar, name, anchor, kButtonSize, position, face, shadow);
  GameObject& o = b.button->gameObject();
  GameObject& faceObject = o.Child(1);
  RectOf(Icon(faceObject, "Icon", glyph, 46, glyphColor).gameObject())
      .Place({0.5f, 1.0f}, {90.0f, 60.0f}, {0.0f, -8.0f});
  RectOf(Label(faceObject, "Name", title, 15, kWhite, true).gameObject())
      .Place({0.5f, 0.0f}, {100.0f, 30.0f}, {0.0f, 6.0f});

  // Drains from the top while the power runs.
  b.fill = &Shape(o, "Fill", {1.0f, 1.0f, 1.0f, 0.45f});
  b.fill->fillMethod = engine::Image::FillMethod::Vertical;
  b.fill->fillOrigin = 0;
  RectOf(b.fill->gameObject()).Stretch();
  b.fill->gameObject().SetActive(false);

  engine::Image& count = Shape(o, "CountPanel", kRed);
  RectOf(count.gameObject()).Place({1.0f, 1.0f}, {40.0f, 40.0f}, {12.0f, 12.0f});
  b.countPanel = &count.gameObject();
  b.countText = &Label(count.gameObject(), "CountText", "0", 22, kWhite, true);
  RectOf(b.countText->gameObject()).Stretch();

  engine::Image& ad = Shape(o, "AdIcon", kNavy);
  RectOf(ad.gameObject()).Place({1.0f, 1.0f}, {44.0f, 44.0f}, {14.0f, 14.0f});
  RectOf(Icon(ad.gameObject(), "Icon", "\uf144", 34, kGold).gameObject()).Stretch();
  b.adIcon = &ad.gameObject();
  b.adIcon->SetActive(false);

  // Over the face and its shadow alike.
  engine::Image& lock = Shape(o, "Locked", {0.04f, 0.07f, 0.14f, 0.82f});
  RectOf(lock.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -8.0f}, {0.0f, 0.0f});
  b.locked = &lock.gameObject();
  RectOf(Icon(*b.locked, "LockIcon", "\uf023", 38, kSoft).gameObject())
      .Place({0.5f, 1.0f}, {60.0f, 50.0f}, {0.0f, -10.0f});
  RectOf(Label(*b.locked, "LevelText", "LVL " + std::to_string(unlockLevel), 22, kWhite, true).gameObject())
      .Place({0.5f, 0.0f}, {100.0f, 34.0f}, {0.0f, 10.0f});
  return b;
}

// A hand pointing down at a button from above it.
GameObject& Hand(GameObject& bar, const std::string& name, vec2 anchor) {
  engine::Text& hand = Icon(bar, name, "\uf0a7", 54, kGold);
  const float x = anchor.x < 0.5f ? kSideMargin : -kSideMargin;
  RectOf(hand.gameObject()).Place(anchor, {kButtonSize.x, 64.0f}, {x, kBottomMargin + kButtonSize.y + 6.0f});
  hand.gameObject().SetActive(false);
  return hand.gameObject();
}

// A tutorial's banner; its button ends it and hands over to the power-up's hand.
GameObject& Banner(GameObject& bar, PowerUps& powerUps, const std::string& name, const std::string& title,
                   const char* glyph, const std::string& lesson) {
  GameObject& card = ModalPanel(bar, name, title, {460.0f, 440.0f});
  GameObject& panel = *card.Parent();
  RectOf(Icon(card, "Icon", glyph, 80, kGold).gameObject()).Place({0.5f, 1.0f}, {140.0f, 100.0f}, {0.0f, -100.0f});
  RectOf(Label(card, "Lesson", lesson, 26, kSoft).gameObject()).Place({0.5f, 1.0f}, {400.0f, 110.0f}, {0.0f, -206.0f});
  engine::Button& tryIt =
      CaptionButton(card, "TryButton", "Try it", {0.5f, 0.0f}, {240.0f, 76.0f}, {0.0f, 34.0f}, kGreen, kGreenShadow);
  tryIt.onClick.AddListener([&panel, &powerUps] {
    panel.SetActive(false);
    powerUps.OnInitialized();
    powerUps.ActivateTutorialHand(true);
  });
  return panel;
}

}  // namespace

PowerUps& BuildPowerUpBar(GameObject& canvas) {
  GameObject& bar = Node(canvas, "PowerUps");
  RectOf(bar).Stretch();
  PowerUps& powerUps = bar.AddComponent<PowerUps>();
  // Scene values (the store's replace them when present): a use of Pedestrian Vanish clears the
  // roads for 10 s, and each unlock brings one use of its power-up.
  powerUps.pedestrianVanishDuration = 10;
  powerUps.initialHollowCarPowerCount = 1;
  powerUps.initialPedestrianVanishPowerCount = 1;
  powerUps.initialHintPowerCount = 1;

  // The tutorials dim the board while they point at a button; taps still reach what is beneath.
  engine::Image& backdrop = Shape(bar, "BG", {0.0f, 0.0f, 0.0f, 0.5f});
  RectOf(backdrop.gameObject()).Stretch();
  powerUps.BG = &backdrop.gameObject();
  powerUps.BG->SetActive(false);

  engine::Image& hint = Shape(bar, "HollowCarFTU", kBar);
  RectOf(hint.gameObject()).Place({0.5f, 0.0f}, {470.0f, 56.0f}, {0.0f, kBottomMargin + kButtonSize.y + 82.0f});
  RectOf(
      Label(hint.gameObject(), "Text", "Tap a vehicle to drive it through everything", 22, kWhite, true).gameObject())
      .Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {12.0f, 0.0f}, {-12.0f, 0.0f});
  powerUps.hollowCarFTU = &hint.gameObject();
  powerUps.hollowCarFTU->SetActive(false);

  // Above the Hollow Car's hint, so that both can show at once.
  engine::Image& notice = Shape(bar, "HintNotice", kBar);
  RectOf(notice.gameObject()).Place({0.5f, 0.0f}, {470.0f, 56.0f}, {0.0f, kBottomMargin + kButtonSize.y + 146.0f});
  RectOf(Label(notice.gameObject(), "Text", "No vehicle can go right now", 22, kWhite, true).gameObject())
      .Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {12.0f, 0.0f}, {-12.0f, 0.0f});
  powerUps.hintNotice = &notice.gameObject();
  powerUps.hintNotice->SetActive(false);

  // The Hollow Car drives through everything: a see-through car.
  const PowerUpButton hollow = BuildButton(bar, "HollowCar", "Hollow Car", "\uf1b9", {0.7f, 0.95f, 1.0f, 0.7f}, kIndigo,
                                           kIndigoShadow, {0.0f, 0.0f}, GameConstant::HollowcarUnlockat);
  hollow.button->onClick.AddListener([&powerUps] { powerUps.HollowCarPowerOnAd(); });
  powerUps.hollowCarPowerUpButton = hollow.button;
  powerUps.hollowCarFillImage = hollow.fill;
  powerUps.hollowCarPowerCountPanel = hollow.countPanel;
  powerUps.hollowCarPowerCountText = hollow.countText;
  powerUps.adImageHollowCarPowerUp = hollow.adIcon;
  powerUps.LockedHollowCarPowerUp = hollow.locked;

  const PowerUpButton pedestrian = BuildButton(bar, "PedestrianVanish", "Vanish", "\uf183", {1.0f, 0.75f, 0.85f, 1.0f},
                                               kOrange, kOrangeShadow, {1.0f, 0.0f}, GameConstant::Walkingcharactertut);
  pedestrian.button->onClick.AddListener([&powerUps] { powerUps.PedestrianVanishingPowerOnAd(); });
  powerUps.pedestrianVanishPowerUpButton = pedestrian.button;
  powerUps.pedestrianVanishFillImage = pedestrian.fill;
  powerUps.pedestrianVanishPowerCountPanel = pedestrian.countPanel;
  powerUps.pedestrianVanishPowerCountText = pedestrian.countText;
  powerUps.adImagePedestrianVanishPowerUp = pedestrian.adIcon;
  powerUps.LockedPedestrianVanishPowerUp = pedestrian.locked;

  // The hint: a light bulb, between the two.
  const PowerUpButton hintButton = BuildButton(bar, "Hint", "Hint", "\uf0eb", {1.0f, 0.95f, 0.55f, 1.0f}, kTeal,
                                               kTealShadow, {0.5f, 0.0f}, PowerUps::kHintUnlockLevel);
  hintButton.button->onClick.AddListener([&powerUps] { powerUps.HintPowerOnAd(); });
  powerUps.hintPowerUpButton = hintButton.button;
  powerUps.hintPowerCountPanel = hintButton.countPanel;
  powerUps.hintPowerCountText = hintButton.countText;
  powerUps.adImageHintPowerUp = hintButton.adIcon;
  powerUps.LockedHintPowerUp = hintButton.locked;

  powerUps.carHand = &Hand(bar, "CarHand", {0.0f, 0.0f});
  powerUps.pedestrianHand = &Hand(bar, "PedestrianHand", {1.0f, 0.0f});

  powerUps.carTutorial = &Banner(bar, powerUps, "CarTutorial", "Hollow Car", "\uf1b9",
                                 "Tap the Hollow Car, then a vehicle: it drives straight through everything.");
  powerUps.pedestrianTutorial = &Banner(bar, powerUps, "PedestrianTutorial", "Pedestrian Vanish", "\uf183",
                                        "Tap Pedestrian Vanish to clear the roads of people for a while.");
  return powerUps;
}

}  // namespace game
