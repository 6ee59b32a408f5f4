#include "engine/frontend/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine::frontend {
namespace {

constexpr float kPi = 3.14159265358979f;

// Paints (see the header).
constexpr glm::vec4 kBody{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRoof{1.1f, 1.1f, 1.1f, 1.0f};
constexpr glm::vec4 kGlass{0.16f, 0.21f, 0.28f, 0.0f};
constexpr glm::vec4 kTyre{0.09f, 0.09f, 0.10f, 0.0f};
constexpr glm::vec4 kChassis{0.18f, 0.18f, 0.2f, 0.0f};
constexpr glm::vec4 kCargo{0.92f, 0.92f, 0.89f, 0.0f};
constexpr glm::vec4 kTailLight{0.85f, 0.12f, 0.12f, 0.0f};
constexpr glm::vec4 kHeadLight{1.0f, 0.96f, 0.75f, 0.0f};
constexpr glm::vec4 kTrousers{0.22f, 0.25f, 0.36f, 0.0f};
constexpr glm::vec4 kSkin{0.95f, 0.78f, 0.64f, 0.0f};
constexpr glm::vec4 kHair{0.28f, 0.19f, 0.12f, 0.0f};
constexpr glm::vec4 kOutline{0.12f, 0.13f, 0.16f, 0.0f};

enum Face { kPosX, kNegX, kPosY, kNegY, kPosZ, kNegZ, kFaceCount };
using FacePaints = std::array<glm::vec4, kFaceCount>;

FacePaints All(const glm::vec4& p) { return {p, p, p, p, p, p}; }

class MeshWriter {
 public:
  explicit MeshWriter(MeshData& mesh) : mesh_(&mesh) {}

  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& normal, const glm::vec4& paint) {
    // Wind the triangle about its normal whatever order the caller gave.
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) std::swap(b, c);
    for (const glm::vec3& p : {a, b, c}) mesh_->vertices.push_back({p, normal, paint});
  }

  // Corners in order around the quad.
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal,
            const glm::vec4& paint) {
    Triangle(a, b, c, normal, paint);
    Triangle(a, c, d, normal, paint);
  }

  // An axis-aligned box; the bottom is left out (nothing ever sees it), and so are the faces in
  // `hidden` (bits of 1 << Face), which lie inside another closed part.
  void Box(const glm::vec3& lo, const glm::vec3& hi, const FacePaints& paint, unsigned hidden = 0) {
    const glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    auto shown = [hidden](Face f) { return (hidden & (1U << f)) == 0; };
    if (shown(kPosX)) Quad(p[1], p[2], p[6], p[5], {1, 0, 0}, paint[kPosX]);
    if (shown(kNegX)) Quad(p[0], p[4], p[7], p[3], {-1, 0, 0}, paint[kNegX]);
    if (shown(kPosY)) Quad(p[3], p[7], p[6], p[2], {0, 1, 0}, paint[kPosY]);
    if (shown(kPosZ)) Quad(p[4], p[5], p[6], p[7], {0, 0, 1}, paint[kPosZ]);
    if (shown(kNegZ)) Quad(p[0], p[3], p[2], p[1], {0, 0, -1}, paint[kNegZ]);
  }

  // A box whose top is smaller than its base (a cabin with sloping glass): the base spans lo..hi
  // in x and z at lo.y, the top is inset by `inset` (x, front, back) at hi.y. Sides take `side`,
  // the top `top`.
  void Tapered(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& inset, const glm::vec4& side,
               const glm::vec4& top) {
    const glm::vec3 b[4] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}};
    const glm::vec3 t[4] = {{lo.x + inset.x, hi.y, lo.z + inset.z},
                            {hi.x - inset.x, hi.y, lo.z + inset.z},
                            {hi.x - inset.x, hi.y, hi.z - inset.y},
                            {lo.x + inset.x, hi.y, hi.z - inset.y}};
    const glm::vec3 middle = (lo + hi) * 0.5f;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      glm::vec3 n = glm::normalize(glm::cross(b[j] - b[i], t[i] - b[i]));
      const glm::vec3 faceMiddle = (b[i] + b[j] + t[i] + t[j]) * 0.25f;
      if (glm::dot(n, faceMiddle - middle) < 0.0f) n = -n;
      Quad(b[i], b[j], t[j], t[i], n, side);
    }
    Quad(t[0], t[1], t[2], t[3], {0, 1, 0}, top);
  }

  // A flat rectangle facing +y, or facing ±z (a decal on a front or back face).
  void FlatY(float x0, float z0, float x1, float z1, float y, const glm::vec4& paint) {
    Quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, 1, 0}, paint);
  }
  void FlatZ(float x0, float y0, float x1, float y1, float z, float facing, const glm::vec4& paint) {
    Quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {0, 0, facing}, paint);
  }
  void FlatX(float z0, float y0, float z1, float y1, float x, float facing, const glm::vec4& paint) {
    Quad({x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, {facing, 0, 0}, paint);
  }

 private:
  MeshData* mesh_;
};

