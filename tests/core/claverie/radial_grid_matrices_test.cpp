// The grid matrices and weight bands against their element integrals by Gauss
// quadrature, and the gradient-spaced grid of one species.
#include "core/claverie/radial_grid_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/claverie/grid_weights.h"
#include "tests/core/claverie/claverie_world.h"

namespace brunvel::testing {
namespace {

// Three-point Gauss-Legendre rule on [a, b]: exact for polynomials of degree 5.
double Gauss(double a, double b, const std::function<double(double)>& f) {
  // The nodes are the midpoint and the points sqrt(0.6) half-widths to either side, with weights
  // 8/9 and 5/9. The integrands used in this test reach degree three at most, so the rule adds
  // only rounding error.
  const double m = (a + b) / 2.0, h = (b - a) / 2.0, x = std::sqrt(0.6);
  return h * (5.0 * f(m - h * x) + 8.0 * f(m) + 5.0 * f(m + h * x)) / 9.0;
}

// Each row belongs to one grid point, with slots 0, 1 and 2 for the columns row - 1, row and row +
// 1. Row 0 stays unused so that rows count from 1 like the grid.
struct Bands {
  std::vector<std::array<double, 3>> B, A1, A2;
};

// Assembles the three matrices element by element from the hat functions.
Bands ByQuadrature(const std::vector<double>& r) {
  // n points make n - 1 elements, and element e spans r[e] to r[e + 1].
  const size_t n = r.size() - 1;  // r[1..n]
  Bands m{std::vector<std::array<double, 3>>(n + 1), std::vector<std::array<double, 3>>(n + 1),
          std::vector<std::array<double, 3>>(n + 1)};
  for (auto* band : {&m.B, &m.A1, &m.A2}) {
    for (auto& row : *band) row = {0.0, 0.0, 0.0};
  }
  for (size_t e = 1; e < n; ++e) {
    const double a = r[e], b = r[e + 1], h = b - a;
    // Local functions: 0 the left hat, 1 the right hat.
    const std::function<double(double)> phi[2] = {[=](double x) { return (b - x) / h; },
                                                  [=](double x) { return (x - a) / h; }};
    const double dphi[2] = {-1.0 / h, 1.0 / h};
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < 2; ++j) {
        const size_t row = e + static_cast<size_t>(i);
        // For element 4 with i = 1 and j = 0 the row is 5 and the slot 0, which is column 4. The
        // sum is formed in int because j - i can be negative.
        const size_t col = static_cast<size_t>(1 + j - i);  // slot 0..2
        // Entries are added up because an inner diagonal gets a share from the elements on both
        // sides. The outer slots of the first and last row have no element and stay zero.
        m.B[row][col] += Gauss(a, b, [&](double x) { return x * phi[i](x) * phi[j](x); });
        m.A1[row][col] += Gauss(a, b, [&](double x) { return x * dphi[i] * dphi[j]; });
        // The derivative falls on the row's hat only, so A2 is not symmetric, and swapping i and j
        // would give its transpose.
        m.A2[row][col] += Gauss(a, b, [&](double x) { return x * x * dphi[i] * phi[j](x); });
      }
    }
  }
  return m;
}

// A grid of regions with one spacing each; ends holds the index of the last point of each region,
// so its last value is also the number of points.
struct GridCase {
  const char* name;
  std::vector<int32_t> ends;    // KCHG(1..regions)
  std::vector<double> spacing;  // DR(1..regions)
};

class GridMatrices : public ::testing::TestWithParam<GridCase> {};

