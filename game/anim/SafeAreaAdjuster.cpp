/*
 * Converts a pixel rectangle into anchors on a rect. Apply picks the area, logs it, divides its
 * corners by the screen size and zeroes the offsets; it reads the sizes afresh on each call, so it
 * can be called again after they change.
 */
#include "game/anim/SafeAreaAdjuster.h"

#include <cstdio>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {

// As the console prints numbers: no trailing zeros ("540", "0.5").
std::string Num(float v) {
  // std::to_string writes six decimals: "540.000000" loses its zeros and then the bare point,
  // "0.500000" becomes "0.5", and "-0.000000" ends as "-0", returned as "0".
  std::string s = std::to_string(v);
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}
// A vector as the engine's console shows one: two decimals.
std::string Vec(const glm::vec2& v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
  return buffer;
}

}  // namespace

void SafeAreaAdjuster::Start() { Apply(); }

void SafeAreaAdjuster::OnCloned(const engine::CloneMap& map) {
  map.Remap(rectTransform);
  map.Remap(uiCamera);
  map.Remap(gameCamera);
}

void SafeAreaAdjuster::Apply() {
  engine::RectTransform* rect = rectTransform ? rectTransform : gameObject().GetComponent<engine::RectTransform>();
  engine::Rect area = safeArea;
  if (area.IsEmpty()) {
    if (const auto* canvas = gameObject().GetComponentInParent<engine::Canvas>()) {
      area = canvas->SafeArea(screenWidth, screenHeight);
    } else {
      area = engine::Rect::FromPositionSize({0.0f, 0.0f}, {static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
    }
  }
  // Logged ahead of the size check, so the log shows the numbers even when nothing is applied.
  engine::LogInfo("Screen Width: " + std::to_string(screenWidth) + ", Screen Height: " + std::to_string(screenHeight));
  engine::LogInfo("Safe Area: Position(" + Num(area.min.x) + ", " + Num(area.min.y) + "), Size(" + Num(area.Width()) +
                  ", " + Num(area.Height()) + ")");
  if (screenWidth <= 0 || screenHeight <= 0) {
    // Fractions of an empty screen mean nothing: the layout keeps what it has.
    engine::LogWarning("Safe area not applied: the screen has no size yet");
    return;
  }
  if (!rect) return;
  const glm::vec2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  // On a 540 x 960 screen an area from (0, 40) to (540, 920) gives anchors (0, 0.0417) and (1,
  // 0.9583).
  rect->anchorMin = area.min / screen;
  rect->anchorMax = area.max / screen;
  // Offsets are distances from the anchors, so zero puts the rect's edges exactly on the area; any
  // older offset would shift them.
  rect->SetOffsetMin({0.0f, 0.0f});
  rect->SetOffsetMax({0.0f, 0.0f});
  engine::LogInfo("Anchor Min: " + Vec(rect->anchorMin) + ", Anchor Max: " + Vec(rect->anchorMax));
}

}  // namespace game
