// Completes the hydrodynamic description of a species by the Svedberg
// relation, the Stokes friction of a sphere of the same volume and, where the
// partial specific volume is not known, a cubic in D.
#include "core/data/numerics/quantity_convert.h"

#include <cmath>

namespace {

// 6 pi N_A^(2/3) (3/(4 pi))^(1/3) in CGS units: f0 N_A = K eta (vbar M)^(1/3).
constexpr double kStokes = 8.338838197e16;
// The exponents of every cube root and two-thirds power are the single
// precision values of 1/3 and 2/3; results depend on that.
constexpr double kE1 = 0.3333333432674408;
constexpr double kE2 = 0.6666666865348816;

// Entry modulo 100 is the first formula, entry / 100 the second.
int32_t TableEntry(int32_t code) {
  switch (code) {
    case 7: return 201;
    case 11: return 203;
    case 13: return 1105;
    case 14: return 1112;
    case 19: return 304;
    case 21: return 106;
    case 22: return 108;
    case 26: return 309;
    case 28: return 510;
    default: return 0;
  }
}

struct Quantities {
  double RT, eta, rho;
  double &M, &s, &D, &b, &ff0;
};

// Writes one quantity by formula n and returns it.
double Apply(int32_t n, Quantities& q) {
  const double K = kStokes;
  switch (n) {
    case 1: return q.D = q.RT * q.s / (q.M * q.b);
    case 2: return q.ff0 = q.RT / (K * q.eta * std::pow((1.0 - q.b) * q.M / q.rho, kE1) * q.D);
    case 3: return q.b = q.RT * q.s / (q.M * q.D);
    case 4: {
      // D^3 + a D^2 + c = 0 with a = -RT s / M and c = -(rho/M) F^3, by Cardano.
      const double a = q.RT * q.s / (-q.M);
      const double p = a * a / (-3.0);
      const double F = q.RT / (K * q.eta * q.ff0);
      const double qq = 2.0 * a * a * a / 27.0 - (q.rho / q.M) * F * F * F;
      const double w = std::sqrt(p * p * p / 27.0 + 0.25 * qq * qq);
      return q.D = std::pow(w - 0.5 * qq, kE1) + std::pow(-0.5 * qq - w, kE1) - a / 3.0;
    }
    case 5: return q.s = q.M * q.b * q.D / q.RT;
    case 6: return q.s = std::pow(q.M, kE2) * q.b / (K * q.eta * std::pow((1.0 - q.b) / q.rho, kE1) * q.ff0);
    case 7: case 12: return q.M = (q.RT / q.b) * (q.s / q.D);
    case 8: {
      const double Y = K * q.eta * (q.s * q.ff0 / q.b);
      return q.M = std::sqrt((1.0 - q.b) / q.rho) * std::sqrt(Y) * Y;
    }
    case 9: {
      const double G = q.RT / (K * q.eta * q.ff0 * q.D);
      return q.M = q.rho * G * G * G + q.RT * q.s / q.D;
    }
    case 10: {
      const double G = q.RT / (K * q.eta * q.ff0 * q.D);
      return q.M = G * G * G * q.rho / (1.0 - q.b);
    }
    case 11: return q.ff0 = std::pow(q.M, kE2) * q.b / (K * q.eta * std::pow((1.0 - q.b) / q.rho, kE1) * q.s);
    default: return std::nan("");
  }
}

}  // namespace

void QUANTITYCONVERT(const int32_t& code, const double& RT, const double& eta, const double& rho, double& M,
                     double& s, double& D, double& b, double& ff0, int32_t& status) {
  if (code < 7 || code > 28) {
    status = 1;
    return;
  }
  Quantities q{RT, eta, rho, M, s, D, b, ff0};
  int32_t entry = TableEntry(code);
  bool finite = true;
  for (int step = 0; step < 2; ++step) {
    const int32_t formula = entry % 100;
    if (formula < 1 || formula > 12) {
      status = 2;
      return;
    }
    finite = std::isfinite(Apply(formula, q)) && finite;
    entry /= 100;
  }
  status = finite ? 0 : 3;
}
