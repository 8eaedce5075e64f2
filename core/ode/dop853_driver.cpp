// The DOP853 driver: options and their defaults, input and storage checks
// with their messages, the working vectors, and the continuous solution
// CONTD8.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/text/fortran_format.h"
#include "core/ode/dop853.h"
#include "core/ode/dop853_run.h"
#include "core/ode/ode_messages.h"

namespace ODE_INTEGRATORS {
namespace {

// The standard output stream of the messages.
constexpr int32_t kStandardOutput = brunvel::kStandardOutputUnit;

// A message text followed by its value in free (list-directed) format.
template <typename T>
std::string Message(std::string_view text, const T& value) {
  return std::string(text) + brunvel::FortranWrite("*", value);
}

}  // namespace

void DOP853(const int32_t& N, brunvel::FcnRoutine FCN, double& X, double* Y, const double& XEND, const double* RTOL,
            const double* ATOL, const int32_t& ITOL, brunvel::Dop853Solout SOLOUT, const int32_t& iOut, double* work,
            const int32_t& lWork, int32_t* iWork, const int32_t& lIwork, double* RPAR, int32_t* IPAR, int32_t& IDID) {
  auto iw = [&](int32_t k) -> int32_t& { return iWork[k - 1]; };
  auto rw = [&](int32_t k) -> double& { return work[k - 1]; };
  Dop853Run r;
  bool ARRET = false;
  r.IPRINT = iw(3) == 0 ? kStandardOutput : iw(3);
  auto report = [&](const std::string& line) {
    if (r.IPRINT > 0) brunvel::WriteStreamLine(r.IPRINT, line);
  };

  r.nMax = iw(1) == 0 ? 100000 : iw(1);
  if (r.nMax <= 0) {
    report(Message(" Wrong input iWork(1)=", iw(1)));
    ARRET = true;
  }
  r.METH = iw(2) == 0 ? 1 : iw(2);
  if (r.METH <= 0 || r.METH >= 4) {
    report(Message(" Curious input iWork(2)=", iw(2)));
    ARRET = true;
  }
  r.NSTIFF = iw(4) == 0 ? 1000 : iw(4);
  if (r.NSTIFF < 0) r.NSTIFF = r.nMax + 10;
  r.NRD = iw(5);
  if (r.NRD < 0 || r.NRD > N) {
    report(Message(" Curious input iWork(5)=", iw(5)));
    ARRET = true;
  } else {
    if (r.NRD > 0 && iOut < 2) report(" Warning: Put iOut=2 for dense output ");
    if (r.NRD == N)
      for (int32_t i = 1; i <= N; ++i) iw(20 + i) = i;
  }
  r.uRound = rw(1) == 0.0 ? 2.3e-16 : rw(1);
  if (r.uRound <= 1.0e-35 || r.uRound >= 1.0) {
    report(Message(" Which machine do you have? Your uRound was:", rw(1)));
    ARRET = true;
  }
  r.SAFE = rw(2) == 0.0 ? 0.9 : rw(2);
  if (r.SAFE >= 1.0 || r.SAFE <= 1.0e-4) {
    report(Message(" Curious input for safety factor work(2)=", rw(2)));
    ARRET = true;
  }
  r.FAC1 = rw(3) == 0.0 ? 0.333 : rw(3);
  r.FAC2 = rw(4) == 0.0 ? 6.0 : rw(4);
  if (rw(5) <= 0.0) {
    r.BETA = 0.0;
  } else {
    r.BETA = rw(5);
    if (r.BETA > 0.2) {
      report(Message(" Curious input for beta: work(5)=", rw(5)));
      ARRET = true;
    }
  }
  r.HMAX = rw(6) == 0.0 ? XEND - X : rw(6);
  double H = rw(7);

  const int64_t leastWork = 11LL * N + 8LL * std::max(0, r.NRD) + 20;
  if (leastWork > lWork) {
    report(Message(" Insufficient storage for work, min. lWork=",
                   static_cast<int32_t>(std::min<int64_t>(leastWork, INT32_MAX))));
    ARRET = true;
  }
  const int64_t leastIWork = static_cast<int64_t>(std::max(0, r.NRD)) + 20;
  if (leastIWork > lIwork) {
    report(Message(" Insufficient storage for iWork, MIN. lIwork=", static_cast<int32_t>(leastIWork)));
    ARRET = true;
  }
  if (ARRET) {
    IDID = -1;
    return;
  }

  r.N = N;
  r.FCN = FCN;
  r.SOLOUT = SOLOUT;
  r.RPAR = RPAR;
  r.IPAR = IPAR;
  r.RTOL = RTOL;
  r.ATOL = ATOL;
  r.ITOL = ITOL;
  r.iOut = iOut;
  for (int32_t k = 1; k <= 10; ++k) r.K[k] = work + 20 + static_cast<int64_t>(k - 1) * N;
  r.Y1 = work + 20 + 10LL * N;
  r.CONT = work + 20 + 11LL * N;
  r.ICOMP = iWork + 20;

  DP86CO(r, X, Y, XEND, H, IDID);

  rw(7) = H;
  iw(17) = r.NFCN;
  iw(18) = r.NSTEP;
  iw(19) = r.NACCPT;
  iw(20) = r.NREJCT;
}

double CONTD8(const int32_t& II, const double& X, const double* CON, const int32_t* ICOMP, const int32_t& ND) {
  int32_t I = 0;
  for (int32_t j = 1; j <= ND; ++j)
    if (ICOMP[j - 1] == II) I = j;
  if (I == 0) {
    brunvel::WriteStreamLine(kStandardOutput, Message(" NO DENSE OUTPUT AVAILABLE FOR COMP.", II));
    return 0.0;
  }
  const Condo8& record = CONDO8();
  const double S = (X - record.XOLD) / record.HOUT;
  const double S1 = 1.0 - S;
  auto con = [&](int32_t k) { return CON[I - 1 + k * ND]; };
  const double CONPAR = con(4) + S * (con(5) + S1 * (con(6) + S * con(7)));
  return con(0) + S * (con(1) + S1 * (con(2) + S * (con(3) + S1 * CONPAR)));
}

}  // namespace ODE_INTEGRATORS
