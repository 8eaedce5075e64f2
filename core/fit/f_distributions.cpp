// Quantiles of the F distribution and the beta-function routines behind them.
//
// If x ~ Beta(n/2, m/2) then n(1 - x)/(m x) ~ F(m, n), so the F quantile with
// lower-tail probability p is found from the beta quantile I_x(n/2, m/2) = 1 - p.
// All beta routines assume half-integer parameters, which is what integer
// degrees of freedom give: their recursions end at 0.5 or 1, where
// B(1, 1) = 1, B(1, 1/2) = 2 and B(1/2, 1/2) = pi close them.
#include "core/fit/f_distributions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>

namespace FDISTRIBUTIONS {
namespace {

constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;
constexpr double kSqrtPi = 1.7724538509055743;
constexpr double kHalfSqrtPi = 0.8862269254527871;
constexpr double kFiveSixths = 0.8333333333333334;

void StandardOutputSink(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::atomic<MessageSink> theSink{&StandardOutputSink};

// A list-directed line: one leading blank before the text.
void MessageWrite(const char* text) { theSink.load(std::memory_order_relaxed)(std::string(" ") + text); }

bool Near(double value, double target) { return std::fabs(value - target) < 0.0001; }

}  // namespace

// No program road calls this; it is kept for tests/core/fit/f_distributions_test.cpp.
void FDistributionMessageSinkSet(MessageSink sink) {
  theSink.store(sink != nullptr ? sink : &StandardOutputSink, std::memory_order_relaxed);
}

double NORMALQUANTILE(const double& p) {
  const double q = p > 0.5 ? 1.0 - p : p;
  const double t = std::sqrt(-2.0 * std::log(q));
  const double x =
      t - (2.515517 + 0.802853 * t + 0.010328 * t * t) / (1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
  return p <= 0.5 ? -x : x;
}

double TQUANTILE(const int32_t& n, const double& p) {
  const double z = NORMALQUANTILE(p);
  const double dn = static_cast<double>(n);
  const double z3 = z * z * z;
  const double z5 = z3 * z * z;
  return z + (z3 + z) / (4.0 * dn) + (5.0 * z5 + 16.0 * z3 + 3.0 * z) / (96.0 * dn * dn);
}

// F = exp(2w), w = z sqrt(h + l)/h - d (l + 5/6 - 2/(3h)), h = 2/s,
// s = 1/(m-1) + 1/(n-1), d = 1/(m-1) - 1/(n-1), l = (z^2 - 3)/6.
double FQUANTILEAPPROX(const int32_t& m, const int32_t& n, const double& p) {
  const double z = NORMALQUANTILE(p);
  const double s = 1.0 / (m - 1.0) + 1.0 / (n - 1.0);
  const double lambda = (z * z - 3.0) / 6.0;
  const double d = 1.0 / (m - 1.0) - 1.0 / (n - 1.0);
  return std::exp(z * s * std::sqrt(2.0 / s + lambda) - 2.0 * d * (kFiveSixths - s / 3.0 + lambda));
}

// Paulson: with y = F^(1/3), g = 2/(9 nu), the deviate
// ((1 - g2) y - (1 - g1)) / sqrt(g1 + y^2 g2) is nearly standard normal.
double FPAULSONZ(const double& F, const double& nu1, const double& nu2) {
  const double y = std::exp(std::log(F) / 3.0);
  const double g1 = 0.2222222222222222 / nu1;
  const double g2 = 0.2222222222222222 / nu2;
  return ((1.0 - g2) * y - (1.0 - g1)) / std::sqrt(g1 + y * y * g2);
}

// 1/B(A, B) by 1/B(A, B) = ((A + B - 1)/(A - 1)) / B(A - 1, B), Stirling's
// form when both parameters exceed 60.
namespace {
// The first term of Stirling's series for ln B(a, b): 1/(12a) + 1/(12b) - 1/(12(a + b)).
double StirlingCorrection(double a, double b) { return 1.0 / (12.0 * a) + 1.0 / (12.0 * b) - 1.0 / (12.0 * (a + b)); }
}  // namespace

double LNBETA(const double& a, const double& b) {
  double A = std::max(a, b);
  double B = std::min(a, b);
  // Stirling's form with its first correction term: without it ln B is about
  // 2e-3 off at 60, which moves an F quantile by about 1 %.
  if (A > 60.0 && B > 60.0)
    return -(std::log(std::sqrt(A * B / ((A + B) * kTwoPi))) + A * std::log((A + B) / A) + B * std::log((A + B) / B)) +
           StirlingCorrection(A, B);
  double r = 1.0;
  if (A > 60.0) {
    while (B > 1.0001) {
      B -= 1.0;
      r = r * (A + B) / B;
    }
    if (Near(B, 0.5)) r /= kSqrtPi;
    r = std::exp(A * std::log((A + B) / A) + std::log(r) - B) * std::sqrt(A);
    if (Near(B, 1.0)) r *= std::sqrt(A + B);
    return -std::log(r);
  }
  while (A > 1.0001) {
    A -= 1.0;
    r = r * (B + A) / A;
  }
  while (B > 1.0001) {
    B -= 1.0;
    r = r * (A + B) / B;
  }
  if (Near(A + B, 1.5)) r *= kHalfSqrtPi;
  if (Near(A, 0.5)) r /= kSqrtPi;
  if (Near(B, 0.5)) r /= kSqrtPi;
  return -std::log(r);
}

// The same recursion as LNBETA with the powers of x and 1 - x carried along.
double BETADENSITY(const double& x, const double& a, const double& b) {
  double A = a;
  double B = b;
  double xa = x;
  if (a < b) {
    std::swap(A, B);
    xa = 1.0 - x;
  }
  const double xb = 1.0 - xa;
  double r = 1.0;
  if (A > 60.0 && B > 60.0) return std::exp((A - 1.0) * std::log(xa) + (B - 1.0) * std::log(xb) - LNBETA(A, B));
  if (A > 60.0) {
    while (B > 1.0001) {
      B -= 1.0;
      r = r * (A + B) * xb / B;
    }
    if (Near(B, 0.5)) r /= std::sqrt(xb * kPi);
    return std::exp(B * std::log(A - 1.0 + B) + (std::log(r) - B) +
                    (A - 0.5) * std::log((A - 1.0 + B) * xa / (A - 1.0))) /
           std::sqrt(xa);
  }
  while (A > 1.0001) {
    A -= 1.0;
    r = r * (B + A) * xa / A;
  }
  while (B > 1.0001) {
    B -= 1.0;
    r = r * (A + B) * xb / B;
  }
  if (Near(A + B, 1.5)) r *= kHalfSqrtPi;
  if (Near(A, 0.5)) r /= std::sqrt(xa * kPi);
  if (Near(B, 0.5)) r /= std::sqrt(xb * kPi);
  return r;
}

// I_x(p, q) as an infinite series in y (the smaller tail) plus a finite sum
// over the integer part of the second parameter, with the scaling by SML that
// keeps the finite sum's terms from underflowing.
double BETAI(const double& x, const double& p, const double& q) {
  constexpr double kEps = 1.19237e-07;
  constexpr double kSml = 2.93941e-37;
  constexpr double kLnSml = -84.1174395598402;
  const double lnEps = std::log(kEps);

  double y = x;
  double P = p;
  double Q = q;
  const bool exchanged = !((Q <= P && x < 0.8) || x < 0.2);
  if (exchanged) {
    y = 1.0 - x;
    P = q;
    Q = p;
  }

  if ((P + Q) * y / (P + 1.0) < kEps) {
    const double xb = P * std::log(std::max(y, kSml)) - std::log(P) - LNBETA(P, Q);
    double result = xb > kLnSml && y != 0.0 ? std::exp(xb) : 0.0;
    return exchanged ? 1.0 - result : result;
  }

  double ps = Q - std::trunc(Q);
  if (ps == 0.0) ps = 1.0;
  double xb = P * std::log(y) - LNBETA(ps, P) - std::log(P);
  double result = 0.0;
  if (xb >= kLnSml) {
    result = std::exp(xb);
    double term = result * P;
    if (ps != 1.0) {
      const auto k = static_cast<int32_t>(static_cast<float>(std::max(lnEps / std::log(y), 4.0)));
      for (int32_t i = 1; i <= k; ++i) {
        term = term * y * (i - ps) / i;
        result += term / (i + P);
      }
    }
  }

  if (Q > 1.0) {
    xb = P * std::log(y) + Q * std::log(1.0 - y) - std::log(Q) - LNBETA(P, Q);
    auto ib = static_cast<int32_t>(static_cast<float>(std::max(xb / kLnSml, 0.0)));
    double term = std::exp(xb - ib * kLnSml);
    const double cy = 1.0 / (1.0 - y);
    const double p1 = Q * cy / (P + Q - 1.0);
    double finsum = 0.0;
    auto kmax = static_cast<int32_t>(Q);
    if (static_cast<double>(kmax) == Q) --kmax;
    for (int32_t i = 1; i <= kmax; ++i) {
      if (p1 <= 1.0 && term / kEps <= finsum) break;
      term = term * cy * (Q + 1.0 - i) / (P + Q - i);
      if (term > 1.0) {
        --ib;
        term *= kSml;
      }
      if (ib == 0) finsum += term;
    }
    result += finsum;
  }

  if (exchanged) result = 1.0 - result;
  return std::clamp(result, 0.0, 1.0);
}

// x(I) expanded about xs in powers of h = (q - I(xs))/f(xs). With
// w(x) = (1 - a) ln x + (1 - b) ln(1 - x), the logarithm of dx/dI up to a
// constant, D(1, j) = h^j w^(j)(xs) and D(n, m) collects the products of
// derivatives that the k-th order term needs; term k is D(k - 1, 1) h / k.
double BINV(const double& a, const double& b, const double& x0, const double& q) {
  constexpr int32_t kMaxOrder = 20;
  double x = x0;
  if (!(std::fabs(x0 / x0) >= 0.001)) return x0;
  double D[kMaxOrder + 1][kMaxOrder + 1] = {};
  for (int32_t pass = 1; pass <= 2; ++pass) {
    const double xs = x;
    const double I = BETAI(xs, a, b);
    const double f = BETADENSITY(xs, a, b);
    const double h = (q - I) / f;
    double u = (b - 1.0) * h / (1.0 - xs);
    double v = (1.0 - a) * h / xs;
    D[1][1] = u + v;
    const double t2 = D[1][1] * 0.5 * h;
    x = xs + h + t2;
    if (std::fabs(t2 / x) > 1e-8) {
      for (int32_t k = 3; k <= kMaxOrder; ++k) {
        u = u * h * (k - 2) / (1.0 - xs);
        v = v * h * (2 - k) / xs;
        D[1][k - 1] = u + v;
        for (int32_t n = 2; n <= k - 1; ++n) {
          const int32_t m = k - n;
          double sum = 0.0;
          double binom = 1.0;
          for (int32_t i = 0; i <= m - 1; ++i) {
            if (i > 0) binom = binom * (m - i) / i;
            sum += binom * D[1][i + 1] * D[n - 1][m - i];
          }
          D[n][m] = D[n - 1][m + 1] / n + sum;
        }
        const double t = D[k - 1][1] * h / k;
        x += t;
        if (x <= 0.0 || x >= 1.0) {
          MessageWrite("SERIES IN BINV DIVERGES");
          return -1.0;
        }
        if (!(std::fabs(t / x) > 1e-8)) break;
      }
    }
    if (!(std::fabs((x - xs) / x) >= 0.001)) break;
  }
  return x;
}

double FINV(const int32_t& m, const int32_t& n, const double& p) {
  if (p <= 0.0 || p >= 1.0) {
    if (p == 0.0) return 0.0;
    MessageWrite("ERROR: PROBABILITY P IS OUT OF RANGE");
    return -1.0;
  }
  if (m < 1 || n < 1) {
    MessageWrite("ERROR: A PARAMETER VALUES (M OR N) IS NEGATIVE");
    return -1.0;
  }
  const double dm = m;
  const double dn = n;
  if (m == 1 && n == 1) {
    const double t = std::tan(p * kPi / 2.0);
    return t * t;
  }
  if (m == 2 && n >= 2) {
    const double w = std::pow(1.0 - p, 2.0 / dn);
    return dn * (1.0 - w) / (2.0 * w);
  }
  if (m >= 3 && n == 2) {
    const double w = std::pow(p, 2.0 / dm);
    return 2.0 * w / ((1.0 - w) * dm);
  }
  double f0 = 0.0;
  if (m == 1) {
    const double t = TQUANTILE(n, (1.0 - p) / 2.0);
    f0 = t * t;
  } else if (n == 1) {
    const double t = TQUANTILE(m, p / 2.0);
    f0 = 1.0 / (t * t);
  } else {
    f0 = FQUANTILEAPPROX(m, n, p);
  }
  const double x = BINV(dn / 2.0, dm / 2.0, dn / (dn + dm * f0), 1.0 - p);
  return (1.0 - x) * dn / (x * dm);
}

// Above the quantile found by doubling from 1, bisect to 1e-4. Paulson's
// deviate is bounded for small denominators, so a target it cannot reach is
// reported as +infinity rather than doubled for ever.
double FINVPAULSON(const int32_t& m, const int32_t& n, const double& conf) {
  constexpr int32_t kMaxDoublings = 1100;
  if (conf <= 0.5) return 0.0;
  const double t = std::sqrt(std::log(1.0 / ((1.0 - conf) * (1.0 - conf))));
  const double z =
      t - (2.515517 + 0.802853 * t + 0.010328 * t * t) / (1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
  if (m <= 0 || n <= 0) return 0.0;
  const double dm = m;
  const double dn = n;
  if (m >= 5 && n >= 5) {
    const double s = 1.0 / ((dn / 2.0 - 1.0) + dn / 2.0) + 1.0 / ((dm / 2.0 - 1.0) + dm / 2.0);
    const double d = 1.0 / ((dm / 2.0 - 1.0) + dm / 2.0) - 1.0 / ((dn / 2.0 - 1.0) + dn / 2.0);
    const double h = 2.0 / s;
    const double lambda = (z * z - 3.0) / 6.0;
    const double w = z * std::sqrt(h + lambda) / h - d * ((0.8333333333 - 0.66666667 / h) + lambda);
    return std::exp(2.0 * w);
  }
  double lo = 1.0;
  double hi = 1.0;
  double F = 1.0;
  for (int32_t doubling = 1;; ++doubling) {
    F = 2.0 * F;
    if (!std::isfinite(F) || doubling > kMaxDoublings) return std::numeric_limits<double>::infinity();
    const double g = FPAULSONZ(F, dm, dn);
    if (std::fabs(g - z) < 0.0001) return F;
    if (!(g < z)) {
      hi = F;
      break;
    }
    lo = F;
  }
  for (;;) {
    const double mid = (lo + hi) / 2.0;
    if (std::fabs(lo - hi) < 0.0001) return mid;
    if (FPAULSONZ(mid, dm, dn) < z)
      lo = mid;
    else
      hi = mid;
  }
}

void FTARGETNONLIN(const int32_t& P, const int32_t& N, const double& conf, double& R1, double& R2) {
  const int32_t dof = N - P;
  R1 = 1.0 + (static_cast<double>(P) / dof) * FINVPAULSON(P, dof, conf);
  R2 = FINVPAULSON(dof, dof, conf);
}

}  // namespace FDISTRIBUTIONS
