/*
 * Builds the profile UI out of game objects: a header button in the menu's top bar and three
 * panels (profile, avatar picker, new profile) on a canvas of their own. BuildProfileScreens makes
 * the ProfileUiManager first, and the builders then store pointers to the labels, grids and panels
 * in it, so that it can reach them later. Input flows the other way: buttons and name fields call
 * back into the manager, or into the avatar item or tab they belong to. Avatar items are not made
 * up front; the manager is handed MakeAvatarItem for that.
 */
#include "game/profile/ProfileScreens.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/profile/AvatarSelectItem.h"
#include "game/profile/LeaderBoardItem.h"
#include "game/profile/ProfileData.h"
#include "game/profile/ProfileUiManager.h"
#include "game/profile/ProfileUiTab.h"
#include "game/ui/Widgets.h"

namespace game {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace game::ui;

// Laid out for the 540 x 960 canvas. The header sits in the top bar between the coins box
// (x 16..196) and the No Ads button (x 374..524).
constexpr float kHeaderLeft = 202.0f;
// Runs from x 202 to 368, which leaves 6 units to the neighbour on either side, so there is little
// room to widen it.
constexpr vec2 kHeaderSize{166.0f, 76.0f};
// Names::kMinimumCount (10) must not fall below this, so that a list accepted by Names::Fault has
// a different name for each row.
constexpr int kBoardRows = 7;
constexpr int kPickerColumns = 4;
constexpr float kItem = 100.0f;
constexpr float kItemGap = 14.0f;
constexpr vec4 kField{0.0f, 0.0f, 0.0f, 0.35f};
// The tall cards sit below the menu's top bar, which stays in sight above them.
constexpr vec2 kBigCard{500.0f, 830.0f};
// Measured from the canvas centre: the card's middle is at 480 - 50 = 430 from the bottom, so its
// 830 height spans 15 to 845 and leaves 115 free at the top.
constexpr vec2 kBigCardAt{0.0f, -50.0f};

constexpr const char* kCircle = "\uf111";
constexpr const char* kPencil = "\uf040";

// A round avatar: a disc in the avatar's colour with its picture on it. Answers the disc; the
// picture is its child "Avatar".
engine::Text& AvatarDisc(GameObject& parent, const std::string& name, float size, vec2 anchor, vec2 position) {
  // The disc is a glyph rather than an image, so its text colour serves as the avatar's background
  // colour, and a new size has to reach both the font size and the rectangle.
  engine::Text& disc = Icon(parent, name, kCircle, static_cast<int>(size), kWhite);
  RectOf(disc.gameObject()).Place(anchor, {size, size}, position);
  RectOf(Icon(disc.gameObject(), "Avatar", "", static_cast<int>(size * 0.5f), kWhite).gameObject()).Stretch();
  return disc;
}

// Expects a disc made by AvatarDisc, since it finds the picture by the child name "Avatar";
// renaming that child means changing both functions.
engine::Text& PictureOf(engine::Text& disc) {
  return *disc.gameObject().FindChild("Avatar")->GetComponent<engine::Text>();
}

// Takes the action as a member pointer so that each panel can pass its own; the handler holds the
// manager by reference, so the manager must outlive the button.
GameObject& CloseButton(GameObject& card, ProfileUiManager& manager, void (ProfileUiManager::*action)()) {
  GameObject& close = Node(card, "Close");
  RectOf(close).Place({1.0f, 1.0f}, {56.0f, 56.0f}, {-18.0f, -26.0f});
  close.AddComponent<engine::Image>().color = kRed;
  RectOf(Icon(close, "Icon", "\uf00d", 30, kWhite).gameObject()).Stretch();
  close.AddComponent<engine::Button>().onClick.AddListener([&manager, action] { (manager.*action)(); });
  return close;
}

// The name field: a dark box with the name in it and a pencil; typing ends in SetPlayerName.
engine::InputField& NameField(GameObject& card, ProfileUiManager& manager, float top) {
  GameObject& field = Shape(card, "NameField", kField).gameObject();
  field.GetComponent<engine::Image>()->raycastTarget = true;
  RectOf(field).Place({0.5f, 1.0f}, {340.0f, 58.0f}, {0.0f, top});
  engine::Text& text = Label(field, "Text", "", 30, kWhite, true);
  text.wrap = false;
  // The right inset of 44 keeps a long name from running under the pencil; the placeholder uses
  // the same insets so that it sits where the name will.
  RectOf(text.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {12.0f, 0.0f}, {-44.0f, 0.0f});
  engine::Text& hint = Label(field, "Placeholder", "Your name", 28, {1.0f, 1.0f, 1.0f, 0.4f});
  RectOf(hint.gameObject()).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {12.0f, 0.0f}, {-44.0f, 0.0f});
  RectOf(Icon(field, "Icon", kPencil, 24, kSoft).gameObject()).Place({1.0f, 0.5f}, {40.0f, 40.0f}, {-8.0f, 0.0f});
  engine::InputField& input = field.AddComponent<engine::InputField>();
  input.textComponent = &text;
  input.placeholder = &hint;
  input.characterLimit = 16;
  input.onEndEdit.AddListener([&manager](const std::string& name) { manager.SetPlayerName(name); });
  return input;
}

