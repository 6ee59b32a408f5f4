/*
 * Builds the shop panel, the level's offer pop-up and the purchase dialog in code, and connects
 * their buttons to the components that act on them. The panel is generated from one table of
 * offers and the pop-up from another. An entry with a price names a Shop member, which receives
 * the caption of that entry's button, so text written through the member shows on the button.
 * Listeners keep the Shop by reference, so it has to outlive the buttons. The two shop builders
 * add the Shop first, then the panel that fills its pointers, and only then pass those pointers
 * on.
 */
#include "game/shop/ShopScreens.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/UIManager.h"
#include "game/shop/PopUpScript.h"
#include "game/shop/Shop.h"
#include "game/shop/VipPopUp.h"
#include "game/ui/Widgets.h"
#include "platform/StoreProducts.h"
#include "quillora/InAppPurchaser.h"
#include "quillora/Placeholders.h"

namespace game {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using glm::vec2;
using glm::vec4;
using namespace game::ui;

constexpr vec4 kPanel{0.11f, 0.2f, 0.36f, 0.98f};
constexpr vec4 kRow{1.0f, 1.0f, 1.0f, 0.1f};
constexpr vec4 kPink{1.0f, 0.75f, 0.85f, 1.0f};
constexpr vec4 kCyan{0.55f, 0.9f, 1.0f, 1.0f};
// Rows start every 104 units (96 plus the gap of 8). OfferRow places rows with this sum and
// ShopPanel sizes the scrolled content with it, so both follow a change made here.
constexpr float kRowHeight = 96.0f;
constexpr float kRowGap = 8.0f;
// Passed by the Mega Pack and Elite Pack buttons to tell Shop which placement they were tapped in;
// the cast is there because the value is handed on as an int.
constexpr int kShopPlacement = static_cast<int>(quillora::Placeholders::Shop);

// Font Awesome 4.7 glyphs.
constexpr const char* kBan = "\uf05e";
constexpr const char* kVideo = "\uf03d";
constexpr const char* kClock = "\uf017";
constexpr const char* kWrench = "\uf0ad";
constexpr const char* kCubes = "\uf1b3";
constexpr const char* kBolt = "\uf0e7";
constexpr const char* kDiamond = "\uf219";
constexpr const char* kStar = "\uf005";
constexpr const char* kGift = "\uf06b";
constexpr const char* kTrophy = "\uf091";
constexpr const char* kClose = "\uf00d";
constexpr const char* kPlus = "\uf067";

// One offer of the list: what it is called, what it holds, and what its button does.
struct Offer {
  const char* name;  // object name
  const char* glyph;  // null: a coin
  vec4 color;
  const char* title;
  const char* contents;
  // Names a member of Shop rather than holding a label: OfferRow stores the button's caption in
  // that member, so the table can be written before any button or Shop exists.
  engine::Text* Shop::*price;  // null: a free offer
  // A function object rather than a member pointer, because the Mega Pack and Elite Pack entries
  // pass a placement while the other methods take no argument.
  std::function<void(Shop&)> buy;
  bool removesAdsOnly = false;  // hidden once ads are removed
};

// Returns the offers in the order they appear, top to bottom. With the limited offer there are 14
// and it sits at index 3, just above the Starter Toolkit; without it there are 13 and the Starter
// Toolkit moves up to index 3. In that case nothing here sets LimitedPackPrice or
// LimitedPackFullPrice, so code that uses them has to allow for it.
std::vector<Offer> ShopOffers(bool withLimited) {
  std::vector<Offer> offers = {
      {"FreeCoins", kVideo, kOrange, "Free Coins", "Watch a video for 50 coins", nullptr,
       [](Shop& s) { s.free50CoinsOnAd(); }},
      {"NoAds", kBan, kRed, "No Ads", "No more interstitials and banners", &Shop::NoAdsPrice,
       [](Shop& s) { s.NoAdsButton(); }, true},
      {"NoAdsPlus", kBan, kGold, "No Ads Plus", "No ads and 500 coins", &Shop::NoAdsPlusPrice,
       [](Shop& s) { s.NoAdsPlusButton(); }, true},
  };
  if (withLimited) {
    offers.push_back({"LimitedStarterToolkit", kClock, kOrange, "Limited Offer",
                      "The Starter Toolkit at a lower price, for now", &Shop::LimitedPackPrice,
                      [](Shop& s) { s.LimitedStarterToolkitButton(); }});
  }
  // Kept apart from the first entries so that the limited offer can go between the two groups.
  const std::vector<Offer> rest = {
      {"StarterToolkit", kWrench, kCyan, "Starter Toolkit", "500 coins, 3 of each power-up, no ads",
       &Shop::StarterToolkitPrice, [](Shop& s) { s.StarterToolkitButton(); }},
      {"BuilderPack", kCubes, kGold, "Builder Pack", "500 coins, 10 of each power-up", &Shop::BuilderPackPrice,
       [](Shop& s) { s.BuilderPackButton(); }},
      {"PowerUpsPack", kBolt, kPink, "Power-Ups Pack", "5 of each power-up", &Shop::PowerUpsPacksPrice,
       [](Shop& s) { s.PowerUpsPacksButton(); }},
      {"GemsPack", kDiamond, kCyan, "Gems Pack", "3000 coins", &Shop::GemsPackPrice,
       [](Shop& s) { s.GemsPackButton(); }},
      {"UltimatePack", kStar, kGold, "Ultimate Pack", "1000 coins, 5 of each power-up, no ads",
       &Shop::UltimatePackPrice, [](Shop& s) { s.UltimatePackButton(); }},
      {"Coins1000", nullptr, kGold, "1000 Coins", "A bag of coins", &Shop::Coins1000Price,
       [](Shop& s) { s.Coins1000Button(); }},
      {"Coins3000", nullptr, kGold, "3000 Coins", "A chest of coins", &Shop::Coins3000Price,
       [](Shop& s) { s.Coins3000Button(); }},
      {"Coins6000", nullptr, kGold, "6000 Coins", "A vault of coins", &Shop::Coins6000Price,
       [](Shop& s) { s.Coins6000Button(); }},
      {"MegaPack", kGift, kRed, "Mega Pack", "5000 coins and no ads", &Shop::MegaPackPrice,
       [](Shop& s) { s.MegaPackButton(kShopPlacement); }},
      {"ElitePack", kTrophy, kGold, "Elite Pack", "1000 coins and no ads", &Shop::ElitePackPrice,
       [](Shop& s) { s.ElitePackButton(kShopPlacement); }},
  };
  offers.insert(offers.end(), rest.begin(), rest.end());
  return offers;
}

// `size` is the side of the square box; the glyph or coin is drawn at 0.8 of it to leave a margin.
// A box of 64 gives 51.2, which the cast cuts to 51 for the glyph.
void OfferIcon(GameObject& parent, const Offer& offer, float size, vec2 anchor, vec2 position) {
  if (offer.glyph) {
    RectOf(Icon(parent, "Icon", offer.glyph, static_cast<int>(size * 0.8f), offer.color).gameObject())
        .Place(anchor, {size, size}, position);
  } else {
    RectOf(Coin(parent, "Icon", size * 0.8f)).Place(anchor, {size, size}, position);
  }
}

// Builds one row and records its price label, and its object if it only removes ads, in the Shop.
// The place comes from the index alone: index 0 touches the top of the content and index 3 lies at
// -312. The offer is needed only during the call, since the listener copies what it uses.
GameObject& OfferRow(GameObject& content, Shop& shop, const Offer& offer, int index) {
  GameObject& row = Shape(content, offer.name, kRow).gameObject();
  RectOf(row).Place({0.5f, 1.0f}, {452.0f, kRowHeight}, {0.0f, -static_cast<float>(index) * (kRowHeight + kRowGap)});
  OfferIcon(row, offer, 64.0f, {0.0f, 0.5f}, {12.0f, 0.0f});
  engine::Text& title = Label(row, "Title", offer.title, 24, kWhite, true, TextAnchor::MiddleLeft);
  RectOf(title.gameObject()).Place({0.0f, 1.0f}, {232.0f, 40.0f}, {86.0f, -10.0f});
  title.wrap = false;
  engine::Text& contents = Label(row, "Contents", offer.contents, 17, kSoft, false, TextAnchor::UpperLeft);
  RectOf(contents.gameObject()).Place({0.0f, 1.0f}, {220.0f, 44.0f}, {86.0f, -48.0f});
  // The missing price member is what makes an offer free; it decides the caption, the colours and
  // whether a label is recorded.
  const bool free = offer.price == nullptr;
  engine::Button& buy = CaptionButton(row, "BuyButton", free ? "FREE" : "BUY", {1.0f, 0.5f}, {124.0f, 60.0f},
                                      {-12.0f, 3.0f}, free ? kOrange : kGreen, free ? kOrangeShadow : kGreenShadow,
                                      nullptr, 24);
  // The caption reads BUY until a price is written through this pointer. A free offer has no
  // member to fill and keeps FREE.
  if (offer.price) shop.*(offer.price) = CaptionOf(buy);
  // `fn` is copied because the offer table is local to ShopPanel and is gone by the time the
  // button is tapped.
  buy.onClick.AddListener([&shop, fn = offer.buy] { fn(shop); });
  // NoAds and NoAdsPlus are the flagged entries. Packs such as the Ultimate Pack also include ad
  // removal but are not flagged, so their rows are not collected here.
  if (offer.removesAdsOnly) shop.removeAdsOffers.push_back(&row);
  return row;
}

// The full price over the limited offer's button (moved down to make room), struck through.
void FullPriceNote(GameObject& row, Shop& shop) {
  // The button goes from 60 to 56 high and its centre from 3 above the row's middle to 10 below
  // it. In a row of 96 its top edge is then 30 below the row's top, clear of the note, which ends
  // at 24. Before the move the edge was at 15 and would have overlapped it.
  if (GameObject* button = row.FindChild("BuyButton")) {
    RectOf(*button).Place({1.0f, 0.5f}, {124.0f, 56.0f}, {-12.0f, -10.0f});
  }
  GameObject& note = Node(row, "FullPrice");
  RectOf(note).Place({1.0f, 1.0f}, {124.0f, 22.0f}, {-12.0f, -2.0f});
  RectOf(Label(note, "Caption", "was", 15, kSoft, false, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {40.0f, 22.0f}, {6.0f, 0.0f});
  // Empty until the full price is written through LimitedPackFullPrice, which is set at the end of
  // this function.
  engine::Text& full = Label(note, "Price", "", 15, kSoft, true, TextAnchor::MiddleRight);
  RectOf(full.gameObject()).Place({1.0f, 0.5f}, {84.0f, 22.0f}, {-6.0f, 0.0f});
  // Held to the right like the price, so it crosses the end of the text; its width is a fixed 46,
  // not measured from the text.
  RectOf(Shape(note, "Strike", kRed).gameObject()).Place({1.0f, 0.5f}, {46.0f, 2.0f}, {-5.0f, 0.0f});
  shop.LimitedPackFullPrice = &full;
}

// The panel: a card with its title, a close button and the scrolling list of offers.
GameObject& ShopPanel(GameObject& root, Shop& shop, bool withLimited) {
  GameObject& card = ModalPanel(root, "ShopPanel", "Shop", {500.0f, 860.0f}, kPanel);
  // The card's parent is stored rather than the card, so switching it off hides everything beneath
  // it, the card included.
  shop.shopPanel = card.Parent();
  engine::Button& close =
      RaisedButton(card, "CloseButton", {1.0f, 1.0f}, {64.0f, 60.0f}, {-16.0f, -20.0f}, kRed, kRedShadow);
  // Child(1) is the part of a raised button that carries its icon, the one LevelOffers calls
  // `face`. The index depends on the order in which RaisedButton adds its children, so a change
  // there affects each use of Child(1) here.
  RectOf(Icon(close.gameObject().Child(1), "Icon", kClose, 30, kWhite).gameObject()).Stretch();
  close.onClick.AddListener([&shop] { shop.CloseShop(); });

  const std::vector<Offer> offers = ShopOffers(withLimited);
  // One gap fewer than there are rows, as nothing follows the last one: 14 offers give 14 * 104 -
  // 8 = 1448 and 13 give 1344. The table has at least 13 entries, so the result cannot be
  // negative.
  const float height = static_cast<float>(offers.size()) * (kRowHeight + kRowGap) - kRowGap;
  GameObject& viewport = Node(card, "Viewport");
  // Insets of 16 at the sides, 20 at the bottom and 104 at the top, where the title and the close
  // button are.
  RectOf(viewport).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {16.0f, 20.0f}, {-16.0f, -104.0f});
  // Cuts off the rows that lie outside the viewport; without it the long list would be drawn over
  // the title and past the card.
  viewport.AddComponent<engine::RectMask>();
  GameObject& content = Node(viewport, "Content");
  // Both anchors are on the viewport's top edge and the lower offset is -height, so the content
  // starts at the top, hangs down by exactly its rows and keeps the viewport's width.
  RectOf(content).Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -height}, {0.0f, 0.0f});
  engine::ScrollRect& scroll = viewport.AddComponent<engine::ScrollRect>();
  // The scroll keeps pointers to these two rectangles, which belong to its own object and that
  // object's child.
  scroll.content = &RectOf(content);
  scroll.viewport = &RectOf(viewport);
  shop.shopScrollRect = &scroll;
  for (size_t i = 0; i < offers.size(); ++i) {
    GameObject& row = OfferRow(content, shop, offers[i], static_cast<int>(i));
    // Found by its object name, so renaming the entry in ShopOffers without changing this text
    // would leave out the note and LimitedPackFullPrice. It has to come after OfferRow, whose
    // button it moves.
    if (std::string(offers[i].name) == "LimitedStarterToolkit") FullPriceNote(row, shop);
  }
  return card;
}

