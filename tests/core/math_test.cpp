/*
 * Pins down the conventions of the vector, matrix, quaternion, spline and key search functions
 * with small cases worked by hand. Turn directions, the order of factors and the results for
 * degenerate input are fixed here, so a changed sign or order shows up as a wrong number.
 */
#include "core/math.h"

#include <gmock/gmock.h>

#include "core/key_search.h"
#include "core/numeric.h"

namespace kq {
namespace {

MATCHER_P(IsNear, expected, "") { return Length(arg - expected) < 1e-4f; }

constexpr Vector3 kUnit = {1, 1, 1};

TEST(Math, ComposesScaleThenXThenYThenNegatedZThenTranslation) {
  const auto moved = [](Vector3 point, EulerDegrees turn) {
    return TransformPoint(point, ComposeTransformDegrees({10, 0, 0}, turn, {2, 2, 2}));
  };
  // The point scales to {2, 0, 0}, the quarter turn about Y takes it to {0, 0, -2}, and the
  // translation comes last, so its 10 is not scaled.
  EXPECT_THAT(moved({1, 0, 0}, {.aboutY = 90}), IsNear(Vector3{10, 0, -2}));
  EXPECT_THAT(moved({1, 0, 0}, {.aboutZ = 90}), IsNear(Vector3{10, -2, 0}));
  EXPECT_THAT(moved({0, 1, 0}, {90, 90, 90}), IsNear(Vector3{10, -2, 0}));
}

TEST(Math, QuaternionsTurnTheOtherWayThanTheDevicesMatrices) {
  const float half = std::sqrt(0.5f);
  Quaternion aboutX = {half, 0, 0, half};
  EXPECT_THAT(TransformPoint({0, 1, 0}, ComposeTransformQuat({}, aboutX, kUnit)), IsNear(Vector3{0, 0, -1}));
  // Swapped factors would give z = -0.5. The second factor is not of unit length, so the result
  // has to be normalized.
  QuaternionMultiplyInPlace(aboutX, {0, 2, 0, 2});
  EXPECT_THAT((Vector3{aboutX.x, aboutX.y, aboutX.z}), IsNear(Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(QuaternionNormalize({1e-8f, 0, 0, 0}), Quaternion{});
  EXPECT_EQ(Vec3Normalize({1e-8f, 0, 0}), Vector3{});
}

TEST(Math, BothInversesUndoATransformThatNeedsPivoting) {
  // These turns bring the top left element to nearly zero, so elimination without a row swap would
  // divide by it.
  const Matrix m = ComposeTransformDegrees({3, -4, 5}, {90, 30, 90}, {2, 0.5f, 7});
  const Vector3 point = {1, 2, 3};
  EXPECT_THAT(TransformPoint(TransformPoint(point, m), MatrixInverse(m)), IsNear(point));
  EXPECT_THAT(TransformPoint(TransformPoint(point, m), Inverse(m).value()), IsNear(point));
  EXPECT_FALSE(Inverse(MatrixScaling({1, 0, 1})));
}

TEST(Math, PlanarShadowSlidesAlongItsDirection) {
  // From y = 4 the point goes back 4 / 2 = 2 times the direction: {1 - 2, 0, 1 + 2}.
  EXPECT_THAT(TransformPoint({1, 4, 1}, PlanarShadowMatrix({1, 2, -1})), IsNear(Vector3{-1, 0, 3}));
}

TEST(Math, CatmullRomPassesThroughItsKeysAndHoldsAConstantExactly) {
  EXPECT_FLOAT_EQ(CatmullRom(0, 1, 2, 3, 0.25f), 1.25f);
  EXPECT_FLOAT_EQ(CatmullRom(0, 0, 16, 0, 0.5f), 9);
  for (int step = 0; step <= 97; ++step)
    EXPECT_EQ(CatmullRom(255, 255, 255, 255, static_cast<float>(step) / 97), 255);
}

TEST(Math, TruncateIsDefinedForEveryFloat) {
  // A plain cast to int is undefined for NaN and for values out of range.
  EXPECT_EQ(Truncate(-2.9f), -2);
  EXPECT_EQ(Truncate(NAN), 0);
  EXPECT_EQ(Truncate(1e30f), INT_MAX);
  EXPECT_EQ(Truncate(-INFINITY), INT_MIN);
}

struct Key {
  int frame;
  float value;
};

TEST(KeySearch, AMotionClosesOnItselfAndATimelineHoldsItsLastKey) {
  using testing::FieldsAre;
  const std::vector<Key> keys = {{10, 0}, {30, 16}, {50, 0}};
  EXPECT_THAT(FindCyclicSegment(keys, 15, 60), FieldsAre(0, 1, 0.25f));
  // From key 50 round to key 10 of the next cycle is 20 frames: frame 55 is 5 / 20 along, and
  // frame 5, counted as 65, is 15 / 20.
  EXPECT_THAT(FindCyclicSegment(keys, 55, 60), FieldsAre(2, 0, 0.25f));
  EXPECT_THAT(FindCyclicSegment(keys, 5, 60), FieldsAre(2, 0, 0.75f));
  // With a length of 40 the wrapped gap is 10 + 40 - 50 = 0, which must give the fraction 0 and
  // not a division by zero.
  EXPECT_THAT(FindCyclicSegment(keys, 50, 40), FieldsAre(2, 0, 0.0f));
  EXPECT_THAT(FindTimelineSegment(keys, 40), FieldsAre(1, 2, 0.5f));
  EXPECT_THAT(FindTimelineSegment(keys, 5), FieldsAre(2, 2, 0.0f));
  // At the middle the spline is (-a + 9b + 9c - d) / 16. Clamped ends repeat the last key, giving
  // -16 / 16; cyclic ones go on with 0 and 16, giving -32 / 16.
  EXPECT_FLOAT_EQ(KeySpline(keys, 2, 0.5f, TrackEnds::Clamped)(&Key::value), -1);
  EXPECT_FLOAT_EQ(KeySpline(keys, 2, 0.5f, TrackEnds::Cyclic)(&Key::value), -2);
}

}  // namespace
}  // namespace kq
