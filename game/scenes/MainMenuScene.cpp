/*
 * Builds the main menu in code: a menu canvas, plus the level grid and the loading screen on
 * canvases of their own above it. The helpers create the widgets and store pointers to the
 * changing ones in UI_MainMenu and LevelSelector, so both components must exist before the helpers
 * run. The level grid must likewise exist before the play controls, whose Levels button opens it.
 * Tap handlers hold references to these objects and call the selector, a level or a SetActive
 * switch. Positions are offsets from an anchor, with negative y going down from the top.
 */
#include "game/scenes/MainMenuScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/daily/DailyRewardWindow.h"
#include "game/menus/Level.h"
#include "game/menus/LevelButtonGrid.h"
#include "game/menus/LevelSelector.h"
#include "game/menus/UI_MainMenu.h"
#include "game/profile/ProfileScreens.h"
#include "game/race/RaceScreens.h"
#include "game/shop/ShopScreens.h"
#include "game/ui/Widgets.h"
#include "platform/NativeAdHolder.h"
#include "quillora/Quillora_NativeAdsHandler.h"

namespace game {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace game::ui;

// Laid out for the 540 x 960 portrait canvas, top to bottom.
constexpr int kLevelCount = 70;
// BuildLevelGrid passes this to the grid component too, so the placing of the buttons and the
// grid's own idea of a row agree.
constexpr int kGridColumns = 7;
// Seven cells of 60 and six gaps of 8 make a row 468 wide, which fits the 510-wide panel. Check
// that sum when changing the columns, the cell or the gap.
constexpr float kCell = 60.0f;
constexpr float kGap = 8.0f;

void BuildBackdrop(GameObject& canvas) {
  RectOf(Shape(canvas, "Background", kSky).gameObject()).Stretch();
  const struct { vec2 at; int size; } clouds[] = {{{20, -150}, 60}, {{420, -112}, 44}, {{430, -200}, 60}};
  for (const auto& cloud : clouds) {
    // The box is a square of 1.6 times the glyph size: a cloud of 60 gets a box of 96.
    RectOf(Icon(canvas, "Cloud", "\uf0c2", cloud.size, {1.0f, 1.0f, 1.0f, 0.22f}).gameObject())
        .Place({0.0f, 1.0f}, vec2(static_cast<float>(cloud.size) * 1.6f), cloud.at);
  }
  // The road along the bottom edge, with its traffic.
  engine::Image& road = Shape(canvas, "Road", kRoad);
  // Anchored to both bottom corners, the road follows the canvas width and keeps a height of 104.
  RectOf(road.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 104.0f});
  RectOf(Shape(road.gameObject(), "Kerb", {0.85f, 0.87f, 0.9f, 1.0f}).gameObject())
      .Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -6.0f}, {0.0f, 0.0f});
  // Each dash is 50 long and starts 96 after the one before, which leaves gaps of 46; the sixth
  // starts at 496, near the right edge of the 540-wide canvas.
  for (int i = 0; i < 6; ++i) {
    RectOf(Shape(road.gameObject(), "Lane", {1.0f, 1.0f, 1.0f, 0.6f}).gameObject())
        .Place({0.0f, 0.5f}, {50.0f, 7.0f}, {16.0f + 96.0f * static_cast<float>(i), -4.0f});
  }
  const struct { const char* glyph; float x; vec4 color; } traffic[] = {
      {"\uf1b9", 70.0f, kGold}, {"\uf207", 250.0f, kRed}, {"\uf1ba", 420.0f, {0.3f, 0.9f, 0.8f, 1.0f}}};
  for (const auto& v : traffic) {
    RectOf(Icon(road.gameObject(), "Vehicle", v.glyph, 46, v.color).gameObject())
        .Place({0.0f, 0.5f}, {70.0f, 60.0f}, {v.x, 26.0f});
  }
}

