// Real and complex LU decompositions and solves against a dense solve, and
// their pivoting, tie, singularity and NaN rules.
#include "core/linalg/lu_decompositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/text/fortran_format.h"
#include "core/data/services/unit_table.h"
#include "tests/core/linalg/dense_oracle.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using namespace DC_DECSOL;
using testing::DenseMatrix;
using testing::DenseSolve;
using Complex = std::complex<long double>;

// A random matrix that is zero outside `ml` lower and `mu` upper diagonals,
// column-major with leading dimension n.
std::vector<double> RandomMatrix(std::mt19937& rng, int n, int ml, int mu) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> a(static_cast<size_t>(n * n), 0.0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (i - j <= ml && j - i <= mu) a[static_cast<size_t>(i + j * n)] = u(rng);
  return a;
}

std::vector<long double> DenseFromColumns(const std::vector<double>& a, int n, const std::vector<double>& b) {
  DenseMatrix<long double> A(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) A(i, j) = a[static_cast<size_t>(i + j * n)];
  return DenseSolve(A, std::vector<long double>(b.begin(), b.end()));
}

void ExpectNear(const std::vector<double>& x, const std::vector<long double>& reference) {
  ASSERT_EQ(x.size(), reference.size());
  for (size_t i = 0; i < x.size(); ++i)
    EXPECT_NEAR(x[i], static_cast<double>(reference[i]), 1e-11) << "component " << i;
}

TEST(RealLu, FullAndHessenbergSolvesMatchDenseSolve) {
  std::mt19937 rng(7);
  const int n = 7;
  for (int lb : {n - 1, 1, 2}) {
    std::vector<double> a = RandomMatrix(rng, n, lb, n);
    std::vector<double> b(n);
    for (double& v : b) v = std::uniform_real_distribution<double>(-2, 2)(rng);
    const std::vector<long double> reference = DenseFromColumns(a, n, b);
    std::vector<int32_t> ip(n);
    int32_t ier = -1;
    if (lb == n - 1) {
      DEC(n, n, a.data(), ip.data(), ier);
      ASSERT_EQ(ier, 0);
      SOL(n, n, a.data(), b.data(), ip.data());
    } else {
      DECH(n, n, a.data(), lb, ip.data(), ier);
      ASSERT_EQ(ier, 0);
      SOLH(n, n, a.data(), lb, b.data(), ip.data());
    }
    ExpectNear(b, reference);
  }
}

TEST(RealLu, PivotParityGivesTheDeterminant) {
  // One interchange at stage 1; the determinant by cofactors along row 1.
  std::vector<double> a = {1, 2, 0, 3, 1, 1, 0, 4, 5};  // columns (1,2,0), (3,1,1), (0,4,5)
  const double det = 1 * (1 * 5 - 4 * 1) - 3 * (2 * 5 - 4 * 0) + 0;
  std::vector<int32_t> ip(3);
  int32_t ier = -1;
  DEC(3, 3, a.data(), ip.data(), ier);
  ASSERT_EQ(ier, 0);
  EXPECT_EQ(ip[0], 2);  // |2| > |1|
  EXPECT_NEAR(ip[2] * a[0] * a[4] * a[8], det, 1e-12);
}

TEST(RealLu, EqualMagnitudesKeepTheUpperRowAndNanNeverWinsThePivot) {
  std::vector<double> tie = {-2, 2, 1, 1};
  std::vector<int32_t> ip(2);
  int32_t ier = -1;
  DEC(2, 2, tie.data(), ip.data(), ier);
  EXPECT_EQ(ip[0], 1);
  EXPECT_EQ(ip[1], 1);  // no interchange

  std::vector<double> nan = {1, std::nan(""), 0, 1};
  DEC(2, 2, nan.data(), ip.data(), ier);
  EXPECT_EQ(ip[0], 1);
  EXPECT_EQ(ier, 0);  // a NaN is not zero
}

TEST(RealLu, ZeroPivotsStopWithTheirStage) {
  std::vector<int32_t> ip(3);
  int32_t ier = 0;
  std::vector<double> firstColumnZero = {0, 0, 0, 1, 2, 3, 4, 5, 7};
  DEC(3, 3, firstColumnZero.data(), ip.data(), ier);
  EXPECT_EQ(ier, 1);
  EXPECT_EQ(ip[2], 0);

  std::vector<double> singularAtLast = {1, 0, 0, 0, 1, 0, 0, 0, -0.0};
  DEC(3, 3, singularAtLast.data(), ip.data(), ier);
  EXPECT_EQ(ier, 3);
  EXPECT_EQ(ip[2], 0);

  std::vector<double> one = {0.0};
  DEC(1, 1, one.data(), ip.data(), ier);
  EXPECT_EQ(ier, 1);
  EXPECT_EQ(ip[0], 0);

  // Lower bandwidth 0: no pivoting, and the first zero diagonal fails.
  std::vector<double> upper = {1, 5, 3, 0};  // A(2,1) = 5 lies outside the band: never a pivot
  DECH(2, 2, upper.data(), 0, ip.data(), ier);
  EXPECT_EQ(ier, 2);
}

