// The stop of a fit by its own error.
#include "core/fit/fit_error_stop.h"

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_status.h"

namespace brunvel {

void FitErrorStop(std::string_view text) {
  FITDRIVER::ERRORSTOP = 1;
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
  FITSTATUS::FITFAILURESET(text);
}

}  // namespace brunvel
