// Real LU decompositions (full, Hessenberg, band; their solves are inline in
// real_solves.h) and the stabilised elementary reduction to Hessenberg form.
//
// The elimination follows Moler's organisation: the interchange of stage K is
// applied to column K and the columns right of it, never to earlier multiplier
// columns, and the solves replay the interchanges on the right-hand side.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/data/numerics/arrays.h"
#include "core/data/records/claverie_records.h"
#include "core/data/services/unit_table.h"
#include "core/linalg/lu_decompositions.h"

namespace DC_DECSOL {
namespace {

using brunvel::ArrayView;

// Full elimination whose row loops of stage K end at min(N, LB + K); a full
// matrix is the case LB = N - 1.
void DecomposeWithinBand(int32_t N, int32_t NDIM, double* a, int32_t LB, int32_t* ip, int32_t& IER) {
  ArrayView<double, 2> A(a, NDIM, N);
  ArrayView<int32_t, 1> IP(ip, N);
  IER = 0;
  IP(N) = 1;
  int32_t K = 1;
  for (; K <= N - 1; ++K) {
    // With LB = 1 and N = 5, stage 2 reaches only row 3, so the elimination stays within the one
    // subdiagonal of a Hessenberg matrix.
    const int32_t NA = std::min(N, LB + K);
    int32_t M = K;
    // The strict comparison keeps the uppermost row on a tie, so equal magnitudes cause no
    // interchange.
    for (int32_t I = K + 1; I <= NA; ++I)
      if (std::fabs(A(I, K)) > std::fabs(A(M, K))) M = I;
    IP(K) = M;
    double T = A(M, K);
    if (M != K) {
      IP(N) = -IP(N);
      A(M, K) = A(K, K);
      A(K, K) = T;
    }
    if (T == 0.0) {
      IER = K;
      IP(N) = 0;
      return;
    }
    T = 1.0 / T;
    // For a pivot column (2, 4) the rows are exchanged first, T becomes 1/4 and the stored
    // multiplier is -2/4 = -0.5; the negative sign lets the update below and the solves add
    // instead of subtract.
    for (int32_t I = K + 1; I <= NA; ++I) A(I, K) = -A(I, K) * T;
    for (int32_t J = K + 1; J <= N; ++J) {
      T = A(M, J);
      A(M, J) = A(K, J);
      A(K, J) = T;
      if (T != 0.0)
        for (int32_t I = K + 1; I <= NA; ++I) A(I, J) += A(I, K) * T;
    }
  }
  K = N;
  if (A(N, N) == 0.0) {
    IER = K;
    IP(N) = 0;
  }
}

// Debug output 8: a heading line, then each row i with its N elements, ten
// to a line.
constexpr int32_t kDecsolDebugOutput = 8;

void ListMatrix(std::string_view heading, int32_t value, int32_t N, int32_t NDIM, const double* a) {
  const int32_t unit = UNITTABLE::DEBUGOUTPUTUNIT(kDecsolDebugOutput);
  UNITTABLE::UnitWriteFormatted(unit, "(A,I0,A,I0)", heading, value, " NDIM=", NDIM);
  ArrayView<const double, 2> A(a, NDIM, N);
  std::vector<brunvel::FortranItem> row;
  for (int32_t i = 1; i <= N; ++i) {
    row.clear();
    row.emplace_back(i);
    for (int32_t j = 1; j <= N; ++j) row.emplace_back(A(i, j));
    UNITTABLE::UnitWrite(unit, brunvel::FortranWriteItems("(I0,10(ES23.16))", row));
  }
}

}  // namespace

void DEC(const int32_t& N, const int32_t& NDIM, double* A, int32_t* IP, int32_t& IER) {
  const bool listing = CLAVERIEINFO::DEBUGOUTPUTENABLED(kDecsolDebugOutput) != 0;
  if (listing) ListMatrix("DEC input N=", N, N, NDIM, A);
  DecomposeWithinBand(N, NDIM, A, N - 1, IP, IER);
  if (listing && IER != 0) ListMatrix("DEC error=", IER, N, NDIM, A);
}

void DECH(const int32_t& N, const int32_t& NDIM, double* A, const int32_t& LB, int32_t* IP, int32_t& IER) {
  DecomposeWithinBand(N, NDIM, A, LB, IP, IER);
}

void DECB(const int32_t& N, const int32_t& NDIM, double* a, const int32_t& ML, const int32_t& MU, int32_t* ip,
          int32_t& IER) {
  ArrayView<double, 2> A(a, NDIM, N);
  ArrayView<int32_t, 1> IP(ip, N);
  const int32_t MD = ML + MU + 1;
  IER = 0;
  IP(N) = 1;
  if (ML != 0 && N != 1) {
    // In column J the fill-in rows 1..ML stand for matrix rows up to J - MU - 1, which exist only
    // from J = MU + 2 on. An interchange can bring them into use, so they must start at zero.
    if (N >= MU + 2)
      for (int32_t J = MU + 2; J <= N; ++J)
        for (int32_t I = 1; I <= ML; ++I) A(I, J) = 0.0;
    int32_t JU = 0;
    for (int32_t K = 1; K <= N - 1; ++K) {
      const int32_t MDL = std::min(ML, N - K) + MD;
      int32_t M = MD;
      for (int32_t I = MD + 1; I <= MDL; ++I)
        if (std::fabs(A(I, K)) > std::fabs(A(M, K))) M = I;
      // Band row M of column K is matrix row M + K - MD, and SOLB indexes the right-hand side with
      // that matrix row.
      IP(K) = M + K - MD;
      double T = A(M, K);
      if (M != MD) {
        IP(N) = -IP(N);
        A(M, K) = A(MD, K);
        A(MD, K) = T;
      }
      if (T == 0.0) {
        IER = K;
        IP(N) = 0;
        return;
      }
      T = 1.0 / T;
      for (int32_t I = MD + 1; I <= MDL; ++I) A(I, K) = -A(I, K) * T;
      // Pivot row IP(K) reaches column IP(K) + MU, and JU keeps the furthest column so far: with
      // MU = 1 and pivot row 2 in stage 1, columns 2 and 3 are updated.
      JU = std::min(std::max(JU, MU + IP(K)), N);
      int32_t MM = MD;
      for (int32_t J = K + 1; J <= JU; ++J) {
        // A matrix row moves up one band row with each column to the right, so M and MM follow the
        // pivot row and row K.
        M = M - 1;
        MM = MM - 1;
        T = A(M, J);
        if (M != MM) {
          A(M, J) = A(MM, J);
          A(MM, J) = T;
        }
        if (T != 0.0) {
          const int32_t JK = J - K;
          for (int32_t I = MD + 1; I <= MDL; ++I) A(I - JK, J) += A(I, K) * T;
        }
      }
    }
  }
  if (A(MD, N) == 0.0) {
    IER = N;
    IP(N) = 0;
  }
}

void ELMHES(const int32_t& NM, const int32_t& N, const int32_t& LOW, const int32_t& IGH, double* a, int32_t* iint) {
  ArrayView<double, 2> A(a, NM, N);
  ArrayView<int32_t, 1> INT(iint, IGH);
  const int32_t LA = IGH - 1;
  const int32_t KP1 = LOW + 1;
  if (LA < KP1) return;
  for (int32_t M = KP1; M <= LA; ++M) {
    const int32_t MM1 = M - 1;
    double X = 0.0;
    int32_t I = M;
    for (int32_t J = M; J <= IGH; ++J) {
      // The negated test keeps the earlier row on a tie but takes the new element when either side
      // is NaN, which a plain greater-than would not do.
      if (!(std::fabs(A(J, MM1)) <= std::fabs(X))) {
        X = A(J, MM1);
        I = J;
      }
    }
    INT(M) = I;
    if (I != M) {
      // Rows are exchanged from column M - 1 on, which leaves the multipliers of earlier columns
      // in place; the matching column exchange keeps the step a similarity transformation.
      for (int32_t J = MM1; J <= N; ++J) std::swap(A(I, J), A(M, J));
      for (int32_t J = 1; J <= IGH; ++J) std::swap(A(J, I), A(J, M));
    }
    if (X != 0.0) {
      for (int32_t II = M + 1; II <= IGH; ++II) {
        double Y = A(II, MM1);
        if (Y == 0.0) continue;
        Y = Y / X;
        A(II, MM1) = Y;
        for (int32_t J = M; J <= N; ++J) A(II, J) -= Y * A(M, J);
        // Adding Y times column II to column M is the inverse, applied from the right, of the row
        // subtraction above, which completes the similarity transformation.
        for (int32_t J = 1; J <= IGH; ++J) A(J, M) += Y * A(J, II);
      }
    }
  }
}

}  // namespace DC_DECSOL
