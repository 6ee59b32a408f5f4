// Layout: anchors, pivots and sizes on different screens, scaling about the pivot, the safe area,
// scroll views, and the two ways of asking (the whole tree, one object) agreeing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, float tolerance = 1e-3f) {
  EXPECT_NEAR(r.min.x, min.x, tolerance);
  EXPECT_NEAR(r.min.y, min.y, tolerance);
  EXPECT_NEAR(r.max.x, max.x, tolerance);
  EXPECT_NEAR(r.max.y, max.y, tolerance);
}

class RectLayoutTest : public ::testing::Test {
 protected:
  RectLayoutTest() : root(world.CreateObject("Canvas")), canvas(root.AddComponent<Canvas>()) {}

  RectTransform& Add(GameObject& parent, const char* name) { return parent.AddChild(name).AddComponent<RectTransform>(); }

  World world;
  GameObject& root;
  Canvas& canvas;
};

TEST_F(RectLayoutTest, CanvasScalesWithTheScreen) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  const Case cases[] = {
      {540, 960, 0.5f, 1.0f},   {1080, 1920, 0.5f, 2.0f}, {1080, 960, 0.0f, 2.0f},
      {1080, 960, 1.0f, 1.0f},  {1080, 960, 0.5f, 1.41421f},  // halfway in log space: sqrt(2 x 1)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.w, c.h), c.scale, 1e-4f);
    ExpectRect(canvas.CanvasRect(c.w, c.h), {0, 0}, glm::vec2(c.w, c.h) / c.scale, 1e-2f);
  }
}

