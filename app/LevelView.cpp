#include "app/LevelView.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/Animation.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picking.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/ColourBlindMode.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/VehicleLook.h"

namespace app {

using namespace engine;
using namespace engine::frontend;

namespace {

// How far above its panel a badge lies: clear of the panel in the depth test at any framing, and
// far below the arrow, which lies higher still.
constexpr float kBadgeLift = 0.006f;
// A badge keeps this share of its panel's width free at the sides, and of the free length at the
// ends, so it never runs into the glass or the panel's edge.
constexpr float kBadgeWidthShare = 0.8f;
constexpr float kBadgeLengthShare = 0.9f;

using Span = std::pair<float, float>;  // a stretch along a vehicle (its z), low to high

}  // namespace

bool LevelView::Init(std::string* error) {
  if (!scene_.Init(error)) return false;
  if (!ui_.Init()) {
    if (error) *error = "the UI renderer could not start";
    return false;
  }
  // Everything the roof patterns need is made here, once: a mesh per pattern, the arrows' reach
  // and the bodies' panels. A frame only places instances of them.
  for (game::RoofPattern::Kind kind : game::RoofPattern::kKinds) {
    patternMeshes_[static_cast<size_t>(kind)] = scene_.AddMesh(BuildFlatMesh(game::RoofPattern::Shape(kind)));
  }
  arrowReach_.clear();
  for (int variant = 0; variant < MeshVariantCount(MeshShape::Arrow); ++variant) {
    Span reach{0.0f, 0.0f};
    for (const MeshVertex& v : BuildShapeMesh(MeshShape::Arrow, variant).vertices) {
      reach = {std::min(reach.first, v.position.z), std::max(reach.second, v.position.z)};
    }
    arrowReach_.push_back(reach);
  }
  panels_.clear();
  for (MeshShape shape : {MeshShape::Car, MeshShape::Bus, MeshShape::Truck}) {
    for (int variant = 0; variant < MeshVariantCount(shape); ++variant) {
      panels_[{shape, variant}] = TopPanels(shape, variant);
    }
  }
  return true;
}

// Each vehicle gets its pattern's badge on the flat panels of its top, clear of its arrow: a
// saloon's bonnet and boot, a bus's roof before and behind the arrow, a truck's cab and load. A
// vehicle with room for fewer than two, as a hatchback whose cabin reaches its back, also gets one
// just under its arrow at the arrow's own size, which shows round the arrow's strokes: the tilted
// camera may see a bonnet only behind the cabin and the arrow. Placed by the vehicle's own shape
// only, never by the view, so badges do not jump about while a vehicle turns.
void LevelView::CollectRoofPatterns(const std::vector<game::Vehicle*>& vehicles) {
  constexpr size_t kBody = static_cast<size_t>(game::VehiclePart::Body);
  constexpr size_t kArrows = static_cast<size_t>(game::VehiclePart::Arrows);
  for (game::Vehicle* v : vehicles) {
    GameObject& object = v->gameObject();
    const auto* look = object.GetComponent<game::VehicleLook>();
    if (!look || object.ChildCount() <= kArrows) continue;
    GameObject& bodyObject = object.Child(kBody);
    const auto* body = bodyObject.GetComponent<MeshRenderer>();
    if (!body || !body->Enabled() || !bodyObject.ActiveInHierarchy()) continue;
    const auto panels = panels_.find({body->shape, body->variant});
    if (panels == panels_.end()) continue;
    const int mesh = patternMeshes_[static_cast<size_t>(look->Pattern())];
    if (mesh < 0) continue;
    const glm::vec3 size = body->size;

    // The shown arrow, in the body's frame: where it lies, its side, and the stretch its strokes
    // cover. The parts sit unturned and unscaled in the vehicle's frame, so their local positions
    // place them.
    struct ArrowOver {
      glm::vec3 at;
      float side;
      Span strokes;
    };
    std::optional<ArrowOver> arrow;
    GameObject& arrows = object.Child(kArrows);
    for (size_t i = 0; i < arrows.ChildCount(); ++i) {
      GameObject& a = arrows.Child(i);
      const auto* r = a.GetComponent<MeshRenderer>();
      if (!r || !a.ActiveInHierarchy() || r->variant < 0 || static_cast<size_t>(r->variant) >= arrowReach_.size()) {
        continue;
      }
      const Span reach = arrowReach_[static_cast<size_t>(r->variant)];
      const glm::vec3 at = arrows.transform().LocalPosition() + a.transform().LocalPosition() + r->center -
                           bodyObject.transform().LocalPosition() - body->center;
      const Span strokes{at.z + reach.first * r->size.z, at.z + reach.second * r->size.z};
      arrow = ArrowOver{at, std::min(r->size.x, r->size.z), strokes};
    }

    auto place = [&](glm::vec3 at, float side, const glm::vec4& tone) {
      Decal d;
      d.onto = body;
      d.mesh = mesh;
      d.local = glm::scale(glm::translate(glm::mat4(1.0f), at), {side, 1.0f, side});
      d.color = tone;
      decals_.push_back(d);
    };
    // One tone for all the body's panels, chosen by the body's colour (a roof painted a shade
    // lighter must not get the other tone than the bonnet); a panel of its own paint by that.
    const glm::vec4 bodyTone = game::RoofPattern::ToneOn(look->color);
    float highest = -1e9f;
    size_t placed = 0;
    for (const TopPanel& panel : panels->second) {
      highest = std::max(highest, panel.y * size.y);
      const float x0 = panel.min.x * size.x, x1 = panel.max.x * size.x;
      const float y = panel.y * size.y;
      const glm::vec4 tone = panel.paint.w > 0.5f ? bodyTone : game::RoofPattern::ToneOn(panel.Surface(look->color));
      // The panel's length behind and before the arrow's strokes (all of it behind, without one).
      const float z0 = panel.min.y * size.z, z1 = panel.max.y * size.z;
      const Span parts[] = {{z0, arrow ? std::min(z1, arrow->strokes.first) : z1},
                            {arrow ? std::max(z0, arrow->strokes.second) : z1, z1}};
      for (const auto& [lo, hi] : parts) {
        const float side = std::min({(x1 - x0) * kBadgeWidthShare, (hi - lo) * kBadgeLengthShare, kMaxBadge});
        if (side < kMinBadge) continue;
        place({(x0 + x1) * 0.5f, y + kBadgeLift, (lo + hi) * 0.5f}, side, tone);
        ++placed;
      }
    }
    // A badge at each end is seen whichever way the vehicle faces: the camera always has one end
    // in front of the cabin. With one or none, the badge goes under the arrow too, halfway between
    // the top and the arrow: over the roof's edges, where the arrow reaches beyond them, it hangs
    // in the air like the arrow does.
    if (placed < 2 && arrow && arrow->at.y > highest) {
      place({arrow->at.x, (highest + arrow->at.y) * 0.5f, arrow->at.z}, arrow->side, bodyTone);
    }
  }
}

void LevelView::Observe(World& world) {
  sweep_.Run(world);
  const double now = world.clock().Time();
  effects_.Observe(sweep_.All<ParticleSystem>(), now);
  constexpr size_t kDust = static_cast<size_t>(game::VehiclePart::Dust);
  constexpr size_t kBody = static_cast<size_t>(game::VehiclePart::Body);
  for (game::Vehicle* v : sweep_.All<game::Vehicle>()) {
    GameObject& object = v->gameObject();
    if (object.ChildCount() <= kDust || !object.Child(kDust).ActiveInHierarchy()) continue;
    // From under the back of the body, drifting backwards.
    float length = 2.0f;
    if (const auto* body = object.Child(kBody).GetComponent<MeshRenderer>()) length = body->size.z;
    const glm::vec3 forward = object.transform().Forward();
    glm::vec3 rear = object.transform().Position() - forward * (length * 0.5f);
    rear.y = 0.2f;
    effects_.Trail(v, rear, -forward, now);
  }
}

void LevelView::Draw(World& world, int width, int height) {
  Camera* camera = Camera::Main(world);
  if (camera) {
    camera->pixelWidth = width;
    camera->pixelHeight = height;
    puffs_.clear();
    effects_.Collect(world.clock().Time(), puffs_);
    // Walked again, not kept from Observe: the world may have changed since.
    sweep_.Run(world);
    items_.Clear();
    const std::vector<MeshRenderer*>& meshes = sweep_.All<MeshRenderer>();
    for (size_t i = 0; i < meshes.size(); ++i) {
      items_.meshes.push_back(
          {meshes[i], sweep_.Beside<MeshRenderer, Animation>(i), sweep_.Beside<MeshRenderer, Animator>(i)});
    }
    for (const SpriteRenderer* s : sweep_.All<SpriteRenderer>()) items_.sprites.push_back(s);
    // Read every frame: the switch takes effect on the board at once.
    decals_.clear();
    if (game::ColourBlindMode::IsOn()) CollectRoofPatterns(sweep_.All<game::Vehicle>());
    scene_.Draw(items_, world.clock().Time(), *camera, width, height, puffs_, decals_);
  } else {
    decals_.clear();
    scene_.Clear(width, height);
  }
  ui_.Draw(world, width, height);
}

game::Vehicle* LevelView::VehicleAt(World& world, const glm::vec2& pixel, int width, int height) {
  Camera* camera = Camera::Main(world);
  if (!camera) return nullptr;
  camera->pixelWidth = width;
  camera->pixelHeight = height;
  // The camera counts pixels from the bottom-left.
  const Ray ray = camera->ScreenPointToRay({pixel.x, static_cast<float>(height) - pixel.y});
  std::vector<BoxCollider*> colliders;
  std::vector<game::Vehicle*> vehicles = world.FindObjectsOfType<game::Vehicle>();
  for (game::Vehicle* v : vehicles) {
    if (auto* c = v->gameObject().GetComponent<BoxCollider>()) colliders.push_back(c);
  }
  const std::optional<PickHit> hit = PickClosest(ray, colliders);
  return hit ? hit->object->GetComponent<game::Vehicle>() : nullptr;
}

}  // namespace app
