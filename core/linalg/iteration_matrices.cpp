// Formation and decomposition of the real iteration matrix FAC1*M - J
// (DECOMR) and of the complex one gamma*M - J (DECOMC) for every structure
// case, and the band and offset integers that place band rows.
//
// With a second-order structure the first M1 components are eliminated: the
// reduced matrix of the last NM1 components loses, in column j = 1..M2,
// sum_k FJAC(., j + k*M2) / shift^(MM - k), k = 0..MM-1, MM = M1 / M2.
// Every loop runs down a column (row index innermost).
#include <algorithm>

#include "core/data/numerics/arrays.h"
#include "core/linalg/dc_decsol.h"
#include "core/linalg/lu_decompositions.h"

namespace brunvel {

// Builds the shifted matrices an implicit integrator solves with and factors them in place, one
// real and one complex. The band integers set here are thread-local state that both decompositions
// read when Jacobian or mass matrix is banded. Each decomposition turns IJOB into a storage kind,
// a mass kind and a second-order flag, fills its matrix column by column, folds in the eliminated
// components, and hands the result to the matching factoring routine. In the Hessenberg case
// DECOMR has to run before DECOMC, because it alone reduces the Jacobian that both then read.
void SetBandIntegers(int32_t MLJAC, int32_t MUJAC, int32_t MLMAS, int32_t MUMAS) {
  using namespace DC_DECSOL;
  MLE = MLJAC;
  MUE = MUJAC;
  MBJAC = MLJAC + MUJAC + 1;
  MBB = MLMAS + MUMAS + 1;
  MDIAG = MLE + MUE + 1;
  // Makes the two diagonals meet: mass row MUMAS + 1 plus MDIFF equals MDIAG. With MLJAC = 2,
  // MUJAC = 1 and MUMAS = 1, MDIAG is 4, MDIFF is 2, and mass diagonal row 2 lands in row 4.
  MDIFF = MLE + MUE - MUMAS;
  MBDIAG = MUMAS + 1;
}

}  // namespace brunvel