// Builds the radii from the regions, lets CLAVERIEGRID and TUVWMATRICES fill their tables, and
// compares each row with integrals taken over the same radii.
TEST_P(GridMatrices, EqualTheirElementIntegrals) {
  const GridCase& c = GetParam();
  ClaverieRunSpec p;
  p.points = c.ends.back();
  ClaverieWorld world(p);
  const int32_t n = p.points;
  CLAVERIEINFO::NSPACINGS(1) = static_cast<int32_t>(c.ends.size());
  std::vector<double> r(static_cast<size_t>(n) + 1);
  r[1] = p.rm;
  int32_t start = 1;
  for (size_t j = 0; j < c.ends.size(); ++j) {
    CLAVERIEINFO::KCHG(static_cast<int32_t>(j) + 1, 1) = c.ends[j];
    CLAVERIEINFO::DR(static_cast<int32_t>(j) + 1, 1) = c.spacing[j];
    for (int32_t i = start + 1; i <= c.ends[j]; ++i)
      r[static_cast<size_t>(i)] = r[static_cast<size_t>(i) - 1] + c.spacing[j];
    // The last point of a region is also the first of the next, so the following region begins
    // with the spacing after it.
    start = c.ends[j];
  }
  // The tables and the quadrature must see the same radii, so the summed values are written back
  // into the global grid.
  for (int32_t i = 1; i <= n; ++i) OBJECTIVE::SIMRADIUS(i, 1, 1) = r[static_cast<size_t>(i)];

  auto A1 = std::make_unique<LammBand>(), A2 = std::make_unique<LammBand>(), B = std::make_unique<LammBand>();
  CLAVERIEGRIDMODULE::CLAVERIEGRID(CLAVERIEINFO::NSPACINGS(1), &CLAVERIEINFO::DR(1, 1), 1, 1,
                                   &CLAVERIEINFO::CM(0, 1, 1), *A1, *A2, *B);
  const Bands q = ByQuadrature(r);
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t s = 1; s <= 3; ++s) {
      // Turns the one-based slot of the tested bands into the zero-based slot of the quadrature.
      const auto& at = [&](const std::vector<std::array<double, 3>>& m) {
        return m[static_cast<size_t>(i)][static_cast<size_t>(s) - 1];
      };
      EXPECT_NEAR((*B)(i, s), at(q.B), 1e-12) << "B row " << i << " slot " << s;
      // A1 grows as r/h while B grows as r·h, so its entries are much larger here and get a wider
      // tolerance.
      EXPECT_NEAR((*A1)(i, s), at(q.A1), 1e-9) << "A1 row " << i << " slot " << s;
      EXPECT_NEAR((*A2)(i, s), at(q.A2), 1e-10) << "A2 row " << i << " slot " << s;
    }
  }

  // The weight bands: slot values are the r-weighted hat integrals over dr².
  auto U = std::make_unique<GridWeightTable>(), V = std::make_unique<GridWeightTable>(),
       W = std::make_unique<GridWeightTable>();
  // These tables take the slot first and the point second, the reverse of the matrix bands above.
  CLAVERIEGRIDMODULE::TUVWMATRICES(1, *U, *V, *W);
  // For an element from a to b this is (2a + b) / (6h), and the right-hand counterpart is (a + 2b)
  // / (6h).
  const auto left = [&](int32_t e) {
    const double a = r[static_cast<size_t>(e)], b = r[static_cast<size_t>(e) + 1], h = b - a;
    return Gauss(a, b, [=](double x) { return x * (b - x) / h; }) / (h * h);
  };
  const auto right = [&](int32_t e) {
    const double a = r[static_cast<size_t>(e)], b = r[static_cast<size_t>(e) + 1], h = b - a;
    return Gauss(a, b, [=](double x) { return x * (x - a) / h; }) / (h * h);
  };
  // Here p is a grid point and hides the run specification of the same name. The first point has
  // no element to its left and the last none to its right, so those slots are zero.
  for (int32_t p = 1; p <= n; ++p) {
    EXPECT_NEAR((*U)(1, p), p > 1 ? left(p - 1) : 0.0, 1e-9);
    EXPECT_NEAR((*U)(2, p), p < n ? -left(p) : 0.0, 1e-9);
    EXPECT_NEAR((*W)(1, p), p > 1 ? -right(p - 1) : 0.0, 1e-9);
    EXPECT_NEAR((*W)(2, p), p < n ? right(p) : 0.0, 1e-9);
    EXPECT_NEAR((*V)(3, p), p < n ? -right(p) : 0.0, 1e-9);
    const double rowSum = (*V)(1, p) + (*V)(2, p) + (*V)(3, p);
    // The right weight of an element exceeds its left weight by (b - a) / (6h) = 1/6, whatever the
    // spacing. The two elements at an inner point cancel, which leaves -1/6 in the first row and
    // 1/6 in the last.
    EXPECT_NEAR(rowSum, p == 1 ? -1.0 / 6.0 : (p == n ? 1.0 / 6.0 : 0.0), 1e-9) << "V row " << p;
    EXPECT_EQ((*U)(4, p), NO_VALUE);
  }
  // Points past the end of the grid are marked as unset, not zero.
  EXPECT_EQ((*V)(2, n + 1), NO_VALUE);
}

