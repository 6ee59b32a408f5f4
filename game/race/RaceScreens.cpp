/*
 * Assembles the race's widgets and wires them to the components that drive them. The main menu
 * gets a join panel, a room and a win pop-up around one MainMenuRace; the level gets a strip with
 * GameplayRace and a dialog with RaceTutorialGameplay. The builders create objects under a root,
 * store pointers to them in the component's fields and attach button listeners. BuildRoom serves
 * both rooms, so a change to it or to RoomRow shows in the menu and in the introduction.
 */
#include "game/race/RaceScreens.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/UIManager.h"
#include "game/race/GameplayRace.h"
#include "game/race/MainMenuRace.h"
#include "game/race/PlayerGameplayUI.h"
#include "game/race/PlayerUI.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceTutorialGameplay.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace game::ui;

constexpr const char* kFlag = "\uf11e";  // flag-checkered
constexpr const char* kCar = "\uf1b9";
constexpr const char* kClock = "\uf017";
constexpr const char* kTrophy = "\uf091";
constexpr const char* kClose = "\uf00d";
// Matches RaceManager::maxPlayers, the player and four opponents. With more racers than rows the
// last places would not be shown; with fewer, RaceRoomView empties the spare rows of a room.
constexpr int kRows = 5;
constexpr vec4 kRowColor{1.0f, 1.0f, 1.0f, 0.12f};
constexpr vec4 kTrack{0.0f, 0.0f, 0.0f, 0.35f};
constexpr vec4 kSilver{0.78f, 0.82f, 0.88f, 1.0f};
constexpr vec4 kBronze{0.8f, 0.5f, 0.25f, 1.0f};

std::string RowName(int i) { return "Row_" + std::to_string(i + 1); }

// The cross goes on the button's second child, the same one BuildMainMenuRace uses as the face of
// its button. The caller attaches the click.
engine::Button& CloseButton(GameObject& card) {
  engine::Button& close = RaisedButton(card, "CloseButton", {1.0f, 1.0f}, {60.0f, 56.0f}, {-16.0f, -20.0f}, kRed,
                                       kRedShadow);
  RectOf(Icon(close.gameObject().Child(1), "Icon", kClose, 28, kWhite).gameObject()).Stretch();
  return close;
}

// One standings row of a room: highlight (the player's), name, "levels/total" and a bar.
PlayerUI& RoomRow(GameObject& rows, int i) {
  GameObject& row = Node(rows, RowName(i));
  // Rows are 76 high and 84 apart, which leaves a gap of 8; the fifth (i = 4) starts at 336 and
  // ends at 412, inside the 420 that BuildRoom reserves.
  RectOf(row).Place({0.5f, 1.0f}, {440.0f, 76.0f}, {0.0f, -static_cast<float>(i) * 84.0f});
  PlayerUI& ui = row.AddComponent<PlayerUI>();
  // Made before Back and Face and 4 units larger on each side, so it shows as a rim around them.
  // It starts hidden, and PlayerUI::setParticle turns it on for the player's row.
  engine::Image& highlight = Shape(row, "Highlight", kGold);
  RectOf(highlight.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {-4.0f, -4.0f}, {4.0f, 4.0f});
  highlight.gameObject().SetActive(false);
  ui.particle = &highlight.gameObject();
  RectOf(Shape(row, "Back", kNavy).gameObject()).Stretch();
  RectOf(Shape(row, "Face", kRowColor).gameObject()).Stretch();
  // The place number is fixed because a row stands for a place, not for a racer: on a refresh the
  // names move between rows and this text stays.
  RectOf(Label(row, "Place", std::to_string(i + 1), 28, kGold, true).gameObject())
      .Place({0.0f, 0.5f}, {44.0f, 76.0f}, {6.0f, 0.0f});
  engine::Text& name = Label(row, "Name", "", 26, kWhite, true, TextAnchor::MiddleLeft);
  name.wrap = false;
  RectOf(name.gameObject()).Place({0.0f, 1.0f}, {260.0f, 40.0f}, {56.0f, -2.0f});
  ui.playerNameText = &name;
  engine::Text& level = Label(row, "Level", "", 24, kSoft, true, TextAnchor::MiddleRight);
  RectOf(level.gameObject()).Place({1.0f, 1.0f}, {110.0f, 40.0f}, {-14.0f, -2.0f});
  ui.playerLevelText = &level;
  GameObject& bar = Node(row, "Progress");
  RectOf(bar).Place({0.0f, 0.0f}, {368.0f, 16.0f}, {56.0f, 12.0f});
  RectOf(Shape(bar, "Track", kTrack).gameObject()).Stretch();
  GameObject& fill = Shape(bar, "Fill", kGreen).gameObject();
  RectOf(fill).Stretch();
  engine::Slider& slider = bar.AddComponent<engine::Slider>();
  slider.interactable = false;  // it shows progress; a tap must not move it
  slider.fillRect = &RectOf(fill);
  // Asking for the level count may be the first use of RaceManager in the process, which fixes the
  // race length and level count until ResetProcessState. PlayerUI::SetProgress sets the maximum
  // again on each call.
  slider.SetMaxValue(static_cast<float>(RaceManager::MaxRaceLevels()));
  slider.SetValue(0.0f);
  ui.playerProgressSlider = &slider;
  return ui;
}

