// The real solves with an LU decomposition of real_lu.cpp (full, Hessenberg,
// band): the right-hand side takes the decomposition's interchanges, then the
// two triangular sweeps. They are defined here, inline, because they are the
// innermost work of every stiff integrator stage (stage_solves.cpp calls them
// once per stage and Newton iteration): the compiler specialises them at the
// call site on the structure's constants (a Hessenberg bandwidth of 1, a
// full matrix's N - 1), whichever files share a build batch.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/data/numerics/arrays.h"

namespace DC_DECSOL {
namespace real_solves_detail {

// Forward sweep whose row loops of stage K end at min(N, LB + K), then the
// back substitution; a full matrix is the case LB = N - 1.
inline void SolveWithinBand(int32_t N, int32_t NDIM, const double* a, int32_t LB, double* b, const int32_t* ip) {
  brunvel::ArrayView<const double, 2> A(a, NDIM, N);
  brunvel::ArrayView<double, 1> B(b, N);
  brunvel::ArrayView<const int32_t, 1> IP(ip, N);
  if (N != 1) {
    for (int32_t K = 1; K <= N - 1; ++K) {
      const int32_t NA = std::min(N, LB + K);
      const int32_t M = IP(K);
      const double T = B(M);
      B(M) = B(K);
      B(K) = T;
      for (int32_t I = K + 1; I <= NA; ++I) B(I) += A(I, K) * T;
    }
    for (int32_t K = N; K >= 2; --K) {
      B(K) = B(K) / A(K, K);
      const double T = -B(K);
      for (int32_t I = 1; I <= K - 1; ++I) B(I) += A(I, K) * T;
    }
  }
  B(1) = B(1) / A(1, 1);
}

}  // namespace real_solves_detail

inline void SOL(const int32_t& N, const int32_t& NDIM, const double* A, double* B, const int32_t* IP) {
  real_solves_detail::SolveWithinBand(N, NDIM, A, N - 1, B, IP);
}

inline void SOLH(const int32_t& N, const int32_t& NDIM, const double* A, const int32_t& LB, double* B, const int32_t* IP) {
  real_solves_detail::SolveWithinBand(N, NDIM, A, LB, B, IP);
}

inline void SOLB(const int32_t& N, const int32_t& NDIM, const double* a, const int32_t& ML, const int32_t& MU, double* b,
          const int32_t* ip) {
  brunvel::ArrayView<const double, 2> A(a, NDIM, N);
  brunvel::ArrayView<double, 1> B(b, N);
  brunvel::ArrayView<const int32_t, 1> IP(ip, N);
  const int32_t MD = ML + MU + 1;
  if (N != 1) {
    if (ML != 0) {
      for (int32_t K = 1; K <= N - 1; ++K) {
        const int32_t M = IP(K);
        const double T = B(M);
        B(M) = B(K);
        B(K) = T;
        const int32_t MDL = std::min(ML, N - K) + MD;
        for (int32_t I = MD + 1; I <= MDL; ++I) B(I + K - MD) += A(I, K) * T;
      }
    }
    for (int32_t K = N; K >= 2; --K) {
      B(K) = B(K) / A(MD, K);
      const double T = -B(K);
      const int32_t KMD = MD - K;
      for (int32_t I = std::max(1, KMD + 1); I <= MD - 1; ++I) B(I - KMD) += A(I, K) * T;
    }
  }
  B(1) = B(1) / A(MD, 1);
}

}  // namespace DC_DECSOL
