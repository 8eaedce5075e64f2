// Gaussian elimination with partial pivoting for the iteration matrices of the
// stiff integrators: full, Hessenberg and band storage, real and complex (a
// complex matrix is a pair of real arrays, real part first), and the reduction
// of a full matrix to upper Hessenberg form.
//
// Layout (all arrays column-major, indices from 1, owned by the caller):
//   full / Hessenberg  A(i, j) at A[(i-1) + (j-1)*NDIM]
//   band               element (i, j) at A(i - j + MD, j), MD = ML + MU + 1,
//                      NDIM >= 2*ML + MU + 1, rows 1..ML are fill-in space
// After a decomposition the upper triangle holds U and the places below the
// diagonal the negated multipliers; IP(k) is the pivot row of stage k and
// IP(N) = +-1 (parity of the interchanges) or 0 after a zero pivot. IER is 0,
// or the stage k whose pivot was exactly zero (N when only the last diagonal
// element is). Comparisons are IEEE: a NaN is never zero and never wins a
// pivot search against the current candidate.
#pragma once

#include <cstdint>

#include "core/linalg/real_solves.h"  // SOL, SOLH, SOLB

namespace DC_DECSOL {

void DEC(const int32_t& N, const int32_t& NDIM, double* A, int32_t* IP, int32_t& IER);
void DECH(const int32_t& N, const int32_t& NDIM, double* A, const int32_t& LB, int32_t* IP, int32_t& IER);
void DECB(const int32_t& N, const int32_t& NDIM, double* A, const int32_t& ML, const int32_t& MU, int32_t* IP,
          int32_t& IER);
void ELMHES(const int32_t& NM, const int32_t& N, const int32_t& LOW, const int32_t& IGH, double* A, int32_t* INT);

void DECC(const int32_t& N, const int32_t& NDIM, double* AR, double* AI, int32_t* IP, int32_t& IER);
void SOLC(const int32_t& N, const int32_t& NDIM, const double* AR, const double* AI, double* BR, double* BI,
          const int32_t* IP);
void DECHC(const int32_t& N, const int32_t& NDIM, double* AR, double* AI, const int32_t& LB, int32_t* IP, int32_t& IER);
void SOLHC(const int32_t& N, const int32_t& NDIM, const double* AR, const double* AI, const int32_t& LB, double* BR,
           double* BI, const int32_t* IP);
void DECBC(const int32_t& N, const int32_t& NDIM, double* AR, double* AI, const int32_t& ML, const int32_t& MU,
           int32_t* IP, int32_t& IER);
void SOLBC(const int32_t& N, const int32_t& NDIM, const double* AR, const double* AI, const int32_t& ML,
           const int32_t& MU, double* BR, double* BI, const int32_t* IP);

}  // namespace DC_DECSOL
