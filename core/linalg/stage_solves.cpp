// Linear solves with the decomposed iteration matrices: the extrapolation
// integrator's solve (SLVSEU), the real, complex and combined stage solves of
// the three-stage Radau method (SLVRAR, SLVRAI, SLVRAD) and the Rosenbrock
// stage solve (SLVROD).
//
// Around the solve proper, case 7 moves the right-hand side into the basis of
// the Hessenberg reduction (interchange, then elimination with the stored
// multipliers, m = 2..N-1) and back afterwards (elimination, then
// interchange, m = N-1..2). Cases 11-15 eliminate the first M1 components:
// for each block column j = 1..M2, sum = (z(j + k*M2) + sum)/shift for
// k = MM-1..0, z(M1 + i) += J(i, j + k*M2)*sum; solve the reduced system of
// the last NM1 components; then z(i) = (z(i) + z(i + M2))/shift for
// i = M1..1 (descending, so z(i + M2) is final when read).
#include <algorithm>

#include "core/data/numerics/arrays.h"
#include "core/linalg/dc_decsol.h"
#include "core/linalg/lu_decompositions.h"
#include "core/linalg/structure_cases.h"

namespace DC_DECSOL {
namespace {

using brunvel::ArrayView;
using ConstMatrix = ArrayView<const double, 2>;
using Vector = ArrayView<double, 1>;
using ConstVector = ArrayView<const double, 1>;

// The rows of the reduced system touched by block column j and the Jacobian
// element of row i and column p (full or band storage relative to j).
struct ReducedJacobian {
  ConstMatrix FJAC;
  bool band;
  int32_t MLJAC;
  int32_t MUJAC;
  int32_t NM1;
  // Rows count within one block, so for j = 3 with MUJAC = 1 and MLJAC = 1 the band touches rows 2
  // to 4, cut to 1..NM1 at the ends.
  int32_t firstRow(int32_t j) const { return band ? std::max(1, j - MUJAC) : 1; }
  int32_t lastRow(int32_t j) const { return band ? std::min(NM1, j + MLJAC) : NM1; }
  // Each M2-wide block of the Jacobian is a band of its own, so the band row comes from j while p
  // picks the stored column: with MUJAC = 1, i = 3 and j = 2 the element is in row 3 of column p,
  // whichever block p lies in.
  double element(int32_t i, int32_t j, int32_t p) const { return band ? FJAC(i - j + MUJAC + 1, p) : FJAC(i, p); }
};

// Identity-mass rows first..last: z(i) -= f(i)*FAC1.
void IdentityRows(Vector& Z, const ConstVector& F, double FAC1, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i) Z(i) = Z(i) - F(i) * FAC1;
}

// z(i + s) += FAC1 * (-(M f)(i)) for a band or full mass matrix of order n.
void MassRows(Vector& Z, const ConstVector& F, double FAC1, const ConstMatrix& FMAS, bool band, int32_t MLMAS,
              int32_t MUMAS, int32_t n, int32_t s) {
  for (int32_t i = 1; i <= n; ++i) {
    double S1 = 0.0;
    const int32_t first = band ? std::max(1, i - MLMAS) : 1;
    const int32_t last = band ? std::min(n, i + MUMAS) : n;
    // The shift s applies to the vectors and not to the matrix, because in the second-order cases
    // FMAS holds just the block for the components after M1; MBDIAG is the band row of the
    // diagonal.
    for (int32_t j = first; j <= last; ++j) S1 -= (band ? FMAS(i - j + MBDIAG, j) : FMAS(i, j)) * F(j + s);
    Z(i + s) = Z(i + s) + S1 * FAC1;
  }
}

// Complex identity rows: z(i) -= gamma * f(i).
void ComplexIdentityRows(Vector& Z2, Vector& Z3, const ConstVector& F2, const ConstVector& F3, double ALPHN,
                         double BETAN, int32_t first, int32_t last) {
  // Here gamma = ALPHN + i*BETAN multiplies f = F2 + i*F3: with gamma = 2 + i and f = 3 + 4i the
  // product is 2 + 11i, and the two lines subtract 2 and 11.
  for (int32_t i = first; i <= last; ++i) {
    Z2(i) = Z2(i) - ALPHN * F2(i) + BETAN * F3(i);
    Z3(i) = Z3(i) - ALPHN * F3(i) - BETAN * F2(i);
  }
}

void ComplexMassRows(Vector& Z2, Vector& Z3, const ConstVector& F2, const ConstVector& F3, double ALPHN, double BETAN,
                     const ConstMatrix& FMAS, bool band, int32_t MLMAS, int32_t MUMAS, int32_t n, int32_t s) {
  for (int32_t i = 1; i <= n; ++i) {
    double S2 = 0.0;
    double S3 = 0.0;
    const int32_t first = band ? std::max(1, i - MLMAS) : 1;
    const int32_t last = band ? std::min(n, i + MUMAS) : n;
    for (int32_t j = first; j <= last; ++j) {
      const double b = band ? FMAS(i - j + MBDIAG, j) : FMAS(i, j);
      S2 -= b * F2(j + s);
      S3 -= b * F3(j + s);
    }
    // S2 + i*S3 is complete for row i before either part is written, since each part of the
    // complex product needs both sums.
    Z2(i + s) = Z2(i + s) + ALPHN * S2 - BETAN * S3;
    Z3(i + s) = Z3(i + s) + ALPHN * S3 + BETAN * S2;
  }
}

// Solves in place for the pair z2, z3 along one of three routes: the Hessenberg basis for case 7,
// a direct solve, or elimination of the first M1 components. The right-hand side must already
// contain the mass terms, which SLVRAI adds beforehand.
void ComplexSolve(int32_t N, const double* fjac, int32_t LDJAC, int32_t MLJAC, int32_t MUJAC, int32_t M1, int32_t M2,
                  int32_t NM1, double ALPHN, double BETAN, const double* E2R, const double* E2I, int32_t LDE1,
                  double* z2, double* z3, const int32_t* IP2, const int32_t* iphes, int32_t IJOB) {
  Vector Z2(z2, N);
  Vector Z3(z3, N);
  ConstMatrix FJAC(fjac, LDJAC, N);
  if (IJOB == 7) {
    ArrayView<const int32_t, 1> IPHES(iphes, N);
    // The reduction's interchanges and multipliers are real, so they act on the real and imaginary
    // parts separately. They must be replayed in ascending m, interchange first, as ELMHES made
    // them.
    for (int32_t m = 2; m <= N - 1; ++m) {
      const int32_t i0 = IPHES(m);
      if (i0 != m) {
        std::swap(Z2(m), Z2(i0));
        std::swap(Z3(m), Z3(i0));
      }
      // Column m - 1 keeps its multipliers from row m + 1 down; row m holds the subdiagonal
      // element of the Hessenberg matrix and is no multiplier.
      for (int32_t i = m + 1; i <= N; ++i) {
        Z2(i) -= FJAC(i, m - 1) * Z2(m);
        Z3(i) -= FJAC(i, m - 1) * Z3(m);
      }
    }
    SOLHC(N, LDE1, E2R, E2I, 1, z2, z3, IP2);
    // Undoing the transformation needs the inverse steps in reverse order, hence descending m,
    // added multiples and the interchange last.
    for (int32_t m = N - 1; m >= 2; --m) {
      for (int32_t i = m + 1; i <= N; ++i) {
        Z2(i) += FJAC(i, m - 1) * Z2(m);
        Z3(i) += FJAC(i, m - 1) * Z3(m);
      }
      const int32_t i0 = IPHES(m);
      if (i0 != m) {
        std::swap(Z2(m), Z2(i0));
        std::swap(Z3(m), Z3(i0));
      }
    }
    return;
  }
  const bool band = BandJacobian(IJOB);
  if (!SecondOrderCase(IJOB)) {
    if (band)
      SOLBC(N, LDE1, E2R, E2I, MLE, MUE, z2, z3, IP2);
    else
      SOLC(N, LDE1, E2R, E2I, z2, z3, IP2);
    return;
  }
  const ReducedJacobian jac{FJAC, band, MLJAC, MUJAC, NM1};
  // Dividing by gamma is done as multiplying by its conjugate over ABNO = |gamma|^2; for gamma = 2
  // + i, ABNO is 5.
  const double ABNO = ALPHN * ALPHN + BETAN * BETAN;
  // M1 is taken as a whole number of blocks of length M2: M1 = 6 and M2 = 3 give MM = 2. The
  // callers' Refused test has to exclude M2 < 1 before this division.
  const int32_t MM = M1 / M2;
  for (int32_t j = 1; j <= M2; ++j) {
    double S2 = 0.0;
    double S3 = 0.0;
    // The blocks run from last to first, as each sum enters the next lower one: with M2 = 3 and MM
    // = 2, j = 1 visits p = 4 and then p = 1.
    for (int32_t k = MM - 1; k >= 0; --k) {
      const int32_t p = j + k * M2;
      const double T2 = (Z2(p) + S2) / ABNO;
      const double T3 = (Z3(p) + S3) / ABNO;
      S2 = ALPHN * T2 + BETAN * T3;
      S3 = ALPHN * T3 - BETAN * T2;
      for (int32_t i = jac.firstRow(j); i <= jac.lastRow(j); ++i) {
        const double a = jac.element(i, j, p);
        Z2(M1 + i) += a * S2;
        Z3(M1 + i) += a * S3;
      }
    }
  }
  // The rows after M1 now carry the contributions of the eliminated components, so the factors and
  // pivots of order NM1 apply to them alone.
  if (band)
    SOLBC(NM1, LDE1, E2R, E2I, MLE, MUE, z2 + M1, z3 + M1, IP2);
  else
    SOLC(NM1, LDE1, E2R, E2I, z2 + M1, z3 + M1, IP2);
  for (int32_t i = M1; i >= 1; --i) {
    // Both parts are read into U2 and U3 first, because each result needs the old value of the
    // other. For i > M1 - M2 the term z(i + M2) comes straight from the reduced solve.
    const double U2 = Z2(i) + Z2(i + M2);
    const double U3 = Z3(i) + Z3(i + M2);
    Z3(i) = (ALPHN * U3 - BETAN * U2) / ABNO;
    Z2(i) = (ALPHN * U2 + BETAN * U3) / ABNO;
  }
}

}  // namespace