// --- the offer pop-up ------------------------------------------------------------------------

struct Pack {
  const char* name;
  const char* glyph;
  vec4 color;
  const char* title;
  const char* contents;
  engine::Text* Shop::*price;
  // A plain member pointer is enough here, as none of the packs calls a Shop method that needs an
  // argument.
  void (Shop::*buy)();
};

// Builds one pack in the middle of the pop-up and leaves it switched off. The packs all take the
// same place, so they are meant to be shown one at a time.
GameObject& OfferPack(GameObject& popUp, Shop& shop, PopUpScript& script, const Pack& pack) {
  engine::Image& card = Shape(popUp, pack.name, kPanel);
  card.raycastTarget = true;
  GameObject& o = card.gameObject();
  RectOf(o).Place({0.5f, 0.5f}, {460.0f, 580.0f});
  RectOf(Label(o, "Badge", "SPECIAL OFFER", 22, kGold, true).gameObject())
      .Place({0.5f, 1.0f}, {300.0f, 34.0f}, {0.0f, -22.0f});
  RectOf(Label(o, "Title", pack.title, 42, kWhite, true).gameObject())
      .Place({0.5f, 1.0f}, {420.0f, 60.0f}, {0.0f, -58.0f});
  RectOf(Icon(o, "Icon", pack.glyph, 120, pack.color).gameObject()).Place({0.5f, 1.0f}, {180.0f, 160.0f},
                                                                          {0.0f, -130.0f});
  RectOf(Label(o, "Contents", pack.contents, 26, kSoft).gameObject())
      .Place({0.5f, 1.0f}, {400.0f, 90.0f}, {0.0f, -300.0f});
  engine::Button& buy = CaptionButton(o, "BuyButton", "BUY", {0.5f, 0.0f}, {300.0f, 84.0f}, {0.0f, 40.0f}, kGreen,
                                      kGreenShadow, nullptr, 34);
  // These are other Shop members than the ones the list fills: in the level the same product can
  // have a button in both places, and each needs its own price label.
  shop.*(pack.price) = CaptionOf(buy);
  // The member pointer is copied, as the array of packs ends with OfferPopUp while the listener
  // stays.
  buy.onClick.AddListener([&shop, fn = pack.buy] { (shop.*fn)(); });
  engine::Button& close =
      RaisedButton(o, "CloseButton", {1.0f, 1.0f}, {56.0f, 52.0f}, {-12.0f, -12.0f}, kRed, kRedShadow);
  RectOf(Icon(close.gameObject().Child(1), "Icon", kClose, 26, kWhite).gameObject()).Stretch();
  close.onClick.AddListener([&script] { script.ClosePack(); });
  o.SetActive(false);
  return o;
}

