// Whether a fit found a minimum, and why not.
#include "core/fit/fit_no_minimum.h"

#include <algorithm>
#include <cmath>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"

namespace brunvel {

namespace {

bool AnyParameterFree() {
  const int32_t n =
      std::min<int32_t>(COMMON_PARAMETERS::NPARAMS, static_cast<int32_t>(COMMON_PARAMETERS::PARAMTABLE.size()));
  for (int32_t i = 1; i <= n; ++i)
    if (COMMON_PARAMETERS::PARAMTABLE(i).FIT != 0) return true;
  return false;
}

// The alert on the fit screen, without its display code: what the model's
// evaluation said when it failed (a diverged simulator, a point not solved).
std::string AlertText() {
  std::string text = FITSTATUS::FitAlertText();
  if (!text.empty() && (text[0] == '\b' || (text[0] >= '0' && text[0] <= '9'))) text.erase(0, 1);
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

std::string FitNoMinimumWhy(double criterion, int32_t iterations) {
  if (FITINFO::SIMULATION != 0 || FITINFO::KINETICCALCULATOR != 0 || FITINFO::EQUILCALCULATOR != 0) return "";
  std::string why;
  if (std::isnan(criterion))
    why = FITINFO::FITCRITERION.trimmed() + " is not a number";
  else if (std::isinf(criterion))
    why = FITINFO::FITCRITERION.trimmed() + " is infinite";
  else if (iterations == 0 && COMMON_UNCLASSIFIED::MAXITERATIONS > 0 && AnyParameterFree())
    why = "no iteration was made";
  else
    return "";
  const std::string alert = AlertText();
  return alert.empty() ? why : why + " (" + alert + ")";
}

std::string& FitNoMinimumReason() {
  static std::string reason;
  return reason;
}

}  // namespace brunvel
