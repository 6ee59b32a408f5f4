// Taps on the UI: which control a tap reaches through overlapping objects, canvas groups,
// inactive branches, masks and canvases, what swallows a tap, and click listeners replaced at
// run time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

constexpr int kW = 540, kH = 960;  // the reference size: canvas units are pixels

// A canvas with two overlapping buttons: A at x 100..300 and, drawn over it, B at x 200..400
// (both y 100..200), each counting its clicks. B sits under a holder object so that its
// branch can be grouped or hidden.
struct Board {
  Board() : canvasObject(world.CreateObject("Canvas")) {
    canvasObject.AddComponent<Canvas>();
    a = &AddButton(canvasObject, "A", {100, 100}, aClicks);
    holder = &canvasObject.AddChild("holder");
    b = &AddButton(*holder, "B", {200, 100}, bClicks);
  }

  static Button& AddButton(GameObject& parent, const char* name, glm::vec2 lowerLeft, int& counter) {
    GameObject& o = parent.AddChild(name);
    o.AddComponent<RectTransform>().Place({0, 0}, {200, 100}, lowerLeft);
    o.AddComponent<Image>();
    Button& button = o.AddComponent<Button>();
    button.onClick.AddListener([&counter] { ++counter; });
    return button;
  }

  bool Tap(float x, float y) { return UiInput::Click(world, {x, y}, kW, kH); }

  World world;
  GameObject& canvasObject;
  GameObject* holder = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  int aClicks = 0;
  int bClicks = 0;
};

