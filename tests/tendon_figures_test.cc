#include "readback/tendon_figures.h"

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A tendon of 12 strands at SK 1395 MPa, as a conversion writes it.
constexpr double kStress = 1395, kFriction = 0.17, kWobble = 0.0015;
constexpr double kForce = 1395.0 * 139 * 12 / 1000, kArea = 12.0 * 139 / 1e6, kModulus = 1.95e8;

TendonFigures figuresOf(const std::vector<TendonPoint>& points, double mode,
                        double friction = kFriction, double wobble = kWobble) {
  return tendonFigures(points, mode, kStress, friction, wobble, kForce, kArea, kModulus);
}

// The hand formulas, each written out for the exponent mu theta + k x.
double lossOf(double exponent) { return kStress * (1 - std::exp(-exponent)); }
double forceOf(double exponent) { return kForce * std::exp(-exponent); }
double elongationOf(double exponent, double reach) {
  const double mean = exponent == 0 ? kForce : kForce * (1 - std::exp(-exponent)) / exponent;
  return mean * reach / (kArea * kModulus);
}

constexpr double kClose = 1e-9;

TEST(TendonFigures, StraightTendonTurnsNothingAndLosesByWobbleAlone) {
  // Jacked at the left, 30 m: only k x.
  const TendonFigures f = figuresOf({{0, 0, -0.25}, {10, 0, -0.25}, {30, 0, -0.25}}, 1);
  ASSERT_TRUE(f.known);
  EXPECT_NEAR(f.length, 30, kClose);
  EXPECT_NEAR(f.angle, 0, kClose);
  EXPECT_NEAR(f.lossFar, lossOf(0.0015 * 30), kClose);
  EXPECT_NEAR(f.forceFar, forceOf(0.0015 * 30), kClose);
  EXPECT_NEAR(f.lossMid, lossOf(0.0015 * 15), kClose);
  EXPECT_NEAR(f.forceMid, forceOf(0.0015 * 15), kClose);
  EXPECT_TRUE(f.left.jacked);
  EXPECT_FALSE(f.right.jacked);
  EXPECT_NEAR(f.left.elongation, elongationOf(0.045, 30), kClose);
  // About 210 mm: P L / (A E) = 2326.86 x 30 / (0.001668 x 1.95e8) = 214.6 mm, less 2.2 %.
  EXPECT_NEAR(f.left.elongation * 1000, 210.2, 1.5);
}

TEST(TendonFigures, ParabolaTurnsThroughTheDifferenceOfItsEndSlopes) {
  // y = -0.01 x (20 - x) at x = 0, 5, ..., 20: slopes -0.15, -0.05, 0.05,
  // 0.15 between the points, so the bends add up to 2 atan 0.15, and by
  // symmetry half of it lies within each half.
  const std::vector<TendonPoint> parabola = {
      {0, 0, 0}, {5, -0.75, 0}, {10, -1, 0}, {15, -0.75, 0}, {20, 0, 0}};
  const double length = 2 * (std::sqrt(25 + 0.75 * 0.75) + std::sqrt(25 + 0.25 * 0.25));
  const double theta = 2 * std::atan(0.15);
  for (double mode : {1.0, 2.0}) {
    const TendonFigures f = figuresOf(parabola, mode);
    ASSERT_TRUE(f.known);
    EXPECT_NEAR(f.length, length, kClose);
    EXPECT_NEAR(f.angle, theta, kClose);
    const double far = kFriction * theta + kWobble * length;
    const double mid = kFriction * theta / 2 + kWobble * length / 2;
    EXPECT_NEAR(f.lossFar, lossOf(far), kClose) << mode;
    EXPECT_NEAR(f.lossMid, lossOf(mid), kClose) << mode;
    const JackingEnd& end = mode == 1 ? f.left : f.right;
    EXPECT_TRUE(end.jacked);
    EXPECT_NEAR(end.elongation, elongationOf(far, length), kClose) << mode;
  }
  // Both ends: each half from its own end, over half the length.
  const TendonFigures both = figuresOf(parabola, 3);
  const double half = kFriction * theta / 2 + kWobble * length / 2;
  for (const JackingEnd* end : {&both.left, &both.right}) {
    EXPECT_TRUE(end->jacked);
    EXPECT_NEAR(end->reach, length / 2, kClose);
    EXPECT_NEAR(end->angle, theta / 2, kClose);
    EXPECT_NEAR(end->loss, lossOf(half), kClose);
    EXPECT_NEAR(end->elongation, elongationOf(half, length / 2), kClose);
  }
  EXPECT_NEAR(both.lossMid, lossOf(half), kClose);
  EXPECT_NEAR(both.lossFar, lossOf(half), kClose);
  EXPECT_NEAR(both.forceFar, forceOf(half), kClose);
}

TEST(TendonFigures, TheHalvesOfASymmetricTendonShareItsMiddleBend) {
  // The sample's web tendon: the middle point's distance from either end
  // is a sum of other segments, which rounds differently.
  std::vector<TendonPoint> points;
  const double y[] = {0,      -0.2781, -0.529, -0.7281, -0.856, -0.9,
                      -0.856, -0.7281, -0.529, -0.2781, 0};
  for (int i = 0; i < 11; ++i) points.push_back({7.0 * i, y[i], -0.25});
  const TendonFigures f = figuresOf(points, 3);
  EXPECT_NEAR(f.left.angle, f.angle / 2, 1e-12);
  EXPECT_NEAR(f.right.angle, f.angle / 2, 1e-12);
  EXPECT_NEAR(f.left.elongation, f.right.elongation, 1e-12);
}

