/*
 * Turns rects and partly filled images into a plain list of triangles, with no index buffer.
 * AddImage cuts out the filled shape and hands it to AddQuad or Triangle; these call Open, push
 * their vertices and raise the count of the last batch, so the batches follow one another through
 * the vertex list without gaps. Input that would draw nothing returns before Open and leaves no
 * empty batch.
 */
#include "engine/frontend/ui/UiMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/Image.h"

namespace engine::frontend {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Where the ray from the rect's centre at `angle` (radians, counter-clockwise from +x) leaves it.
glm::vec2 EdgePoint(const Rect& r, float angle) {
  // The ray meets a vertical side after tx and a horizontal one after ty, and the nearer hit is
  // the edge. On a 200 by 100 rect at angle 0, tx is 100 and ty the huge fallback for a parallel
  // side.
  const glm::vec2 half = r.Size() * 0.5f;
  const glm::vec2 dir(std::cos(angle), std::sin(angle));
  const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
  const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
  return r.Center() + dir * std::min(tx, ty);
}

// std::fmod keeps the sign of its input, so a negative rest is moved up one turn: -pi/2 becomes
// 3pi/2.
float Wrap(float a) {
  a = std::fmod(a, kTwoPi);
  return a < 0.0f ? a + kTwoPi : a;
}

}  // namespace

void UiMesh::Clear() {
  vertices_.clear();
  batches_.clear();
}

// Only the last batch is compared, so textures A, B, A give three batches and the drawing order
// holds. Call this before pushing vertices, because a new batch starts at the current vertex
// count.
void UiMesh::Open(uint32_t texture, const Rect& clip) {
  if (batches_.empty() || batches_.back().texture != texture || !(batches_.back().clip == clip)) {
    batches_.push_back({texture, clip, static_cast<int>(vertices_.size()), 0});
  }
}

void UiMesh::Triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& color,
                      uint32_t texture, const Rect& clip) {
  Open(texture, clip);
  for (const glm::vec2& p : {a, b, c}) vertices_.push_back({p, {0.5f, 0.5f}, color});
  batches_.back().count += 3;
}

void UiMesh::AddQuad(const Rect& rect, const Rect& uv, const glm::vec4& color, uint32_t texture, const Rect& clip) {
  if (rect.IsEmpty() || color.w <= 0.0f) return;
  Open(texture, clip);
  const Vertex v00{rect.min, uv.min, color};
  const Vertex v10{{rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}, color};
  const Vertex v11{rect.max, uv.max, color};
  const Vertex v01{{rect.min.x, rect.max.y}, {uv.min.x, uv.max.y}, color};
  for (const Vertex& v : {v00, v10, v11, v00, v11, v01}) vertices_.push_back(v);
  batches_.back().count += 6;
}

void UiMesh::AddImage(const Rect& rect, const Image& image, const glm::vec4& color, uint32_t whiteTexture,
                      const Rect& clip) {
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f || rect.IsEmpty() || color.w <= 0.0f) return;
  const Rect fullUv{{0, 0}, {1, 1}};
  if (fill >= 1.0f) {
    AddQuad(rect, fullUv, color, whiteTexture, clip);
    return;
  }
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal: {
      Rect part = rect;
      if (image.fillOrigin == 1) {
        part.min.x = rect.max.x - rect.Width() * fill;
      } else {
        part.max.x = rect.min.x + rect.Width() * fill;
      }
      AddQuad(part, fullUv, color, whiteTexture, clip);
      return;
    }
    case Image::FillMethod::Vertical: {
      Rect part = rect;
      if (image.fillOrigin == 1) {
        part.min.y = rect.max.y - rect.Height() * fill;
      } else {
        part.max.y = rect.min.y + rect.Height() * fill;
      }
      AddQuad(part, fullUv, color, whiteTexture, clip);
      return;
    }
    case Image::FillMethod::Radial360: {
      // A fan from the centre over the swept angle, through the corners it passes, so the filled
      // part is exactly the rect cut by two rays.
      static constexpr std::array<float, 4> kOriginAngles{-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
      const float start = kOriginAngles[static_cast<size_t>(std::clamp(image.fillOrigin, 0, 3))];
      const float direction = image.fillClockwise ? -1.0f : 1.0f;
      const float sweep = kTwoPi * fill;
      // The angle of the upper right corner seen from the centre; the other three follow by
      // symmetry. A square half filled clockwise from the top (origin 2) has corners at distances
      // pi/4 and 3pi/4 inside the sweep of pi, so three triangles cover its right half.
      const float corner = std::atan2(rect.Height(), rect.Width());
      std::array<float, 6> along{};  // distances along the sweep
      size_t n = 0;
      along[n++] = 0.0f;
      for (float c : {corner, kPi - corner, kPi + corner, kTwoPi - corner}) {
        const float d = Wrap(direction * (c - start));
        // A corner lying on either ray is left out, as it would only add a triangle without area.
        if (!(d > 0.0f && d < sweep)) continue;
        size_t at = n++;  // insertion keeps them in order (at most four)
        for (; at > 1 && along[at - 1] > d; --at) along[at] = along[at - 1];
        along[at] = d;
      }
      along[n++] = sweep;
      const glm::vec2 centre = rect.Center();
      // A clockwise fill winds its triangles clockwise, so drawing them needs face culling off.
      for (size_t i = 0; i + 1 < n; ++i) {
        Triangle(centre, EdgePoint(rect, start + direction * along[i]), EdgePoint(rect, start + direction * along[i + 1]),
                 color, whiteTexture, clip);
      }
      return;
    }
  }
}

double UiMesh::Area() const {
  double area = 0.0;
  for (size_t i = 0; i + 2 < vertices_.size(); i += 3) {
    const glm::vec2 a = vertices_[i].position, b = vertices_[i + 1].position, c = vertices_[i + 2].position;
    // The absolute value makes the winding irrelevant.
    area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
  }
  return area;
}

}  // namespace engine::frontend