namespace DC_DECSOL {
namespace {

using brunvel::ArrayView;
using Matrix = ArrayView<double, 2>;
using ConstMatrix = ArrayView<const double, 2>;

enum class Storage { Full, Band, Hessenberg, None };
enum class Mass { Identity, Band, Full };

// secondOrder switches the matrix order from N to NM1 and the Jacobian column offset from 0 to M1.
struct CaseShape {
  Storage storage;
  Mass mass;
  bool secondOrder;
};

// The structure of a case; a value outside 1..15 is case 1.
CaseShape ShapeOf(int32_t IJOB) {
  switch (IJOB) {
    case 2:
      return {Storage::Band, Mass::Identity, false};
    case 3:
      return {Storage::Full, Mass::Band, false};
    case 4:
      return {Storage::Band, Mass::Band, false};
    case 5:
      return {Storage::Full, Mass::Full, false};
    case 6:
    case 8:
    case 9:
    case 10:
      // The mass kind is irrelevant here, since both decompositions return on Storage::None before
      // reading it.
      return {Storage::None, Mass::Identity, false};
    case 7:
      return {Storage::Hessenberg, Mass::Identity, false};
    case 11:
      return {Storage::Full, Mass::Identity, true};
    case 12:
      return {Storage::Band, Mass::Identity, true};
    case 13:
      return {Storage::Full, Mass::Band, true};
    case 14:
      return {Storage::Band, Mass::Band, true};
    case 15:
      return {Storage::Full, Mass::Full, true};
    default:
      return {Storage::Full, Mass::Identity, false};
  }
}

}  // namespace

void DECOMR(const int32_t& N, double* fjac, const int32_t& LDJAC, const double* fmas, const int32_t& LDMAS,
            const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1, const int32_t& M2, const int32_t& NM1,
            const double& FAC1, double* e1, const int32_t& LDE1, int32_t* IP1, int32_t& IER, const int32_t& IJOB,
            int32_t& CALHES, int32_t* IPHES) {
  const CaseShape shape = ShapeOf(IJOB);
  // IER keeps the value the caller gave it, so it says nothing about success here.
  if (shape.storage == Storage::None) return;
  Matrix FJAC(fjac, LDJAC, N);
  // The lower bound of 1 keeps the view's leading dimension positive when an identity-mass caller
  // passes LDMAS = 0; FMAS is not read then.
  ConstMatrix FMAS(fmas, std::max(1, LDMAS), N);
  Matrix E1(e1, LDE1, N);
  const int32_t order = shape.secondOrder ? NM1 : N;
  const int32_t s = shape.secondOrder ? M1 : 0;

  if (shape.storage == Storage::Hessenberg) {
    // Reduces the caller's Jacobian in place and records the interchanges in IPHES. Clearing
    // CALHES keeps a later call with a new FAC1 from reducing the same matrix twice; the caller
    // sets it nonzero again after storing a fresh Jacobian.
    if (CALHES != 0) ELMHES(LDJAC, N, 1, N, fjac, IPHES);
    CALHES = 0;
    for (int32_t j = 1; j <= N - 1; ++j) E1(j + 1, j) = -FJAC(j + 1, j);
    for (int32_t j = 1; j <= N; ++j) {
      for (int32_t i = 1; i <= j; ++i) E1(i, j) = -FJAC(i, j);
      E1(j, j) += FAC1;
    }
    DECH(N, LDE1, e1, 1, IP1, IER);
    return;
  }

  for (int32_t j = 1; j <= order; ++j) {
    if (shape.storage == Storage::Full) {
      if (shape.mass == Mass::Full) {
        for (int32_t i = 1; i <= order; ++i) E1(i, j) = FMAS(i, j) * FAC1 - FJAC(i, j + s);
      } else {
        for (int32_t i = 1; i <= order; ++i) E1(i, j) = -FJAC(i, j + s);
        if (shape.mass == Mass::Identity) {
          E1(j, j) += FAC1;
        } else {
          // The limits keep the row inside both the mass band and the matrix. For order 5, j = 1
          // and both mass bandwidths 1, i runs over 1..2 and reads mass rows 2 and 3.
          for (int32_t i = std::max(1, j - MUMAS); i <= std::min(order, j + MLMAS); ++i)
            E1(i, j) += FAC1 * FMAS(i - j + MBDIAG, j);
        }
      }
    } else {
      // Moving the Jacobian down by MLE rows leaves rows 1..MLE free for fill-in from pivoting and
      // puts its diagonal, row MUJAC + 1, in row MDIAG.
      for (int32_t i = 1; i <= MBJAC; ++i) E1(i + MLE, j) = -FJAC(i, j + s);
      if (shape.mass == Mass::Identity) {
        E1(MDIAG, j) += FAC1;
      } else {
        // The mass bandwidths must not exceed those of the Jacobian; otherwise these sums would
        // reach rows the Jacobian copy did not set.
        for (int32_t i = 1; i <= MBB; ++i) E1(i + MDIFF, j) += FAC1 * FMAS(i, j);
      }
    }
  }

  if (shape.secondOrder && M2 >= 1) {
    // M1 is expected to be a multiple of M2, because the integer division leaves any remaining
    // columns out of the sum.
    const int32_t MM = M1 / M2;
    const bool band = shape.storage == Storage::Band;
    const int32_t rows = band ? MBJAC : NM1;
    const int32_t shift = band ? MLE : 0;
    for (int32_t j = 1; j <= M2; ++j) {
      for (int32_t i = 1; i <= rows; ++i) {
        double SUM = 0.0;
        // Horner's scheme, so the powers of FAC1 are never formed. With MM = 2, FAC1 = 2 and
        // entries 4 and 6, SUM becomes 2, then (2 + 6) / 2 = 4, which equals 4/4 + 6/2.
        for (int32_t k = 0; k <= MM - 1; ++k) SUM = (SUM + FJAC(i, j + k * M2)) / FAC1;
        E1(i + shift, j) -= SUM;
      }
    }
  }

  if (shape.storage == Storage::Full)
    DEC(order, LDE1, e1, IP1, IER);
  else
    DECB(order, LDE1, e1, MLE, MUE, IP1, IER);
}

void DECOMC(const int32_t& N, const double* fjac, const int32_t& LDJAC, const double* fmas, const int32_t& LDMAS,
            const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1, const int32_t& M2, const int32_t& NM1,
            const double& ALPHN, const double& BETAN, double* e2r, double* e2i, const int32_t& LDE1, int32_t* IP2,
            int32_t& IER, const int32_t& IJOB) {
  const CaseShape shape = ShapeOf(IJOB);
  if (shape.storage == Storage::None) return;
  ConstMatrix FJAC(fjac, LDJAC, N);
  ConstMatrix FMAS(fmas, std::max(1, LDMAS), N);
  Matrix E2R(e2r, LDE1, N);
  Matrix E2I(e2i, LDE1, N);
  const int32_t order = shape.secondOrder ? NM1 : N;
  const int32_t s = shape.secondOrder ? M1 : 0;

  if (shape.storage == Storage::Hessenberg) {
    for (int32_t j = 1; j <= N - 1; ++j) {
      // Reads the Jacobian as already reduced by DECOMR; there is no reduction here and no flag to
      // ask for one.
      E2R(j + 1, j) = -FJAC(j + 1, j);
      E2I(j + 1, j) = 0.0;
    }
    for (int32_t j = 1; j <= N; ++j) {
      for (int32_t i = 1; i <= j; ++i) {
        E2R(i, j) = -FJAC(i, j);
        E2I(i, j) = 0.0;
      }
      E2R(j, j) += ALPHN;
      E2I(j, j) = BETAN;
    }
    DECHC(N, LDE1, e2r, e2i, 1, IP2, IER);
    return;
  }

  for (int32_t j = 1; j <= order; ++j) {
    if (shape.storage == Storage::Full) {
      if (shape.mass == Mass::Full) {
        for (int32_t i = 1; i <= order; ++i) {
          E2R(i, j) = ALPHN * FMAS(i, j) - FJAC(i, j + s);
          E2I(i, j) = BETAN * FMAS(i, j);
        }
        continue;
      }
      for (int32_t i = 1; i <= order; ++i) {
        E2R(i, j) = -FJAC(i, j + s);
        // The factors overwrite E2I, so values from the previous decomposition must be cleared
        // where the mass matrix contributes nothing.
        E2I(i, j) = 0.0;
      }
      if (shape.mass == Mass::Identity) {
        E2R(j, j) += ALPHN;
        E2I(j, j) = BETAN;
      } else {
        for (int32_t i = std::max(1, j - MUMAS); i <= std::min(order, j + MLMAS); ++i) {
          const double b = FMAS(i - j + MBDIAG, j);
          E2R(i, j) += ALPHN * b;
          E2I(i, j) = BETAN * b;
        }
      }
    } else {
      for (int32_t r = 1; r <= MBJAC; ++r) {
        E2R(r + MLE, j) = -FJAC(r, j + s);
        E2I(r + MLE, j) = 0.0;
      }
      if (shape.mass == Mass::Identity) {
        E2R(MDIAG, j) += ALPHN;
        E2I(MDIAG, j) = BETAN;
      } else {
        // The limits skip band corners outside the matrix. With both mass bandwidths 1 and order
        // 5, column 1 uses rows 2..3 and column 5 uses rows 1..2.
        for (int32_t r = std::max(1, MUMAS + 2 - j); r <= std::min(MBB, MUMAS + 1 - j + order); ++r) {
          E2R(r + MDIFF, j) += ALPHN * FMAS(r, j);
          E2I(r + MDIFF, j) = BETAN * FMAS(r, j);
        }
      }
    }
  }

  if (shape.secondOrder && M2 >= 1) {
    const double ABNO = ALPHN * ALPHN + BETAN * BETAN;
    // ALP - i*BET is the reciprocal of gamma, so the loop below multiplies instead of dividing
    // complex numbers.
    const double ALP = ALPHN / ABNO;
    const double BET = BETAN / ABNO;
    const int32_t MM = M1 / M2;
    const bool band = shape.storage == Storage::Band;
    const int32_t rows = band ? MBJAC : NM1;
    const int32_t shift = band ? MLE : 0;
    for (int32_t j = 1; j <= M2; ++j) {
      for (int32_t i = 1; i <= rows; ++i) {
        double SR = 0.0;
        double SI = 0.0;
        for (int32_t k = 0; k <= MM - 1; ++k) {
          // t holds the old real part plus the new entry, because SR is overwritten before SI is
          // computed. For gamma = 1 + i and a single entry 2, ALP and BET are 0.5, giving SR = 1
          // and SI = -1, which is 2 / (1 + i).
          const double t = SR + FJAC(i, j + k * M2);
          SR = t * ALP + SI * BET;
          SI = SI * ALP - t * BET;
        }
        E2R(i + shift, j) -= SR;
        E2I(i + shift, j) -= SI;
      }
    }
  }

  // Hessenberg storage has already returned, so the other branch is band storage.
  if (shape.storage == Storage::Full)
    DECC(order, LDE1, e2r, e2i, IP2, IER);
  else
    DECBC(order, LDE1, e2r, e2i, MLE, MUE, IP2, IER);
}

}  // namespace DC_DECSOL