void BuildTopBar(GameObject& canvas, UI_MainMenu& menu) {
  engine::Image& bar = Shape(canvas, "TopBar", kBar);
  bar.raycastTarget = true;
  GameObject& top = bar.gameObject();
  RectOf(top).Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -96.0f}, {0.0f, 0.0f});

  GameObject& coins = Shape(top, "Coins", {0.0f, 0.0f, 0.0f, 0.3f}).gameObject();
  RectOf(coins).Place({0.0f, 0.5f}, {180.0f, 56.0f}, {16.0f, 0.0f});
  GameObject& coin = Coin(coins, "CoinIcon", 40.0f);
  RectOf(coin).Place({0.0f, 0.5f}, {44.0f, 44.0f}, {8.0f, 0.0f});
  // The menu gets the coin's object, not the label, as a position on screen.
  menu.cashPos = &coin;
  engine::Text& cash = Label(coins, "CashText", "0", 30, kWhite, true, TextAnchor::MiddleLeft);
  RectOf(cash.gameObject()).Place({0.0f, 0.5f}, {116.0f, 56.0f}, {60.0f, 0.0f});
  // The menu has two coin labels: slot 0 is this one and slot 1 is filled by BuildStock. Both
  // helpers must run for both slots to be set.
  menu.cashText[0] = &cash;

  // Offered until ads are removed. The purchase behind it comes with the shop.
  engine::Button& removeAds = RaisedButton(top, "RemoveAdsButton", {1.0f, 0.5f}, {150.0f, 56.0f}, {-16.0f, 4.0f},
                                           kRed, {0.6f, 0.16f, 0.2f, 1.0f});
  GameObject& noAds = removeAds.gameObject();
  RectOf(Icon(noAds, "Icon", "\uf05e", 28, kWhite).gameObject()).Place({0.0f, 0.5f}, {40.0f, 40.0f}, {10.0f, 0.0f});
  RectOf(Label(noAds, "Label", "No Ads", 24, kWhite, true, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {96.0f, 56.0f}, {52.0f, 0.0f});
  // The menu holds the whole button object, so switching it also switches its icon and label.
  menu.removeAdsButton = &noAds;
}

// Fixed artwork: nothing here is handed to the menu, so it can be rearranged without touching
// other code.
void BuildTitle(GameObject& canvas) {
  RectOf(Icon(canvas, "TitleCar", "\uf1b9", 64, kGold).gameObject())
      .Place({0.5f, 1.0f}, {120.0f, 80.0f}, {0.0f, -108.0f});
  RectOf(Label(canvas, "Title", "Clearway", 70, kWhite, true).gameObject())
      .Place({0.5f, 1.0f}, {500.0f, 84.0f}, {0.0f, -182.0f});
  RectOf(Label(canvas, "Tagline", "Traffic Escape Puzzle", 24, kSoft).gameObject())
      .Place({0.5f, 1.0f}, {500.0f, 34.0f}, {0.0f, -264.0f});
}

// One power-up card: its name over its icon (the fly-in target) and its stock.
engine::Text& PowerUpCard(GameObject& row, const std::string& name, const std::string& title, const char* glyph,
                          vec4 glyphColor, vec2 anchor, GameObject*& flyTarget) {
  GameObject& card = Shape(row, name, kCard).gameObject();
  // The anchor picks the side of the row: BuildStock passes the left edge for one card and the
  // right edge for the other.
  RectOf(card).Place(anchor, {232.0f, 104.0f});
  RectOf(Label(card, "Name", title, 20, kSoft, false, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 1.0f}, {210.0f, 30.0f}, {14.0f, -6.0f});
  GameObject& back = Shape(card, "IconBack", {1.0f, 1.0f, 1.0f, 0.2f}).gameObject();
  RectOf(back).Place({0.0f, 0.0f}, {60.0f, 56.0f}, {14.0f, 10.0f});
  GameObject& icon = Icon(back, "Icon", glyph, 36, glyphColor).gameObject();
  RectOf(icon).Stretch();
  // flyTarget refers to the menu's own pointer field, so this line sets it directly, while the
  // count label goes back as the return value. One call thus fills two fields of the menu.
  flyTarget = &icon;
  engine::Text& count = Label(card, "Count", "0", 38, kWhite, true, TextAnchor::MiddleLeft);
  RectOf(count.gameObject()).Place({0.0f, 0.0f}, {140.0f, 56.0f}, {88.0f, 10.0f});
  return count;
}

