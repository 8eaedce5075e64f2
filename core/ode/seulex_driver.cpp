// The SEULEX driver: options and their defaults, input and storage checks
// with their messages, the structure case, the band integers of the calling
// thread, and the working vectors cut from the caller's arrays.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/text/fortran_format.h"
#include "core/linalg/dc_decsol.h"
#include "core/ode/ode_messages.h"
#include "core/ode/seulex.h"
#include "core/ode/seulex_run.h"

namespace ODE_INTEGRATORS {
namespace {

// A message text followed by its values in free (list-directed) format.
template <typename... T>
void SeulexMessageKeep(std::string_view text, const T&... values) {
  std::string line(text);
  if constexpr (sizeof...(T) > 0) line += brunvel::FortranWrite("*", values...);
  brunvel::SeulexMessageBuffer() = line;
}

}  // namespace

double CONTEX(const int32_t& II) {
  SeulexMessageKeep(" NO DENSE OUTPUT AVAILABLE FOR COMP.", II);
  return 0.0;
}

void SEULEX(const int32_t& N, brunvel::FcnRoutine FCN, const int32_t& IFCN, double& X, double* Y, const double& XEND,
            double& H, const double* RTOL, const double* ATOL, const int32_t& ITOL, brunvel::JacRoutine JAC,
            const int32_t& IJAC, int32_t& MLJAC, int32_t& MUJAC, brunvel::MasRoutine MAS, const int32_t& IMAS,
            const int32_t& MLMAS, const int32_t& MUMAS, brunvel::SeulexSolout SOLOUT, const int32_t& IOUT, double* work,
            const int32_t& lWork, int32_t* iWork, const int32_t& lIWork, double* RPAR, int32_t* IPAR, int32_t& IDID) {
  auto iw = [&](int32_t k) -> int32_t& { return iWork[k - 1]; };
  auto rw = [&](int32_t k) -> double& { return work[k - 1]; };
  bool ARRET = false;
  SeulexRun r;
  r.N = N;

  r.NMAX = iw(2) == 0 ? 100000 : iw(2);
  if (r.NMAX <= 0) {
    SeulexMessageKeep(" WRONG INPUT iWork(2)=", iw(2));
    ARRET = true;
  }
  r.KM = iw(3) == 0 ? 12 : iw(3);
  if (r.KM <= 2) {
    SeulexMessageKeep(" CURIOUS INPUT iWork(3)=", iw(3));
    ARRET = true;
  }
  r.NSEQU = iw(4) == 0 ? 2 : iw(4);
  if (r.NSEQU <= 0 || r.NSEQU >= 5) {
    SeulexMessageKeep(" CURIOUS INPUT iWork(4)=", iw(4));
    ARRET = true;
  }
  r.LAMBDA = iw(5);
  if (r.LAMBDA < 0 || r.LAMBDA >= 2) {
    SeulexMessageKeep(" CURIOUS INPUT iWork(5)=", iw(5));
    ARRET = true;
  }
  const int32_t NRDENS = iw(6);
  if (NRDENS < 0 || NRDENS > N) {
    SeulexMessageKeep(" CURIOUS INPUT iWork(6)=", iw(6));
    ARRET = true;
  }
  r.M1 = iw(9);
  r.M2 = iw(10);
  if (r.M1 == 0) r.M2 = N;
  if (r.M2 == 0) r.M2 = r.M1;
  r.NM1 = N - r.M1;
  if (r.M1 < 0 || r.M2 < 0 || r.M1 + r.M2 > N) {
    SeulexMessageKeep(" CURIOUS INPUT FOR iWork(9,10)=", r.M1, r.M2);
    ARRET = true;
  }
  r.UROUND = rw(1) == 0.0 ? 1.0e-16 : rw(1);
  if (r.UROUND <= 0.0 || r.UROUND >= 1.0) {
    SeulexMessageKeep("  UROUND=", rw(1));
    ARRET = true;
  }
  r.HMAX = rw(2) == 0.0 ? XEND - X : rw(2);
  r.THET = rw(3) == 0.0 ? std::min(1.0e-4, RTOL[0]) : rw(3);
  r.FAC1 = rw(4) == 0.0 ? 0.1 : rw(4);
  r.FAC2 = rw(5) == 0.0 ? 4.0 : rw(5);
  r.FAC3 = rw(6) == 0.0 ? 0.7 : rw(6);
  r.FAC4 = rw(7) == 0.0 ? 0.9 : rw(7);
  r.SAFE1 = rw(8) == 0.0 ? 0.6 : rw(8);
  r.SAFE2 = rw(9) == 0.0 ? 0.93 : rw(9);
  const double WKFCN = rw(10) == 0.0 ? 1.0 : rw(10);
  r.WKJAC = rw(11) == 0.0 ? 5.0 : rw(11);
  r.WKDEC = rw(12) == 0.0 ? 1.0 : rw(12);
  const double WKSOL = rw(13) == 0.0 ? 1.0 : rw(13);
  r.WKROW = WKFCN + WKSOL;

  if (ITOL == 0) {
    if (ATOL[0] <= 0.0 || RTOL[0] <= 10.0 * r.UROUND) {
      SeulexMessageKeep(" Tolerances are too small");
      ARRET = true;
    }
  } else {
    for (int32_t i = 1; i <= N; ++i) {
      if (ATOL[i - 1] <= 0.0 || RTOL[i - 1] <= 10.0 * r.UROUND) {
        brunvel::SeulexMessageBuffer() = " Tolerances(" + std::to_string(i) + ") are too small";
        ARRET = true;
      }
    }
  }

  r.AUTNMS = IFCN == 0;
  r.IMPLCT = IMAS != 0;
  r.BANDED = MLJAC < r.NM1;
  if (r.BANDED) {
    r.LDJAC = MLJAC + MUJAC + 1;
    r.LDE = r.LDJAC + MLJAC;
  } else {
    MLJAC = r.NM1;
    MUJAC = r.NM1;
    r.LDJAC = r.NM1;
    r.LDE = r.NM1;
  }
  int32_t LDMAS = 0;
  if (r.IMPLCT) {
    if (MLMAS == r.NM1) {
      LDMAS = r.NM1;
      r.IJOB = 5;
    } else {
      LDMAS = MLMAS + MUMAS + 1;
      r.IJOB = r.BANDED ? 4 : 3;
    }
    if (MLMAS > MLJAC || MUMAS > MUJAC) {
      SeulexMessageKeep("Bandwidth of \"MAS\" not larger than bandwidth of \"JAC\"");
      ARRET = true;
    }
  } else {
    LDMAS = 0;
    if (r.BANDED)
      r.IJOB = 2;
    else
      r.IJOB = (N > 2 && iw(1) != 0) ? 7 : 1;
  }
  r.LDMAS = std::max(1, LDMAS);

  // Storage, one block after the other from entry 21.
  const int32_t KM = r.KM;
  const int32_t KM2 = KM * (KM + 1) / 2;
  const int64_t leastWork = 20 + 8LL * N + 4LL * KM + static_cast<int64_t>(N) * r.LDJAC +
                            static_cast<int64_t>(r.NM1) * (r.LDE + LDMAS) + static_cast<int64_t>(N) * KM +
                            static_cast<int64_t>(NRDENS) * (KM + 2 + KM2);
  if (leastWork > lWork) {
    SeulexMessageKeep(" Insufficient storage for work, min. lWork=",
                      static_cast<int32_t>(std::min<int64_t>(leastWork, INT32_MAX)));
    ARRET = true;
  }
  const int64_t leastIWork = 2LL * N + KM + 20 + NRDENS;
  if (leastIWork > lIWork) {
    SeulexMessageKeep(" Insuff. storage for iWork, min. lIWork=",
                      static_cast<int32_t>(std::min<int64_t>(leastIWork, INT32_MAX)));
    ARRET = true;
  }
  if (ARRET) {
    IDID = -1;
    return;
  }

  brunvel::SetBandIntegers(MLJAC, MUJAC, MLMAS, MUMAS);
  r.FCN = FCN;
  r.JAC = JAC;
  r.MAS = MAS;
  r.SOLOUT = SOLOUT;
  r.RPAR = RPAR;
  r.IPAR = IPAR;
  r.RTOL = RTOL;
  r.ATOL = ATOL;
  r.ITOL = ITOL;
  r.IJAC = IJAC;
  r.IOUT = IOUT;
  r.DENSE = IOUT == 2 && NRDENS > 0;
  r.MLJAC = MLJAC;
  r.MUJAC = MUJAC;
  r.MLMAS = MLMAS;
  r.MUMAS = MUMAS;
  r.NRD = std::max(1, NRDENS);
  r.KM2 = KM2;
  double* next = work + 20;
  auto cut = [&](int64_t length) {
    double* block = next;
    next += length;
    return block;
  };
  r.YH = cut(N);
  r.DY = cut(N);
  r.FX = cut(N);
  r.YHH = cut(N);
  r.DYH = cut(N);
  r.DEL = cut(N);
  r.WH = cut(N);
  r.SCAL = cut(N);
  r.HH = cut(KM);
  r.W = cut(KM);
  r.A = cut(KM);
  r.FJAC = cut(static_cast<int64_t>(N) * r.LDJAC);
  r.E = cut(static_cast<int64_t>(r.NM1) * r.LDE);
  r.FMAS = cut(static_cast<int64_t>(r.NM1) * LDMAS);
  r.T = cut(static_cast<int64_t>(N) * KM);
  r.FACUL = cut(KM);
  r.DENS = cut(static_cast<int64_t>(KM + 2) * NRDENS);
  r.FSAFE = cut(static_cast<int64_t>(NRDENS) * KM2);
  r.ICOMP = iWork + 20;
  r.IP = r.ICOMP + NRDENS;
  r.NJ = r.IP + N;
  r.IPHES = r.NJ + KM;

  SEUCOR(r, X, Y, XEND, H, IDID);

  iw(14) = r.NFCN;
  iw(15) = r.NJAC;
  iw(16) = r.NSTEP;
  iw(17) = r.NACCPT;
  iw(18) = r.NREJCT;
  iw(19) = r.NDEC;
  iw(20) = r.NSOL;
}

}  // namespace ODE_INTEGRATORS