// A grid for the avatar items, which the manager makes one per avatar.
GameObject& PickerGrid(GameObject& card, float top) {
  // Three rows of four hold the 12 shipped avatars exactly, in 4 * 100 + 3 * 14 = 442 by 3 * 100 +
  // 2 * 14 = 328. A 13th avatar would land below this rectangle.
  const int rows = 3;
  GameObject& grid = Node(card, "Grid");
  RectOf(grid).Place({0.5f, 1.0f},
                     {kPickerColumns * kItem + (kPickerColumns - 1) * kItemGap, rows * kItem + (rows - 1) * kItemGap},
                     {0.0f, top});
  return grid;
}

// One avatar item, placed by its position in the grid: the outline, the disc with the picture,
// the unlock button over it and the ad icon on the unlock button's corner.
AvatarSelectItem* MakeAvatarItem(GameObject& grid) {
  // Read before the new node is added, so the first item gets 0; the grid must hold nothing but
  // avatar items or the positions shift. Index 5 lands in column 1, row 1, at (114, -114), with y
  // going down from the top edge.
  const int index = static_cast<int>(grid.ChildCount());
  GameObject& o = Node(grid, "Avatar_" + std::to_string(index));
  const int column = index % kPickerColumns, row = index / kPickerColumns;
  RectOf(o).Place({0.0f, 1.0f}, {kItem, kItem},
                  {static_cast<float>(column) * (kItem + kItemGap), -static_cast<float>(row) * (kItem + kItemGap)});
  // See-through, but it takes the tap.
  o.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};
  // The item starts with no manager and id -1, so its taps select nothing until the manager is set
  // and SetUp is called.
  AvatarSelectItem& item = o.AddComponent<AvatarSelectItem>();

  // Created before the disc so that it is drawn beneath it: the disc is 86 wide against 100, which
  // leaves a gold ring 7 wide.
  engine::Text& outline = Icon(o, "Outline", kCircle, static_cast<int>(kItem), kGold);
  RectOf(outline.gameObject()).Stretch();
  outline.gameObject().SetActive(false);
  item.outline = &outline.gameObject();
  engine::Text& disc = AvatarDisc(o, "AvatarBg", kItem - 14.0f, {0.5f, 0.5f}, {0.0f, 0.0f});
  item.bgImage = &disc;
  item.avatarImage = &PictureOf(disc);

  engine::Image& shade = Shape(o, "UnlockButton", {0.04f, 0.07f, 0.14f, 0.6f});
  // While shown, the shade catches taps on the whole item, so a locked avatar's tap reaches
  // UnlockRVButton instead of OnClick.
  shade.raycastTarget = true;
  GameObject& unlock = shade.gameObject();
  RectOf(unlock).Stretch();
  RectOf(Icon(unlock, "Lock", "\uf023", 34, kWhite).gameObject()).Place({0.5f, 0.5f}, {50.0f, 50.0f}, {0.0f, 8.0f});
  RectOf(Label(unlock, "Label", "Unlock", 18, kWhite, true).gameObject())
      .Place({0.5f, 0.0f}, {kItem, 26.0f}, {0.0f, 6.0f});
  unlock.AddComponent<engine::Button>().onClick.AddListener([&item] { item.UnlockRVButton(); });
  // SetUp turns this and the ad icon on for an avatar that a video can unlock; one that is locked
  // with no video keeps them hidden, as built here.
  unlock.SetActive(false);
  item.unlockButton = &unlock;

  engine::Text& badge = Icon(o, "AdIcon", kCircle, 36, kOrange);
  RectOf(badge.gameObject()).Place({1.0f, 1.0f}, {36.0f, 36.0f}, {4.0f, 4.0f});
  RectOf(Icon(badge.gameObject(), "Video", "\uf03d", 16, kWhite).gameObject()).Stretch();
  badge.gameObject().SetActive(false);
  item.adIcon = &badge.gameObject();

  o.AddComponent<engine::Button>().onClick.AddListener([&item] { item.OnClick(); });
  return &item;
}