TEST(TendonFigures, LossesRunFromTheEndTheModeJacks) {
  // Straight 10 m, then a bend of atan 0.1 down over sqrt(101) m: the
  // middle (10.02 m along) is past the bend from the left, before it
  // from the right.
  const std::vector<TendonPoint> points = {{0, 0, 0}, {10, 0, 0}, {20, -1, 0}};
  const double length = 10 + std::sqrt(101.0);
  const double bend = std::atan(0.1);
  const TendonFigures left = figuresOf(points, 1);
  const TendonFigures right = figuresOf(points, 2);
  EXPECT_NEAR(left.lossMid, lossOf(kFriction * bend + kWobble * length / 2), kClose);
  EXPECT_NEAR(right.lossMid, lossOf(kWobble * length / 2), kClose);
  EXPECT_NEAR(left.lossFar, right.lossFar, kClose);
  // Both ends: the half with the bend loses more, and governs.
  const TendonFigures both = figuresOf(points, 3);
  EXPECT_NEAR(both.left.loss, lossOf(kFriction * bend + kWobble * length / 2), kClose);
  EXPECT_NEAR(both.right.loss, lossOf(kWobble * length / 2), kClose);
  EXPECT_NEAR(both.lossMid, both.left.loss, kClose);
}

TEST(TendonFigures, AnglesAreTakenInThreeDimensions) {
  // Two right angles in two planes: pi, where either projection sees less.
  const TendonFigures f = figuresOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, 1);
  EXPECT_NEAR(f.length, 3, kClose);
  EXPECT_NEAR(f.angle, 3.14159265358979323846, kClose);
  EXPECT_NEAR(degrees(f.angle), 180, kClose);
}

TEST(TendonFigures, WithoutFrictionTheMeanForceIsTheJackingForce) {
  const TendonFigures f = figuresOf({{0, 0, 0}, {0, 0, 0}, {40, 0, 0}}, 1, 0, 0);
  ASSERT_TRUE(f.known);
  EXPECT_EQ(f.length, 40);
  EXPECT_EQ(f.angle, 0);  // a repeated point is no bend
  EXPECT_EQ(f.lossFar, 0);
  EXPECT_EQ(f.forceFar, kForce);
  EXPECT_NEAR(f.left.elongation, kForce * 40 / (kArea * kModulus), kClose);
}

TEST(TendonFigures, NoFiguresWithoutTwoFinitePointsOrAJackingEnd) {
  EXPECT_FALSE(figuresOf({}, 1).known);
  EXPECT_FALSE(figuresOf({{1, 2, 3}}, 1).known);
  EXPECT_FALSE(figuresOf({{0, 0, 0}, {std::nan(""), 0, 0}}, 1).known);
  EXPECT_FALSE(figuresOf({{0, 0, 0}, {INFINITY, 0, 0}}, 1).known);
  // Finite points whose segments are not: no length, so no figures.
  EXPECT_FALSE(figuresOf({{-1e308, 0, 0}, {1e308, 0, 0}}, 1).known);
  // A mode no conversion writes: the geometry, but no losses.
  const TendonFigures odd = figuresOf({{0, 0, 0}, {5, 0, 0}}, 7);
  EXPECT_TRUE(odd.known);
  EXPECT_FALSE(odd.tensioned);
  EXPECT_FALSE(odd.left.jacked || odd.right.jacked);
  // No area (nW 0): no elongation, rather than an infinity.
  const TendonFigures bare =
      tendonFigures({{0, 0, 0}, {5, 0, 0}}, 1, kStress, kFriction, kWobble, 0, 0, kModulus);
  EXPECT_TRUE(std::isnan(bare.left.elongation));
}

TEST(TendonFigures, ARepeatedPointAtABendKeepsTheBend) {
  // The point where the tendon turns, given twice: the turn is still there.
  const TendonFigures once = figuresOf({{0, 0, 0}, {10, 0, 0}, {20, 0, 1}}, 1);
  const TendonFigures twice = figuresOf({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 1}}, 1);
  EXPECT_NEAR(once.angle, std::atan2(1, 10), kClose);
  EXPECT_NEAR(twice.angle, once.angle, kClose);
  EXPECT_NEAR(twice.lossFar, once.lossFar, kClose);
}

TEST(TendonFigures, ColumnsGiveTheAngleInDegreesAndElongationsInMillimetres) {
  const TendonFigures f = figuresOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1);
  const std::array<double, kFigureColumns> c = figureColumns(f);
  EXPECT_NEAR(c[0], 2, kClose);
  EXPECT_NEAR(c[1], 3.14159265358979323846 / 2, kClose);
  EXPECT_NEAR(c[2], 90, kClose);
  EXPECT_EQ(c[3], f.lossMid);
  EXPECT_EQ(c[4], f.forceMid);
  EXPECT_EQ(c[5], f.lossFar);
  EXPECT_EQ(c[6], f.forceFar);
  EXPECT_NEAR(c[7], 1000 * f.left.elongation, kClose);
  EXPECT_TRUE(std::isnan(c[8]));  // the right end is not jacked
  // Neither figures nor tension: every column empty.
  for (double v : figureColumns(figuresOf({{0, 0, 0}}, 1))) EXPECT_TRUE(std::isnan(v));
}

}  // namespace
