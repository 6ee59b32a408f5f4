#include "game/anim/UIImageAnimation.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"

namespace game {

void UIImageAnimation::Start() {
  if (!image) image = gameObject().GetComponent<engine::Image>();
  StartRoutine(Animate());
}

void UIImageAnimation::OnCloned(const engine::CloneMap& map) { map.Remap(image); }

engine::Routine UIImageAnimation::Animate() {
  while (true) {
    // The list is read each time: frames added or removed meanwhile are respected, and an empty
    // list shows nothing rather than indexing past its end.
    const int count = static_cast<int>(animationFrames.size());
    if (count > 0 && image) {
      currentFrameIndex = (currentFrameIndex + 1) % count;
      if (currentFrameIndex < 0) currentFrameIndex += count;
      image->sprite = animationFrames[static_cast<size_t>(currentFrameIndex)];
    }
    co_await engine::WaitSeconds{frameDuration};
  }
}

}  // namespace game