void BuildStock(GameObject& canvas, UI_MainMenu& menu) {
  GameObject& row = Node(canvas, "PowerUps");
  // Two cards of 232 in a row of 480 leave 16 between them.
  RectOf(row).Place({0.5f, 1.0f}, {480.0f, 104.0f}, {0.0f, -320.0f});
  // The Hollow Car drives through everything: a see-through car.
  menu.hollowCarCountText = &PowerUpCard(row, "HollowCar", "Hollow Car", "\uf1b9", {0.7f, 0.95f, 1.0f, 0.6f},
                                         {0.0f, 0.5f}, menu.hollowCarPos);
  menu.pedestrianPowerCountText = &PowerUpCard(row, "PedestrianVanish", "Pedestrian Vanish", "\uf183",
                                               {1.0f, 0.75f, 0.85f, 1.0f}, {1.0f, 0.5f}, menu.pedestrianPos);

  GameObject& wallet = Shape(canvas, "CoinsCard", kGold).gameObject();
  RectOf(wallet).Place({0.5f, 1.0f}, {480.0f, 76.0f}, {0.0f, -446.0f});
  RectOf(Coin(wallet, "CoinIcon", 46.0f, kDarkGold, kGold)).Place({0.0f, 0.5f}, {56.0f, 56.0f}, {14.0f, 0.0f});
  RectOf(Label(wallet, "Caption", "Your coins", 26, kDarkGold, true, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {200.0f, 76.0f}, {82.0f, 0.0f});
  engine::Text& cash = Label(wallet, "CashText", "0", 36, kDarkGold, true, TextAnchor::MiddleRight);
  RectOf(cash.gameObject()).Place({1.0f, 0.5f}, {180.0f, 76.0f}, {-20.0f, 0.0f});
  // The second of the menu's two coin labels; the top bar holds the first.
  menu.cashText[1] = &cash;
}

// Takes the finished level grid because the Levels button only shows it; the grid's own close
// button hides it again.
void BuildPlayControls(GameObject& canvas, LevelSelector& selector, GameObject& levelGrid) {
  engine::Button& play =
      RaisedButton(canvas, "PlayButton", {0.5f, 1.0f}, {400.0f, 140.0f}, {0.0f, -562.0f}, kGreen, kGreenShadow);
  GameObject& face = play.gameObject();
  RectOf(Icon(face, "Icon", "\uf04b", 44, kWhite).gameObject()).Place({0.5f, 0.5f}, {60.0f, 60.0f}, {-100.0f, 18.0f});
  RectOf(Label(face, "Label", "PLAY", 56, kWhite, true).gameObject())
      .Place({0.5f, 0.5f}, {220.0f, 70.0f}, {30.0f, 18.0f});
  engine::Text& level = Label(face, "LevelNumberText", "Level 1", 28, {1.0f, 1.0f, 1.0f, 0.9f}, true);
  RectOf(level.gameObject()).Place({0.5f, 0.5f}, {300.0f, 40.0f}, {0.0f, -38.0f});
  selector.levelNumberText = &level;
  // The handler runs long after this function has returned. The captured reference stays good
  // because the selector is a component of the same canvas that holds the button.
  play.onClick.AddListener([&selector] { selector.PlayButton(); });

  engine::Button& levels =
      RaisedButton(canvas, "LevelsButton", {0.5f, 1.0f}, {210.0f, 84.0f}, {-115.0f, -740.0f}, kIndigo, kIndigoShadow);
  RectOf(Icon(levels.gameObject(), "Icon", "\uf00a", 30, kWhite).gameObject())
      .Place({0.0f, 0.5f}, {50.0f, 50.0f}, {18.0f, 0.0f});
  RectOf(Label(levels.gameObject(), "Label", "Levels", 28, kWhite, true, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {130.0f, 84.0f}, {74.0f, 0.0f});
  levels.onClick.AddListener([&levelGrid] { levelGrid.SetActive(true); });

  engine::Button& remind = RaisedButton(canvas, "ReminderButton", {0.5f, 1.0f}, {210.0f, 84.0f}, {115.0f, -740.0f},
                                        kOrange, kOrangeShadow);
  RectOf(Icon(remind.gameObject(), "Icon", "\uf0f3", 30, kWhite).gameObject())
      .Place({0.0f, 0.5f}, {50.0f, 50.0f}, {18.0f, 0.0f});
  RectOf(Label(remind.gameObject(), "Label", "Remind me", 26, kWhite, true, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {136.0f, 84.0f}, {68.0f, 0.0f});
  remind.onClick.AddListener([&selector] { selector.enableNotification(); });
  // The selector gets both the button and the mark built below, so that it can show one in place
  // of the other.
  selector.NotificationButton = &remind.gameObject();

  GameObject& mark = Shape(canvas, "ReminderOn", kCard).gameObject();
  // Same size as the reminder button and almost the same place, 4 lower, so the two are not meant
  // to be visible together.
  RectOf(mark).Place({0.5f, 1.0f}, {210.0f, 84.0f}, {115.0f, -744.0f});
  RectOf(Icon(mark, "Icon", "\uf0f3", 30, kGold).gameObject()).Place({0.0f, 0.5f}, {50.0f, 50.0f}, {18.0f, 0.0f});
  RectOf(Label(mark, "Label", "Reminder on", 24, kWhite, true, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {140.0f, 84.0f}, {68.0f, 0.0f});
  // Starts hidden, so the menu first offers the reminder button.
  mark.SetActive(false);
  selector.LocalNotification = &mark;
}

// One level button with the five parts the grid draws by position.
GameObject& LevelButton(GameObject& content, int number) {
  GameObject& button = Node(content, "Level_" + std::to_string(number));
  // Level numbers start at 1, so 1 is taken off before dividing. Level 8 gives column 0, row 1 and
  // lands at (0, -68); level 70 gives column 6, row 9 and lands at (408, -612).
  const int column = (number - 1) % kGridColumns;
  const int row = (number - 1) / kGridColumns;
  RectOf(button).Place({0.0f, 1.0f}, {kCell, kCell},
                       {static_cast<float>(column) * (kCell + kGap), -static_cast<float>(row) * (kCell + kGap)});
  // The five direct children must stay in this order: Face, Completed, Current, LockedLook,
  // Number. Since they are found by position, a new part belongs inside one of them, as Lock and
  // Check are, or it would shift the others.
  GameObject& face = Shape(button, "Face", {0.27f, 0.55f, 0.96f, 1.0f}).gameObject();
  RectOf(face).Stretch();
  RectOf(Icon(face, "Lock", "\uf023", 16, kWhite).gameObject()).Place({1.0f, 0.0f}, {22.0f, 22.0f}, {-3.0f, 3.0f});
  GameObject& completed = Shape(button, "Completed", {0.22f, 0.72f, 0.42f, 1.0f}).gameObject();
  RectOf(completed).Stretch();
  RectOf(Icon(completed, "Check", "\uf00c", 14, kWhite).gameObject())
      .Place({1.0f, 1.0f}, {22.0f, 22.0f}, {-2.0f, -2.0f});
  // The current level stands out: larger than the others and bright.
  GameObject& current = Shape(button, "Current", kOrange).gameObject();
  // Reaches 4 past the cell on each side, making 68 by 68. That is half of the gap of 8, so it
  // does not run into a neighbouring cell.
  RectOf(current).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {-4.0f, -4.0f}, {4.0f, 4.0f});
  RectOf(Shape(button, "LockedLook", {0.04f, 0.07f, 0.14f, 0.5f}).gameObject()).Stretch();
  RectOf(Label(button, "Number", std::to_string(number), 24, kWhite, true).gameObject()).Stretch();
  Level& level = button.AddComponent<Level>();
  // The handler below keeps a reference to the component, so the number must be set here for a tap
  // to open the right level.
  level.levelNumber = number;
  button.AddComponent<engine::Button>().onClick.AddListener([&level] { level.PlayLevel(); });
  return button;
}

GameObject& BuildLevelGrid(engine::Scene& scene) {
  GameObject& root = scene.CreateObject("LevelGrid");
  // The order is above the menu's canvas, which sets none, and below the loading screen's 20, so
  // the loading screen also covers this grid.
  root.AddComponent<engine::Canvas>().sortingOrder = 10;
  LevelButtonGrid& grid = root.AddComponent<LevelButtonGrid>();
  grid.columns = kGridColumns;
  // Over the menu, and it keeps taps off it.
  engine::Image& backdrop = Shape(root, "Backdrop", {0.0f, 0.0f, 0.0f, 0.6f});
  // Without this, taps beside the panel would reach the menu's buttons underneath.
  backdrop.raycastTarget = true;
  RectOf(backdrop.gameObject()).Stretch();
  engine::Image& panel = Shape(root, "Panel", kNavy);
  panel.raycastTarget = true;
  RectOf(panel.gameObject()).Place({0.5f, 0.5f}, {510.0f, 800.0f});
  RectOf(Label(root, "Title", "Levels", 40, kWhite, true).gameObject())
      .Place({0.5f, 0.5f}, {300.0f, 60.0f}, {0.0f, 350.0f});
  GameObject& close = Node(root, "Close");
  RectOf(close).Place({0.5f, 0.5f}, {60.0f, 60.0f}, {212.0f, 350.0f});
  close.AddComponent<engine::Image>().color = kRed;
  RectOf(Icon(close, "Icon", "\uf00d", 32, kWhite).gameObject()).Stretch();
  // Hides the whole root, backdrop included, so that taps reach the menu again. The grid is kept,
  // not destroyed, and can be reopened.
  close.AddComponent<engine::Button>().onClick.AddListener([&root] { root.SetActive(false); });

  const float width = kGridColumns * kCell + (kGridColumns - 1) * kGap;
  // Rounds up, so that a part-filled last row still counts: 70 levels give 76 / 7 = 10 rows, and
  // 71 would give 11.
  const int rows = (kLevelCount + kGridColumns - 1) / kGridColumns;
  // Ten rows of 60 and nine gaps of 8 make 672; there is one gap fewer than there are rows.
  const float height = static_cast<float>(rows) * kCell + static_cast<float>(rows - 1) * kGap;
  GameObject& viewport = Node(root, "Viewport");
  // The extra 8 leaves a margin of 4 on each side. The current level's highlight sticks out by
  // just that much, and the mask would otherwise cut it off in the outer columns.
  RectOf(viewport).Place({0.5f, 0.5f}, {width + 8.0f, 680.0f}, {0.0f, -20.0f});
  viewport.AddComponent<engine::RectMask>();
  GameObject& content = Node(viewport, "Content");
  // Anchored to the viewport's top; the buttons hang from it row by row.
  RectOf(content).Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {4.0f, -height - 4.0f}, {-4.0f, -4.0f});
  engine::ScrollRect& scroll = viewport.AddComponent<engine::ScrollRect>();
  // The content is 672 high and starts 4 below the top of a 680-high viewport, so 70 levels just
  // fit. An eleventh row would add 68 and need the scrolling.
  scroll.content = &RectOf(content);
  scroll.viewport = &RectOf(viewport);
  grid.scrollRect = &scroll;
  // Added in number order, so level n sits at index n - 1 of the grid's list.
  for (int number = 1; number <= kLevelCount; ++number) grid.levels.push_back(&LevelButton(content, number));
  // Hidden only after it is complete; the Levels button switches it on.
  root.SetActive(false);
  return root;
}

// The native-ad slot over the road at the bottom: the SDK's switch on the panel, the ad network's
// holder filling it with its card when native ads are on.
void BuildNativeAdSlot(GameObject& canvas, UI_MainMenu& menu) {
  GameObject& panel = canvas.AddChild("NativeAdPanel");
  menu.native_Ad = &panel;
  // 92 high and raised by 6, the slot ends at 98 and stays within the road's height of 104.
  panel.AddComponent<engine::RectTransform>().Place({0.5f, 0.0f}, {480.0f, 92.0f}, {0.0f, 6.0f});
  GameObject& holder = panel.AddChild("Holder");
  holder.AddComponent<engine::RectTransform>().Stretch();
  // The handler sits on the panel and is given the holder on the child object; the menu knows only
  // the panel, through native_Ad.
  panel.AddComponent<quillora::Quillora_NativeAdsHandler>().nativeAdHolder =
      &holder.AddComponent<platform::NativeAdHolder>();
}

GameObject& BuildLoadingScreen(engine::Scene& scene) {
  GameObject& root = scene.CreateObject("LoadingScreen");
  // The highest order among the canvases built here, so it covers both the menu and an open level
  // grid.
  root.AddComponent<engine::Canvas>().sortingOrder = 20;
  engine::Image& shade = Shape(root, "Shade", kNight);
  shade.raycastTarget = true;  // nothing under it takes a tap while the level opens
  RectOf(shade.gameObject()).Stretch();
  RectOf(Icon(root, "Car", "\uf1b9", 96, kGold).gameObject()).Place({0.5f, 0.5f}, {160.0f, 120.0f}, {0.0f, 60.0f});
  RectOf(Label(root, "Label", "Loading…", 32, kSoft, true).gameObject())
      .Place({0.5f, 0.5f}, {300.0f, 50.0f}, {0.0f, -30.0f});
  // Stays hidden until needed; BuildMainMenuScene gives the selector the pointer with which to
  // show it.
  root.SetActive(false);
  return root;
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
  GameObject& canvas = scene.CreateObject("MenuCanvas");
  canvas.AddComponent<engine::Canvas>();
  // Both components are added before the helpers, which take references to them and fill in their
  // pointers.
  UI_MainMenu& menu = canvas.AddComponent<UI_MainMenu>();
  LevelSelector& selector = canvas.AddComponent<LevelSelector>();
  BuildBackdrop(canvas);
  BuildTopBar(canvas, menu);
  BuildTitle(canvas);
  BuildStock(canvas, menu);
  // Built ahead of the play controls, which capture a reference to it.
  GameObject& levelGrid = BuildLevelGrid(scene);
  BuildPlayControls(canvas, selector, levelGrid);
  BuildNativeAdSlot(canvas, menu);
  BuildMainMenuRace(canvas, scene);
  BuildDailyRewardWindow(canvas, scene, menu);
  BuildProfileScreens(canvas, scene);
  selector.LoadingScreen = &BuildLoadingScreen(scene);
  BuildMainMenuShop(scene, canvas);
}

// Hands the builder over without calling it, so registering creates no menu objects.
void RegisterMainMenuScene(engine::World& world) { world.scenes().Register(kMainMenuSceneName, BuildMainMenuScene); }

}  // namespace game