void SLVSEU(const int32_t& N, const double* fjac, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double*, const int32_t&, const int32_t&, const int32_t&, const int32_t& M1, const int32_t& M2,
            const int32_t& NM1, const double& FAC1, const double* E, const int32_t& LDE, const int32_t* IP,
            const int32_t* iphes, double* del, const int32_t& IJOB) {
  // For these cases del is returned unchanged and no error is reported.
  if (NotProvided(IJOB) || Refused(IJOB, M2)) return;
  Vector DEL(del, N);
  ConstMatrix FJAC(fjac, LDJAC, N);
  if (IJOB == 7) {
    ArrayView<const int32_t, 1> IPHES(iphes, N);
    for (int32_t m = 2; m <= N - 1; ++m) {
      const int32_t i0 = IPHES(m);
      if (i0 != m) std::swap(DEL(m), DEL(i0));
      for (int32_t i = m + 1; i <= N; ++i) DEL(i) -= FJAC(i, m - 1) * DEL(m);
    }
    SOLH(N, LDE, E, 1, del, IP);
    for (int32_t m = N - 1; m >= 2; --m) {
      for (int32_t i = m + 1; i <= N; ++i) DEL(i) += FJAC(i, m - 1) * DEL(m);
      const int32_t i0 = IPHES(m);
      if (i0 != m) std::swap(DEL(m), DEL(i0));
    }
    return;
  }
  const bool band = BandJacobian(IJOB);
  if (!SecondOrderCase(IJOB)) {
    if (band)
      SOLB(N, LDE, E, MLE, MUE, del, IP);
    else
      SOL(N, LDE, E, del, IP);
    return;
  }
  const ReducedJacobian jac{FJAC, band, MLJAC, MUJAC, NM1};
  const int32_t MM = M1 / M2;
  for (int32_t j = 1; j <= M2; ++j) {
    double sum = 0.0;
    for (int32_t k = MM - 1; k >= 0; --k) {
      const int32_t jkm = j + k * M2;
      // With M1 = 2, M2 = 1, FAC1 = 2 and DEL starting (4, 6), the sums are 6/2 = 3 for k = 1 and
      // (4 + 3)/2 = 3.5 for k = 0.
      sum = (DEL(jkm) + sum) / FAC1;
      for (int32_t i = jac.firstRow(j); i <= jac.lastRow(j); ++i) DEL(M1 + i) += jac.element(i, j, jkm) * sum;
    }
  }
  if (band)
    SOLB(NM1, LDE, E, MLE, MUE, del + M1, IP);
  else
    SOL(NM1, LDE, E, del + M1, IP);
  // If the reduced solve gives DEL(3) = 2 in that example, DEL(2) = (6 + 2)/2 = 4 and then DEL(1)
  // = (4 + 4)/2 = 4; ascending order would use the unsolved 6.
  for (int32_t i = M1; i >= 1; --i) DEL(i) = (DEL(i) + DEL(i + M2)) / FAC1;
}