// Tyres half under the body: each one's inner side lies inside the chassis and the body, so it
// is left out (the vertices and triangles of many vehicles are what a software rasteriser's
// calling thread spends its time on).
void Wheels(MeshWriter& w, std::initializer_list<float> axles, float radius, float halfWidth) {
  for (float z : axles) {
    for (float side : {-1.0f, 1.0f}) {
      const float x0 = side * (halfWidth - 0.07f), x1 = side * (halfWidth + 0.03f);
      w.Box({std::min(x0, x1), -0.5f, z - radius}, {std::max(x0, x1), -0.5f + radius * 1.6f, z + radius}, All(kTyre),
            1U << (side > 0.0f ? kNegX : kPosX));
    }
  }
}

// Lights on the front (+z) and back faces, just proud of them.
void Lights(MeshWriter& w, float yLo, float yHi, float inner, float outer) {
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * inner, x1 = side * outer;
    w.FlatZ(std::min(x0, x1), yLo, std::max(x0, x1), yHi, 0.503f, 1.0f, kHeadLight);
    w.FlatZ(std::min(x0, x1), yLo, std::max(x0, x1), yHi, -0.503f, -1.0f, kTailLight);
  }
}

// A car's cabin on its lower body: its base from `back` to `front`, its roof inset from the base
// by `insetFront` and `insetBack`. A hatchback (0) has its cabin to the back, a saloon (1) in the
// middle with a boot behind.
struct Cabin {
  float back, front, insetFront, insetBack;
};
constexpr float kCarWaist = 0.02f;  // the top of the lower body
constexpr float kCabinHalfWidth = 0.44f;
constexpr float kCabinInsetX = 0.09f;
Cabin CabinOf(int variant) {
  return variant == 0 ? Cabin{-0.46f, 0.2f, 0.16f, 0.06f} : Cabin{-0.3f, 0.24f, 0.16f, 0.1f};
}

// The bus's roof panel and the truck's cab and load box.
constexpr float kBusRoofHalfWidth = 0.42f, kBusRoofHalfLength = 0.46f, kBusRoofTop = 0.503f;
constexpr float kCabBack = 0.22f, kCabTop = 0.26f, kCabHalfWidth = 0.48f;
constexpr float kLoadFront = 0.18f, kLoadTop = 0.5f, kLoadStripeEnd = -0.44f;

void Car(MeshWriter& w, int variant) {
  // The lower body, then the cabin: glass all round under a roof in the body colour.
  w.Box({-0.5f, -0.38f, -0.5f}, {0.5f, kCarWaist, 0.5f}, All(kBody));
  // Sloping glass all round, so from above the glass shows as a rim around the roof, widest at
  // the windscreen.
  const Cabin c = CabinOf(variant);
  w.Tapered({-kCabinHalfWidth, kCarWaist, c.back}, {kCabinHalfWidth, 0.5f, c.front},
            {kCabinInsetX, c.insetFront, c.insetBack}, kGlass, kRoof);
  // The chassis's top lies against the body's open bottom: inside the body.
  w.Box({-0.47f, -0.5f, -0.45f}, {0.47f, -0.38f, 0.45f}, All(kChassis), 1U << kPosY);
  Wheels(w, {-0.3f, 0.3f}, 0.13f, 0.5f);
  Lights(w, -0.2f, -0.06f, 0.26f, 0.44f);
}

