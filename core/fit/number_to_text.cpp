// The general numeric form of a number in a field chosen at run time.
#include "core/fit/number_to_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "core/data/text/fortran_format.h"

namespace brunvel {

namespace {

// Whether x, rounded to d significant digits, takes the fixed-point form.
bool FixedForm(double x, int32_t d) {
  if (x == 0.0) return true;
  if (!std::isfinite(x)) return false;
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", d - 1, std::fabs(x));
  const char* e = std::strchr(text, 'e');
  const long exponent = e ? std::strtol(e + 1, nullptr, 10) : 0;
  return exponent >= -1 && exponent < d;
}

}  // namespace

std::string NUMBERTOTEXT(int32_t k, int32_t w, int32_t d, double x) {
  if (k != 1 || d < 1) throw std::invalid_argument("NUMBERTOTEXT: scale factor 1 and d >= 1 only");
  if (w < 1) return {};
  const std::string wd = std::to_string(w) + "." + std::to_string(d);
  return FortranWrite(FixedForm(x, d) ? "(G" + wd + ")" : "(ES" + wd + ")", x);
}

}  // namespace brunvel
