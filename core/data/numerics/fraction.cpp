// Exact fraction arithmetic: 64-bit cross products, reduction by the greatest
// common divisor, and conversions to reals and text.
#include "core/data/numerics/fraction.h"

#include <quadmath.h>

#include <cmath>
#include <numeric>
#include <string>

#include "core/data/services/log_services.h"

namespace {

// A reduced value ±n/d with the sign kept apart. Any sum of two products of
// 32-bit integers has a magnitude of at most 2^63, which fits these fields.
struct Reduced {
  bool negative;
  uint64_t n;
  uint64_t d;
};

uint64_t Magnitude(__int128 v) { return static_cast<uint64_t>(v < 0 ? -v : v); }

// Divides by the greatest common divisor and moves the sign to the numerator.
// A zero numerator gives 0/1 whatever the denominator; n/0 gives ±1/0.
Reduced Reduce(__int128 n, __int128 d) {
  if (n == 0) return {false, 0, 1};
  const uint64_t magnitudeN = Magnitude(n);
  const uint64_t magnitudeD = Magnitude(d);
  const uint64_t g = std::gcd(magnitudeN, magnitudeD);
  return {(n < 0) != (d < 0), magnitudeN / g, magnitudeD / g};
}

Reduced Reduce(const FRACTION& a) { return Reduce(a.NUMERATOR, a.DENOMINATOR); }

int64_t SignedNumerator(const Reduced& r) {
  return r.negative ? -static_cast<int64_t>(r.n) : static_cast<int64_t>(r.n);
}

std::string WideText(bool negative, uint64_t n, uint64_t d, bool withDenominator) {
  std::string text = negative ? "-" : "";
  text += std::to_string(n);
  if (withDenominator) text += "/" + std::to_string(d);
  return text;
}

constexpr uint64_t kInt32Max = 2147483647u;

// The marker of a result that 32 bits cannot hold; it converts to NaN.
constexpr FRACTION kOverflow{0, 0};

FRACTION Overflow(const std::string& value) {
  brunvel::CoreTrace("Fraction " + value + " does not fit in 32-bit integers; 0/0 is used");
  return kOverflow;
}

FRACTION ToFraction(const Reduced& r) {
  const uint64_t limitN = r.negative ? kInt32Max + 1 : kInt32Max;
  if (r.n > limitN || r.d > kInt32Max) return Overflow(WideText(r.negative, r.n, r.d, true));
  return {static_cast<int32_t>(SignedNumerator(r)), static_cast<int32_t>(r.d)};
}

// The sign of (c - e) / denominator after reduction: the reduced denominator
// is made non-negative, so a negative denominator flips the sign.
int OrderSign(int64_t c, int64_t e, int64_t denominator) {
  if (c == e) return 0;
  const int sign = c > e ? 1 : -1;
  return denominator < 0 ? -sign : sign;
}

int Order(const FRACTION& a, const FRACTION& b) {
  return OrderSign(static_cast<int64_t>(a.NUMERATOR) * b.DENOMINATOR, static_cast<int64_t>(b.NUMERATOR) * a.DENOMINATOR,
                   static_cast<int64_t>(a.DENOMINATOR) * b.DENOMINATOR);
}

int Order(const FRACTION& a, int32_t k) {
  return OrderSign(a.NUMERATOR, static_cast<int64_t>(k) * a.DENOMINATOR, a.DENOMINATOR);
}

}  // namespace

FRACTION FRACTION_FROM_INT(const int32_t& k) { return {k, 1}; }

FRACTION FRACTION_COPY(const FRACTION& a) { return a; }

double FRACTION_TO_REAL8(const FRACTION& a) {
  return static_cast<double>(a.NUMERATOR) / static_cast<double>(a.DENOMINATOR);
}

__float128 FRACTION_TO_REAL16(const FRACTION& a) {
  return static_cast<__float128>(a.NUMERATOR) / static_cast<__float128>(a.DENOMINATOR);
}

// Real to fraction: the integer part e and the remainder r = |x| - e. An exact
// integer is e/1; a remainder within 1e-16 of a proper fraction i/j (j <= 10,
// smallest i first, so in lowest terms) gives (i + e j)/j; anything else is
// |x| rounded to a multiple of 2^-28 (halves upwards) over 2^28, reduced.
// No program road calls this; it is kept for tests/core/data/numerics/fraction_test.cpp.
FRACTION FRACTION_FROM_REAL8(const double& x) {
  const bool negative = x < 0;
  const double y = std::fabs(x);
  if (!(y < 2147483648.0)) return Overflow(std::to_string(x));
  const int64_t e = static_cast<int64_t>(std::floor(y));
  const double r = y - static_cast<double>(e);
  Reduced result{false, static_cast<uint64_t>(e), 1};
  if (r != 0) {
    bool matched = false;
    for (int64_t i = 1; i <= 9 && !matched; ++i) {
      for (int64_t j = i + 1; j <= 10; ++j) {
        if (std::fabs(static_cast<double>(i) / static_cast<double>(j) - r) < 1e-16) {
          result = {false, static_cast<uint64_t>(i + e * j), static_cast<uint64_t>(j)};
          matched = true;
          break;
        }
      }
    }
    if (!matched) {
      constexpr int64_t kScale = int64_t{1} << 28;
      const double scaled = y * static_cast<double>(kScale);
      const double whole = std::floor(scaled);
      const int64_t m = static_cast<int64_t>(whole) + (scaled - whole >= 0.5 ? 1 : 0);
      result = Reduce(m, kScale);
    }
  }
  result.negative = negative && result.n != 0;
  return ToFraction(result);
}

