/*
 * Builds the rating and no-internet dialogs as object trees under the facade's object and hands
 * their roots to the facade. Each design function makes one full-screen layout through Layout,
 * adds its texts and buttons, and links them to the component that runs the dialog. Layouts and
 * roots are left inactive: the rating root's orientation component opens a layout when the root is
 * enabled, while the no-internet dialog component receives both of its layouts.
 */
#include "game/dialogs/SdkDialogs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/dialogs/EmptyStarModel.h"
#include "game/dialogs/RateUSManager.h"
#include "game/dialogs/RateUSManagerType2.h"
#include "game/dialogs/RateUsOrientationManager.h"
#include "game/ui/Widgets.h"
#include "quillora/DailyNotification.h"
#include "quillora/GooglePlayReviewManager.h"
#include "quillora/NoInternetDialog.h"
#include "quillora/Quillora.h"

namespace game {
namespace {

using engine::GameObject;
using glm::vec2;

// These are private-use code points, so they draw as icons only in a font that assigns them, as
// Font Awesome does.
constexpr const char* kStar = "\uf005";       // fa-star
constexpr const char* kStarEmpty = "\uf006";  // fa-star-o
constexpr const char* kClose = "\uf00d";      // fa-times
constexpr const char* kWifi = "\uf1eb";       // fa-wifi
constexpr const char* kRetry = "\uf01e";      // fa-repeat
constexpr const char* kQuit = "\uf08b";       // fa-sign-out
constexpr const char* kHeart = "\uf004";      // fa-heart

// A full-screen layout: a shade that takes every tap, and a card. Hidden until chosen.
GameObject& Layout(GameObject& root, const std::string& name, vec2 cardSize) {
  engine::Image& shade = ui::Shape(root, name, ui::kShade);
  shade.raycastTarget = true;
  GameObject& layout = shade.gameObject();
  ui::RectOf(layout).Stretch();
  engine::Image& card = ui::Shape(layout, "Card", ui::kNavy);
  card.raycastTarget = true;
  ui::RectOf(card.gameObject()).Place({0.5f, 0.5f}, cardSize);
  // Switched off before the caller adds its components, so a manager placed on the layout gets its
  // buttons and stars while the layout is still hidden.
  layout.SetActive(false);
  // Callers get the card to fill and reach the layout itself through card.Parent().
  return card.gameObject();
}

engine::Button& CloseButton(GameObject& card) {
  engine::Button& close = ui::RaisedButton(card, "CloseButton", {1.0f, 1.0f}, {64, 64}, {-18, -18}, ui::kRed,
                                           ui::kRedShadow);
  // The icon goes under the button's second child, so this depends on the order in which
  // RaisedButton creates its children.
  ui::Icon(close.gameObject().Child(1), "Icon", kClose, 32, ui::kWhite);
  return close;
}

// `where` is measured from the card's top centre with y pointing up, so -60 lies 60 units below
// the top edge.
void Text(GameObject& card, const std::string& name, const std::string& text, int size, vec2 where, float width,
          glm::vec4 color = ui::kSoft, bool bold = false) {
  ui::RectOf(ui::Label(card, name, text, size, color, bold).gameObject()).Place({0.5f, 1.0f}, {width, 60}, where);
}

// The star design: five empty stars to tap, each with its filled star over it.
void StarDesign(GameObject& root, const std::string& name, bool landscape) {
  const vec2 size = landscape ? vec2{520, 400} : vec2{480, 560};
  GameObject& card = Layout(root, name, size);
  // The manager sits on the layout, outside the card, while parentObj is the root that all four
  // rating layouts share.
  RateUSManager& manager = card.Parent()->AddComponent<RateUSManager>();
  manager.parentObj = &root;
  Text(card, "Title", "Enjoying Clearway?", 42, {0, landscape ? -30.0f : -60.0f}, size.x - 120, ui::kWhite, true);
  Text(card, "Message", "Tap a star to rate the game", 26, {0, landscape ? -90.0f : -140.0f}, size.x - 60);
  GameObject& stars = ui::Node(card, "Stars");
  ui::RectOf(stars).Place({0.5f, 0.5f}, {400, 80}, {0, landscape ? 10.0f : 10.0f});
  for (int i = 1; i <= 5; ++i) {
    GameObject& star = ui::Node(stars, "Star" + std::to_string(i));
    // Star 5 is offset by 4 * 81 = 324; with its width of 76 that gives 400, the full width of the
    // row.
    ui::RectOf(star).Place({0.0f, 0.5f}, {76, 76}, {static_cast<float>(i - 1) * 81.0f, 0});
    // Fully transparent, so it shows nothing, but it gives the button an area that takes taps.
    ui::Shape(star, "Hit", {1, 1, 1, 0.0f}).raycastTarget = true;
    star.AddComponent<engine::Button>();
    ui::Icon(star, "Empty", kStarEmpty, 60, ui::kGold);
    // Pushed in star order, so the star with currentIndex 3 has its filled image at
    // filledStars[2].
    manager.filledStars.push_back(&ui::Icon(star, "Filled", kStar, 60, ui::kGold).gameObject());
    EmptyStarModel& model = star.AddComponent<EmptyStarModel>();
    model.manager = &manager;
    model.currentIndex = i;
  }
  engine::Button& lower = ui::CaptionButton(card, "NotNowButton", "Not Now", {0.5f, 0.0f}, {300, 84},
                                            {0, landscape ? 40.0f : 60.0f}, ui::kGreen, ui::kGreenShadow);
  manager.NotNowBtn = &lower;
  manager.NotNowButtonTxt = ui::CaptionOf(lower);
  manager.CloseBtn = &CloseButton(card);
}

// The review-button design: a row of gold stars, "Rate Us" and "Not Now".
void ReviewDesign(GameObject& root, const std::string& name, bool landscape) {
  const vec2 size = landscape ? vec2{520, 400} : vec2{480, 600};
  GameObject& card = Layout(root, name, size);
  RateUSManagerType2& manager = card.Parent()->AddComponent<RateUSManagerType2>();
  manager.parentObj = &root;
  if (!landscape) {
    // The offset of 40 plus the heart's height of 90 comes to 130, just short of the title at 140.
    // The landscape card is only 400 high, so it goes without the heart.
    ui::RectOf(ui::Icon(card, "Heart", kHeart, 70, ui::kRed).gameObject()).Place({0.5f, 1.0f}, {120, 90}, {0, -40});
  }
  Text(card, "Title", "Love Clearway?", 42, {0, landscape ? -30.0f : -140.0f}, size.x - 120, ui::kWhite, true);
  Text(card, "Message", "A quick review helps other drivers find us", 24, {0, landscape ? -88.0f : -200.0f},
       size.x - 50);
  GameObject& stars = ui::Node(card, "Stars");
  ui::RectOf(stars).Place({0.5f, 0.5f}, {330, 66}, {0, landscape ? 10.0f : 0.0f});
  for (int i = 1; i <= 5; ++i) {
    GameObject& star = ui::Icon(stars, "Star" + std::to_string(i), kStar, 50, ui::kGold).gameObject();
    ui::RectOf(star).Place({0.0f, 0.5f}, {66, 66}, {static_cast<float>(i - 1) * 66.0f, 0});
    manager.filledStars.push_back(&star);
  }
  const float lowerY = landscape ? 36.0f : 50.0f;
  // Not Now starts at lowerY and is 70 high, so adding 100 leaves a gap of 30 between the buttons:
  // in portrait 50 + 70 = 120 against 150.
  manager.ReviewButton = &ui::CaptionButton(card, "ReviewButton", "Rate Us", {0.5f, 0.0f}, {300, 84},
                                            {0, lowerY + 100.0f}, ui::kGreen, ui::kGreenShadow);
  manager.NotNowBtn =
      &ui::CaptionButton(card, "NotNowButton", "Not Now", {0.5f, 0.0f}, {300, 70}, {0, lowerY}, ui::kIndigo,
                         ui::kIndigoShadow, nullptr, 28);
  manager.CloseBtn = &CloseButton(card);
}

void NoInternetLayout(GameObject& root, quillora::NoInternetDialog& dialog, const std::string& name,
                      bool landscape) {
  const vec2 size = landscape ? vec2{520, 400} : vec2{480, 560};
  GameObject& card = Layout(root, name, size);
  if (landscape) {
    // The dialog gets the whole layout, shade included, and not just the card.
    dialog.landscape = card.Parent();
  } else {
    dialog.portrait = card.Parent();
  }
  ui::RectOf(ui::Icon(card, "Icon", kWifi, landscape ? 60 : 90, ui::kGold).gameObject())
      .Place({0.5f, 1.0f}, {140, 110}, {0, landscape ? -20.0f : -40.0f});
  Text(card, "Title", "No Internet", 42, {0, landscape ? -120.0f : -160.0f}, size.x - 60, ui::kWhite, true);
  Text(card, "Message", "Connect to the internet to keep playing", 24, {0, landscape ? -170.0f : -220.0f},
       size.x - 50);
  engine::Button& retry = ui::CaptionButton(card, "RetryButton", "Retry", {0.5f, 0.0f}, {300, 84},
                                            {0, landscape ? 120.0f : 160.0f}, ui::kGreen, ui::kGreenShadow, kRetry);
  // The listener keeps a reference to the dialog, which sits on the root above this button and has
  // to stay alive as long as the button can be clicked.
  retry.onClick.AddListener([&dialog] { dialog.retry(); });
  engine::Button& quit = ui::CaptionButton(card, "QuitButton", "Quit", {0.5f, 0.0f}, {300, 70},
                                           {0, landscape ? 30.0f : 60.0f}, ui::kRed, ui::kRedShadow, kQuit, 28);
  quit.onClick.AddListener([&dialog] { dialog.quite(); });
}

}  // namespace

// Meant for one call per facade object: children are added without looking for existing ones, so a
// second call would build a second set.
void BuildSdkDialogs(engine::Scene& scene) {
  GameObject* facadeObject = scene.Find("Quillora");
  quillora::Quillora* facade = facadeObject ? facadeObject->GetComponent<quillora::Quillora>() : nullptr;
  if (!facade) return;

  facadeObject->AddChild("GooglePlayReviewManager").AddComponent<quillora::GooglePlayReviewManager>();

  // Over the game and its panels, under the full-screen ads (1000) and the platform's sheets.
  GameObject& rate = facadeObject->AddChild("RateUsDialog");
  rate.AddComponent<engine::Canvas>().sortingOrder = 950;
  RateUsOrientationManager& orientation = rate.AddComponent<RateUsOrientationManager>();
  StarDesign(rate, "PortraitDialogType1", false);
  StarDesign(rate, "LandscapeDialogType1", true);
  ReviewDesign(rate, "PortraitDialogType2", false);
  ReviewDesign(rate, "LandscapeDialogType2", true);
  // The names must match those passed to the design functions above; a field left null makes the
  // orientation manager open nothing.
  orientation.PortraitDialogType1 = rate.FindChild("PortraitDialogType1");
  orientation.LandscapeDialogType1 = rate.FindChild("LandscapeDialogType1");
  orientation.PortraitDialogType2 = rate.FindChild("PortraitDialogType2");
  orientation.LandscapeDialogType2 = rate.FindChild("LandscapeDialogType2");
  // Goes off only after the four layout fields are filled, so the next switch-on finds a layout to
  // open.
  rate.SetActive(false);
  facade->RateUsDialog = &rate;

  GameObject& offline = facadeObject->AddChild("NoInternetDialog");
  // With 960 over 950, this dialog covers the rating dialog when both are open.
  offline.AddComponent<engine::Canvas>().sortingOrder = 960;
  quillora::NoInternetDialog& dialog = offline.AddComponent<quillora::NoInternetDialog>();
  NoInternetLayout(offline, dialog, "Portrait", false);
  NoInternetLayout(offline, dialog, "Landscape", true);
  offline.SetActive(false);
  facade->NoInternetDialog = &offline;

  facadeObject->AddChild("DailyNotification").AddComponent<quillora::DailyNotification>();
}

}  // namespace game