// Plain pointers into the scene, owning nothing; the builder that asked for the room copies them
// into its component. panel is the parent of card: the component receives panel, while the buttons
// are added to card.
struct Room {
  GameObject* panel = nullptr;
  GameObject* card = nullptr;
  std::vector<PlayerUI*> rows;
  engine::Text* time = nullptr;
};

Room BuildRoom(GameObject& root) {
  Room room;
  room.card = &ModalPanel(root, "Room", "Race", {500.0f, 760.0f});
  room.panel = room.card->Parent();
  GameObject& clock = Shape(*room.card, "Clock", {0.0f, 0.0f, 0.0f, 0.3f}).gameObject();
  RectOf(clock).Place({0.5f, 1.0f}, {240.0f, 60.0f}, {0.0f, -100.0f});
  RectOf(Icon(clock, "Icon", kClock, 30, kGold).gameObject()).Place({0.0f, 0.5f}, {50.0f, 50.0f}, {12.0f, 0.0f});
  engine::Text& time = Label(clock, "Time", "00:00:00", 32, kWhite, true, TextAnchor::MiddleLeft);
  time.wrap = false;
  RectOf(time.gameObject()).Place({0.0f, 0.5f}, {170.0f, 60.0f}, {66.0f, 0.0f});
  room.time = &time;
  GameObject& rows = Node(*room.card, "Rows");
  // 84 * 5 = 420 below a top offset of 180 ends at 600 of the card's 760, which leaves 160 at the
  // bottom for the buttons the callers add; those reach up to 36 + 84 = 120.
  RectOf(rows).Place({0.5f, 1.0f}, {440.0f, 84.0f * kRows}, {0.0f, -180.0f});
  for (int i = 0; i < kRows; ++i) room.rows.push_back(&RoomRow(rows, i));
  return room;
}

