/*
 * Adds up frames and unscaled time, and turns each full interval into one averaged reading, stored
 * as text and sent to the text object when there is one. Both sums then return to zero, so no
 * frame counts in two readings.
 */
#include "game/anim/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

// Two decimals, halves to even (the rounding of the current mode, which is to-nearest-even).
double RoundTwo(double v) { return std::nearbyint(v * 100.0) / 100.0; }

}  // namespace

std::string FPSDisplay::FormatTwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", RoundTwo(value));
  std::string s = buffer;
  // The ".00" pattern has no digit before the point: 0.5 reads ".50".
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  // -0.25 becomes "-.25"; -0.001 rounds to minus zero, reaches the last line as "-.00" and comes
  // out as ".00".
  if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return s == "-.00" ? ".00" : s;
}

bool FPSDisplay::Toggle(engine::World& world) {
  FPSDisplay* display = world.FindObjectOfType<FPSDisplay>(true);
  if (!display) return false;
  display->gameObject().SetActive(!display->gameObject().ActiveSelf());
  return true;
}

engine::Rect FPSDisplay::LabelRect(int screenWidth, float textWidth) const {
  const float x = alignment == 1 ? static_cast<float>(screenWidth) - position.x - textWidth : position.x;
  return engine::Rect::FromPositionSize({x, position.y}, {200.0f, 100.0f});
}

void FPSDisplay::OnCloned(const engine::CloneMap& map) { map.Remap(textMesh); }

void FPSDisplay::Update() {
  ++frames_;
  time_ += world().clock().UnscaledDeltaTime();
  // The second test keeps a zero interval from dividing by zero time. 30 frames in 0.5017 s read
  // 59.80 and 16.72 ms.
  if (time_ < updateInterval || time_ <= 0.0) return;
  fps = static_cast<float>(RoundTwo(frames_ / time_));
  frameMS = static_cast<float>(RoundTwo(time_ * 1000.0 / frames_));
  label_ = "FPS: " + FormatTwoDecimals(fps) + " (" + FormatTwoDecimals(frameMS) + " ms)";
  if (textMesh) textMesh->SetText(label_);
  frames_ = 0;
  time_ = 0.0;
}

}  // namespace game
