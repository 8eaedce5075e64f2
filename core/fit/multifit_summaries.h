// The summaries of a run of several fits (the fit to the data and its
// subset or replicate fits): one fixed-width row per finished fit, then the
// report's table of refits, the optional "_Multifits.txt" file and the table
// of each parameter's mean and spread; and the report's F-statistics section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/fit/fstatistics_entry.h"

namespace brunvel {

class MultiFitSummary {
 public:
  // After finished fit k (1: the fit to the data): for k >= 2 each
  // parameter's BESTVALUE joins its SUM and SUM2; then the fit's row (k - 1,
  // the criterion, each parameter's best value in physical units) is kept.
  void FitFinished(int32_t k, double criterion);
  // The rows kept so far, in fit order.
  const std::vector<std::string>& Rows() const { return rows_; }
  // After the last of nFits finished fits (nFits >= 2): the report's table
  // of fits 2..nFits, "_Multifits.txt" when the report settings ask for it,
  // and the table of means over the nFits - 1 refits.
  void Write(int32_t nFits) const;

 private:
  std::vector<std::string> rows_;
};

// The criterion's short name with interior blanks as "_", for the headings.
std::string CriterionHeading();

// The F-statistics section of the report: "Points = " points and the table
// of limits; a search that was stopped says how above its table ("stopped":
// "F-statistics interrupted by user", empty for a search that ran to its
// end), whose limits are then only those found before the stop.
void FStatisticsSectionWrite(int32_t points, const FStatResults& results, const std::string& stopped);

}  // namespace brunvel
