// The UI drawn into a real GL context (SDL's offscreen driver, no display needed): colours, fill,
// canvas-group alpha, the locked look, masks, hidden objects, text, and the text cache staying
// small. Skipped, with the reason, where no GL 3.3 context can be made.

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/frontend/Window.h"
#include "tests/frontend/OffscreenWindow.h"
#include "engine/frontend/ui/TextTextures.h"
#include "engine/frontend/ui/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::frontend {
namespace {

constexpr int kW = 270, kH = 480;  // half the reference size: the canvas scales by 0.5

class UiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = clearway_test::OpenOffscreenWindow(kW, kH, &error, 0);
    if (!window_) GTEST_SKIP() << "no GL 3.3 core context: " << error;
    ASSERT_TRUE(ui.Init());
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  void TearDown() override {
    if (window_) ui.Shutdown();
  }

  void Render() {
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw(world, kW, kH);
    pixels_.assign(static_cast<size_t>(kW * kH * 4), 0);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  // RGB of a pixel, 0..1, counted from the bottom-left.
  glm::vec3 At(int x, int y) const {
    const size_t i = static_cast<size_t>((y * kW + x) * 4);
    return glm::vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
  }

  Image& AddImage(GameObject& parent, const char* name, glm::vec4 color) {
    Image& image = parent.AddChild(name).AddComponent<Image>();
    image.color = color;
    return image;
  }
  static RectTransform& RectOf(Component& c) { return c.gameObject().AddComponent<RectTransform>(); }

  World world;
  GameObject* canvas = nullptr;
  UiRenderer ui;

 private:
  std::unique_ptr<Window> window_;
  std::vector<unsigned char> pixels_;
};

void ExpectColor(const glm::vec3& got, const glm::vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.02f) << what;
  EXPECT_NEAR(got.y, want.y, 0.02f) << what;
  EXPECT_NEAR(got.z, want.z, 0.02f) << what;
}

TEST_F(UiRendererTest, DrawsImagesInHierarchyOrder) {
  AddImage(*canvas, "Backdrop", {1, 0, 0, 1});  // no RectTransform: fills the canvas
  Image& bar = AddImage(*canvas, "Bar", {0, 1, 0, 1});
  RectOf(bar).Stretch({0, 0}, {1, 0.25f});
  bar.fillAmount = 0.5f;  // the left half of the bottom quarter
  Image& faded = AddImage(*canvas, "Faded", {0, 0, 1, 1});
  RectOf(faded).Place({0, 1}, {200, 200});  // top-left, 100 px on this screen
  faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& locked = AddImage(*canvas, "Locked", {1, 1, 1, 1});
  RectOf(locked).Place({1, 1}, {200, 200});  // top-right
  locked.gameObject().AddComponent<Button>().interactable = false;
  GameObject& window = canvas->AddChild("Window");
  window.AddComponent<RectMask>();
  window.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {100, 100});  // 50 px in the middle
  Image& spill = AddImage(window, "Spill", {1, 1, 0, 1});
  RectOf(spill).Place({0.5f, 0.5f}, {300, 40});  // wider than the window
  AddImage(*canvas, "Hidden", {1, 0, 1, 1}).gameObject().SetActive(false);

  Render();
  ExpectColor(At(30, 30), {0, 1, 0}, "filled part of the bar");
  ExpectColor(At(240, 30), {1, 0, 0}, "unfilled part shows the backdrop");
  ExpectColor(At(30, 450), {0.5f, 0, 0.5f}, "half-transparent group over red");
  const float grey = 0.78f * 0.5f;  // the locked tint, half transparent
  ExpectColor(At(240, 450), {grey + 0.5f, grey, grey}, "locked button over red");
  ExpectColor(At(135, 240), {1, 1, 0}, "inside the mask");
  ExpectColor(At(100, 240), {1, 0, 0}, "the spill outside the mask is cut");
}