TEST(UiInputTest, TheTopmostObjectUnderTheTapDecides) {
  struct Case {
    const char* what;
    std::function<void(Board&)> setUp;
    glm::vec2 tap;
    bool taken;
    int aClicks, bClicks;
  };
  const std::vector<Case> cases = {
      {"overlap: the later sibling", [](Board&) {}, {250, 150}, true, 0, 1},
      {"A alone", [](Board&) {}, {150, 150}, true, 1, 0},
      {"nothing there", [](Board&) {}, {250, 500}, false, 0, 0},
      {"right edge is outside (half-open)", [](Board&) {}, {400, 150}, false, 0, 0},
      {"B not interactable swallows the tap", [](Board& s) { s.b->interactable = false; }, {250, 150}, true, 0, 0},
      {"B's group not interactable swallows it",
       [](Board& s) { s.holder->AddComponent<CanvasGroup>().interactable = false; }, {250, 150}, true, 0, 0},
      {"B's group lets taps through",
       [](Board& s) { s.holder->AddComponent<CanvasGroup>().blocksRaycasts = false; }, {250, 150}, true, 1, 0},
      {"a disabled group does nothing",
       [](Board& s) {
         auto& g = s.holder->AddComponent<CanvasGroup>();
         g.interactable = false;
         g.SetEnabled(false);
       },
       {250, 150}, true, 0, 1},
      {"B's parent inactive", [](Board& s) { s.holder->SetActive(false); }, {250, 150}, true, 1, 0},
      {"B destroyed this frame", [](Board& s) { s.world.Destroy(s.b->gameObject()); }, {250, 150}, true, 1, 0},
      {"B's button disabled, its image still takes the tap", [](Board& s) { s.b->SetEnabled(false); }, {250, 150},
       true, 0, 0},
      {"a transparent group still blocks",
       [](Board& s) { s.holder->AddComponent<CanvasGroup>().alpha = 0.0f; }, {250, 150}, true, 0, 1},
      {"a backdrop image over both swallows it",
       [](Board& s) { s.canvasObject.AddChild("backdrop").AddComponent<Image>(); }, {150, 150}, true, 0, 0},
      {"a backdrop that is no raycast target lets it through",
       [](Board& s) { s.canvasObject.AddChild("backdrop").AddComponent<Image>().raycastTarget = false; }, {150, 150},
       true, 1, 0},
      {"a label over both lets it through", [](Board& s) { s.canvasObject.AddChild("label").AddComponent<Text>(); },
       {250, 150}, true, 0, 1},
      {"a raycast label inside B clicks B",
       [](Board& s) {
         GameObject& caption = s.b->gameObject().AddChild("caption");
         caption.AddComponent<RectTransform>().Place({0, 0}, {20, 20}, {0, 0});
         caption.AddComponent<Text>().raycastTarget = true;
         s.b->gameObject().GetComponent<Image>()->raycastTarget = false;
       },
       {205, 105}, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board s;
    c.setUp(s);
    EXPECT_EQ(s.Tap(c.tap.x, c.tap.y), c.taken);
    EXPECT_EQ(s.aClicks, c.aClicks);
    EXPECT_EQ(s.bClicks, c.bClicks);
  }
}

TEST(UiInputTest, ChildrenAndLaterCanvasesDrawOnTop) {
  Board s;
  int childClicks = 0;
  Board::AddButton(s.a->gameObject(), "child", {0, 0}, childClicks).gameObject().GetComponent<RectTransform>()->sizeDelta =
      {50, 50};  // in A's lower-left corner
  s.Tap(110, 110);
  EXPECT_EQ(childClicks, 1);
  EXPECT_EQ(s.aClicks, 0);

  // A second canvas: created earlier or later, its sorting order decides.
  GameObject& overlay = s.world.CreateObject("Overlay");
  Canvas& overlayCanvas = overlay.AddComponent<Canvas>();
  int overlayClicks = 0;
  Board::AddButton(overlay, "O", {100, 100}, overlayClicks);
  s.Tap(150, 150);
  EXPECT_EQ(overlayClicks, 1);  // same order: the one enabled later is on top
  overlayCanvas.sortingOrder = -1;
  s.Tap(150, 150);
  EXPECT_EQ(s.aClicks, 1);
  overlay.SetActive(false);
  overlayCanvas.sortingOrder = 5;
  s.Tap(150, 150);
  EXPECT_EQ(s.aClicks, 2);
}

TEST(UiInputTest, MaskedContentCannotBeTappedOutsideItsViewport) {
  Board s;
  GameObject& view = s.canvasObject.AddChild("view");
  view.AddComponent<RectTransform>().Place({0, 0}, {200, 200}, {0, 500});  // y 500..700
  view.AddComponent<RectMask>();
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  GameObject& content = view.AddChild("content");
  RectTransform& contentRect = content.AddComponent<RectTransform>();
  contentRect.Place({0, 1}, {200, 600});
  scroll.content = &contentRect;
  int itemClicks = 0;
  Button& item = Board::AddButton(content, "item", {0, 0}, itemClicks);  // the content's bottom 100
  item.gameObject().GetComponent<RectTransform>()->sizeDelta = {200, 100};

  // At the top of the list the item lies below the viewport (y 100..200), under A and B's row.
  EXPECT_FALSE(s.Tap(50, 150));
  EXPECT_EQ(itemClicks, 0);
  scroll.SetVerticalNormalizedPosition(0.0f);  // scrolled to the bottom: the item shows at y 500..600
  EXPECT_TRUE(s.Tap(50, 550));
  EXPECT_EQ(itemClicks, 1);
}

TEST(UiInputTest, ButtonsClickOnlyWhenTheyCanReact) {
  Board s;
  EXPECT_TRUE(s.a->Click());
  s.a->interactable = false;
  EXPECT_FALSE(s.a->Click());
  s.a->interactable = true;
  s.a->SetEnabled(false);
  EXPECT_FALSE(s.a->Click());
  EXPECT_TRUE(s.b->Click());
  s.holder->AddComponent<CanvasGroup>().interactable = false;
  EXPECT_FALSE(s.b->Click());
  s.holder->GetComponent<CanvasGroup>()->interactable = true;
  s.canvasObject.SetActive(false);
  EXPECT_FALSE(s.b->Click());
  EXPECT_EQ(s.aClicks, 1);
  EXPECT_EQ(s.bClicks, 1);
}

TEST(UiInputTest, ListenersReplacedAtRunTime) {
  // The fail panel's button: the same button revives on the first failures and skips after.
  Board s;
  std::vector<std::string> heard;
  Button& button = *s.a;
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([&] {
    heard.push_back("revive");
    // Re-pointing the button from its own click: this click still runs every listener it had.
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([&] { heard.push_back("skip"); });
  });
  button.onClick.AddListener([&] { heard.push_back("sound"); });
  s.Tap(150, 150);
  s.Tap(150, 150);
  EXPECT_EQ(heard, (std::vector<std::string>{"revive", "sound", "skip"}));
  EXPECT_EQ(button.onClick.ListenerCount(), 1u);
}

}  // namespace
}  // namespace engine