void Bus(MeshWriter& w) {
  // One long body; the sides carry a band of windows.
  w.Box({-0.5f, -0.42f, -0.5f}, {0.5f, 0.5f, 0.5f}, All(kBody));
  w.FlatY(-kBusRoofHalfWidth, -kBusRoofHalfLength, kBusRoofHalfWidth, kBusRoofHalfLength, kBusRoofTop, kRoof);
  for (float side : {-1.0f, 1.0f}) w.FlatX(-0.44f, 0.0f, 0.46f, 0.32f, side * 0.503f, side, kGlass);
  w.FlatZ(-0.44f, -0.02f, 0.44f, 0.34f, 0.503f, 1.0f, kGlass);
  w.FlatZ(-0.4f, 0.06f, 0.4f, 0.32f, -0.503f, -1.0f, kGlass);
  w.Box({-0.46f, -0.5f, -0.48f}, {0.46f, -0.42f, 0.48f}, All(kChassis), 1U << kPosY);  // as a car's
  Wheels(w, {-0.33f, 0.33f}, 0.09f, 0.5f);
  Lights(w, -0.32f, -0.2f, 0.3f, 0.45f);
}

void Truck(MeshWriter& w) {
  // A cab in the body colour at the front, a pale load box behind it.
  FacePaints cab = All(kBody);
  cab[kPosY] = kRoof;
  w.Box({-kCabHalfWidth, -0.38f, kCabBack}, {kCabHalfWidth, kCabTop, 0.5f}, cab);
  w.FlatZ(-0.4f, -0.02f, 0.4f, 0.2f, 0.503f, 1.0f, kGlass);
  for (float side : {-1.0f, 1.0f}) w.FlatX(0.3f, -0.02f, 0.46f, 0.2f, side * 0.483f, side, kGlass);
  FacePaints load = All(kCargo);
  w.Box({-0.5f, -0.36f, -0.5f}, {0.5f, kLoadTop, kLoadFront}, load);
  // A stripe of the body colour along the top of the load box ties the two together.
  w.FlatY(-0.5f, -0.5f, 0.5f, kLoadStripeEnd, 0.503f, kBody);
  w.Box({-0.44f, -0.5f, -0.49f}, {0.44f, -0.36f, 0.49f}, All(kChassis));
  Wheels(w, {-0.36f, -0.2f, 0.36f}, 0.06f, 0.5f);
  Lights(w, -0.3f, -0.2f, 0.3f, 0.45f);
}

void Person(MeshWriter& w) {
  w.Box({-0.26f, -0.5f, -0.18f}, {0.26f, -0.04f, 0.18f}, All(kTrousers));
  w.Box({-0.4f, -0.04f, -0.24f}, {0.4f, 0.3f, 0.24f}, All(kBody));
  FacePaints head = All(kSkin);
  head[kPosY] = kHair;
  head[kNegZ] = kHair;
  w.Box({-0.22f, 0.3f, -0.2f}, {0.22f, 0.5f, 0.2f}, head);
}

void Disc(MeshWriter& w, float y, const glm::vec4& paint) {
  constexpr int kSegments = 24;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2.0f * kPi * static_cast<float>(i) / kSegments;
    const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kSegments;
    w.Triangle({0, y, 0}, {0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, {0.5f * std::cos(a1), y, 0.5f * std::sin(a1)},
               {0, 1, 0}, paint);
  }
}

// A thick path on the plane (points as (x, z)) ending in an arrow head along its last segment,
// grown by `margin` on every side (the dark rim drawn under the arrow is the same arrow, grown).
void ArrowPath(MeshWriter& w, std::vector<glm::vec2> points, float width, float headLength, float headWidth,
               float margin, float y, const glm::vec4& paint) {
  const float half = width * 0.5f + margin;
  // The tail moves back by the margin; the head's base too, and its tip by the margin over the
  // sine of its half angle, so its sloping edges move out by exactly the margin.
  points.front() -= glm::normalize(points[1] - points[0]) * margin;
  const glm::vec2 end = points.back();
  const glm::vec2 d = glm::normalize(end - points[points.size() - 2]);
  const float halfAngle = std::atan2(headWidth * 0.5f, headLength);
  const glm::vec2 base = end - d * margin;
  const float length = headLength + margin + margin / std::sin(halfAngle);
  const float headHalf = length * std::tan(halfAngle);
  points.back() = base;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    glm::vec2 a = points[i], b = points[i + 1];
    const glm::vec2 s = glm::normalize(b - a);
    // Interior joints overlap by half a width so the corners are filled square.
    if (i > 0) a -= s * half;
    if (i + 2 < points.size()) b += s * half;
    const glm::vec2 n(-s.y, s.x);
    const glm::vec2 c0 = a + n * half, c1 = b + n * half, c2 = b - n * half, c3 = a - n * half;
    w.Quad({c0.x, y, c0.y}, {c1.x, y, c1.y}, {c2.x, y, c2.y}, {c3.x, y, c3.y}, {0, 1, 0}, paint);
  }
  const glm::vec2 n(-d.y, d.x);
  const glm::vec2 tip = base + d * length;
  const glm::vec2 l = base + n * headHalf, r = base - n * headHalf;
  w.Triangle({l.x, y, l.y}, {tip.x, y, tip.y}, {r.x, y, r.y}, {0, 1, 0}, paint);
}

