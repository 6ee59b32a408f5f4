#pragma once
// Eases the main camera's zoom when its scene starts: the orthographic size goes from what it is
// to `targetOrthographicSize` over `duration` seconds of game time, InOutSine.
//
// In the level scene the board is placed a frame or two after the scene starts, and placing it
// sets the camera's framing (levels 1 and 2 are framed wider). The zoom waits for the board, so
// it starts from that framing rather than being overwritten by it half-way.

#include "engine/core/Component.h"

namespace game {

class CameraController : public engine::Component {
 public:
  float targetOrthographicSize = 5.0f;  // default 5
  float duration = 1.0f;                // seconds; default 1
  // The level scene's choice: its boards are framed at sizes 10 to 24, so a fixed target would
  // crop most of them. With this on, the zoom starts `startWider` times wider than the board's
  // framing and ends on the framing itself. Default off (the zoom goes to the target).
  bool endOnFraming = false;
  float startWider = 1.3f;  // used with endOnFraming; default 1.3

  // Starts the zoom at once from the camera's current size (no main camera: nothing).
  void Zoom();

 protected:
  void Start() override;
};

}  // namespace game