TEST_F(UiRendererTest, DrawsTextInsideItsRect) {
  AddImage(*canvas, "Backdrop", {0, 0, 0.5f, 1});
  Text& label = canvas->AddChild("Label").AddComponent<Text>();
  RectOf(label).Place({0, 0}, {270, 480});  // the lower-left quarter of the screen
  label.text = "Level 12";
  label.fontSize = 60;
  label.alignment = TextAnchor::UpperLeft;
  Render();

  // Glyph pixels are whitish; they all lie in the rect's upper-left part, none elsewhere.
  auto lit = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += At(x, y).x > 0.5f;
    }
    return n;
  };
  EXPECT_GT(lit(0, 180, 135, 240), 150);  // 30 px text at the top of the 135 x 240 rect
  EXPECT_EQ(lit(0, 0, 135, 170), 0);
  EXPECT_EQ(lit(135, 0, kW, kH), 0);
  EXPECT_EQ(lit(0, 240, 135, kH), 0);

  label.alignment = TextAnchor::LowerRight;
  label.color = {1, 1, 1, 0};  // invisible: nothing drawn
  Render();
  EXPECT_EQ(lit(0, 0, kW, kH), 0);
  label.color.w = 1.0f;
  Render();
  EXPECT_GT(lit(70, 0, 135, 40), 150);
  EXPECT_EQ(lit(0, 60, kW, kH), 0);
}

TEST_F(UiRendererTest, FlatQuadsShareDrawCallsAcrossTextsThatDoNotOverlapThem) {
  // Two panels side by side, each with its label, and a cover over the first one, label and all.
  auto panel = [&](const char* name, glm::vec4 color, float side) -> Image& {
    Image& image = AddImage(*canvas, name, color);
    RectOf(image).Place({side, 0.5f}, {240, 240});
    return image;
  };
  auto label = [&](const char* name, const char* text, float side) {
    Text& t = canvas->AddChild(name).AddComponent<Text>();
    RectOf(t).Place({side, 0.5f}, {240, 240});
    t.text = text;
    t.fontSize = 90;
    t.bold = true;
    t.alignment = TextAnchor::MiddleCenter;
  };
  panel("PanelA", {1, 0, 0, 1}, 0.0f);
  label("LabelA", "AA", 0.0f);
  panel("PanelB", {0, 1, 0, 1}, 1.0f);
  label("LabelB", "BB", 1.0f);
  panel("Cover", {0, 0, 1, 1}, 0.0f);
  Render();
  // The second panel joins the first one's draw call; the cover cannot: it lies over a label
  // drawn after that call, and has to stay after it.
  EXPECT_EQ(ui.DrawCalls(), 4u);
  int uncovered = 0, glyphs = 0;
  for (int y = 185; y < 295; ++y) {
    for (int x = 5; x < 115; ++x) uncovered += At(x, y) != glm::vec3(0, 0, 1);
    for (int x = 155; x < 265; ++x) glyphs += At(x, y).x > 0.5f;
  }
  EXPECT_EQ(uncovered, 0) << "the first label shows through its cover";
  EXPECT_GT(glyphs, 200) << "the second label is under its panel";
}

TEST_F(UiRendererTest, TextCacheKeepsOnlyRecentTexts) {
  Text& counter = canvas->AddChild("Counter").AddComponent<Text>();
  RectOf(counter).Place({0.5f, 0.5f}, {400, 100});
  for (int i = 0; i < 300; ++i) {
    counter.text = "moves: " + std::to_string(i);
    ui.Draw(world, kW, kH);
  }
  EXPECT_LE(ui.CachedTexts(), TextTextures::kKeepFrames + 1);
  // A fading text keeps its texture: colour is not part of the key.
  counter.text = "steady";
  for (int i = 0; i < 200; ++i) {
    counter.color.w = 1.0f - static_cast<float>(i) / 400.0f;
    ui.Draw(world, kW, kH);
  }
  EXPECT_EQ(ui.CachedTexts(), 1u);
}

}  // namespace
}  // namespace engine::frontend