void Arrow(MeshWriter& w, int variant) {
  // Variants follow the direction types: 0 forward, 1 U-turn to the right, 2 U-turn to the left,
  // 3 right, 4 left. Right is +x when facing +z. Each is drawn twice: a dark rim below, the
  // arrow itself on top.
  std::vector<glm::vec2> path;
  float mirror = 1.0f;
  switch (variant) {
    case 1:
    case 2:
      mirror = variant == 1 ? 1.0f : -1.0f;
      path = {{-0.24f, -0.12f}, {-0.24f, 0.3f}, {0.24f, 0.3f}, {0.24f, -0.02f}};
      break;
    case 3:
    case 4:
      mirror = variant == 3 ? 1.0f : -1.0f;
      path = {{-0.2f, -0.44f}, {-0.2f, 0.12f}, {0.1f, 0.12f}};
      break;
    default:
      path = {{0.0f, -0.44f}, {0.0f, 0.08f}};
      break;
  }
  for (glm::vec2& p : path) p.x *= mirror;
  // The arrow before its rim: the depth test then spares the rim's pixels under it.
  ArrowPath(w, path, 0.17f, 0.28f, 0.5f, 0.0f, 0.5f, kBody);
  ArrowPath(w, path, 0.17f, 0.28f, 0.5f, 0.045f, -0.5f, kOutline);
}

}  // namespace

int MeshVariantCount(MeshShape shape) {
  switch (shape) {
    case MeshShape::Car: return 2;
    case MeshShape::Arrow: return 5;
    default: return 1;
  }
}

std::vector<TopPanel> TopPanels(MeshShape shape, int variant) {
  switch (shape) {
    case MeshShape::Car: {
      if (variant < 0 || variant >= MeshVariantCount(shape)) variant = 0;
      const Cabin c = CabinOf(variant);
      std::vector<TopPanel> panels = {
          {{-0.5f, c.front}, {0.5f, 0.5f}, kCarWaist, kBody},  // the bonnet
          {{-kCabinHalfWidth + kCabinInsetX, c.back + c.insetBack},
           {kCabinHalfWidth - kCabinInsetX, c.front - c.insetFront},
           0.5f,
           kRoof},  // the roof
      };
      // The boot, where the cabin leaves one (a hatchback's glass goes down to its back).
      if (c.back > -0.45f) panels.push_back({{-0.5f, -0.5f}, {0.5f, c.back}, kCarWaist, kBody});
      return panels;
    }
    case MeshShape::Bus:
      return {{{-kBusRoofHalfWidth, -kBusRoofHalfLength}, {kBusRoofHalfWidth, kBusRoofHalfLength}, kBusRoofTop, kRoof}};
    case MeshShape::Truck:
      return {{{-kCabHalfWidth, kCabBack}, {kCabHalfWidth, 0.5f}, kCabTop, kRoof},
              {{-0.5f, kLoadStripeEnd}, {0.5f, kLoadFront}, kLoadTop, kCargo}};
    default: return {};
  }
}