// Both grids span 1.2: 30 * 0.04 for the uniform one, and 10 * 0.05 + 20 * 0.02 + 5 * 0.06 for the
// other. The uneven one covers rows where the spacing changes.
INSTANTIATE_TEST_SUITE_P(Table, GridMatrices,
                         ::testing::Values(GridCase{"Uniform", {31}, {0.04}},
                                           GridCase{"ThreeRegions", {11, 31, 36}, {0.05, 0.02, 0.06}}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST(GradientSpacedGrid, KeepsMeniscusAndBaseAndStaysForAFlatProfile) {
  ClaverieRunSpec p;
  p.points = 21;
  ClaverieWorld world(p);
  CLAVERIEINFO::VARIABLEGRID = 1;
  auto A1 = std::make_unique<LammBand>(), A2 = std::make_unique<LammBand>(), B = std::make_unique<LammBand>();
  // The fill includes the slots at 0 and 22, one beyond each end of the 21 points, so no step
  // appears at the edges.
  for (int32_t i = 0; i <= 22; ++i) CLAVERIEINFO::CM(i, 1, 1) = 1.0;
  std::vector<double> before(22);
  for (int32_t i = 1; i <= 21; ++i) before[static_cast<size_t>(i)] = OBJECTIVE::SIMRADIUS(i, 1, 1);
  CLAVERIEGRIDMODULE::CLAVERIEGRID(1, &CLAVERIEINFO::DR(1, 1), 1, 1, &CLAVERIEINFO::CM(0, 1, 1), *A1, *A2, *B);
  for (int32_t i = 1; i <= 21; ++i) EXPECT_EQ(OBJECTIVE::SIMRADIUS(i, 1, 1), before[static_cast<size_t>(i)]);

  // One step between points 10 and 11: flat elements uniform, the first hMin,
  // the step's element the rest of the cell.
  for (int32_t i = 11; i <= 22; ++i) CLAVERIEINFO::CM(i, 1, 1) = 2.0;
  // The second call starts from the radii the first one left, which are still the uniform ones.
  CLAVERIEGRIDMODULE::CLAVERIEGRID(1, &CLAVERIEINFO::DR(1, 1), 1, 1, &CLAVERIEINFO::CM(0, 1, 1), *A1, *A2, *B);
  const double L = p.rb - p.rm, hMin = L / 100000.0, hUni = L / 20.0;
  const auto h = [](int32_t i) { return OBJECTIVE::SIMRADIUS(i + 1, 1, 1) - OBJECTIVE::SIMRADIUS(i, 1, 1); };
  EXPECT_EQ(OBJECTIVE::SIMRADIUS(1, 1, 1), p.rm);
  EXPECT_EQ(OBJECTIVE::SIMRADIUS(21, 1, 1), before[21]);
  EXPECT_NEAR(h(1), hMin, 1e-15);
  EXPECT_NEAR(h(5), hUni, 1e-12);
  // Of the 20 elements one has hMin and 18 have L/20, so this one gets L - 0.00001 L - 0.9 L =
  // 0.09999 L, just short of two uniform elements.
  EXPECT_NEAR(h(11), L - hMin - 18 * hUni, 1e-12);
}

TEST(GradientSpacedGrid, HoldsTheSteepestElementsAtTheSmallestLengthAndFillsTheCell) {
  // Gradients from 1 to 1e24: the loop lowers its cap several times before
  // the remaining elements reach the smallest length.
  constexpr int32_t n = 14;
  const double L = 0.7;
  // The lengths start at -1, so an element that is never filled in fails the lower bound below.
  std::vector<double> r(n + 1), c(n + 2, 0.0), h(n + 1, -1.0);
  for (int32_t i = 1; i <= n; ++i) r[static_cast<size_t>(i)] = 6.0 + L * (i - 1) / (n - 1);
  for (int32_t i = 2; i <= n; ++i)
    c[static_cast<size_t>(i)] = c[static_cast<size_t>(i) - 1] + std::pow(10.0, 2 * (i % 13));
  ASSERT_TRUE(CLAVERIEGRIDMODULE::GradientSpacedLengths(n, r.data(), c.data(), L, h.data()));
  double total = 0.0;
  int32_t atMinimum = 0;
  for (int32_t p = 1; p < n; ++p) {
    EXPECT_GE(h[static_cast<size_t>(p)], L / 100000.0);
    // Compared exactly, because an element held at the limit must have that very length and not
    // one close to it.
    atMinimum += h[static_cast<size_t>(p)] == L / 100000.0 ? 1 : 0;
    total += h[static_cast<size_t>(p)];
  }
  EXPECT_GT(atMinimum, 3);
  EXPECT_NEAR(total, L, 1e-12);
  // Two points make a single element with nothing to distribute, and the function reports false.
  EXPECT_FALSE(CLAVERIEGRIDMODULE::GradientSpacedLengths(2, r.data(), c.data(), L, h.data()));
}

}  // namespace
}  // namespace brunvel::testing