void BuildHeader(GameObject& menuCanvas, ProfileUiManager& manager) {
  // A canvas without a "TopBar" still gets the header, placed against the canvas itself.
  GameObject* bar = menuCanvas.FindChild("TopBar");
  GameObject& parent = bar ? *bar : menuCanvas;
  GameObject& header = Shape(parent, "Profile", {0.0f, 0.0f, 0.0f, 0.3f}).gameObject();
  header.GetComponent<engine::Image>()->raycastTarget = true;
  RectOf(header).Place({0.0f, 0.5f}, kHeaderSize, {kHeaderLeft, 0.0f});
  engine::Text& disc = AvatarDisc(header, "AvatarBg", 54.0f, {0.0f, 0.5f}, {6.0f, 0.0f});
  manager.mainProfileAvatarBg = &disc;
  manager.mainProfileAvatar = &PictureOf(disc);
  engine::Text& name = Label(header, "Name", "", 20, kWhite, true, TextAnchor::MiddleLeft);
  name.wrap = false;
  RectOf(name.gameObject()).Place({0.0f, 0.5f}, {102.0f, 30.0f}, {64.0f, 13.0f});
  manager.mainProfileName = &name;
  manager.mainProfileNameLength = 8;  // what fits in the header at this size
  engine::Text& rank = Label(header, "Rank", "", 20, kGold, true, TextAnchor::MiddleLeft);
  RectOf(rank.gameObject()).Place({0.0f, 0.5f}, {102.0f, 28.0f}, {64.0f, -15.0f});
  manager.mainProfileRank = &rank;
  header.AddComponent<engine::Button>().onClick.AddListener([&manager] { manager.OpenProfilePanel(); });
}