IndexedMesh IndexForFlatShading(const MeshData& mesh) {
  using Position = std::array<float, 3>;
  using Look = std::array<float, 7>;  // normal, paint
  auto positionOf = [](const MeshVertex& v) { return Position{v.position.x, v.position.y, v.position.z}; };
  auto lookOf = [](const MeshVertex& v) {
    return Look{v.normal.x, v.normal.y, v.normal.z, v.paint.x, v.paint.y, v.paint.z, v.paint.w};
  };
  IndexedMesh out;
  // Per position, its vertices; the first is the one a corner that needs no look uses, and a
  // vertex whose look no triangle claimed yet (`unclaimed`) can still take one.
  std::map<Position, std::vector<uint32_t>> at;
  std::vector<bool> unclaimed;
  auto vertexAt = [&](const MeshVertex& v) -> std::vector<uint32_t>& {
    std::vector<uint32_t>& list = at[positionOf(v)];
    if (list.empty()) {
      list.push_back(static_cast<uint32_t>(out.vertices.size()));
      out.vertices.push_back(v);
      unclaimed.push_back(true);
    }
    return list;
  };
  const size_t triangles = mesh.vertices.size() / 3;
  for (size_t t = 0; t < triangles; ++t) {
    const MeshVertex* corner = &mesh.vertices[t * 3];
    const Look look = lookOf(corner[2]);  // a flat triangle's look is its last corner's
    std::array<std::vector<uint32_t>*, 3> lists{};
    for (size_t j = 0; j < 3; ++j) lists[j] = &vertexAt(corner[j]);
    // The corner that carries the look: one whose vertex already has it, else one with an
    // unclaimed vertex (first one the next triangle of the same look shares: a quad's two
    // triangles then meet on one), else a new vertex at the last corner.
    size_t carrier = 3;
    uint32_t vertex = 0;
    for (size_t j = 0; j < 3 && carrier == 3; ++j) {
      for (uint32_t v : *lists[j]) {
        if (!unclaimed[v] && lookOf(out.vertices[v]) == look) {
          carrier = j;
          vertex = v;
          break;
        }
      }
    }
    if (carrier == 3) {
      const MeshVertex* next = t + 1 < triangles ? &mesh.vertices[(t + 1) * 3] : nullptr;
      auto sharedWithNext = [&](size_t j) {
        if (!next || lookOf(next[2]) != look) return false;
        for (size_t k = 0; k < 3; ++k) {
          if (positionOf(next[k]) == positionOf(corner[j])) return true;
        }
        return false;
      };
      for (int pass = 0; pass < 2 && carrier == 3; ++pass) {
        for (size_t j = 0; j < 3 && carrier == 3; ++j) {
          if (pass == 0 && !sharedWithNext(j)) continue;
          for (uint32_t v : *lists[j]) {
            if (unclaimed[v]) {
              carrier = j;
              vertex = v;
              break;
            }
          }
        }
      }
    }
    if (carrier == 3) {
      carrier = 2;
      vertex = static_cast<uint32_t>(out.vertices.size());
      out.vertices.push_back(corner[2]);
      unclaimed.push_back(false);
      lists[2]->push_back(vertex);
    }
    out.vertices[vertex].normal = corner[2].normal;
    out.vertices[vertex].paint = corner[2].paint;
    unclaimed[vertex] = false;
    // Rotated so that the carrier comes last: the same triangle, wound the same way.
    for (size_t j = 1; j <= 3; ++j) {
      const size_t k = (carrier + j) % 3;
      out.indices.push_back(k == carrier ? vertex : lists[k]->front());
    }
  }
  return out;
}

MeshData BuildFlatMesh(const std::vector<std::vector<glm::vec2>>& convexPolygons) {
  MeshData mesh;
  MeshWriter w(mesh);
  for (const std::vector<glm::vec2>& p : convexPolygons) {
    for (size_t i = 1; i + 1 < p.size(); ++i) {
      w.Triangle({p[0].x, 0.0f, p[0].y}, {p[i].x, 0.0f, p[i].y}, {p[i + 1].x, 0.0f, p[i + 1].y}, {0, 1, 0}, kBody);
    }
  }
  return mesh;
}

MeshData BuildShapeMesh(MeshShape shape, int variant) {
  if (variant < 0 || variant >= MeshVariantCount(shape)) variant = 0;
  MeshData mesh;
  MeshWriter w(mesh);
  switch (shape) {
    case MeshShape::Box: w.Box(glm::vec3(-0.5f), glm::vec3(0.5f), All(kBody)); break;
    case MeshShape::Car: Car(w, variant); break;
    case MeshShape::Bus: Bus(w); break;
    case MeshShape::Truck: Truck(w); break;
    case MeshShape::Road:
    case MeshShape::Crossing:
    case MeshShape::Ground: w.FlatY(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f, kBody); break;
    case MeshShape::Person: Person(w); break;
    case MeshShape::Arrow: Arrow(w, variant); break;
    case MeshShape::Marker: Disc(w, 0.0f, kBody); break;
  }
  return mesh;
}

}  // namespace engine::frontend