GameObject& OfferPopUp(GameObject& root, Shop& shop) {
  engine::Image& shade = Shape(root, "OfferPopUp", kShade);
  shade.raycastTarget = true;  // the board behind takes no tap
  GameObject& popUp = shade.gameObject();
  RectOf(popUp).Stretch();
  PopUpScript& script = popUp.AddComponent<PopUpScript>();
  script.shop = &shop;
  // The children are the packs. The first two only remove ads; the last one is never drawn at
  // random (a cross-promotion slot for ad removal).
  const Pack packs[] = {
      {"NoAdsPack", kBan, kRed, "No Ads", "Play without interstitials and banners", &Shop::PopUp_NoAdsPrice,
       &Shop::NoAdsButton},
      {"NoAdsPlusPack", kBan, kGold, "No Ads Plus", "No ads, and 500 coins on top", &Shop::PopUp_NoAdsPlusPrice,
       &Shop::NoAdsPlusButton},
      {"StarterToolkitPack", kWrench, kCyan, "Starter Toolkit", "500 coins, 3 of each power-up and no ads",
       &Shop::PopUp_StarterToolkitPrice, &Shop::StarterToolkitButton},
      {"BuilderPack", kCubes, kGold, "Builder Pack", "500 coins and 10 of each power-up",
       &Shop::PopUp_BuilderPackPrice, &Shop::BuilderPackButton},
      {"PowerUpsPack", kBolt, kPink, "Power-Ups Pack", "5 Hollow Cars and 5 Pedestrian Vanishes",
       &Shop::PopUp_PowerUpsPacksPrice, &Shop::PowerUpsPacksButton},
      {"GemsPack", kDiamond, kCyan, "Gems Pack", "3000 coins", &Shop::PopUp_GemsPackPrice, &Shop::GemsPackButton},
      {"UltimatePack", kStar, kGold, "Ultimate Pack", "1000 coins, 5 of each power-up and no ads",
       &Shop::PopUp_UltimatePackPrice, &Shop::UltimatePackButton},
      {"CrossNoAdsPack", kBan, kRed, "No Ads", "Enjoy every level without ads", &Shop::Cross_Popup_NoAdsPrice,
       &Shop::NoAdsButton},
  };
  for (const Pack& pack : packs) {
    GameObject& o = OfferPack(popUp, shop, script, pack);
    // The script gets a direct pointer to this pack, found by name, so the name here and the one
    // in the table have to change together.
    if (std::string(pack.name) == "StarterToolkitPack") script.starterToolKit = &o;
  }
  // The pop-up starts hidden and so does each pack in it, so showing an offer takes two things:
  // this object and one pack switched on.
  popUp.SetActive(false);
  return popUp;
}

