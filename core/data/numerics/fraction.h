// The exact rational number of the core's reaction matrices: two signed 32-bit
// integers, numerator first and nothing else, a layout the interface shares
// when it passes fractions and fraction arrays to the core.
//
// Canonical form: no common divisor above 1, denominator positive, zero is 0/1.
// Every computed result is canonical except FRACTION_COPY and FRACTION_ADD_INT,
// which keep the form of their input. Zero denominators are carried, never
// trapped: n/0 reduces to 1/0 or -1/0 by the sign of n.
//
// Intermediates are 64-bit, so no product or sum wraps. A result whose reduced
// numerator or denominator does not fit 32 bits is reported on the trace and
// returned as 0/0, which converts to a not-a-number real.
#pragma once

#include <cstdint>

#include "core/data/text/fixed_text.h"

struct FRACTION {
  int32_t NUMERATOR;
  int32_t DENOMINATOR;
};

static_assert(sizeof(FRACTION) == 8 && alignof(FRACTION) == 4, "FRACTION is two 32-bit integers");

// The text form of a fraction: 25 characters, left-aligned, blank-padded.
using FractionText = brunvel::FixedText<25>;

FRACTION FRACTION_FROM_INT(const int32_t& k);
FRACTION FRACTION_COPY(const FRACTION& a);
double FRACTION_TO_REAL8(const FRACTION& a);
__float128 FRACTION_TO_REAL16(const FRACTION& a);
// Small proper fractions (denominators up to 10) are recognised exactly; any
// other value is represented to within 2^-28 over the denominator 2^28.
FRACTION FRACTION_FROM_REAL8(const double& x);

FRACTION FRACTION_ADD(const FRACTION& a, const FRACTION& b);
FRACTION FRACTION_SUB(const FRACTION& a, const FRACTION& b);
FRACTION FRACTION_MUL(const FRACTION& a, const FRACTION& b);
FRACTION FRACTION_DIV(const FRACTION& a, const FRACTION& b);
// (a.n + a.d k) / a.d, not reduced.
FRACTION FRACTION_ADD_INT(const FRACTION& a, const int32_t& k);

// The comparisons accept any form, negative denominators included.
bool FRACTION_EQ(const FRACTION& a, const FRACTION& b);
bool FRACTION_NE(const FRACTION& a, const FRACTION& b);
bool FRACTION_EQ_INT(const FRACTION& a, const int32_t& k);
bool FRACTION_NE_INT(const FRACTION& a, const int32_t& k);
bool FRACTION_LT(const FRACTION& a, const FRACTION& b);
bool FRACTION_LE(const FRACTION& a, const FRACTION& b);
bool FRACTION_GT(const FRACTION& a, const FRACTION& b);
bool FRACTION_LT_INT(const FRACTION& a, const int32_t& k);
bool FRACTION_LE_INT(const FRACTION& a, const int32_t& k);
bool FRACTION_GT_INT(const FRACTION& a, const int32_t& k);

// x raised to the power a: x^n first, then the d-th root (square root for d = 2).
double FRACTION_POWER_REAL8(const double& x, const FRACTION& a);
__float128 FRACTION_POWER_REAL16(const __float128& x, const FRACTION& a);

FRACTION FRACTION_NORMALISE(const FRACTION& a);
// "n/d", or the numerator alone when the reduced denominator is 1.
FractionText FRACTION_TO_TEXT(const FRACTION& a);

// The operators of the type. There is deliberately no >=: callers negate <.
inline FRACTION operator+(const FRACTION& a, const FRACTION& b) { return FRACTION_ADD(a, b); }
inline FRACTION operator-(const FRACTION& a, const FRACTION& b) { return FRACTION_SUB(a, b); }
inline FRACTION operator*(const FRACTION& a, const FRACTION& b) { return FRACTION_MUL(a, b); }
inline FRACTION operator/(const FRACTION& a, const FRACTION& b) { return FRACTION_DIV(a, b); }
inline FRACTION operator+(const FRACTION& a, int32_t k) { return FRACTION_ADD_INT(a, k); }
inline bool operator==(const FRACTION& a, const FRACTION& b) { return FRACTION_EQ(a, b); }
inline bool operator!=(const FRACTION& a, const FRACTION& b) { return FRACTION_NE(a, b); }
inline bool operator<(const FRACTION& a, const FRACTION& b) { return FRACTION_LT(a, b); }
inline bool operator<=(const FRACTION& a, const FRACTION& b) { return FRACTION_LE(a, b); }
inline bool operator>(const FRACTION& a, const FRACTION& b) { return FRACTION_GT(a, b); }
inline bool operator==(const FRACTION& a, int32_t k) { return FRACTION_EQ_INT(a, k); }
inline bool operator!=(const FRACTION& a, int32_t k) { return FRACTION_NE_INT(a, k); }
inline bool operator<(const FRACTION& a, int32_t k) { return FRACTION_LT_INT(a, k); }
inline bool operator<=(const FRACTION& a, int32_t k) { return FRACTION_LE_INT(a, k); }
inline bool operator>(const FRACTION& a, int32_t k) { return FRACTION_GT_INT(a, k); }