// One tab button: its "off" face, its "on" face and its caption.
ProfileUiTab& TabButton(GameObject& tabs, ProfileUiManager& manager, const std::string& name,
                        const std::string& caption, const char* glyph, ProfileUiTabType type, int index,
                        GameObject& page) {
  GameObject& o = Node(tabs, name);
  // Steps of 156 are the 148 width plus a gap of 8; the third tab ends at 312 + 148 = 460, the
  // page width, so a fourth would stick out.
  RectOf(o).Place({0.0f, 0.5f}, {148.0f, 56.0f}, {static_cast<float>(index) * 156.0f, 0.0f});
  GameObject& off = Shape(o, "Off", kCard).gameObject();
  // The tab's own node has no image, so both faces must take taps; otherwise the tab could not be
  // hit while the other face is hidden.
  off.GetComponent<engine::Image>()->raycastTarget = true;
  RectOf(off).Stretch();
  GameObject& on = Shape(o, "On", kOrange).gameObject();
  on.GetComponent<engine::Image>()->raycastTarget = true;
  RectOf(on).Stretch();
  RectOf(Icon(o, "Icon", glyph, 22, kWhite).gameObject()).Place({0.0f, 0.5f}, {40.0f, 56.0f}, {8.0f, 0.0f});
  RectOf(Label(o, "Label", caption, 22, kWhite, true, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {100.0f, 56.0f}, {46.0f, 0.0f});
  ProfileUiTab& tab = o.AddComponent<ProfileUiTab>();
  tab.type = type;
  tab.manager = &manager;
  tab.panel = &page;
  tab.enabledLook = &on;
  tab.disabledLook = &off;
  o.AddComponent<engine::Button>().onClick.AddListener([&tab] { tab.OnClick(); });
  return tab;
}

constexpr vec2 kPageSize{460.0f, 392.0f};
constexpr float kPageTop = -424.0f;

GameObject& Page(GameObject& card, const std::string& name) {
  GameObject& page = Node(card, name);
  RectOf(page).Place({0.5f, 1.0f}, kPageSize, {0.0f, kPageTop});
  return page;
}

engine::Text& StatRow(GameObject& page, const std::string& name, const std::string& caption, const char* glyph,
                      int index) {
  GameObject& row = Shape(page, name, kCard).gameObject();
  RectOf(row).Place({0.5f, 1.0f}, {kPageSize.x, 86.0f}, {0.0f, -static_cast<float>(index) * 98.0f});
  RectOf(Icon(row, "Icon", glyph, 30, kGold).gameObject()).Place({0.0f, 0.5f}, {50.0f, 86.0f}, {16.0f, 0.0f});
  RectOf(Label(row, "Caption", caption, 28, kSoft, false, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {240.0f, 86.0f}, {76.0f, 0.0f});
  engine::Text& value = Label(row, "Value", "0", 36, kWhite, true, TextAnchor::MiddleRight);
  RectOf(value.gameObject()).Place({1.0f, 0.5f}, {150.0f, 86.0f}, {-20.0f, 0.0f});
  return value;
}

std::vector<LeaderBoardItem*> BoardRows(GameObject& page) {
  std::vector<LeaderBoardItem*> rows;
  // Splits the page evenly: six gaps of 4 leave 368 for seven rows, about 52.6 each, so the rows
  // still fill the page if kBoardRows changes.
  const float height = (kPageSize.y - (kBoardRows - 1) * 4.0f) / kBoardRows;
  for (int i = 0; i < kBoardRows; ++i) {
    engine::Image& back = Shape(page, "Row_" + std::to_string(i), kCard);
    GameObject& row = back.gameObject();
    RectOf(row).Place({0.5f, 1.0f}, {kPageSize.x, height}, {0.0f, -static_cast<float>(i) * (height + 4.0f)});
    engine::Text& rank = Label(row, "Rank", "", 24, kGold, true, TextAnchor::MiddleLeft);
    RectOf(rank.gameObject()).Place({0.0f, 0.5f}, {90.0f, height}, {18.0f, 0.0f});
    engine::Text& name = Label(row, "Name", "", 24, kWhite, true, TextAnchor::MiddleLeft);
    name.wrap = false;
    RectOf(name.gameObject()).Place({0.0f, 0.5f}, {330.0f, height}, {112.0f, 0.0f});
    LeaderBoardItem& item = row.AddComponent<LeaderBoardItem>();
    // The item's arrow stays null, which LeaderBoardItem allows; code that shows a rank change has
    // to check for it.
    item.nameText = &name;
    item.rankText = &rank;
    item.background = &back;
    rows.push_back(&item);
  }
  return rows;
}

void BuildProfilePanel(GameObject& canvas, ProfileUiManager& manager) {
  GameObject& card = ModalPanel(canvas, "ProfilePanel", "Profile", kBigCard);
  RectOf(card).Place({0.5f, 0.5f}, kBigCard, kBigCardAt);
  // ModalPanel answers the inner card; the manager is given the card's parent, so switching the
  // panel switches the card with it.
  manager.profilePanel = card.Parent();
  CloseButton(card, manager, &ProfileUiManager::CloseProfilePanel);

  // The avatar opens the picker; the pencil badge says so.
  GameObject& avatar = Node(card, "AvatarButton");
  // From here down the card is stacked by hand in distances from its top: avatar 100 to 228, name
  // 240 to 298, rank 304 to 348, tabs 358 to 414, pages 424 to 816 of 830. Making one part taller
  // means moving those under it.
  RectOf(avatar).Place({0.5f, 1.0f}, {128.0f, 128.0f}, {0.0f, -100.0f});
  avatar.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};
  engine::Text& disc = AvatarDisc(avatar, "AvatarBg", 124.0f, {0.5f, 0.5f}, {0.0f, 0.0f});
  manager.profileAvatarBg = &disc;
  manager.profileAvatar = &PictureOf(disc);
  engine::Text& badge = Icon(avatar, "Edit", kCircle, 40, kIndigo);
  RectOf(badge.gameObject()).Place({1.0f, 0.0f}, {40.0f, 40.0f}, {0.0f, 2.0f});
  RectOf(Icon(badge.gameObject(), "Icon", kPencil, 20, kWhite).gameObject()).Stretch();
  avatar.AddComponent<engine::Button>().onClick.AddListener([&manager] { manager.OpenAvatarSelectPanel(); });

  manager.profileNameField = &NameField(card, manager, -240.0f);
  engine::Text& rank = Label(card, "Rank", "", 36, kGold, true);
  RectOf(rank.gameObject()).Place({0.5f, 1.0f}, {300.0f, 44.0f}, {0.0f, -304.0f});
  manager.profileRank = &rank;

  GameObject& tabs = Node(card, "Tabs");
  RectOf(tabs).Place({0.5f, 1.0f}, {kPageSize.x, 56.0f}, {0.0f, -358.0f});
  // The three pages share one rectangle, so they would overlap if shown together. They are made
  // before the tabs because each tab keeps a pointer to its page.
  GameObject& stats = Page(card, "StatsTab");
  GameObject& global = Page(card, "GlobalTab");
  GameObject& local = Page(card, "LocalTab");
  manager.tabs = {&TabButton(tabs, manager, "Stats", "Stats", "\uf080", ProfileUiTabType::Stats, 0, stats),
                  &TabButton(tabs, manager, "Global", "Global", "\uf0ac", ProfileUiTabType::Global, 1, global),
                  &TabButton(tabs, manager, "Local", "Local", "\uf041", ProfileUiTabType::Local, 2, local)};

  manager.totalMatchesText = &StatRow(stats, "Matches", "Matches", "\uf11b", 0);
  manager.winsText = &StatRow(stats, "Wins", "Wins", "\uf091", 1);
  manager.losesText = &StatRow(stats, "Loses", "Loses", "\uf165", 2);
  manager.winPercentageText = &StatRow(stats, "WinRate", "Win rate", "\uf201", 3);
  manager.globalLeaderBoard = BoardRows(global);
  manager.localLeaderBoard = BoardRows(local);
}

void BuildAvatarSelectPanel(GameObject& canvas, ProfileUiManager& manager) {
  GameObject& card = ModalPanel(canvas, "AvatarSelectPanel", "Choose avatar", {500.0f, 520.0f});
  manager.avatarSelectPanel = card.Parent();
  CloseButton(card, manager, &ProfileUiManager::CloseAvatarSelectPanel);
  manager.avatarSelectParent = &PickerGrid(card, -120.0f);
}

void BuildNewProfilePanel(GameObject& canvas, ProfileUiManager& manager) {
  GameObject& card = ModalPanel(canvas, "NewProfilePanel", "New Profile", kBigCard);
  RectOf(card).Place({0.5f, 0.5f}, kBigCard, kBigCardAt);
  // Unlike the other two panels, this one gets no close button; SAVE is the control that finishes
  // it.
  manager.newProfilePanel = card.Parent();
  engine::Text& disc = AvatarDisc(card, "AvatarBg", 120.0f, {0.5f, 1.0f}, {0.0f, -100.0f});
  manager.newProfileAvatarBg = &disc;
  manager.newProfileAvatar = &PictureOf(disc);
  manager.newProfileNameField = &NameField(card, manager, -236.0f);
  RectOf(Label(card, "Caption", "Pick an avatar", 26, kSoft).gameObject())
      .Place({0.5f, 1.0f}, {400.0f, 36.0f}, {0.0f, -308.0f});
  manager.newProfileAvatarParent = &PickerGrid(card, -356.0f);
  // The button's top is 830 - 44 - 84 = 702 below the card's top, 18 under the end of the grid at
  // 356 + 328 = 684.
  CaptionButton(card, "SaveButton", "SAVE", {0.5f, 0.0f}, {300.0f, 84.0f}, {0.0f, 44.0f}, kGreen, kGreenShadow,
                "\uf00c", 36)
      .onClick.AddListener([&manager] { manager.NewProfileSave(); });
}

}  // namespace

void BuildProfileScreens(GameObject& menuCanvas, engine::Scene& scene) {
  // Building the menu again adds another ProfileData, whose Awake destroys this new object and
  // leaves the first one in place.
  scene.CreateObject("ProfileData").AddComponent<ProfileData>();

  GameObject& root = scene.CreateObject("ProfileCanvas");
  root.AddComponent<engine::Canvas>().sortingOrder = 12;  // over the menu and its level grid
  ProfileUiManager& manager = root.AddComponent<ProfileUiManager>();
  manager.createAvatarItem = MakeAvatarItem;
  BuildHeader(menuCanvas, manager);
  BuildProfilePanel(root, manager);
  BuildAvatarSelectPanel(root, manager);
  BuildNewProfilePanel(root, manager);
}

}  // namespace game
