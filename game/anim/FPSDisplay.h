#pragma once
// The frame-rate readout: frames and unscaled time are summed, and every `updateInterval` seconds
// the average frame rate and frame time are shown as "FPS: 59.80 (16.72 ms)". In the level scene
// it waits hidden until the window's F3 key toggles it.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace game {

class FPSDisplay : public engine::Component {
 public:
  float fps = 0.0f;
  float frameMS = 0.0f;
  int size = 16;                            // font size of the drawn label
  glm::vec2 position{16.0f, 16.0f};         // the drawn label's offset from the top corner
  int alignment = 1;                        // 1: measured from the right edge
  glm::vec4 colour{0.0f, 1.0f, 0.0f, 1.0f};
  float updateInterval = 0.5f;              // seconds of real time per reading
  engine::Text* textMesh = nullptr;         // null: drawn as a label (see LabelRect)

  // The reading as shown: "FPS: {0:.00} ({1:.00} ms)".
  std::string Label() const { return label_; }
  // Where the drawn label goes on a screen of that width (pixels, y down from the top): 200 x 100
  // at `position`, with alignment 1 its x counted from the right edge less the text's width.
  engine::Rect LabelRect(int screenWidth, float textWidth) const;

  // A number as the readout prints it: two decimals, halves to even, no leading zero below 1.
  static std::string FormatTwoDecimals(double value);
  // Shows or hides the scene's readout (the F3 key); false when the scene has none.
  static bool Toggle(engine::World& world);

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  int frames_ = 0;
  double time_ = 0.0;
  std::string label_;
};

}  // namespace game