void SLVRAR(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* fmas, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& FAC1, const double* E1, const int32_t& LDE1,
            double* z1, const double* f1, const int32_t* IP1, const int32_t* IPHES, int32_t&, const int32_t& IJOB) {
  // The cases are checked here as well as in SLVSEU, since otherwise z1 would take the mass terms
  // and then come back unsolved.
  if (NotProvided(IJOB) || Refused(IJOB, M2)) return;
  Vector Z1(z1, N);
  ConstVector F1(f1, N);
  // The leading extent is at least 1 even when LDMAS is 0; the identity cases do not read FMAS.
  ConstMatrix FMAS(fmas, std::max(1, LDMAS), N);
  switch (IJOB) {
    case 3:
    case 4:
      MassRows(Z1, F1, FAC1, FMAS, true, MLMAS, MUMAS, N, 0);
      break;
    case 5:
      MassRows(Z1, F1, FAC1, FMAS, false, MLMAS, MUMAS, N, 0);
      break;
    case 13:
    case 14:
    case 15:
      // The first M1 components have an identity mass; FMAS covers the remaining NM1 rows, as a
      // band for cases 13 and 14 and full for 15.
      IdentityRows(Z1, F1, FAC1, 1, M1);
      MassRows(Z1, F1, FAC1, FMAS, IJOB != 15, MLMAS, MUMAS, NM1, M1);
      break;
    default:
      IdentityRows(Z1, F1, FAC1, 1, N);
      break;
  }
  SLVSEU(N, FJAC, LDJAC, MLJAC, MUJAC, fmas, LDMAS, MLMAS, MUMAS, M1, M2, NM1, FAC1, E1, LDE1, IP1, IPHES, z1, IJOB);
}

