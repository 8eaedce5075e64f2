// Local error estimates of the implicit Runge-Kutta (Radau) methods: the
// three-stage estimate ESTRAD and the variable-order estimate ESTRAV.
//
// err = E^-1 (Y0 + M w), w = sum_k DD(k) Z_k / H, E = FAC1*M - J decomposed;
// ERR = max(rms(err / SCAL), 1e-10). When ERR >= 1 on a first or rejected
// step the estimate is refined once: err = E^-1 (f(X, Y + err) + M w).
#include <algorithm>
#include <cmath>

#include "core/data/numerics/arrays.h"
#include "core/linalg/dc_decsol.h"
#include "core/linalg/structure_cases.h"

namespace DC_DECSOL {
namespace {

using brunvel::ArrayView;
using ConstMatrix = ArrayView<const double, 2>;

// out(s + i) = sum_j M(i, j) in(s + j), i = 1..n, for a band or full mass
// matrix of order n; the vectors are 1-based pointers.
void MassProduct(double* out, const double* in, const double* fmas, int32_t LDMAS, bool band, int32_t MLMAS,
                 int32_t MUMAS, int32_t n, int32_t s) {
  ConstMatrix FMAS(fmas, std::max(1, LDMAS), n);
  for (int32_t i = 1; i <= n; ++i) {
    double sum = 0.0;
    const int32_t first = band ? std::max(1, i - MLMAS) : 1;
    const int32_t last = band ? std::min(n, i + MUMAS) : n;
    for (int32_t j = first; j <= last; ++j) sum += (band ? FMAS(i - j + MBDIAG, j) : FMAS(i, j)) * in[s + j - 1];
    out[s + i - 1] = sum;
  }
}

// Forms the mass term g of the weighted combination w (both 1..N) by case;
// work receives w where a product needs it.
void MassTerm(int32_t IJOB, int32_t N, int32_t M1, int32_t NM1, const double* w, double* g, double* work,
              const double* fmas, int32_t LDMAS, int32_t MLMAS, int32_t MUMAS) {
  switch (IJOB) {
    case 3:
    case 4:
    case 5:
      std::copy(w, w + N, work);
      MassProduct(g, work, fmas, LDMAS, IJOB != 5, MLMAS, MUMAS, N, 0);
      break;
    case 13:
    case 14:
    case 15:
      std::copy(w, w + M1, g);
      std::copy(w + M1, w + N, work + M1);
      MassProduct(g, work, fmas, LDMAS, IJOB != 15, MLMAS, MUMAS, NM1, M1);
      break;
    default:
      std::copy(w, w + N, g);
      break;
  }
}

double ScaledNorm(int32_t N, const double* CONT, const double* SCAL) {
  double S = 0.0;
  for (int32_t i = 0; i < N; ++i) S += (CONT[i] / SCAL[i]) * (CONT[i] / SCAL[i]);
  return std::fmax(std::sqrt(S / static_cast<double>(N)), 1.0e-10);
}

// The shared tail of both estimates: right-hand side Y0 + g, solve, norm, and
// the one refinement with f(X, Y + err) + g.
void EstimateAndRefine(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC,
                       const int32_t& MUJAC, const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS,
                       const int32_t& MUMAS, brunvel::FcnRoutine FCN, int32_t& NFCN, const double* Y0, const double* Y,
                       const int32_t& IJOB, const double& X, const int32_t& M1, const int32_t& M2, const int32_t& NM1,
                       const double* E1, const int32_t& LDE1, double* CONT, const double* g, double* f,
                       const int32_t* IP1, const int32_t* IPHES, const double* SCAL, double& ERR, const int32_t& FIRST,
                       const int32_t& REJECT, const double& FAC1, double* RPAR, int32_t* IPAR) {
  for (int32_t i = 0; i < N; ++i) CONT[i] = g[i] + Y0[i];
  SLVSEU(N, FJAC, LDJAC, MLJAC, MUJAC, FMAS, LDMAS, MLMAS, MUMAS, M1, M2, NM1, FAC1, E1, LDE1, IP1, IPHES, CONT, IJOB);
  ERR = ScaledNorm(N, CONT, SCAL);
  if (ERR < 1.0) return;
  if (FIRST == 0 && REJECT == 0) return;
  for (int32_t i = 0; i < N; ++i) CONT[i] = Y[i] + CONT[i];
  FCN(N, X, CONT, f, RPAR, IPAR);
  NFCN = NFCN + 1;
  for (int32_t i = 0; i < N; ++i) CONT[i] = f[i] + g[i];
  SLVSEU(N, FJAC, LDJAC, MLJAC, MUJAC, FMAS, LDMAS, MLMAS, MUMAS, M1, M2, NM1, FAC1, E1, LDE1, IP1, IPHES, CONT, IJOB);
  ERR = ScaledNorm(N, CONT, SCAL);
}

}  // namespace

void ESTRAD(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const double& H,
            const double& DD1, const double& DD2, const double& DD3, brunvel::FcnRoutine FCN, int32_t& NFCN,
            const double* Y0, const double* Y, const int32_t& IJOB, const double& X, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double* E1, const int32_t& LDE1, const double* Z1,
            const double* Z2, const double* Z3, double* CONT, double* F1, double* F2, const int32_t* IP1,
            const int32_t* IPHES, const double* SCAL, double& ERR, const int32_t& FIRST, const int32_t& REJECT,
            const double& FAC1, double* RPAR, int32_t* IPAR) {
  const double HEE1 = DD1 / H;
  const double HEE2 = DD2 / H;
  const double HEE3 = DD3 / H;
  if (NotProvided(IJOB) || Refused(IJOB, M2)) return;
  // G goes to CONT first; CONT is rebuilt from F2 afterwards.
  for (int32_t i = 0; i < N; ++i) CONT[i] = HEE1 * Z1[i] + HEE2 * Z2[i] + HEE3 * Z3[i];
  MassTerm(IJOB, N, M1, NM1, CONT, F2, F1, FMAS, LDMAS, MLMAS, MUMAS);
  EstimateAndRefine(N, FJAC, LDJAC, MLJAC, MUJAC, FMAS, LDMAS, MLMAS, MUMAS, FCN, NFCN, Y0, Y, IJOB, X, M1, M2, NM1, E1,
                    LDE1, CONT, F2, F1, IP1, IPHES, SCAL, ERR, FIRST, REJECT, FAC1, RPAR, IPAR);
}

void ESTRAV(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const double& H,
            const double* DD, brunvel::FcnRoutine FCN, int32_t& NFCN, const double* Y0, const double* Y,
            const int32_t& IJOB, const double& X, const int32_t& M1, const int32_t& M2, const int32_t& NM1,
            const int32_t& NS, const int32_t&, const double* E1, const int32_t& LDE1, const double* ZZ, double* CONT,
            double* FF, const int32_t* IP1, const int32_t* IPHES, const double* SCAL, double& ERR, const int32_t& FIRST,
            const int32_t& REJECT, const double& FAC1, double* RPAR, int32_t* IPAR) {
  if (NotProvided(IJOB) || Refused(IJOB, M2)) return;
  for (int32_t i = 0; i < N; ++i) {
    double sum = 0.0;
    for (int32_t k = 0; k < NS; ++k) sum += DD[k] * ZZ[i + k * N];
    CONT[i] = sum / H;
  }
  MassTerm(IJOB, N, M1, NM1, CONT, FF + N, FF, FMAS, LDMAS, MLMAS, MUMAS);
  EstimateAndRefine(N, FJAC, LDJAC, MLJAC, MUJAC, FMAS, LDMAS, MLMAS, MUMAS, FCN, NFCN, Y0, Y, IJOB, X, M1, M2, NM1, E1,
                    LDE1, CONT, FF + N, FF, IP1, IPHES, SCAL, ERR, FIRST, REJECT, FAC1, RPAR, IPAR);
}

}  // namespace DC_DECSOL
