/*
 * On each activation, puts the child pieces back near the top at scattered offsets, then tweens
 * them outward and down while they fade. The generator is seeded afresh each time, so the same
 * seed and children give the same scatter.
 */
#include "game/flow/Confetti.h"

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace game {

void Confetti::OnEnable() {
  engine::Tweens& tweens = world().tweens();
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  engine::GameObject& root = gameObject();
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    engine::GameObject& piece = root.Child(i);
    auto* rect = piece.GetComponent<engine::RectTransform>();
    auto* image = piece.GetComponent<engine::Image>();
    if (!rect || !image) continue;
    // Tweens left over from the last activation would keep writing to the same position and
    // colour.
    tweens.Kill(rect);
    tweens.Kill(image);
    const float x = (unit(random) * 2.0f - 1.0f) * spread;
    const float startY = -unit(random) * 80.0f;
    rect->anchoredPosition = {x * 0.3f, startY};
    image->color.w = 1.0f;
    const float time = duration * (0.7f + 0.3f * unit(random));
    engine::AnchoredPosition(tweens, *rect, {x, startY - fall * (0.6f + 0.4f * unit(random))}, time)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true);
    // The fade waits for 60% of the fall and takes the other 40%, so both end together: a piece
    // falling for 1 s stays solid until 0.6 s.
    engine::Fade(tweens, *image, 0.0f, time * 0.4f).SetDelay(time * 0.6f).SetUpdate(true);
  }
}

}  // namespace game
