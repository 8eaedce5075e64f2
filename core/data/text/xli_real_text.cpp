// Scaled exponent form of a real for the XL-I scan-file writer.
#include "core/data/text/xli_real_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

void XLIREALTEXT(const int32_t& k, const int32_t& w, const int32_t& d, const double& value, char* buffer,
                 int32_t length) {
  if (length <= 0) return;
  std::memset(buffer, ' ', static_cast<size_t>(length));
  const int width = std::min(w, length);
  if (width <= 0) return;
  const int digits = std::clamp(d + 1, 1, 40);
  const int before = std::clamp(k, 1, digits);

  // d.ddd...e+xx with d + 1 significant digits, rounded; then the digits alone.
  char scratch[96];
  std::snprintf(scratch, sizeof scratch, "%.*e", digits - 1, std::fabs(value));
  std::string mantissa;
  const char* p = scratch;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') mantissa += *p;
  }
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // The form 0.ddd has an exponent one higher; the scale factor lowers it by k.
  exponent = value == 0.0 ? 0 : exponent + 1 - before;

  std::string text;
  if (std::signbit(value) && value != 0.0) text += '-';
  text += mantissa.substr(0, static_cast<size_t>(before));
  text += '.';
  text += mantissa.substr(static_cast<size_t>(before));
  char tail[8];
  const int magnitude = std::abs(exponent);
  if (magnitude <= 99) {
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
  } else {
    std::snprintf(tail, sizeof tail, "%c%03d", exponent < 0 ? '-' : '+', std::min(magnitude, 999));
  }
  text += tail;
  if (static_cast<int>(text.size()) > width) text.assign(static_cast<size_t>(width), '*');
  std::memcpy(buffer + (width - static_cast<int>(text.size())), text.data(), text.size());
}