// Band storage element (i, j) at row i - j + md of column j.
struct BandCase {
  int n, ml, mu;
};

TEST(RealLu, BandSolveMatchesDenseSolveAndClearsTheFillInRows) {
  std::mt19937 rng(11);
  for (BandCase c : {BandCase{8, 2, 1}, BandCase{6, 1, 3}, BandCase{5, 0, 2}, BandCase{1, 1, 1}}) {
    const std::vector<double> dense = RandomMatrix(rng, c.n, c.ml, c.mu);
    const int md = c.ml + c.mu + 1;
    const int ndim = 2 * c.ml + c.mu + 1;
    std::vector<double> band(static_cast<size_t>(ndim * c.n), 99.0);  // fill-in rows hold rubbish
    for (int j = 1; j <= c.n; ++j)
      for (int i = std::max(1, j - c.mu); i <= std::min(c.n, j + c.ml); ++i)
        band[static_cast<size_t>((i - j + md - 1) + (j - 1) * ndim)] =
            dense[static_cast<size_t>(i - 1 + (j - 1) * c.n)];
    // Entries outside the matrix but inside the storage
    for (int j = 1; j <= c.n; ++j)
      for (int r = c.ml + 1; r <= ndim; ++r) {
        const int i = r - md + j;
        if (i < 1 || i > c.n) band[static_cast<size_t>(r - 1 + (j - 1) * ndim)] = 0.0;
      }
    std::vector<double> b(static_cast<size_t>(c.n));
    for (double& v : b) v = std::uniform_real_distribution<double>(-2, 2)(rng);
    const std::vector<long double> reference = DenseFromColumns(dense, c.n, b);
    std::vector<int32_t> ip(static_cast<size_t>(c.n));
    int32_t ier = -1;
    DECB(c.n, ndim, band.data(), c.ml, c.mu, ip.data(), ier);
    ASSERT_EQ(ier, 0);
    SOLB(c.n, ndim, band.data(), c.ml, c.mu, b.data(), ip.data());
    ExpectNear(b, reference);
  }
}

TEST(RealLu, ElmhesLeavesSmallRangesAndZeroColumnsAlone) {
  std::vector<double> a = {1, 2, 3, 4};
  std::vector<int32_t> interchanges = {-7, -7};
  ELMHES(2, 2, 1, 2, a.data(), interchanges.data());
  EXPECT_EQ(a, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(interchanges[0], -7);
  EXPECT_EQ(interchanges[1], -7);

  std::vector<double> zeroColumn = {1, 0, 0, 2, 3, 4, 5, 6, 7};
  std::vector<int32_t> iint = {-7, -7, -7};
  const std::vector<double> before = zeroColumn;
  ELMHES(3, 3, 1, 3, zeroColumn.data(), iint.data());
  EXPECT_EQ(iint[1], 2);
  EXPECT_EQ(zeroColumn, before);
}

TEST(RealLu, DebugOutputEightListsInputAndFailedFactors) {
  testing::TempDir dir;
  const std::string path = (dir / std::string("decsol.txt")).string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(41, path, "DECSOL"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(8) = 41;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(8) = 1;
  std::vector<double> a = {1, 2, 2, 4};  // singular at the last stage
  std::vector<int32_t> ip(2);
  int32_t ier = 0;
  DEC(2, 2, a.data(), ip.data(), ier);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(8) = 0;
  UNITTABLE::UNIT_CLOSE(41);
  UNITTABLE::nFilesOpen = 0;
  EXPECT_EQ(ier, 2);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string expected = "DEC input N=2 NDIM=2\n" + FortranWrite("(I0,2ES23.16)", 1, 1.0, 2.0) + "\n" +
                               FortranWrite("(I0,2ES23.16)", 2, 2.0, 4.0) + "\nDEC error=2 NDIM=2\n" +
                               FortranWrite("(I0,2ES23.16)", 1, 2.0, 4.0) + "\n" +
                               FortranWrite("(I0,2ES23.16)", 2, -0.5, 0.0) + "\n";
  EXPECT_EQ(text.str(), expected);
}

// ---- complex ----

std::vector<Complex> ComplexReference(const std::vector<double>& ar, const std::vector<double>& ai, int n,
                                      const std::vector<double>& br, const std::vector<double>& bi) {
  DenseMatrix<Complex> A(n);
  std::vector<Complex> b(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j)
      A(i, j) = Complex(ar[static_cast<size_t>(i + j * n)], ai[static_cast<size_t>(i + j * n)]);
    b[static_cast<size_t>(i)] = Complex(br[static_cast<size_t>(i)], bi[static_cast<size_t>(i)]);
  }
  return DenseSolve(A, b);
}

void ExpectComplexNear(const std::vector<double>& br, const std::vector<double>& bi, const std::vector<Complex>& x) {
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(br[i], static_cast<double>(x[i].real()), 1e-11) << i;
    EXPECT_NEAR(bi[i], static_cast<double>(x[i].imag()), 1e-11) << i;
  }
}