// The level's own offers under its top bar: ad removal (left) and the VIP pack (right).
void LevelOffers(engine::Scene& scene, Shop& shop, UIManager& ui, GameObject& popUp) {
  GameObject& hud = scene.CreateObject("ShopHud");
  // Under the level canvas: its panels and their shades cover these buttons.
  hud.AddComponent<engine::Canvas>().sortingOrder = -1;
  engine::Button& noAds =
      RaisedButton(hud, "RemoveAdsButton", {0.0f, 1.0f}, {140.0f, 48.0f}, {14.0f, -110.0f}, kRed, kRedShadow);
  GameObject& face = noAds.gameObject().Child(1);
  RectOf(Icon(face, "Icon", kBan, 24, kWhite).gameObject()).Place({0.0f, 0.5f}, {36.0f, 36.0f}, {8.0f, 0.0f});
  RectOf(Label(face, "Label", "No Ads", 22, kWhite, true, TextAnchor::MiddleLeft).gameObject())
      .Place({0.0f, 0.5f}, {90.0f, 48.0f}, {46.0f, 0.0f});
  noAds.onClick.AddListener([&shop] { shop.NoAdsButton(); });
  // The UIManager gets the button's own object, so hiding it removes the offer and leaves the VIP
  // button on the same canvas alone.
  ui.removeAdsPanel = &noAds.gameObject();

  engine::Button& vip =
      RaisedButton(hud, "VipButton", {1.0f, 1.0f}, {64.0f, 60.0f}, {-14.0f, -110.0f}, kOrange, kOrangeShadow);
  RectOf(Icon(vip.gameObject().Child(1), "Icon", kGift, 30, kWhite).gameObject()).Stretch();
  VipPopUp& vipPopUp = vip.gameObject().AddComponent<VipPopUp>();
  // This has to be the pop-up itself and not one of its packs, because ButtonPressed both tests
  // and sets the active state of this object.
  vipPopUp.popUpScript = &popUp;
  vip.onClick.AddListener([&vipPopUp] { vipPopUp.ButtonPressed(); });
}

}  // namespace

