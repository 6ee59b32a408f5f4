// The built-in meshes as the renderer uploads them: every triangle keeps its corners and its
// winding, its last corner carries its normal and paint (the renderer's flat colour comes from
// there), and corners share vertices where faces allow it.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/frontend/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine::frontend {
namespace {

// Each triangle of `indexed` against the same triangle of `mesh`.
void ExpectSameTriangles(const MeshData& mesh, const IndexedMesh& indexed) {
  ASSERT_EQ(indexed.indices.size(), mesh.vertices.size());
  for (size_t t = 0; t * 3 < mesh.vertices.size(); ++t) {
    SCOPED_TRACE("triangle " + std::to_string(t));
    const MeshVertex* want = &mesh.vertices[t * 3];
    std::array<const MeshVertex*, 3> got{};
    for (size_t j = 0; j < 3; ++j) {
      ASSERT_LT(indexed.indices[t * 3 + j], indexed.vertices.size());
      got[j] = &indexed.vertices[indexed.indices[t * 3 + j]];
    }
    // The same corners in the same cyclic order (the same winding), whichever comes first.
    bool rotated = false;
    for (size_t shift = 0; shift < 3 && !rotated; ++shift) {
      rotated = true;
      for (size_t j = 0; j < 3; ++j) rotated = rotated && got[j]->position == want[(j + shift) % 3].position;
    }
    EXPECT_TRUE(rotated) << "corners or winding changed";
    EXPECT_EQ(got[2]->normal, want[0].normal);
    EXPECT_EQ(got[2]->paint, want[0].paint);
  }
}

size_t Positions(const MeshData& mesh) {
  std::set<std::array<float, 3>> seen;
  for (const MeshVertex& v : mesh.vertices) seen.insert({v.position.x, v.position.y, v.position.z});
  return seen.size();
}

// Vertices when only corners alike in everything are shared.
size_t AlikeCorners(const MeshData& mesh) {
  std::set<std::array<float, 10>> seen;
  for (const MeshVertex& v : mesh.vertices) {
    seen.insert({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.paint.x, v.paint.y,
                 v.paint.z, v.paint.w});
  }
  return seen.size();
}

TEST(IndexForFlatShadingTest, KeepsEveryTriangleOfEveryShape) {
  const MeshShape shapes[] = {MeshShape::Box,    MeshShape::Car,   MeshShape::Bus,    MeshShape::Truck,
                              MeshShape::Road,   MeshShape::Ground, MeshShape::Person, MeshShape::Arrow,
                              MeshShape::Marker, MeshShape::Crossing};
  for (MeshShape shape : shapes) {
    for (int variant = 0; variant < MeshVariantCount(shape); ++variant) {
      SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)) + " variant " + std::to_string(variant));
      const MeshData mesh = BuildShapeMesh(shape, variant);
      const IndexedMesh indexed = IndexForFlatShading(mesh);
      ExpectSameTriangles(mesh, indexed);
      EXPECT_LE(indexed.vertices.size(), AlikeCorners(mesh));
    }
  }
}

TEST(IndexForFlatShadingTest, SharesCornersBetweenFaces) {
  // A box's five faces sit on five of its eight corners; a disc's fan is one vertex a corner.
  EXPECT_EQ(IndexForFlatShading(BuildShapeMesh(MeshShape::Box, 0)).vertices.size(), 8u);
  const MeshData disc = BuildShapeMesh(MeshShape::Marker, 0);
  EXPECT_EQ(IndexForFlatShading(disc).vertices.size(), Positions(disc));
  // Flat polygons of one look share every corner.
  const MeshData flat = BuildFlatMesh({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}});
  const IndexedMesh indexed = IndexForFlatShading(flat);
  ExpectSameTriangles(flat, indexed);
  EXPECT_EQ(indexed.vertices.size(), 6u);
}

TEST(IndexForFlatShadingTest, TrianglesWithNoCornerToSpareGetVerticesOfTheirOwn) {
  // Four triangles on the same three corners, each of its own look: three can sit on the
  // corners, the fourth needs a vertex of its own.
  MeshData mesh;
  const glm::vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  for (int look = 0; look < 4; ++look) {
    const glm::vec3 normal(0.0f, 1.0f, static_cast<float>(look));
    const glm::vec4 paint(static_cast<float>(look), 0.5f, 0.5f, 1.0f);
    for (const glm::vec3& p : corners) mesh.vertices.push_back({p, normal, paint});
  }
  const IndexedMesh indexed = IndexForFlatShading(mesh);
  ExpectSameTriangles(mesh, indexed);
  EXPECT_EQ(indexed.vertices.size(), 4u);
}

}  // namespace
}  // namespace engine::frontend
