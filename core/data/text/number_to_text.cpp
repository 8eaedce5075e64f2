// The general numeric form of a number in a field chosen at run time.
#include "core/data/text/number_to_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "core/data/text/fortran_format.h"

namespace brunvel {

namespace {

// The decimal exponent of |x| rounded to d significant digits (0 for 0).
long RoundedExponent(double x, int32_t d) {
  if (x == 0.0) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", d - 1, std::fabs(x));
  const char* e = std::strchr(text, 'e');
  return e ? std::strtol(e + 1, nullptr, 10) : 0;
}

}  // namespace

std::string NUMBERTOTEXT(int32_t k, int32_t w, int32_t d, double x) {
  if (k != 1 || d < 1) throw std::invalid_argument("NUMBERTOTEXT: scale factor 1 and d >= 1 only");
  if (w < 1) return {};
  const long exponent = RoundedExponent(x, d);
  const bool fixed = x == 0.0 || (std::isfinite(x) && exponent >= -1 && exponent < d);
  if (!fixed) return FortranWrite("(ES" + std::to_string(w) + "." + std::to_string(d) + ")", x);
  // Fixed point in w - 4 columns, d - e decimals (e digits before the point),
  // then four blanks; a value too wide fills its w - 4 columns with asterisks.
  const int32_t columns = std::max(w - 4, 0);
  const std::string blanks(static_cast<size_t>(std::min(w, 4)), ' ');
  if (columns == 0) return blanks;
  const long decimals = x == 0.0 ? d - 1 : d - (exponent + 1);
  return FortranWrite("(F" + std::to_string(columns) + "." + std::to_string(decimals) + ")", x) + blanks;
}

}  // namespace brunvel
