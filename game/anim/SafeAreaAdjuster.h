#pragma once
// Fits a rect to the screen's safe area (clear of notches and rounded corners) once, when it
// starts: its anchors become the safe area's fractions of the screen and its offsets zero.
// The screen size and safe area are the scene's (the frontend or the device stand-in keeps them);
// with no safe area set, the parent canvas's is used, and with none there the whole screen.

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SafeAreaAdjuster : public engine::Component {
 public:
  engine::RectTransform* rectTransform = nullptr;  // null: the object's own
  engine::Camera* uiCamera = nullptr;              // not used
  engine::Camera* gameCamera = nullptr;            // not used
  int screenWidth = 540;                           // pixels; default the reference portrait screen
  int screenHeight = 960;
  engine::Rect safeArea;  // pixels from the bottom-left; empty: the canvas's safe area

  // Applies the safe area now (Start does it once).
  void Apply();

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