TEST_F(RectLayoutTest, AnchorsPivotAndSizeOnTwoScreens) {
  RectTransform& label = Add(root, "label");
  label.Place({0.5f, 1.0f}, {300, 70}, {0, -24});  // top centre, hanging 24 below the edge
  RectTransform& corner = Add(root, "corner");
  corner.Place({1.0f, 1.0f}, {200, 60}, {-20, -30});  // top right
  RectTransform& bar = Add(root, "bar");
  bar.Stretch({0, 0}, {1, 0}, {10, 0}, {-10, 0});  // bottom strip, inset 10 at the sides...
  bar.sizeDelta.y = 80;  // ...80 high, centred on the bottom edge
  RectTransform& offCentre = Add(root, "offCentre");
  offCentre.pivot = {0, 0};  // anchored at the centre, growing up and right from there
  offCentre.sizeDelta = {50, 40};
  offCentre.anchoredPosition = {5, 10};

  struct Case {
    int w, h;
    RectTransform* rect;
    glm::vec2 min, max;  // pixels
  };
  const Case cases[] = {
      {540, 960, &label, {120, 866}, {420, 936}},       {1080, 1920, &label, {240, 1732}, {840, 1872}},
      {540, 960, &corner, {320, 870}, {520, 930}},      {1080, 1920, &corner, {640, 1740}, {1040, 1860}},
      {540, 960, &bar, {10, -40}, {530, 40}},           {1080, 1920, &bar, {20, -80}, {1060, 80}},
      {540, 960, &offCentre, {275, 490}, {325, 530}},   {1080, 1920, &offCentre, {550, 980}, {650, 1060}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect->gameObject().Name() + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
    ExpectRect(c.rect->ScreenRect(c.w, c.h), c.min, c.max);
  }
}

TEST_F(RectLayoutTest, OffsetsMoveOneEdgeOnly) {
  RectTransform& r = Add(root, "r");
  r.Stretch();
  r.pivot = {0.25f, 0.75f};
  r.SetOffsetMin({10, 20});
  r.SetOffsetMax({-30, -40});
  EXPECT_EQ(r.OffsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(r.OffsetMax(), glm::vec2(-30, -40));
  ExpectRect(r.ScreenRect(540, 960), {10, 20}, {510, 920});
}

TEST_F(RectLayoutTest, ScaleActsAboutThePivotAndOnChildren) {
  RectTransform& panel = Add(root, "panel");
  panel.Place({0.5f, 0.5f}, {200, 100});
  panel.pivot = {0, 0};  // grows from its lower-left corner at the screen's centre
  panel.anchoredPosition = {0, 0};
  panel.transform().SetLocalScale({2, 0.5f, 1});
  RectTransform& child = Add(panel.gameObject(), "child");
  child.Place({1, 1}, {20, 20});  // in the panel's upper-right corner, squeezed with it
  ExpectRect(panel.ScreenRect(540, 960), {270, 480}, {670, 530});
  ExpectRect(child.ScreenRect(540, 960), {630, 520}, {670, 530});
  // The local position adds to the anchored position, so transform tweens move UI objects.
  panel.transform().SetLocalPosition({10, 0, 0});
  ExpectRect(panel.ScreenRect(540, 960), {280, 480}, {680, 530});
}

TEST_F(RectLayoutTest, SafeAreaPanelKeepsTheHudClearOfTheNotch) {
  // A 1080 x 2340 phone with 90 px of notch on top and 60 px of gesture bar at the bottom.
  const int w = 1080, h = 2340;
  canvas.safeArea = Rect::FromPositionSize({0, 60}, {1080, 2190});
  RectTransform& safe = Add(root, "SafeArea");
  canvas.FitToSafeArea(safe, w, h);
  EXPECT_EQ(safe.OffsetMin(), glm::vec2(0, 0));
  EXPECT_EQ(safe.OffsetMax(), glm::vec2(0, 0));
  EXPECT_NEAR(safe.anchorMin.y, 60.0f / 2340.0f, 1e-6f);
  EXPECT_NEAR(safe.anchorMax.y, 2250.0f / 2340.0f, 1e-6f);
  ExpectRect(safe.ScreenRect(w, h), {0, 60}, {1080, 2250}, 1e-2f);

  RectTransform& top = Add(safe.gameObject(), "top");
  top.Place({0.5f, 1.0f}, {300, 70});
  EXPECT_NEAR(top.ScreenRect(w, h).max.y, 2250.0f, 1e-2f);  // touches the notch, not the screen edge

  // No safe area set, or one outside the screen: the whole screen.
  canvas.safeArea = {};
  ExpectRect(canvas.SafeArea(w, h), {0, 0}, {1080, 2340});
  canvas.safeArea = Rect::FromPositionSize({5000, 0}, {10, 10});
  ExpectRect(canvas.SafeArea(w, h), {0, 0}, {1080, 2340});
}

TEST_F(RectLayoutTest, ScrollPositionPlacesTheContent) {
  RectTransform& view = Add(root, "view");
  view.Place({0, 0}, {200, 300}, {0, 0});  // lower-left corner of the screen
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& content = Add(view.gameObject(), "content");
  content.Place({0, 1}, {200, 1000}, {0, 0});
  content.anchorMax = {1, 1};
  content.sizeDelta = {0, 1000};
  scroll.content = &content;

  struct Case {
    float vertical;
    float top;  // of the content, pixels
  };
  for (const Case& c : {Case{1.0f, 300.0f}, Case{0.0f, 1000.0f}, Case{0.5f, 650.0f}, Case{-3.0f, 1000.0f}}) {
    SCOPED_TRACE(c.vertical);
    scroll.SetVerticalNormalizedPosition(c.vertical);
    const Rect r = content.ScreenRect(540, 960);
    EXPECT_NEAR(r.max.y, c.top, 1e-3f);
    EXPECT_NEAR(r.Height(), 1000.0f, 1e-3f);
  }
  // Content shorter than the view stays at the top wherever the position is.
  content.sizeDelta.y = 100;
  scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content.ScreenRect(540, 960).max.y, 300.0f, 1e-3f);
}

TEST_F(RectLayoutTest, TreeLayoutAndSingleObjectAgree) {
  // Scales, a scroll view, an object without a RectTransform and an inactive branch.
  RectTransform& view = Add(root, "view");
  view.Place({0.5f, 0.5f}, {300, 400});
  view.transform().SetLocalScale({1.5f, 1.5f, 1});
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  GameObject& plain = view.gameObject().AddChild("plain");
  RectTransform& content = Add(plain, "content");
  content.Place({0.5f, 1}, {300, 900});
  scroll.content = &content;
  scroll.viewport = &view;
  scroll.SetVerticalNormalizedPosition(0.3f);
  RectTransform& item = Add(content.gameObject(), "item");
  item.Place({0, 0.5f}, {40, 40}, {30, 0});
  item.transform().SetLocalScale({0.5f, 2, 1});
  RectTransform& hidden = Add(root, "hidden");
  hidden.gameObject().SetActive(false);

  std::vector<UiNode> nodes;
  UiLayout::Build(world, 720, 1280, nodes);
  ASSERT_EQ(nodes.size(), 5u);  // canvas, view, plain, content, item; the inactive one is left out
  for (const UiNode& n : nodes) {
    SCOPED_TRACE(n.object->Name());
    const auto located = UiLayout::Locate(*n.object, 720, 1280);
    ASSERT_TRUE(located);
    EXPECT_EQ(located->screen, n.screen);
    EXPECT_EQ(located->clip, n.clip);
    if (n.parent >= 0) {
      EXPECT_EQ(nodes[static_cast<size_t>(n.parent)].object, n.object->Parent());
    }
  }
  EXPECT_FALSE(hidden.ScreenRect(720, 1280).IsEmpty());  // laid out even while inactive
  GameObject& loose = world.CreateObject("loose");
  EXPECT_TRUE(loose.AddComponent<RectTransform>().ScreenRect(720, 1280).IsEmpty());  // no canvas above
}

}  // namespace
}  // namespace engine