void SLVRAI(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* fmas, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& ALPHN, const double& BETAN, const double* E2R,
            const double* E2I, const int32_t& LDE1, double* z2, double* z3, const double* f2, const double* f3, double*,
            const int32_t* IP2, const int32_t* IPHES, int32_t&, const int32_t& IJOB) {
  if (NotProvided(IJOB) || Refused(IJOB, M2)) return;
  Vector Z2(z2, N);
  Vector Z3(z3, N);
  ConstVector F2(f2, N);
  ConstVector F3(f3, N);
  ConstMatrix FMAS(fmas, std::max(1, LDMAS), N);
  switch (IJOB) {
    case 3:
    case 4:
      ComplexMassRows(Z2, Z3, F2, F3, ALPHN, BETAN, FMAS, true, MLMAS, MUMAS, N, 0);
      break;
    case 5:
      ComplexMassRows(Z2, Z3, F2, F3, ALPHN, BETAN, FMAS, false, MLMAS, MUMAS, N, 0);
      break;
    case 13:
    case 14:
    case 15:
      ComplexIdentityRows(Z2, Z3, F2, F3, ALPHN, BETAN, 1, M1);
      ComplexMassRows(Z2, Z3, F2, F3, ALPHN, BETAN, FMAS, IJOB != 15, MLMAS, MUMAS, NM1, M1);
      break;
    default:
      ComplexIdentityRows(Z2, Z3, F2, F3, ALPHN, BETAN, 1, N);
      break;
  }
  ComplexSolve(N, FJAC, LDJAC, MLJAC, MUJAC, M1, M2, NM1, ALPHN, BETAN, E2R, E2I, LDE1, z2, z3, IP2, IPHES, IJOB);
}

