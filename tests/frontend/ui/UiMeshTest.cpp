// The filled part of an image: how much of the rect each fill method covers, and on which side.

#include <cmath>
#include <string>

#include <glm/vec2.hpp>

#include <gtest/gtest.h>

#include "engine/frontend/ui/UiMesh.h"
#include "engine/ui/Image.h"

namespace engine::frontend {
namespace {

// The area-weighted centre of the triangles.
glm::vec2 Centroid(const UiMesh& mesh) {
  glm::dvec2 sum(0.0);
  double total = 0.0;
  const auto& v = mesh.Vertices();
  // Vertices are read three to a triangle, with no index list. The bound is written i + 2 < size,
  // not i < size - 2, because the size is unsigned and an empty mesh would wrap round.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const glm::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    // Half the cross product of two edges. The absolute value keeps triangles of opposite winding
    // from cancelling out.
    const double area = std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
    sum += glm::dvec2((a + b + c) / 3.0f) * area;
    total += area;
  }
  // With no area there is nothing to divide by, so the centre is (0, 0), the value the "empty"
  // case expects.
  return total > 0 ? glm::vec2(sum / total) : glm::vec2(0.0f);
}

// Area alone cannot tell left from right or clockwise from anticlockwise, so each case also gives
// the centre of the part that is covered.
TEST(UiMeshTest, FillCoversItsShareOfTheRectFromItsOrigin) {
  using Fill = Image::FillMethod;
  struct Case {
    const char* what;
    Rect rect;
    Fill method;
    int origin;
    bool clockwise;
    float amount;
    double area;
    glm::vec2 centroid;
  };
  const Rect square{{0, 0}, {100, 100}};
  const Rect wide{{0, 0}, {200, 100}};
  // Y grows upwards: the bottom quarter of the square centres on y 12.5. An eighth clockwise from
  // the bottom is the triangle (50, 50), (50, 0), (0, 0), of area 1250 and centre (33.33, 16.67).
  // Three quarters from the left leave out the lower-left quarter, so each coordinate is (50 *
  // 10000 - 25 * 2500) / 7500 = 58.33.
  const Case cases[] = {
      {"left 30%", square, Fill::Horizontal, 0, true, 0.3f, 3000, {15, 50}},
      {"right 30%", square, Fill::Horizontal, 1, true, 0.3f, 3000, {85, 50}},
      {"bottom 25%", square, Fill::Vertical, 0, true, 0.25f, 2500, {50, 12.5f}},
      {"top 25%", square, Fill::Vertical, 1, true, 0.25f, 2500, {50, 87.5f}},
      {"radial from the top, clockwise: upper right", square, Fill::Radial360, 2, true, 0.25f, 2500, {75, 75}},
      {"radial from the top, anticlockwise: upper left", square, Fill::Radial360, 2, false, 0.25f, 2500,
       {25, 75}},
      {"radial from the bottom, an eighth clockwise", square, Fill::Radial360, 0, true, 0.125f, 1250, {33.33f, 16.67f}},
      {"radial from the right, half clockwise: lower half", square, Fill::Radial360, 1, true, 0.5f, 5000, {50, 25}},
      {"radial from the left, three quarters clockwise", square, Fill::Radial360, 3, true, 0.75f, 7500,
       {58.33f, 58.33f}},
      {"radial half of a wide rect", wide, Fill::Radial360, 2, true, 0.5f, 10000, {150, 50}},
      {"empty", square, Fill::Horizontal, 0, true, 0.0f, 0, {0, 0}},
      {"full", square, Fill::Radial360, 0, true, 1.0f, 10000, {50, 50}},
      {"over full is full", square, Fill::Vertical, 0, true, 1.7f, 10000, {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    UiMesh mesh;
    mesh.AddImage(c.rect, image, {1, 1, 1, 1}, 7, c.rect);
    EXPECT_NEAR(mesh.Area(), c.area, 0.5);
    const glm::vec2 centre = Centroid(mesh);
    EXPECT_NEAR(centre.x, c.centroid.x, 0.05f);
    EXPECT_NEAR(centre.y, c.centroid.y, 0.05f);
  }
}

TEST(UiMeshTest, BatchesFollowTextureAndClipChanges) {
  UiMesh mesh;
  const Rect screen{{0, 0}, {100, 100}};
  const Rect inner{{10, 10}, {50, 50}};
  const Rect r{{0, 0}, {10, 10}};
  mesh.AddQuad(r, r, {1, 1, 1, 1}, 1, screen);
  mesh.AddQuad(r, r, {1, 0, 0, 1}, 1, screen);  // same texture and clip: same batch
  mesh.AddQuad(r, r, {1, 1, 1, 1}, 2, screen);
  mesh.AddQuad(r, r, {1, 1, 1, 1}, 2, inner);
  mesh.AddQuad(r, r, {1, 1, 1, 0}, 3, inner);  // invisible: nothing added
  ASSERT_EQ(mesh.Batches().size(), 3u);
  // A quad is six vertices. The first two share a batch of 12, the third takes 12 to 17, and the
  // one with the inner clip starts at 18. Four visible quads make 24 in all.
  EXPECT_EQ(mesh.Batches()[0].count, 12);
  EXPECT_EQ(mesh.Batches()[2].first, 18);
  EXPECT_EQ(mesh.Vertices().size(), 24u);
}

}  // namespace
}  // namespace engine::frontend
