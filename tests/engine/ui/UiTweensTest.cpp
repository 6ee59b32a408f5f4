// Tweens of UI values: each reaches its end value through the expected midpoint, touches only its
// own channel, stays inside its range, and stops with its component.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace engine {
namespace {

// Runs UI tweens on one object that carries each kind of component they can move, and advances
// time by hand so that the value at half and at full duration can be predicted. A tween function
// takes the Tweens that will run it, the target, the end value and the duration, and returns a
// handle on which the ease is set before the first step. Most tests use the fixture's own Tweens;
// the last one uses those of a World, because it is about tweens whose component is destroyed.
class UiTweensTest : public ::testing::Test {
 public:  // the cases below reach in through a reference
  UiTweensTest() : root(GameObject::CreateTemplate("ui")) {
    image = &root->AddComponent<Image>();
    text = &root->AddComponent<Text>();
    group = &root->AddComponent<CanvasGroup>();
    rect = &root->AddComponent<RectTransform>();
    scroll = &root->AddComponent<ScrollRect>();
    // Switched on for the cases that scroll sideways or on both axes.
    scroll->horizontal = true;
  }
  // The same step goes in for both arguments, so the result does not depend on which of them a
  // tween follows.
  void Step(float dt) { tweens.Update(dt, dt); }

