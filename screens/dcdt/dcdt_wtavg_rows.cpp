// Texts of the weight-average list of the dc/dt screen.
#include "screens/dcdt/dcdt_wtavg_rows.h"

#include <fmt/printf.h>

#include <cmath>

#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"

namespace brunvel {

namespace {

// One average and its error in Svedberg; "none" for an average the range
// gives no value.
std::string SRow(const char* name, double value, double error) {
  // The stored values are in seconds, so 4.5e-13 shows as 4.500 S. A missing error drops only the
  // ± part, as happens for a single pair of scans, while a missing average hides its error too.
  if (value == NO_VALUE) return fmt::sprintf("%s=    none", name);
  if (error == NO_VALUE) return fmt::sprintf("%s=%8.3f S", name, value * kSvedbergsPerSecond);
  return fmt::sprintf("%s=%8.3f  ±%8.3f S", name, value * kSvedbergsPerSecond, error * kSvedbergsPerSecond);
}

// The names are padded to four characters so that the equals signs line up.
void SRows(const DCDT::WeightAverageRecord& r, std::vector<std::string>& rows) {
  rows.push_back(SRow("Sn  ", r.sn, r.snError));
  rows.push_back(SRow("Sw  ", r.sw, r.swError));
  rows.push_back(SRow("Sz  ", r.sz, r.szError));
  rows.push_back(SRow("Sz1 ", r.szPlus1, r.szPlus1Error));
}

bool AnyNone(const DCDT::WeightAverageRecord& r) {
  return r.sn == NO_VALUE || r.sw == NO_VALUE || r.sz == NO_VALUE || r.szPlus1 == NO_VALUE;
}

}  // namespace

std::vector<std::string> WtAvgRows(const DCDT::WeightAverageRecord& cp, const DCDT::WeightAverageRecord& co,
                                   const std::string& concUnits) {
  std::vector<std::string> rows{"These are the average S's to use for interacting systems"};
  SRows(cp, rows);
  rows.push_back("They are referred to Cp (i.e. the actual concentrations in the cell)");
  rows.push_back(fmt::sprintf("Cp =%8.4f %s", cp.area, concUnits));
  rows.push_back("");
  rows.push_back("These are the average S's to use for non-interacting systems");
  SRows(co, rows);
  rows.push_back("They are referred to Co (i.e. corrected for radial dilution)");
  rows.push_back(fmt::sprintf("Co =%8.4f %s", co.area, concUnits));
  return rows;
}

std::vector<std::string> WtAvgTooNarrowRows(int count, const std::string& heading, bool wda) {
  // The heading is written twice even when empty, which keeps the message at four rows. A count of
  // 0 or below is worded as no data points.
  return {heading, heading,
          std::string("Your range for averages ") +
              (count == 1 ? "only includes 1 data point" : "does not contain any data points"),
          std::string("Select a wider range") + (wda ? ", or more radii" : "")};
}

std::vector<std::string> WtAvgNoDistributionRows(const DCDT::WeightAverageRecord& cp,
                                                 const DCDT::WeightAverageRecord& co) {
  // One missing average in either record is enough. WtAvgList runs the order check only when this
  // comes back empty, so the marker for a missing value is not compared there as if it were an
  // average.
  if (!AnyNone(cp) && !AnyNone(co)) return {};
  return {"", "The range for averages holds no distribution for the averages marked none",
          "(the distribution is zero there, or the range takes in s* = 0).", "Select another range."};
}

std::vector<std::string> WtAvgReversedRows() { return {"", "", "From must be below To in your range for averages"}; }

std::vector<std::string> WtAvgNoRangeRows() { return {"", "", "Select a range for averages"}; }

namespace {

// Within a part in a million, as the averages are summed.
bool AveragesOrdered(const DCDT::WeightAverageRecord& r) {
  // The slack is relative because s values lie near 1e-13, where a fixed 1e-6 would let any order
  // pass. For b = 5e-13, a may be higher by 5e-19, so averages that are equal but for rounding
  // still count as ordered. The absolute value keeps the slack from turning negative with b.
  const auto notAbove = [](double a, double b) { return a <= b + 1e-6 * std::fabs(b); };
  // Sn gets no slack: zero fails. A NaN fails too, since its comparisons are false, and so leads
  // to the warning.
  return r.sn > 0 && notAbove(r.sn, r.sw) && notAbove(r.sw, r.sz) && notAbove(r.sz, r.szPlus1);
}

}  // namespace

std::vector<std::string> WtAvgUnphysicalRows(const DCDT::WeightAverageRecord& cp, const DCDT::WeightAverageRecord& co) {
  if (AveragesOrdered(cp) && AveragesOrdered(co)) return {};
  return {"", "Warning: these averages are not those of any distribution of positive s*",
          "(0 < Sn <= Sw <= Sz <= Sz1 does not hold): the range takes in negative",
          "values of the distribution. Select a narrower range."};
}

}  // namespace brunvel