void BuildJoinPanel(GameObject& root, MainMenuRace& race) {
  GameObject& card = ModalPanel(root, "RoomJoinPanel", "Race", {470.0f, 600.0f});
  race.RoomJoinPanel = card.Parent();
  RectOf(Icon(card, "Icon", kFlag, 96, kGold).gameObject()).Place({0.5f, 1.0f}, {140.0f, 120.0f}, {0.0f, -100.0f});
  // The hour, the four rivals and the prizes are plain text here, so a change to the race length,
  // RaceManager::maxPlayers or the prize constants has to be repeated in it. The fee below is read
  // from raceFee instead, once, as the screen is built.
  RectOf(Label(card, "Text", "Race four rivals for an hour. The top three win 500, 300 and 100 coins!", 26, kSoft)
             .gameObject())
      .Place({0.5f, 1.0f}, {410.0f, 110.0f}, {0.0f, -230.0f});
  GameObject& fee = Shape(card, "Fee", {0.0f, 0.0f, 0.0f, 0.3f}).gameObject();
  RectOf(fee).Place({0.5f, 0.0f}, {260.0f, 60.0f}, {0.0f, 150.0f});
  RectOf(Label(fee, "Caption", "Entry", 26, kSoft, true, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {90.0f, 60.0f}, {20.0f, 0.0f});
  RectOf(Coin(fee, "CoinIcon", 40.0f)).Place({0.0f, 0.5f}, {44.0f, 44.0f}, {112.0f, 0.0f});
  RectOf(Label(fee, "Amount", std::to_string(RaceManager::raceFee), 30, kGold, true, TextAnchor::MiddleLeft)
             .gameObject())
      .Place({0.0f, 0.5f}, {90.0f, 60.0f}, {164.0f, 0.0f});
  race.feeObjects.push_back(&fee);
  engine::Button& join = CaptionButton(card, "JoinButton", "JOIN", {0.5f, 0.0f}, {300.0f, 84.0f}, {0.0f, 40.0f},
                                       kGreen, kGreenShadow, kFlag);
  // Captures the component by reference, which relies on race sitting on the same root object that
  // the button is under.
  join.onClick.AddListener([&race] { race.StartRace(); });
  CloseButton(card).onClick.AddListener([&race] { race.closeJoinRacePanel(); });
}

void BuildWinPopup(GameObject& root, MainMenuRace& race) {
  GameObject& card = ModalPanel(root, "WinPopup", "Race over", {440.0f, 420.0f});
  race.WinPopup = card.Parent();
  RectOf(Icon(card, "Icon", kTrophy, 90, kGold).gameObject()).Place({0.5f, 1.0f}, {130.0f, 110.0f}, {0.0f, -96.0f});
  engine::Text& text = Label(card, "WinText", "", 28, kWhite, true);
  RectOf(text.gameObject()).Place({0.5f, 1.0f}, {400.0f, 80.0f}, {0.0f, -216.0f});
  race.winText = &text;
  // Copied into the listener by value, since this local is gone by the time OK is tapped.
  GameObject* popup = race.WinPopup;
  CaptionButton(card, "OkButton", "OK", {0.5f, 0.0f}, {220.0f, 76.0f}, {0.0f, 30.0f}, kGreen, kGreenShadow)
      .onClick.AddListener([popup] { popup->SetActive(false); });
}

// The rank badges (1st; 2nd-3rd; 4th-5th) and the cars by place.
std::vector<RaceSprite> RankSprites() { return {{kTrophy, kGold}, {kTrophy, kSilver}, {kTrophy, kBronze}}; }
// One car for each of the kRows places, in order from first, whereas RankSprites has three entries
// that places share.
std::vector<RaceSprite> CarSprites() {
  return {{kCar, kGold}, {kCar, kSilver}, {kCar, kBronze}, {kCar, {0.45f, 0.7f, 1.0f, 1.0f}}, {kCar, kRed}};
}

// Unlike a room's row, a strip row has no bar, and PlayerGameplayUI has no methods: its pointers
// are set here for other code to write through.
void BuildStrip(engine::Scene& scene) {
  constexpr float kRowHeight = 36.0f;
  // A canvas of its own under the level screen's: every panel and banner of the level covers it.
  GameObject& root = scene.CreateObject("RaceStrip");
  root.AddComponent<engine::Canvas>().sortingOrder = -1;
  GameObject& strip = Node(root, "Rows");
  RectOf(strip).Place({0.0f, 1.0f}, {196.0f, (kRowHeight + 4.0f) * kRows}, {8.0f, -110.0f});
  // The component goes on after the rows: it may switch its object off as it is enabled.
  std::vector<PlayerGameplayUI*> rows;
  for (int i = 0; i < kRows; ++i) {
    GameObject& row = Node(strip, RowName(i));
    RectOf(row).Place({0.0f, 1.0f}, {196.0f, kRowHeight}, {0.0f, -static_cast<float>(i) * (kRowHeight + 4.0f)});
    PlayerGameplayUI& ui = row.AddComponent<PlayerGameplayUI>();
    engine::Image& highlight = Shape(row, "Highlight", kGold);
    RectOf(highlight.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {-3.0f, -3.0f}, {3.0f, 3.0f});
    highlight.gameObject().SetActive(false);
    ui.particle = &highlight.gameObject();
    RectOf(Shape(row, "Back", {0.05f, 0.08f, 0.14f, 0.85f}).gameObject()).Stretch();
    engine::Image& badge = Shape(row, "RankImage", kGold);
    RectOf(badge.gameObject()).Place({0.0f, 0.5f}, {30.0f, 30.0f}, {3.0f, 0.0f});
    ui.playerRankImage = &badge;
    engine::Text& rank = Label(badge.gameObject(), "Rank", std::to_string(i + 1), 20, kNight, true);
    RectOf(rank.gameObject()).Stretch();
    ui.playerRankText = &rank;
    engine::Text& car = Icon(row, "Car", kCar, 20, kGold);
    RectOf(car.gameObject()).Place({0.0f, 0.5f}, {30.0f, 30.0f}, {36.0f, 0.0f});
    ui.playerCarImage = &car;
    engine::Text& name = Label(row, "Name", "", 18, kWhite, true, TextAnchor::MiddleLeft);
    name.wrap = false;
    RectOf(name.gameObject()).Place({0.0f, 0.5f}, {92.0f, kRowHeight}, {70.0f, 0.0f});
    ui.playerNameText = &name;
    engine::Text& level = Label(row, "Level", "", 16, kSoft, true, TextAnchor::MiddleRight);
    level.wrap = false;
    RectOf(level.gameObject()).Place({1.0f, 0.5f}, {44.0f, kRowHeight}, {-4.0f, 0.0f});
    ui.playerLevelText = &level;
    rows.push_back(&ui);
  }
  // The lists below are assigned after AddComponent returns, so code the component runs while it
  // is being added does not see them yet.
  GameplayRace& race = root.AddComponent<GameplayRace>();
  race.playerGameplayUIs = std::move(rows);
  race.carSprites = CarSprites();
  race.rankSprites = RankSprites();
}

// The dialog has two steps, the join panel and then the room, and both buttons call the tutorial
// component: StartRace from the first, Play from the second. The panel has no fee box because this
// race is free.
void BuildTutorialDialog(engine::Scene& scene, UIManager& ui) {
  GameObject& root = scene.CreateObject("RaceTutorialDialog");
  root.AddComponent<engine::Canvas>().sortingOrder = 30;
  RaceTutorialGameplay& tutorial = root.AddComponent<RaceTutorialGameplay>();

  GameObject& card = ModalPanel(root, "RoomJoinPanel", "Race Mode Unlocked!", {470.0f, 600.0f});
  card.Parent()->SetActive(true);  // the dialog opens on it
  tutorial.RoomJoinPanel = card.Parent();
  RectOf(Icon(card, "Icon", kFlag, 96, kGold).gameObject()).Place({0.5f, 1.0f}, {140.0f, 120.0f}, {0.0f, -100.0f});
  RectOf(Label(card, "Text",
               "Race four rivals for an hour: every level you clear counts. Your first race is free!", 26, kSoft)
             .gameObject())
      .Place({0.5f, 1.0f}, {410.0f, 140.0f}, {0.0f, -230.0f});
  CaptionButton(card, "JoinButton", "JOIN FREE", {0.5f, 0.0f}, {320.0f, 84.0f}, {0.0f, 40.0f}, kGreen, kGreenShadow,
                kFlag)
      .onClick.AddListener([&tutorial] { tutorial.StartRace(); });

  Room room = BuildRoom(root);
  tutorial.Room = room.panel;
  tutorial.playerUIs = room.rows;
  tutorial.time = room.time;
  CaptionButton(*room.card, "PlayButton", "PLAY", {0.5f, 0.0f}, {300.0f, 84.0f}, {0.0f, 36.0f}, kGreen, kGreenShadow,
                "\uf04b")
      .onClick.AddListener([&tutorial] { tutorial.Play(); });

  // Hiding the root hides the join panel with it although that stays active itself, so switching
  // only the root on opens the dialog at its first step.
  root.SetActive(false);
  ui.RoomTutorialDialog = &root;
}

}  // namespace

