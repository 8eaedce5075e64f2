// Texts of the weight-average list of the dc/dt screen.
#include "screens/dcdt/dcdt_wtavg_rows.h"

#include <fmt/printf.h>

#include <cmath>

#include "core/data/numerics/physical_constants.h"

namespace brunvel {

namespace {

void SRows(const DCDT::WeightAverageRecord& r, std::vector<std::string>& rows) {
  rows.push_back(fmt::sprintf("Sn  =%8.3f  ±%8.3f S", r.sn * kSvedbergsPerSecond, r.snError * kSvedbergsPerSecond));
  rows.push_back(fmt::sprintf("Sw  =%8.3f  ±%8.3f S", r.sw * kSvedbergsPerSecond, r.swError * kSvedbergsPerSecond));
  rows.push_back(fmt::sprintf("Sz  =%8.3f  ±%8.3f S", r.sz * kSvedbergsPerSecond, r.szError * kSvedbergsPerSecond));
  rows.push_back(
      fmt::sprintf("Sz1 =%8.3f  ±%8.3f S", r.szPlus1 * kSvedbergsPerSecond, r.szPlus1Error * kSvedbergsPerSecond));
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
  return {heading, heading,
          std::string("Your range for averages ") +
              (count == 1 ? "only includes 1 data point" : "does not contain any data points"),
          std::string("Select a wider range") + (wda ? ", or more radii" : "")};
}

std::vector<std::string> WtAvgNoRangeRows() { return {"", "", "Select a range for averages"}; }

namespace {

// Within a part in a million, as the averages are summed.
bool AveragesOrdered(const DCDT::WeightAverageRecord& r) {
  const auto notAbove = [](double a, double b) { return a <= b + 1e-6 * std::fabs(b); };
  return r.sn > 0 && notAbove(r.sn, r.sw) && notAbove(r.sw, r.sz) && notAbove(r.sz, r.szPlus1);
}

}  // namespace

std::vector<std::string> WtAvgUnphysicalRows(const DCDT::WeightAverageRecord& cp,
                                             const DCDT::WeightAverageRecord& co) {
  if (AveragesOrdered(cp) && AveragesOrdered(co)) return {};
  return {"", "Warning: these averages are not those of any distribution of positive s*",
          "(0 < Sn <= Sw <= Sz <= Sz1 does not hold): the range takes in negative",
          "values of the distribution. Select a narrower range."};
}

}  // namespace brunvel