// The real and the complex system share no data, so solving one after the
// other gives the combined result.
void SLVRAD(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& FAC1, const double& ALPHN, const double& BETAN,
            const double* E1, const double* E2R, const double* E2I, const int32_t& LDE1, double* Z1, double* Z2,
            double* Z3, const double* F1, const double* F2, const double* F3, double* CONT, const int32_t* IP1,
            const int32_t* IP2, const int32_t* IPHES, int32_t& IER, const int32_t& IJOB) {
  SLVRAR(N, FJAC, LDJAC, MLJAC, MUJAC, FMAS, LDMAS, MLMAS, MUMAS, M1, M2, NM1, FAC1, E1, LDE1, Z1, F1, IP1, IPHES, IER,
         IJOB);
  SLVRAI(N, FJAC, LDJAC, MLJAC, MUJAC, FMAS, LDMAS, MLMAS, MUMAS, M1, M2, NM1, ALPHN, BETAN, E2R, E2I, LDE1, Z2, Z3, F2,
         F3, CONT, IP2, IPHES, IER, IJOB);
}

// Case 6 (band Jacobian with a full mass matrix) has no decomposition, so it
// is refused like cases 7-10: AK keeps the right-hand side and nothing is
// solved.
void SLVROD(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* fmas, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& FAC1, const double* E, const int32_t& LDE,
            const int32_t* IP, const double* dy, double* ak, const double* fx, const double* ynew, const double& HD,
            const int32_t& IJOB, const int32_t& STAGE1) {
  // A refused call returns before AK is written, unlike cases 6 to 10, which leave below with the
  // right-hand side in it.
  if (Refused(IJOB, M2)) return;
  Vector AK(ak, N);
  ConstVector DY(dy, N);
  // The values of fx are not read when HD is zero.
  if (HD == 0.0) {
    for (int32_t i = 1; i <= N; ++i) AK(i) = DY(i);
  } else {
    ConstVector FX(fx, N);
    for (int32_t i = 1; i <= N; ++i) AK(i) = DY(i) + HD * FX(i);
  }
  // The exit comes before the STAGE1 terms, so YNEW is not added for these cases.
  if (IJOB >= 6 && IJOB <= 10) return;
  if (STAGE1 != 0) {
    ConstVector YNEW(ynew, N);
    ConstMatrix FMAS(fmas, std::max(1, LDMAS), N);
    // The mass-matrix product of YNEW is added: the Radau-style rows with a
    // factor of -1 subtract -(M ynew).
    switch (IJOB) {
      case 3:
      case 4:
        MassRows(AK, YNEW, -1.0, FMAS, true, MLMAS, MUMAS, N, 0);
        break;
      case 5:
        MassRows(AK, YNEW, -1.0, FMAS, false, MLMAS, MUMAS, N, 0);
        break;
      case 13:
      case 14:
      case 15:
        IdentityRows(AK, YNEW, -1.0, 1, M1);
        MassRows(AK, YNEW, -1.0, FMAS, IJOB != 15, MLMAS, MUMAS, NM1, M1);
        break;
      default:
        IdentityRows(AK, YNEW, -1.0, 1, N);
        break;
    }
  }
  // The null interchange array is not read, because its one reader in SLVSEU, case 7, has returned
  // above.
  SLVSEU(N, FJAC, LDJAC, MLJAC, MUJAC, fmas, LDMAS, MLMAS, MUMAS, M1, M2, NM1, FAC1, E, LDE, IP, nullptr, ak, IJOB);
}

}  // namespace DC_DECSOL