// The race button goes on the menu's own canvas and the panels on RaceCanvas, whose higher order
// lets an open panel cover the button too.
void BuildMainMenuRace(GameObject& canvas, engine::Scene& scene) {
  GameObject& root = scene.CreateObject("RaceCanvas");
  root.AddComponent<engine::Canvas>().sortingOrder = 15;  // over the menu and its level grid
  MainMenuRace& race = root.AddComponent<MainMenuRace>();

  engine::Button& button =
      RaisedButton(canvas, "RaceButton", {1.0f, 1.0f}, {110.0f, 110.0f}, {-20.0f, -110.0f}, kOrange, kOrangeShadow);
  GameObject& face = button.gameObject().Child(1);
  RectOf(Icon(face, "Icon", kFlag, 46, kWhite).gameObject()).Place({0.5f, 0.5f}, {80.0f, 60.0f}, {0.0f, 14.0f});
  RectOf(Label(face, "Label", "Race", 24, kWhite, true).gameObject()).Place({0.5f, 0.0f}, {100.0f, 34.0f}, {0.0f, 8.0f});
  race.RaceBtn = &button;

  BuildJoinPanel(root, race);
  Room room = BuildRoom(root);
  race.Room = room.panel;
  race.playerUIs = room.rows;
  race.time = room.time;
  engine::Button& ok = CaptionButton(*room.card, "OkButton", "OK", {0.5f, 0.0f}, {190.0f, 84.0f}, {-110.0f, 36.0f},
                                     kIndigo, kIndigoShadow);
  ok.onClick.AddListener([&race] { race.Ok(); });
  engine::Button& play = CaptionButton(*room.card, "PlayButton", "PLAY", {0.5f, 0.0f}, {190.0f, 84.0f},
                                       {110.0f, 36.0f}, kGreen, kGreenShadow, "\uf04b");
  play.onClick.AddListener([&race] { race.Play(); });
  race.PlayBtn = &play;
  // Gives MainMenuRace access to the caption as well as the button, so the wording can change
  // without a rebuild.
  race.PlayBtnText = CaptionOf(play);
  BuildWinPopup(root, race);
}

// Both roots are built whether or not a race runs; the dialog starts hidden, and showing or hiding
// the strip is left to GameplayRace.
void BuildLevelRace(engine::Scene& scene, UIManager& ui) {
  BuildStrip(scene);
  BuildTutorialDialog(scene, ui);
}

}  // namespace game
