// Sliders and toggles: the values they keep, the events they send, and taps on them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

// Puts one slider or toggle on a canvas at a known rectangle, changes it through its setters or
// through simulated taps, and compares its state with the events a listener recorded. On the 540 x
// 960 screen used here canvas units are pixels, so a tap's x converts directly into a slider
// value. Silent setters and repeated values must leave the record untouched, while the fill or
// checkmark must follow the state either way.
class UiControlsTest : public ::testing::Test {
 protected:
  UiControlsTest() : canvas(world.CreateObject("Canvas")) { canvas.AddComponent<Canvas>(); }

  template <class T>
  T& AddControl(const char* name) {
    // The rectangle is the same for each control, so two of them in one test would overlap and
    // compete for the same taps.
    GameObject& o = canvas.AddChild(name);
    o.AddComponent<RectTransform>().Place({0, 0}, {200, 40}, {100, 100});  // x 100..300, y 100..140
    return o.AddComponent<T>();
  }

  World world;
  GameObject& canvas;
};

TEST_F(UiControlsTest, SliderKeepsItsValueInsideItsLimits) {
  Slider& slider = AddControl<Slider>("slider");
  std::vector<float> heard;
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  // Each step is applied in order; `heard` is what the listeners got from that step.
  struct Step {
    const char* what;
    // A plain function pointer: the lambdas cannot capture, so the slider is passed in.
    void (*apply)(Slider&);
    float value;
    std::vector<float> heard;
  };
  const Step steps[] = {
      {"inside", [](Slider& s) { s.SetValue(0.25f); }, 0.25f, {0.25f}},
      {"same value again", [](Slider& s) { s.SetValue(0.25f); }, 0.25f, {}},
      {"above the maximum", [](Slider& s) { s.SetValue(7.0f); }, 1.0f, {1.0f}},
      {"a race of 10 levels", [](Slider& s) { s.SetMaxValue(10.0f); }, 1.0f, {}},
      {"whole numbers", [](Slider& s) {
         // The value is 1 at this point and already whole, so the switch sends nothing; 3.6 then
         // rounds to 4 and gives the step's only event.
         s.SetWholeNumbers(true);
         s.SetValue(3.6f);
       }, 4.0f, {4.0f}},
      {"maximum lowered under it", [](Slider& s) { s.SetMaxValue(2.0f); }, 2.0f, {2.0f}},
      {"minimum raised over it", [](Slider& s) {
         // The maximum goes up first because it is still 2 from the step before, below the new
         // minimum of 5. The value 2 is then lifted to 5.
         s.SetMaxValue(10.0f);
         s.SetMinValue(5.0f);
       }, 5.0f, {5.0f}},
      {"without notifying", [](Slider& s) {
         s.SetMinValue(0.0f);
         s.SetMaxValue(10.0f);
         s.SetValueWithoutNotify(8.0f);
       }, 8.0f, {}},
      {"normalised", [](Slider& s) { s.SetNormalizedValue(0.25f); }, 3.0f, {3.0f}},  // 2.5 rounds up
  };
  // The steps share one slider, so their order matters. The last one relies on the range 0..10
  // left by the step before it: 0.25 of that is 2.5, stored as 3.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    heard.clear();
    step.apply(slider);
    EXPECT_FLOAT_EQ(slider.Value(), step.value);
    EXPECT_EQ(heard, step.heard);
  }
}

TEST_F(UiControlsTest, SliderFillFollowsTheValueAndTapsSetIt) {
  Slider& slider = AddControl<Slider>("slider");
  GameObject& fill = slider.gameObject().AddChild("Fill");
  RectTransform& fillRect = fill.AddComponent<RectTransform>();
  fillRect.Stretch();
  slider.fillRect = &fillRect;
  slider.SetMaxValue(4.0f);
  slider.SetValue(1.0f);
  // 1 of 4 is a quarter, so the fill ends at 100 + 0.25 x 200 = 150 pixels.
  EXPECT_FLOAT_EQ(fillRect.anchorMax.x, 0.25f);
  EXPECT_NEAR(fillRect.ScreenRect(540, 960).max.x, 150.0f, 1e-3f);

  // (250 - 100) / 200 = 0.75 of the width, and 0.75 x 4 = 3.
  UiInput::Click(world, {250, 120}, 540, 960);  // three quarters along
  EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
  EXPECT_FLOAT_EQ(fillRect.anchorMax.x, 0.75f);
  slider.interactable = false;
  EXPECT_TRUE(UiInput::Click(world, {110, 120}, 540, 960));  // taken, but changes nothing
  EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
}

TEST_F(UiControlsTest, ToggleFlipsOnTapsAndTellsChanges) {
  Toggle& toggle = AddControl<Toggle>("toggle");
  GameObject& check = toggle.gameObject().AddChild("Checkmark");
  toggle.graphic = &check;
  std::vector<bool> heard;
  toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  ASSERT_TRUE(toggle.IsOn());

  toggle.SetIsOn(true);  // no change, no event
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(UiInput::Click(world, {150, 120}, 540, 960));
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(check.ActiveSelf());
  UiInput::Click(world, {150, 120}, 540, 960);
  EXPECT_TRUE(check.ActiveSelf());
  // The checkmark follows a silent change too, but the list still holds just the two taps.
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check.ActiveSelf());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  toggle.gameObject().SetActive(false);
  // An inactive toggle does not even take the tap. It was off before, so a flip would show as on.
  EXPECT_FALSE(UiInput::Click(world, {150, 120}, 540, 960));
  EXPECT_FALSE(toggle.IsOn());
}

}  // namespace
}  // namespace engine
