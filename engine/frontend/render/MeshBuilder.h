#pragma once
// The built-in shapes as triangle lists, made in code (there are no model files). Each shape fills
// the unit box -0.5..0.5 on every axis of its own frame (x width, y height, z length, the front at
// +z); flat shapes lie at y = 0. The renderer scales a shape by its MeshRenderer's size.
//
// A vertex carries a paint: rgb and a tint weight a. The drawn colour is
//   mix(paint.rgb, instanceColor.rgb * paint.rgb, paint.a)
// so a = 1 parts take the object's colour (rgb brightens or darkens it) and a = 0 parts keep their
// own (glass, tyres, skin), and one mesh serves every colour of vehicle.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshRenderer.h"

namespace engine::frontend {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 paint;
};

struct MeshData {
  // Triangles, three vertices each. Faces are flat: a triangle's corners share one normal and
  // one paint (the renderer takes them from its last corner).
  std::vector<MeshVertex> vertices;
};

// How many distinct meshes a shape has (its variants 0..n-1); other variants use mesh 0.
int MeshVariantCount(MeshShape shape);

// The mesh of a shape's variant. Triangles wind counter-clockwise about their outward normal by
// the right-hand rule on the coordinates.
MeshData BuildShapeMesh(MeshShape shape, int variant);

// A flat, upward-facing face on top of a shape, where a decal can lie: the rectangle min..max in
// (x, z) at height y, in the shape's unit frame, with the paint it is drawn in (see above: most
// take the object's colour, a truck's load box keeps its own pale one). Faces a decal should not
// go on (glass, the thin rim of body round a cabin) are left out. Vehicles have them; other
// shapes have none.
struct TopPanel {
  glm::vec2 min{0.0f}, max{0.0f};
  float y = 0.0f;
  glm::vec4 paint{1.0f};
  // The colour the panel shows on an object of `color`, before lighting.
  glm::vec4 Surface(const glm::vec4& color) const {
    const glm::vec3 own(paint), tinted = glm::vec3(color) * own;
    return glm::vec4(own + (tinted - own) * paint.w, color.w);
  }
};
std::vector<TopPanel> TopPanels(MeshShape shape, int variant);

// A triangle list as indexed triangles drawn flat from each triangle's last corner (OpenGL's
// default provoking vertex): only that corner has to carry the triangle's normal and paint, so
// corners at one position share a vertex wherever their faces allow it. A box's five faces find
// five of its eight corners to sit on, so it needs 8 vertices where one per face corner takes 20.
// Every triangle keeps its corners' positions and its winding (its corners are only rotated).
struct IndexedMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};
IndexedMesh IndexForFlatShading(const MeshData& mesh);

// Convex polygons in the (x, z) plane, as (x, z) pairs, made into one flat mesh at y = 0 facing
// up, tinted by the instance colour throughout.
MeshData BuildFlatMesh(const std::vector<std::vector<glm::vec2>>& convexPolygons);

}  // namespace engine::frontend