void AddInAppPurchaser(engine::Scene& scene) {
  GameObject& root = scene.CreateObject("InAppPurchaser");
  // Over the screens and the app-open cover, under the test ads and the purchase sheet.
  root.AddComponent<engine::Canvas>().sortingOrder = 950;
  quillora::InAppPurchaser& purchaser = root.AddComponent<quillora::InAppPurchaser>();
  namespace ids = platform::StoreProducts;
  using quillora::ProductType;
  // The products whose offers include ad removal are NonConsumable, bought once and kept; those
  // that hold only coins or power-ups are Consumable and can be bought again. A new offer needs an
  // entry here as well as in the tables above.
  purchaser.SKUS = {
      {std::string(ids::kMegaPack), "Mega Pack", ProductType::NonConsumable},
      {std::string(ids::kElitePack), "Elite Pack", ProductType::NonConsumable},
      {std::string(ids::kCoins1000), "1000 Coins", ProductType::Consumable},
      {std::string(ids::kCoins3000), "3000 Coins", ProductType::Consumable},
      {std::string(ids::kCoins6000), "6000 Coins", ProductType::Consumable},
      {std::string(ids::kNoAds), "No Ads", ProductType::NonConsumable},
      {std::string(ids::kNoAdsPlus), "No Ads Plus", ProductType::NonConsumable},
      {std::string(ids::kStarterToolkit), "Starter Toolkit", ProductType::NonConsumable},
      {std::string(ids::kBuilderPack), "Builder Pack", ProductType::Consumable},
      {std::string(ids::kPowerUpsPack), "Power-Ups Pack", ProductType::Consumable},
      {std::string(ids::kGemsPack), "Gems Pack", ProductType::Consumable},
      {std::string(ids::kUltimatePack), "Ultimate Pack", ProductType::NonConsumable},
      {std::string(ids::kStarterLimited), "Starter Toolkit (Limited Time)", ProductType::NonConsumable},
  };
  GameObject& card = ModalPanel(root, "AckDialog", "Thank you!", {460.0f, 400.0f}, kPanel);
  // As with the shop panel, the bridge gets the card's parent, so the whole dialog is shown and
  // hidden together.
  purchaser.AckDialog = card.Parent();
  RectOf(Icon(card, "Icon", "\uf058", 72, kGreen).gameObject()).Place({0.5f, 1.0f}, {120.0f, 90.0f}, {0.0f, -92.0f});
  engine::Text& text = Label(card, "Text", "", 26, kSoft);
  RectOf(text.gameObject()).Place({0.5f, 1.0f}, {400.0f, 110.0f}, {0.0f, -186.0f});
  // The label starts empty and the bridge keeps a pointer to it, so the text can be set for each
  // purchase.
  purchaser.prodTxt = &text;
  // Capturing the bridge by reference holds because the button sits beneath the bridge's own
  // object and goes when it goes.
  CaptionButton(card, "OkButton", "OK", {0.5f, 0.0f}, {240.0f, 76.0f}, {0.0f, 30.0f}, kGreen, kGreenShadow)
      .onClick.AddListener([&purchaser] { purchaser.HideAckDialog(); });
}

