#pragma once
// The rendering quality the game asks for, in one process-wide record: the renderer and the
// window read it every frame, the device-quality tiers write it, tests read it back.
//
// The frame rate has two writers that must not undo each other: the level scene asks for its
// own rate (engine::Application::targetFrameRate, 200) at every opening, while a quality tier or
// the battery-saving mode caps it. The cap is kept apart here, so a scene opening after the
// device was rated cannot lift it; the window keeps to FrameRate(), the smaller of the two.

#include <algorithm>

#include "engine/core/Application.h"

namespace engine {

struct RenderSettings {
  // Distance in world units up to which shadows are drawn; 0: none. Default 30 (the top tier).
  float shadowDistance = 30.0f;
  // Mipmap levels dropped from every texture (0: full resolution). Default 0.
  int globalTextureMipmapLimit = 0;
  bool anisotropicFiltering = true;  // default on
  int antiAliasing = 2;              // multisampling samples; 0 for none. Default 2
  // 0: present at once; 1: wait for every display refresh. Default 1.
  int vSyncCount = 1;
  // The cap on the frame rate set by a quality tier or the battery-saving mode; -1: none.
  int targetFrameRate = -1;

  // The one record of the process.
  static RenderSettings& Current() {
    static RenderSettings settings;
    return settings;
  }
  // Back to a fresh process's values (tests, a second launch in one process).
  static void Reset() { Current() = RenderSettings{}; }

  // The frame rate to keep to: the one the game asks for, capped; -1: the display's own.
  static int FrameRate() {
    const int asked = Application::targetFrameRate;
    const int cap = Current().targetFrameRate;
    if (cap <= 0) return asked;
    if (asked <= 0) return cap;
    return std::min(asked, cap);
  }
};

}  // namespace engine
