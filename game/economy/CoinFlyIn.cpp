#include "game/economy/CoinFlyIn.h"

#include <array>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/SoundController.h"

namespace game {

using engine::GameObject;

namespace {

// --- where an image stands --------------------------------------------------------------------

const engine::Canvas* OutermostCanvas(const GameObject& o) {
  const engine::Canvas* found = nullptr;
  for (const GameObject* p = &o; p; p = p->Parent()) {
    const engine::Canvas* c = p->GetComponent<engine::Canvas>();
    if (c && c->Enabled()) found = c;
  }
  return found;
}

// Only an image with a rect transform under a canvas is moved by the layout: without one the
// layout stretches it over its parent and ignores its position.
bool PlacedByLayout(const GameObject& image) {
  return image.Parent() && image.GetComponent<engine::RectTransform>() && OutermostCanvas(image);
}

// A point of the flight in the space the image is moved in: its local position when the layout
// places it, else its world position.
struct Point {
  glm::vec3 value{0.0f};
  bool local = false;
};

Point Here(const GameObject& image) {
  if (PlacedByLayout(image)) return {image.transform().LocalPosition(), true};
  return {image.transform().Position(), false};
}

// `o`'s pivot on a screen of w x h pixels, or none when no canvas lays it out.
std::optional<glm::vec2> PivotOnScreen(const GameObject& o, int w, int h) {
  const std::optional<engine::UiNode> node = engine::UiLayout::Locate(o, w, h);
  if (!node) return std::nullopt;
  const engine::RectTransform* rt = o.GetComponent<engine::RectTransform>();
  const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
  return node->ToScreen(node->local.min + node->local.Size() * pivot);
}

// The position that brings `image` onto `target`.
Point Aim(const GameObject& image, const GameObject& target) {
  const engine::Canvas* canvas = OutermostCanvas(image);
  if (PlacedByLayout(image) && OutermostCanvas(target)) {
    // The game has no screen of its own; the reference resolution is the screen the layouts
    // are made for.
    const int w = static_cast<int>(std::lround(canvas->referenceResolution.x));
    const int h = static_cast<int>(std::lround(canvas->referenceResolution.y));
    const std::optional<glm::vec2> from = PivotOnScreen(image, w, h);
    const std::optional<glm::vec2> to = PivotOnScreen(target, w, h);
    const std::optional<engine::UiNode> parent = engine::UiLayout::Locate(*image.Parent(), w, h);
    if (from && to && parent && std::abs(parent->scale.x) > 1e-6f && std::abs(parent->scale.y) > 1e-6f) {
      // A change of the local position moves the image by the parent's scale on screen.
      const glm::vec2 delta = (*to - *from) / parent->scale;
      const glm::vec3 local = image.transform().LocalPosition();
      return {{local.x + delta.x, local.y + delta.y, local.z}, true};
    }
  }
  return {target.transform().Position(), false};
}

void Put(GameObject& image, const Point& p) {
  if (p.local) {
    image.transform().SetLocalPosition(p.value);
  } else {
    image.transform().SetPosition(p.value);
  }
}

engine::Tween MoveTo(engine::Tweens& tweens, GameObject& image, const Point& p, float seconds) {
  return p.local ? engine::LocalMove(tweens, image.transform(), p.value, seconds)
                 : engine::Move(tweens, image.transform(), p.value, seconds);
}

// --- the rest of an image's life ----------------------------------------------------------------

// A random point inside the unit circle made a unit vector; none when it is too short to have a
// direction.
glm::vec2 RandomDirection() {
  glm::vec2 p;
  do {
    p = {engine::Random::Value() * 2.0f - 1.0f, engine::Random::Value() * 2.0f - 1.0f};
  } while (glm::dot(p, p) > 1.0f);
  const float length = glm::length(p);
  return length > 1e-5f ? p / length : glm::vec2(0.0f);
}

void FadeIn(engine::Tweens& tweens, GameObject& image) {
  if (engine::Image* i = image.GetComponent<engine::Image>()) {
    engine::Fade(tweens, *i, 1.0f, CoinFlyIn::kFadeInSeconds);
  } else if (engine::Text* t = image.GetComponent<engine::Text>()) {
    engine::Fade(tweens, *t, 1.0f, CoinFlyIn::kFadeInSeconds);
  }
}

void PlayCashPick() {
  if (SoundController::instance) SoundController::instance->CashPickSound();
}

}  // namespace

engine::Ease CoinFlyIn::GetEasingFunction(TweenEase type) {
  using E = engine::Ease;
  static constexpr std::array<E, 32> kByValue = {
      E::Linear,    E::InSine,     E::OutSine,     E::InOutSine, E::InQuad,     E::OutQuad,     E::InOutQuad,
      E::InCubic,   E::OutCubic,   E::InOutCubic,  E::InQuart,   E::OutQuart,   E::InOutQuart,  E::InQuint,
      E::OutQuint,  E::InOutQuint, E::InExpo,      E::OutExpo,   E::InOutExpo,  E::InCirc,      E::OutCirc,
      E::InOutCirc, E::InElastic,  E::OutElastic,  E::InOutElastic, E::InBack,  E::OutBack,     E::InOutBack,
      E::InBounce,  E::OutBounce,  E::InOutBounce, E::Flash,
  };
  const int value = static_cast<int>(type);
  if (value < 0 || value >= static_cast<int>(kByValue.size())) return E::OutBounce;
  return kByValue[static_cast<size_t>(value)];
}

void CoinFlyIn::Launch(float imageScale, std::function<void()> onFirstLanding) {
  const int count = numberOfCoins;
  if (count <= 0 || !Template || !gameObject().IsLive()) return;

  engine::World* w = &world();
  // Everything the images need later is fixed now: a later call may change the fields (the main
  // menu's variant sets the template and the destination per call).
  const auto pending = std::make_shared<bool>(true);  // the first landing is still to come
  const auto first = std::make_shared<std::function<void()>>(std::move(onFirstLanding));
  const std::weak_ptr<bool> alive = alive_.flag;
  const engine::ObjectRef<GameObject> target(destination);
  const float flightSeconds = moveSpeed;
  const engine::Ease flightEase = GetEasingFunction(easingType);
  // Every image waits the same time before its flight: the burst already staggered them.
  const float flightDelay = delayBetweenCoins * static_cast<float>(count);

  auto land = [w, pending, first, alive](const engine::ObjectRef<GameObject>& ref) {
    GameObject* image = ref.Get();
    if (!image) return;
    if (*pending) {
      *pending = false;
      if (!alive.expired() && *first) (*first)();
    }
    PlayCashPick();
    w->Destroy(*image);
  };
  auto fly = [w, alive, target, flightSeconds, flightEase, flightDelay,
              land](const engine::ObjectRef<GameObject>& ref) {
    GameObject* image = ref.Get();
    if (!image) return;
    if (alive.expired()) {
      w->Destroy(*image);
      return;
    }
    const GameObject* to = target.Get();
    const Point end = to ? Aim(*image, *to) : Here(*image);
    MoveTo(w->tweens(), *image, end, flightSeconds)
        .SetEase(flightEase)
        .SetDelay(flightDelay)
        .OnComplete([ref, land] { land(ref); });
  };

  for (int i = 0; i < count; ++i) {
    GameObject& image = w->Instantiate(*Template, overlayCanvas ? &overlayCanvas->gameObject() : nullptr);
    if (movingCashParent) image.SetParent(movingCashParent, true);
    image.SetActive(true);
    if (objectPosition) Put(image, Aim(image, *objectPosition));
    if (imageScale > 0.0f) image.transform().SetLocalScale(glm::vec3(imageScale));
    FadeIn(w->tweens(), image);

    Point burst = Here(image);
    burst.value += glm::vec3(RandomDirection() * spacing, 0.0f);
    const engine::ObjectRef<GameObject> ref(&image);
    MoveTo(w->tweens(), image, burst, kBurstSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetDelay(delayBetweenCoins * static_cast<float>(i))
        .OnComplete([ref, fly] { fly(ref); });
  }
}

void CoinFlyIn::PulseCashBar(std::function<void()> atPeak) {
  if (!cashBar) {
    if (atPeak) atPeak();
    return;
  }
  engine::World* w = &world();
  engine::Transform* bar = &cashBar->transform();
  const std::weak_ptr<bool> alive = alive_.flag;
  // Both halves target the bar: if it goes with its scene, so do they.
  engine::Scale(w->tweens(), *bar, kBarPulseScale, kBarPulseSeconds)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([w, bar, alive, atPeak = std::move(atPeak)] {
        if (!alive.expired() && atPeak) atPeak();
        engine::Scale(w->tweens(), *bar, 1.0f, kBarPulseSeconds).SetEase(engine::Ease::InOutSine);
      });
}

void CoinFlyIn::OnCloned(const engine::CloneMap& map) {
  for (GameObject** o : {&Template, &objectToFollow, &destination, &objectPosition, &CashText, &movingCashParent,
                         &cashBar}) {
    map.Remap(*o);
  }
  map.Remap(mainCamera);
  map.Remap(overlayCanvas);
}

}  // namespace game