  // Owns the components; the raw pointers below are borrowed from it and are valid only while it
  // lives.
  std::unique_ptr<GameObject> root;
  Image* image = nullptr;
  Text* text = nullptr;
  CanvasGroup* group = nullptr;
  RectTransform* rect = nullptr;
  ScrollRect* scroll = nullptr;
  // Declared after root and therefore destroyed before it, so no tween outlives the components it
  // writes to.
  Tweens tweens;
};

TEST_F(UiTweensTest, EachTweenMovesItsValueLinearlyToTheEnd) {
  struct Case {
    const char* what;
    std::function<Tween(UiTweensTest&)> start;
    std::function<float(UiTweensTest&)> read;
    // With a linear ease the middle is the mean of start and end: the text fade from 1 to 0.2
    // passes 0.6. The trailing underscore keeps the number apart from the function that starts the
    // tween.
    float start_, middle, end;
  };
  const std::vector<Case> cases = {
      {"image fade", [](UiTweensTest& t) { return Fade(t.tweens, *t.image, 0.0f, 1.0f); },
       [](UiTweensTest& t) { return t.image->Alpha(); }, 1.0f, 0.5f, 0.0f},
      {"text fade", [](UiTweensTest& t) { return Fade(t.tweens, *t.text, 0.2f, 1.0f); },
       [](UiTweensTest& t) { return t.text->Alpha(); }, 1.0f, 0.6f, 0.2f},
      {"group fade", [](UiTweensTest& t) { return Fade(t.tweens, *t.group, 0.0f, 1.0f); },
       [](UiTweensTest& t) { return t.group->alpha; }, 1.0f, 0.5f, 0.0f},
      {"image colour (red channel)",
       [](UiTweensTest& t) { return Color(t.tweens, *t.image, {0, 1, 1, 1}, 1.0f); },
       [](UiTweensTest& t) { return t.image->color.x; }, 1.0f, 0.5f, 0.0f},
      {"text colour (green channel)",
       [](UiTweensTest& t) { return Color(t.tweens, *t.text, {1, 0.5f, 1, 1}, 1.0f); },
       [](UiTweensTest& t) { return t.text->color.y; }, 1.0f, 0.75f, 0.5f},
      {"fill drains", [](UiTweensTest& t) { return FillAmount(t.tweens, *t.image, 0.0f, 1.0f); },
       [](UiTweensTest& t) { return t.image->fillAmount; }, 1.0f, 0.5f, 0.0f},
      {"anchored position", [](UiTweensTest& t) { return AnchoredPosition(t.tweens, *t.rect, {100, -40}, 1.0f); },
       [](UiTweensTest& t) { return t.rect->anchoredPosition.y; }, 0.0f, -20.0f, -40.0f},
      {"anchored x", [](UiTweensTest& t) { return AnchoredPositionX(t.tweens, *t.rect, 60, 1.0f); },
       [](UiTweensTest& t) { return t.rect->anchoredPosition.x; }, 0.0f, 30.0f, 60.0f},
      {"anchored y", [](UiTweensTest& t) { return AnchoredPositionY(t.tweens, *t.rect, 60, 1.0f); },
       [](UiTweensTest& t) { return t.rect->anchoredPosition.y; }, 0.0f, 30.0f, 60.0f},
      {"scroll to the bottom", [](UiTweensTest& t) { return VerticalNormalizedPosition(t.tweens, *t.scroll, 0.0f, 1.0f); },
       [](UiTweensTest& t) { return t.scroll->VerticalNormalizedPosition(); }, 1.0f, 0.5f, 0.0f},
      {"scroll right", [](UiTweensTest& t) { return HorizontalNormalizedPosition(t.tweens, *t.scroll, 1.0f, 1.0f); },
       [](UiTweensTest& t) { return t.scroll->HorizontalNormalizedPosition(); }, 0.0f, 0.5f, 1.0f},
      {"scroll both", [](UiTweensTest& t) { return NormalizedPosition(t.tweens, *t.scroll, {0.5f, 0.0f}, 1.0f); },
       [](UiTweensTest& t) { return t.scroll->NormalizedPosition().x; }, 0.0f, 0.25f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
        // One fixture serves the whole loop, so each value a case may have moved goes back to its
        // start before the next case.
        image->color = text->color = {1, 1, 1, 1};
    image->fillAmount = 1.0f;
    group->alpha = 1.0f;
    rect->anchoredPosition = {0, 0};
    // Left edge and top of the content, which is why the horizontal cases start at 0 and the
    // vertical one at 1.
    scroll->SetNormalizedPosition({0, 1});
    // Stops the test on a wrong start, since the middle and end values would then prove nothing.
    ASSERT_FLOAT_EQ(c.read(*this), c.start_);
    // The ease has to be set before the first step, or the halfway value could follow another
    // curve.
    Tween tween = c.start(*this).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(c.read(*this), c.middle, 1e-5f);
    Step(0.5f);
    EXPECT_NEAR(c.read(*this), c.end, 1e-5f);
    // Two halves add up to exactly 1.0 in floating point, so the tween has ended here without a
    // further step.
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(UiTweensTest, FadeLeavesTheColourChannelsAlone) {
  image->color = {0.2f, 0.4f, 0.6f, 1.0f};
  Fade(tweens, *image, 0.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.5f);
  image->color.x = 0.9f;  // someone tints it meanwhile: the fade leaves that alone
  Step(0.5f);
  // A fade that wrote back the whole colour it saw at the start would return red to 0.2; the kept
  // 0.9 shows that it writes alpha only.
  EXPECT_EQ(image->color, glm::vec4(0.9f, 0.4f, 0.6f, 0.0f));
}

TEST_F(UiTweensTest, OvershootingEasesStayInRange) {
  // OutBack overshoots its end; a fill or a scroll position past 0..1 means nothing.
  image->fillAmount = 0.0f;
  FillAmount(tweens, *image, 1.0f, 1.0f).SetEase(Ease::OutBack);
  scroll->SetVerticalNormalizedPosition(0.0f);
  VerticalNormalizedPosition(tweens, *scroll, 1.0f, 1.0f).SetEase(Ease::OutBack);
  // The peaks are tracked because an overshooting ease settles back on its end value, so the final
  // value alone would look right even without a clamp.
  float highestFill = 0.0f, highestScroll = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Step(0.01f);
    highestFill = std::max(highestFill, image->fillAmount);
    highestScroll = std::max(highestScroll, scroll->VerticalNormalizedPosition());
  }
  EXPECT_FLOAT_EQ(highestFill, 1.0f);
  EXPECT_FLOAT_EQ(highestScroll, 1.0f);
}

TEST_F(UiTweensTest, TweensStopWithTheirComponent) {
  // A separate world with its own tweens; the fixture's object and Tweens play no part in this
  // test.
  World world;
  GameObject& panel = world.CreateObject("panel");
  Image& img = panel.AddComponent<Image>();
  CanvasGroup& cg = panel.AddComponent<CanvasGroup>();
  Fade(world.tweens(), img, 0.0f, 1.0f);
  FillAmount(world.tweens(), img, 0.0f, 1.0f);
  Fade(world.tweens(), cg, 0.0f, 1.0f);
  // Two tweens may run on one component at the same time, and they are counted by the address of
  // their target.
  EXPECT_EQ(world.tweens().CountFor(&img), 2);
  // Kill returns how many tweens it ended: the group's single fade, leaving the image's two
  // running.
  EXPECT_EQ(world.tweens().Kill(&cg), 1);
  world.Destroy(img);
  // The frame lasts 0.01 s and the tweens 1 s, so they cannot have finished by themselves; the
  // count reaches 0 because the image is gone.
  world.Frame(0.01);
  EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
