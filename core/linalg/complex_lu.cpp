// Complex LU decompositions and solves (full, Hessenberg, band) on matrices
// held as a real and an imaginary array.
//
// They run the steps of the real routines in complex arithmetic. The pivot
// magnitude is |re| + |im| (not the modulus), a value is zero when that sum is
// exactly 0, and reciprocals and divisions use the squared modulus without
// scaling. A column update tests the pivot-row element for a purely real,
// then a purely imaginary value and then multiplies with two products
// instead of four.
#include <algorithm>
#include <cmath>

#include "core/data/numerics/arrays.h"
#include "core/linalg/lu_decompositions.h"

namespace DC_DECSOL {
namespace {

using brunvel::ArrayView;
using Matrix = ArrayView<double, 2>;
using Vector = ArrayView<double, 1>;

double Magnitude(double re, double im) { return std::fabs(re) + std::fabs(im); }

// Target (I, J) += element (I, K) * (TR + i TI) for the rows I of one stage.
void UpdateColumn(Matrix& AR, Matrix& AI, int32_t J, int32_t K, int32_t firstRow, int32_t lastRow, int32_t rowShift,
                  double TR, double TI) {
  if (TI == 0.0) {
    for (int32_t I = firstRow; I <= lastRow; ++I) {
      AR(I - rowShift, J) += AR(I, K) * TR;
      AI(I - rowShift, J) += AI(I, K) * TR;
    }
  } else if (TR == 0.0) {
    for (int32_t I = firstRow; I <= lastRow; ++I) {
      AR(I - rowShift, J) += -AI(I, K) * TI;
      AI(I - rowShift, J) += AR(I, K) * TI;
    }
  } else {
    for (int32_t I = firstRow; I <= lastRow; ++I) {
      const double PRODR = AR(I, K) * TR - AI(I, K) * TI;
      const double PRODI = AI(I, K) * TR + AR(I, K) * TI;
      AR(I - rowShift, J) += PRODR;
      AI(I - rowShift, J) += PRODI;
    }
  }
}

// Multipliers of one stage: element (I, K) becomes -(element * reciprocal).
void ScaleMultipliers(Matrix& AR, Matrix& AI, int32_t K, int32_t firstRow, int32_t lastRow, double TR, double TI) {
  const double DEN = TR * TR + TI * TI;
  TR = TR / DEN;
  TI = -TI / DEN;
  for (int32_t I = firstRow; I <= lastRow; ++I) {
    const double PRODR = AR(I, K) * TR - AI(I, K) * TI;
    const double PRODI = AI(I, K) * TR + AR(I, K) * TI;
    AR(I, K) = -PRODR;
    AI(I, K) = -PRODI;
  }
}

// Component k of (BR, BI) divided by (ar + i ai).
void DivideComponent(Vector& BR, Vector& BI, int32_t k, double ar, double ai) {
  const double DEN = ar * ar + ai * ai;
  const double PRODR = BR(k) * ar + BI(k) * ai;
  const double PRODI = BI(k) * ar - BR(k) * ai;
  BR(k) = PRODR / DEN;
  BI(k) = PRODI / DEN;
}

void DecomposeWithinBand(int32_t N, int32_t NDIM, double* ar, double* ai, int32_t LB, int32_t* ip, int32_t& IER) {
  Matrix AR(ar, NDIM, N);
  Matrix AI(ai, NDIM, N);
  ArrayView<int32_t, 1> IP(ip, N);
  IER = 0;
  IP(N) = 1;
  const int32_t lastStage = LB == 0 ? 0 : N - 1;
  for (int32_t K = 1; K <= lastStage; ++K) {
    const int32_t NA = std::min(N, LB + K);
    int32_t M = K;
    for (int32_t I = K + 1; I <= NA; ++I)
      if (Magnitude(AR(I, K), AI(I, K)) > Magnitude(AR(M, K), AI(M, K))) M = I;
    IP(K) = M;
    double TR = AR(M, K);
    double TI = AI(M, K);
    if (M != K) {
      IP(N) = -IP(N);
      AR(M, K) = AR(K, K);
      AI(M, K) = AI(K, K);
      AR(K, K) = TR;
      AI(K, K) = TI;
    }
    if (Magnitude(TR, TI) == 0.0) {
      IER = K;
      IP(N) = 0;
      return;
    }
    ScaleMultipliers(AR, AI, K, K + 1, NA, TR, TI);
    for (int32_t J = K + 1; J <= N; ++J) {
      TR = AR(M, J);
      TI = AI(M, J);
      AR(M, J) = AR(K, J);
      AI(M, J) = AI(K, J);
      AR(K, J) = TR;
      AI(K, J) = TI;
      if (Magnitude(TR, TI) == 0.0) continue;
      UpdateColumn(AR, AI, J, K, K + 1, NA, 0, TR, TI);
    }
  }
  if (Magnitude(AR(N, N), AI(N, N)) == 0.0) {
    IER = N;
    IP(N) = 0;
  }
}

void SolveWithinBand(int32_t N, int32_t NDIM, const double* ar, const double* ai, int32_t LB, double* br, double* bi,
                     const int32_t* ip) {
  ArrayView<const double, 2> AR(ar, NDIM, N);
  ArrayView<const double, 2> AI(ai, NDIM, N);
  Vector BR(br, N);
  Vector BI(bi, N);
  ArrayView<const int32_t, 1> IP(ip, N);
  if (N != 1) {
    if (LB != 0) {
      for (int32_t K = 1; K <= N - 1; ++K) {
        const int32_t NA = std::min(N, LB + K);
        const int32_t M = IP(K);
        const double TR = BR(M);
        const double TI = BI(M);
        BR(M) = BR(K);
        BI(M) = BI(K);
        BR(K) = TR;
        BI(K) = TI;
        for (int32_t I = K + 1; I <= NA; ++I) {
          BR(I) += AR(I, K) * TR - AI(I, K) * TI;
          BI(I) += AI(I, K) * TR + AR(I, K) * TI;
        }
      }
    }
    for (int32_t K = N; K >= 2; --K) {
      DivideComponent(BR, BI, K, AR(K, K), AI(K, K));
      const double TR = -BR(K);
      const double TI = -BI(K);
      for (int32_t I = 1; I <= K - 1; ++I) {
        BR(I) += AR(I, K) * TR - AI(I, K) * TI;
        BI(I) += AI(I, K) * TR + AR(I, K) * TI;
      }
    }
  }
  DivideComponent(BR, BI, 1, AR(1, 1), AI(1, 1));
}

}  // namespace

void DECC(const int32_t& N, const int32_t& NDIM, double* AR, double* AI, int32_t* IP, int32_t& IER) {
  DecomposeWithinBand(N, NDIM, AR, AI, N - 1, IP, IER);
}

void SOLC(const int32_t& N, const int32_t& NDIM, const double* AR, const double* AI, double* BR, double* BI,
          const int32_t* IP) {
  SolveWithinBand(N, NDIM, AR, AI, N - 1, BR, BI, IP);
}

// Unlike the real routine, a lower bandwidth of 0 skips the stages entirely
// and tests only the last diagonal element.
void DECHC(const int32_t& N, const int32_t& NDIM, double* AR, double* AI, const int32_t& LB, int32_t* IP,
           int32_t& IER) {
  DecomposeWithinBand(N, NDIM, AR, AI, LB, IP, IER);
}

void SOLHC(const int32_t& N, const int32_t& NDIM, const double* AR, const double* AI, const int32_t& LB, double* BR,
           double* BI, const int32_t* IP) {
  SolveWithinBand(N, NDIM, AR, AI, LB, BR, BI, IP);
}

void DECBC(const int32_t& N, const int32_t& NDIM, double* ar, double* ai, const int32_t& ML, const int32_t& MU,
           int32_t* ip, int32_t& IER) {
  Matrix AR(ar, NDIM, N);
  Matrix AI(ai, NDIM, N);
  ArrayView<int32_t, 1> IP(ip, N);
  const int32_t MD = ML + MU + 1;
  IER = 0;
  IP(N) = 1;
  if (ML != 0 && N != 1) {
    if (N >= MU + 2)
      for (int32_t J = MU + 2; J <= N; ++J)
        for (int32_t I = 1; I <= ML; ++I) {
          AR(I, J) = 0.0;
          AI(I, J) = 0.0;
        }
    int32_t JU = 0;
    for (int32_t K = 1; K <= N - 1; ++K) {
      const int32_t MDL = std::min(ML, N - K) + MD;
      int32_t M = MD;
      for (int32_t I = MD + 1; I <= MDL; ++I)
        if (Magnitude(AR(I, K), AI(I, K)) > Magnitude(AR(M, K), AI(M, K))) M = I;
      IP(K) = M + K - MD;
      double TR = AR(M, K);
      double TI = AI(M, K);
      if (M != MD) {
        IP(N) = -IP(N);
        AR(M, K) = AR(MD, K);
        AI(M, K) = AI(MD, K);
        AR(MD, K) = TR;
        AI(MD, K) = TI;
      }
      if (Magnitude(TR, TI) == 0.0) {
        IER = K;
        IP(N) = 0;
        return;
      }
      ScaleMultipliers(AR, AI, K, MD + 1, MDL, TR, TI);
      JU = std::min(std::max(JU, MU + IP(K)), N);
      int32_t MM = MD;
      for (int32_t J = K + 1; J <= JU; ++J) {
        M = M - 1;
        MM = MM - 1;
        TR = AR(M, J);
        TI = AI(M, J);
        if (M != MM) {
          AR(M, J) = AR(MM, J);
          AI(M, J) = AI(MM, J);
          AR(MM, J) = TR;
          AI(MM, J) = TI;
        }
        if (Magnitude(TR, TI) == 0.0) continue;
        UpdateColumn(AR, AI, J, K, MD + 1, MDL, J - K, TR, TI);
      }
    }
  }
  if (Magnitude(AR(MD, N), AI(MD, N)) == 0.0) {
    IER = N;
    IP(N) = 0;
  }
}

void SOLBC(const int32_t& N, const int32_t& NDIM, const double* ar, const double* ai, const int32_t& ML,
           const int32_t& MU, double* br, double* bi, const int32_t* ip) {
  ArrayView<const double, 2> AR(ar, NDIM, N);
  ArrayView<const double, 2> AI(ai, NDIM, N);
  Vector BR(br, N);
  Vector BI(bi, N);
  ArrayView<const int32_t, 1> IP(ip, N);
  const int32_t MD = ML + MU + 1;
  if (N != 1) {
    if (ML != 0) {
      for (int32_t K = 1; K <= N - 1; ++K) {
        const int32_t M = IP(K);
        const double TR = BR(M);
        const double TI = BI(M);
        BR(M) = BR(K);
        BI(M) = BI(K);
        BR(K) = TR;
        BI(K) = TI;
        const int32_t MDL = std::min(ML, N - K) + MD;
        for (int32_t I = MD + 1; I <= MDL; ++I) {
          const int32_t IMD = I + K - MD;
          BR(IMD) += AR(I, K) * TR - AI(I, K) * TI;
          BI(IMD) += AI(I, K) * TR + AR(I, K) * TI;
        }
      }
    }
    for (int32_t K = N; K >= 2; --K) {
      DivideComponent(BR, BI, K, AR(MD, K), AI(MD, K));
      const double TR = -BR(K);
      const double TI = -BI(K);
      const int32_t KMD = MD - K;
      for (int32_t I = std::max(1, KMD + 1); I <= MD - 1; ++I) {
        BR(I - KMD) += AR(I, K) * TR - AI(I, K) * TI;
        BI(I - KMD) += AI(I, K) * TR + AR(I, K) * TI;
      }
    }
  }
  DivideComponent(BR, BI, 1, AR(MD, 1), AI(MD, 1));
}

}  // namespace DC_DECSOL
