/*
 * Checks the arithmetic of boxes and rectangles on small hand-computed values, mostly with exact
 * comparison. The two types treat edges differently: Bounds is built from centre and full size and
 * includes all its faces, while Rect is built from its minimum corner and size and leaves out its
 * maximum edges. Where two shapes are compared, tables of cases ask the question both ways round,
 * as the answer must not depend on the order.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

using namespace engine;

TEST(Bounds, SizeMinMaxFromCentreAndSize) {
  Bounds b({1, 2, 3}, {4, 6, 8});
  // extents is half the size, so on x the box runs from 1 - 2 = -1 to 1 + 2 = 3.
  EXPECT_TRUE(b.extents.ExactlyEquals({2, 3, 4}));
  EXPECT_TRUE(b.Size().ExactlyEquals({4, 6, 8}));
  EXPECT_TRUE(b.Min().ExactlyEquals({-1, -1, -1}));
  EXPECT_TRUE(b.Max().ExactlyEquals({3, 5, 7}));
  b.SetMinMax({0, 0, 0}, {2, 4, 6});
  EXPECT_TRUE(b.center.ExactlyEquals({1, 2, 3}));
  EXPECT_TRUE(b.extents.ExactlyEquals({1, 2, 3}));
  // The amount is added to the whole size, half on each side: {2, 4, 6} becomes {4, 6, 8} and the
  // centre stays.
  b.Expand(2.0f);
  EXPECT_TRUE(b.Size().ExactlyEquals({4, 6, 8}));
  EXPECT_TRUE(b.center.ExactlyEquals({1, 2, 3}));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vector3(0.5f, 0.5f, 0.5f));  // already inside: unchanged
  EXPECT_TRUE(b.Min().ExactlyEquals({-1, -1, -1}));
  EXPECT_TRUE(b.Max().ExactlyEquals({1, 1, 1}));

  // Each axis grows only on the side it needs: x up to 3, y down to -2, z not at all. The centre
  // therefore moves.
  b.Encapsulate(Vector3(3, -2, 0));
  EXPECT_TRUE(b.Min().ExactlyEquals({-1, -2, -1}));
  EXPECT_TRUE(b.Max().ExactlyEquals({3, 1, 1}));

  // This box spans 9 to 11 on z and is already covered on x and y, so only the maximum z changes.
  b.Encapsulate(Bounds({0, 0, 10}, {1, 1, 2}));
  EXPECT_TRUE(b.Min().ExactlyEquals({-1, -2, -1}));
  EXPECT_TRUE(b.Max().ExactlyEquals({3, 1, 11}));

  // Starting from a point-sized box at the first vertex, as mesh bounds are built.
  const Vector3 vertices[] = {{1, 1, 1}, {-2, 0, 5}, {0, 3, -1}};
  // Starting at a vertex matters: a box begun at the origin would always include the origin, even
  // for a mesh far from it.
  Bounds mesh(vertices[0], Vector3::Zero());
  for (const Vector3& v : vertices) mesh.Encapsulate(v);
  EXPECT_TRUE(mesh.Min().ExactlyEquals({-2, 0, -1}));
  EXPECT_TRUE(mesh.Max().ExactlyEquals({1, 3, 5}));
}

TEST(Bounds, ContainsClosestPointAndDistance) {
  const Bounds b({0, 0, 0}, {2, 4, 6});  // -1..1, -2..2, -3..3
  struct Case {
    Vector3 p, closest;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, true},     {{0.5f, -1.5f, 2.9f}, {0.5f, -1.5f, 2.9f}, true},
      {{1, 2, 3}, {1, 2, 3}, true},  // on the corner counts as inside
      {{5, 0, 0}, {1, 0, 0}, false},    {{0, -7, 1}, {0, -2, 1}, false},
      {{4, 6, -10}, {1, 2, -3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << "," << c.p.z);
    EXPECT_EQ(b.Contains(c.p), c.inside);
    // Each axis is clamped by itself, so (4, 6, -10) gives the corner (1, 2, -3), and an inside
    // point gives itself.
    EXPECT_TRUE(b.ClosestPoint(c.p).ExactlyEquals(c.closest));
    // For that same point the squared distance is 9 + 16 + 49 = 74; inside it is 0.
    EXPECT_FLOAT_EQ(b.SqrDistance(c.p), (c.p - c.closest).SqrMagnitude());
  }
}

TEST(Bounds, IntersectsIncludingTouching) {
  const Bounds a({0, 0, 0}, {2, 2, 2});
  struct Case {
    Bounds other;
    bool intersects;
  };
  // a ends at 1 on each axis. A box centred at 2.01 starts at 1.01 and misses it; the diagonal one
  // starts at 1.5 - 0.45 = 1.05 and misses too.
  const Case cases[] = {
      {Bounds({0.5f, 0.5f, 0.5f}, {2, 2, 2}), true},
      {Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f}), true},  // inside
      {Bounds({2, 0, 0}, {2, 2, 2}), true},           // faces touch
      {Bounds({2.01f, 0, 0}, {2, 2, 2}), false},
      {Bounds({0, 0, -5}, {2, 2, 2}), false},
      {Bounds({1.5f, 1.5f, 1.5f}, {0.9f, 0.9f, 0.9f}), false},  // diagonal neighbour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.Intersects(c.other), c.intersects) << c.other.center.x << "," << c.other.center.z;
    EXPECT_EQ(c.other.Intersects(a), c.intersects);
  }
}

TEST(Rect, EdgesAndCentre) {
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.xMin(), 10.0f);
  EXPECT_EQ(r.xMax(), 40.0f);
  EXPECT_EQ(r.yMin(), 20.0f);
  EXPECT_EQ(r.yMax(), 60.0f);
  EXPECT_TRUE(r.center().ExactlyEquals({25, 40}));
  EXPECT_TRUE(r.size().ExactlyEquals({30, 40}));
  EXPECT_TRUE(r.position().ExactlyEquals({10, 20}));
  EXPECT_TRUE(r.min().ExactlyEquals({10, 20}));
  EXPECT_TRUE(r.max().ExactlyEquals({40, 60}));
  EXPECT_TRUE(Rect::MinMaxRect(10, 20, 40, 60) == r);
  EXPECT_TRUE(Rect(Vector2(10, 20), Vector2(30, 40)) == r);

  Rect edited = r;
  // Moving one edge changes the size, here the width from 30 to 40, whereas SetCenter below keeps
  // the size and moves the corner.
  edited.SetXMin(0);    // the right edge stays at 40
  edited.SetYMax(100);  // the bottom edge stays at 20
  EXPECT_TRUE(edited == Rect::MinMaxRect(0, 20, 40, 100));
  edited.SetCenter({0, 0});
  EXPECT_TRUE(edited == Rect(-20, -40, 40, 80));
}

TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
  const Rect r(0, 0, 10, 5);
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {
      {{5, 2}, true},  {{0, 0}, true},       {{0, 4.99f}, true},     {{10, 2}, false},
      {{5, 5}, false}, {{-0.01f, 2}, false}, {{9.99f, 4.99f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  // Two rects sharing an edge never both contain a point on it.
  const Rect right(10, 0, 10, 5);
  // At x = 10 the point belongs to the right rect alone, so neighbouring rects can tile an area
  // without double hits.
  EXPECT_NE(r.Contains({10, 2}), right.Contains({10, 2}));
  EXPECT_TRUE(r.Contains(Vector3(1, 1, 99)));  // a world point's z is ignored
}

TEST(Rect, OverlapsNeedsSharedArea) {
  const Rect a(0, 0, 10, 10);
  struct Case {
    Rect other;
    bool overlaps;
  };
  // A shared edge is not an overlap here, unlike Bounds::Intersects, where touching faces count.
  const Case cases[] = {
      {{5, 5, 10, 10}, true}, {{2, 2, 1, 1}, true},   {{-5, -5, 30, 30}, true},
      {{10, 0, 5, 5}, false}, {{0, 10, 5, 5}, false}, {{20, 20, 1, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.Overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
    EXPECT_EQ(c.other.Overlaps(a), c.overlaps);
  }
}

TEST(Rect, NormalizedCoordinatesRoundTripAndClamp) {
  const Rect r(100, 50, 200, 100);
  // 100 + 0.5 * 200 = 200 and 50 + 0.25 * 100 = 75.
  EXPECT_TRUE(Rect::NormalizedToPoint(r, {0.5f, 0.25f}).ExactlyEquals({200, 75}));
  EXPECT_TRUE(Rect::PointToNormalized(r, {200, 75}).ExactlyEquals({0.5f, 0.25f}));
  // Input outside 0 to 1 is clamped first: (2, -1) acts as (1, 0). The reverse direction clamps
  // its result as well.
  EXPECT_TRUE(Rect::NormalizedToPoint(r, {2, -1}).ExactlyEquals({300, 50}));
  EXPECT_TRUE(Rect::PointToNormalized(r, {0, 1000}).ExactlyEquals({0, 1}));
  // 0.1 and 0.7 have no exact float form, so the round trip is not held to ExactlyEquals.
  for (float t : {0.0f, 0.1f, 0.7f, 1.0f})
    EXPECT_TRUE(Rect::PointToNormalized(r, Rect::NormalizedToPoint(r, {t, 1 - t})) == Vector2(t, 1 - t));
  // A rect without size has nothing to divide by; the result is 0 on both axes rather than NaN or
  // infinity.
  EXPECT_TRUE(Rect::PointToNormalized(Rect(5, 5, 0, 0), {7, 7}).ExactlyEquals({0, 0}));
}
