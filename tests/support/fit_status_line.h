// What the core's status messages left on the fit screen's status lines.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/records/fit_status.h"
#include "core/data/text/fixed_text.h"

namespace brunvel::testing {

// Status line n (1-based) without its trailing blanks.
inline std::string FitStatusLine(int32_t n) {
  FixedText<1000> text;
  FITSTATUS::FITSTATUSLINEGET(text, n);
  return text.trimmed();
}

}  // namespace brunvel::testing
