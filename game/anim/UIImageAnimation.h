#pragma once
// A flip-book on an image: from the start, every `frameDuration` seconds of game time the image
// shows the next sprite of `animationFrames`, wrapping round. The first frame shown is index 1
// (index 0 when there is only one). With no frames the image is left as it is.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"

namespace game {

class UIImageAnimation : public engine::Component {
 public:
  std::vector<std::string> animationFrames;  // sprite names
  float frameDuration = 0.2f;                // seconds per frame; default 0.2
  engine::Image* image = nullptr;            // null: the object's own image, taken at the start
  int currentFrameIndex = 0;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Animate();
};

}  // namespace game
