#pragma once
// The triangles of one frame of UI, in drawing order, cut into batches that share a texture and
// a clip rect. Built on the CPU without GL, so its geometry can be checked without a context.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {
class Image;
}

namespace engine::frontend {

class UiMesh {
 public:
  struct Vertex {
    glm::vec2 position;  // pixels from the bottom-left
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct Batch {
    uint32_t texture = 0;
    Rect clip;
    int first = 0;  // vertex index
    int count = 0;  // vertices (three per triangle)
  };

  void Clear();
  // A rect with a texture (or the white texture for a flat colour); uv.min goes with the rect's
  // lower-left corner.
  void AddQuad(const Rect& rect, const Rect& uv, const glm::vec4& color, uint32_t texture, const Rect& clip);
  // The filled part of an image (all of it at fill 1, nothing at 0) in `color`.
  void AddImage(const Rect& rect, const Image& image, const glm::vec4& color, uint32_t whiteTexture, const Rect& clip);

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<Batch>& Batches() const { return batches_; }
  // The area the triangles cover, in square pixels (overlaps counted twice).
  double Area() const;

 private:
  void Triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& color, uint32_t texture,
                const Rect& clip);
  void Open(uint32_t texture, const Rect& clip);

  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace engine::frontend