// Meant to be called once per menu canvas: each call adds another plus, Button and set of
// listeners to the same top bar. The bar's parts are looked up by path, and a missing one is
// skipped, so the shop is still built but lacks that way in.
Shop& BuildMainMenuShop(engine::Scene& scene, GameObject& menuCanvas) {
  GameObject& root = scene.CreateObject("ShopCanvas");
  root.AddComponent<engine::Canvas>().sortingOrder = 32;
  Shop& shop = root.AddComponent<Shop>();
  ShopPanel(root, shop, true);
  // The coin box of the top bar opens the shop: a plus on it says so.
  if (GameObject* coins = menuCanvas.Find("TopBar/Coins")) {
    // Lets the box's image receive the tap that the Button added below listens for.
    if (engine::Image* box = coins->GetComponent<engine::Image>()) box->raycastTarget = true;
    GameObject& plus = Shape(*coins, "Plus", kGreen).gameObject();
    RectOf(plus).Place({1.0f, 0.5f}, {30.0f, 30.0f}, {-8.0f, 0.0f});
    RectOf(Icon(plus, "Icon", kPlus, 20, kWhite).gameObject()).Stretch();
    coins->AddComponent<engine::Button>().onClick.AddListener([&shop] { shop.OpenShop(); });
  }
  // The top bar's "No Ads" buys the ad removal straight away.
  if (GameObject* noAds = menuCanvas.Find("TopBar/RemoveAdsButton")) {
    if (engine::Button* button = noAds->GetComponent<engine::Button>()) {
      button->onClick.AddListener([&shop] { shop.NoAdsButton(); });
    }
  }
  return shop;
}

// The order matters: ShopPanel sets shopPanel before it is copied to `ui`, and the pop-up has to
// exist before LevelOffers gives it to the VIP button. The list is built without the limited
// offer.
Shop& BuildLevelShop(engine::Scene& scene, UIManager& ui) {
  GameObject& root = scene.CreateObject("ShopCanvas");
  // Over the level's panels: the failed panel opens the shop over itself.
  root.AddComponent<engine::Canvas>().sortingOrder = 5;
  Shop& shop = root.AddComponent<Shop>();
  ShopPanel(root, shop, false);
  // The UIManager and the Shop now point to the same object, so either one showing or hiding it
  // affects both.
  ui.Shop_ = shop.shopPanel;
  GameObject& popUp = OfferPopUp(root, shop);
  shop.offerPopUp = &popUp;
  LevelOffers(scene, shop, ui, popUp);
  return shop;
}

}  // namespace game