TEST(ComplexLu, FullHessenbergAndBandSolvesMatchDenseSolve) {
  std::mt19937 rng(5);
  const int n = 6;
  for (int form = 0; form < 3; ++form) {
    const int ml = form == 0 ? n - 1 : form == 1 ? 1 : 2;
    const int mu = form == 2 ? 1 : n - 1;
    std::vector<double> ar = RandomMatrix(rng, n, ml, mu);
    std::vector<double> ai = RandomMatrix(rng, n, ml, mu);
    std::vector<double> br(n), bi(n);
    for (double& v : br) v = std::uniform_real_distribution<double>(-2, 2)(rng);
    for (double& v : bi) v = std::uniform_real_distribution<double>(-2, 2)(rng);
    const std::vector<Complex> reference = ComplexReference(ar, ai, n, br, bi);
    std::vector<int32_t> ip(n);
    int32_t ier = -1;
    if (form == 0) {
      DECC(n, n, ar.data(), ai.data(), ip.data(), ier);
      ASSERT_EQ(ier, 0);
      SOLC(n, n, ar.data(), ai.data(), br.data(), bi.data(), ip.data());
    } else if (form == 1) {
      DECHC(n, n, ar.data(), ai.data(), 1, ip.data(), ier);
      ASSERT_EQ(ier, 0);
      SOLHC(n, n, ar.data(), ai.data(), 1, br.data(), bi.data(), ip.data());
    } else {
      const int md = ml + mu + 1, ndim = 2 * ml + mu + 1;
      std::vector<double> bandR(static_cast<size_t>(ndim * n), 0.0), bandI = bandR;
      for (int j = 1; j <= n; ++j)
        for (int i = std::max(1, j - mu); i <= std::min(n, j + ml); ++i) {
          const size_t at = static_cast<size_t>((i - j + md - 1) + (j - 1) * ndim);
          bandR[at] = ar[static_cast<size_t>(i - 1 + (j - 1) * n)];
          bandI[at] = ai[static_cast<size_t>(i - 1 + (j - 1) * n)];
        }
      DECBC(n, ndim, bandR.data(), bandI.data(), ml, mu, ip.data(), ier);
      ASSERT_EQ(ier, 0);
      SOLBC(n, ndim, bandR.data(), bandI.data(), ml, mu, br.data(), bi.data(), ip.data());
    }
    ExpectComplexNear(br, bi, reference);
  }
}

TEST(ComplexLu, PivotMagnitudeIsTheSumOfAbsoluteParts) {
  // 3+4i (|.|1 = 7) beats 5+0i although both have modulus 5.
  std::vector<double> ar = {3, 5, 0, 1}, ai = {4, 0, 1, 0};
  std::vector<int32_t> ip(2);
  int32_t ier = -1;
  DECC(2, 2, ar.data(), ai.data(), ip.data(), ier);
  EXPECT_EQ(ip[0], 1);
  std::vector<double> br = {5, 3, 0, 1}, bi = {0, 4, 1, 0};
  DECC(2, 2, br.data(), bi.data(), ip.data(), ier);
  EXPECT_EQ(ip[0], 2);
  EXPECT_EQ(ip[1], -1);
}

TEST(ComplexLu, ZeroPivotAndLowerBandwidthZero) {
  std::vector<int32_t> ip(2);
  int32_t ier = 0;
  std::vector<double> ar = {0, 0, 1, 1}, ai = {0, 0, 0, 1};
  DECC(2, 2, ar.data(), ai.data(), ip.data(), ier);
  EXPECT_EQ(ier, 1);
  EXPECT_EQ(ip[1], 0);

  // LB = 0 tests only the last diagonal element; IP(1) is not written.
  std::vector<double> hr = {0, 0, 1, 2}, hi = {0, 0, 0, 0};
  ip = {-5, -5};
  DECHC(2, 2, hr.data(), hi.data(), 0, ip.data(), ier);
  EXPECT_EQ(ier, 0);
  EXPECT_EQ(ip[0], -5);
  EXPECT_EQ(ip[1], 1);
}

TEST(ComplexLu, RealMatrixGivesTheRealFactors) {
  std::mt19937 rng(3);
  const int n = 5;
  std::vector<double> a = RandomMatrix(rng, n, n, n);
  std::vector<double> ar = a, ai(a.size(), 0.0);
  std::vector<int32_t> ipReal(n), ipComplex(n);
  int32_t ier1 = -1, ier2 = -1;
  DEC(n, n, a.data(), ipReal.data(), ier1);
  DECC(n, n, ar.data(), ai.data(), ipComplex.data(), ier2);
  EXPECT_EQ(ipReal, ipComplex);
  for (size_t k = 0; k < a.size(); ++k) {
    EXPECT_NEAR(ar[k], a[k], 1e-13 * (1 + std::fabs(a[k])));
    EXPECT_EQ(ai[k], 0.0);
  }
}

}  // namespace
}  // namespace brunvel