FRACTION FRACTION_ADD(const FRACTION& a, const FRACTION& b) {
  const __int128 n = static_cast<__int128>(static_cast<int64_t>(a.NUMERATOR) * b.DENOMINATOR) +
                     static_cast<int64_t>(a.DENOMINATOR) * b.NUMERATOR;
  return ToFraction(Reduce(n, static_cast<int64_t>(a.DENOMINATOR) * b.DENOMINATOR));
}

FRACTION FRACTION_SUB(const FRACTION& a, const FRACTION& b) {
  const __int128 n = static_cast<__int128>(static_cast<int64_t>(a.NUMERATOR) * b.DENOMINATOR) -
                     static_cast<int64_t>(a.DENOMINATOR) * b.NUMERATOR;
  return ToFraction(Reduce(n, static_cast<int64_t>(a.DENOMINATOR) * b.DENOMINATOR));
}

FRACTION FRACTION_MUL(const FRACTION& a, const FRACTION& b) {
  return ToFraction(
      Reduce(static_cast<int64_t>(a.NUMERATOR) * b.NUMERATOR, static_cast<int64_t>(a.DENOMINATOR) * b.DENOMINATOR));
}

FRACTION FRACTION_DIV(const FRACTION& a, const FRACTION& b) {
  return ToFraction(
      Reduce(static_cast<int64_t>(a.NUMERATOR) * b.DENOMINATOR, static_cast<int64_t>(a.DENOMINATOR) * b.NUMERATOR));
}

FRACTION FRACTION_ADD_INT(const FRACTION& a, const int32_t& k) {
  const int64_t n = a.NUMERATOR + static_cast<int64_t>(a.DENOMINATOR) * k;
  if (n < INT32_MIN || n > INT32_MAX) {
    return Overflow(std::to_string(n) + "/" + std::to_string(a.DENOMINATOR));
  }
  return {static_cast<int32_t>(n), a.DENOMINATOR};
}

bool FRACTION_EQ(const FRACTION& a, const FRACTION& b) {
  const Reduced ra = Reduce(a);
  const Reduced rb = Reduce(b);
  return ra.negative == rb.negative && ra.n == rb.n && ra.d == rb.d;
}

bool FRACTION_NE(const FRACTION& a, const FRACTION& b) { return !FRACTION_EQ(a, b); }

bool FRACTION_EQ_INT(const FRACTION& a, const int32_t& k) {
  const Reduced r = Reduce(a);
  return r.d == 1 && SignedNumerator(r) == k;
}

bool FRACTION_NE_INT(const FRACTION& a, const int32_t& k) { return !FRACTION_EQ_INT(a, k); }

bool FRACTION_LT(const FRACTION& a, const FRACTION& b) { return Order(a, b) < 0; }
bool FRACTION_LE(const FRACTION& a, const FRACTION& b) { return Order(a, b) <= 0; }
bool FRACTION_GT(const FRACTION& a, const FRACTION& b) { return Order(a, b) > 0; }
bool FRACTION_LT_INT(const FRACTION& a, const int32_t& k) { return Order(a, k) < 0; }
bool FRACTION_LE_INT(const FRACTION& a, const int32_t& k) { return Order(a, k) <= 0; }
bool FRACTION_GT_INT(const FRACTION& a, const int32_t& k) { return Order(a, k) > 0; }

// x^(n/d) as (x^n)^(1/d): the exponents 0, 1 and -1 and the roots d = 1 and
// d = 2 are taken without the general power function, since the equilibrium
// solvers call this for every stoichiometric exponent in every iteration.
// Negative x under an even or general root gives NaN; d = 0 gives v^(+inf).
double FRACTION_POWER_REAL8(const double& x, const FRACTION& a) {
  const Reduced r = Reduce(a);
  const int64_t n = SignedNumerator(r);
  double v;
  if (n == 0) {
    v = 1.0;
  } else if (n == 1) {
    v = x;
  } else if (n == -1) {
    v = 1.0 / x;
  } else {
    v = std::pow(x, static_cast<double>(n));
  }
  if (r.d == 1) return v;
  if (r.d == 2) return std::sqrt(v);
  return std::pow(v, 1.0 / static_cast<double>(r.d));
}

__float128 FRACTION_POWER_REAL16(const __float128& x, const FRACTION& a) {
  const Reduced r = Reduce(a);
  const int64_t n = SignedNumerator(r);
  __float128 v;
  if (n == 0) {
    v = 1;
  } else if (n == 1) {
    v = x;
  } else if (n == -1) {
    v = 1 / x;
  } else {
    v = powq(x, static_cast<__float128>(n));
  }
  if (r.d == 1) return v;
  if (r.d == 2) return sqrtq(v);
  return powq(v, static_cast<__float128>(1) / static_cast<__float128>(r.d));
}

FRACTION FRACTION_NORMALISE(const FRACTION& a) { return ToFraction(Reduce(a)); }

FractionText FRACTION_TO_TEXT(const FRACTION& a) {
  const Reduced r = Reduce(a);
  return FractionText(WideText(r.negative, r.n, r.d, r.d != 1));
}
