// Range checks and curve points of the approach-to-equilibrium plot.
#include "files/approach_equilibrium_input.h"

#include <cstdlib>

#include <fmt/printf.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {

// Turns typed radius and scan ranges into checked numbers and comparison results into points for
// plotting. The limits made from the meniscus and cell base go into the radius check, which prints
// the same names and widened values it tests against. Angles have to be aligned to the RMSD vector
// before their points are built, because the points are found by position and a shorter vector
// would put angles at the wrong scans.
ApproachRadiusLimits ApproachRadiusLimitsOf(double meniscus, double cellBase) {
  ApproachRadiusLimits limits;
  limits.meniscus = meniscus < 0.0 ? 0.0 : meniscus;
  limits.lowerName = meniscus < 0.0 ? "data minimum" : "meniscus";
  limits.base = cellBase < 0.0 ? 999.0 : cellBase;
  limits.upperName = cellBase < 0.0 ? "data maximum" : "cell base";
  limits.lower = limits.meniscus - 2e-7;
  limits.upper = limits.base + 2e-7;
  return limits;
}

std::string ApproachRadiiCheck(const std::string& fromText, const std::string& toText,
                               const ApproachRadiusLimits& limits, double& from, double& to) {
  if (fromText.empty() || toText.empty()) return "The range of radii to be used must be specified";
  const double rFrom = std::strtod(fromText.c_str(), nullptr);
  const double rTo = std::strtod(toText.c_str(), nullptr);
  // Written as a negation so that NaN, which strtod can return, is refused too. Text that is no
  // number reads as 0.
  if (!(rFrom < rTo)) return "Radius 'from' must be less than radius 'to'";
  // A meniscus of 0 or one not located gives a lower limit of -2e-7, which switches this side of
  // the test off.
  const bool lowerHolds = limits.lower < 0.0 || (rFrom >= limits.lower && rTo >= limits.lower);
  const bool upperHolds = rFrom <= limits.upper && rTo <= limits.upper;
  if (!lowerHolds || !upperHolds) {
    if (limits.lower <= 0.0) return fmt::sprintf("Radii must be <= %s (%f)", limits.upperName, limits.upper);
    return fmt::sprintf("Radii must be between %s (%f) and %s (%f)", limits.lowerName, limits.lower,
                        limits.upperName, limits.upper);
  }
  from = rFrom;
  to = rTo;
  return {};
}

std::string ApproachScansCheck(int first, int reference, int nScans, int firstNumber, int lastNumber) {
  // Both arguments are zero-based positions, while the message shows the run's own scan numbers.
  if (first < 0 || first >= nScans || reference < 0 || reference >= nScans)
    return fmt::sprintf("Scan numbers must be %d - %d", firstNumber, lastNumber);
  if (first >= reference) return "The starting scan for comparison must be < the final scan which is used as reference";
  return {};
}

void ApproachAnglesAlign(const std::vector<double>& rmsd, std::vector<double>& angles) {
  if (angles.size() >= rmsd.size()) return;
  std::vector<double> aligned;
  aligned.reserve(rmsd.size());
  size_t next = 0;
  for (const double value : rmsd) {
    // RMSD {0.1, NO_VALUE, 0.3} with angles {5, 7} gives {5, NO_VALUE, 7}; positions left after
    // the angles run out are filled with the mark.
    if (value == NO_VALUE || next >= angles.size()) {
      aligned.push_back(NO_VALUE);
    } else {
      aligned.push_back(angles[next++]);
    }
  }
  angles = std::move(aligned);
}

void ApproachCurvePoints(const std::vector<double>& values, int first, int last,
                         const std::vector<int>& scanNumbers, std::vector<double>& x, std::vector<double>& y) {
  x.clear();
  y.clear();
  for (int j = first; j < last; ++j) {
    // Values count from first, scan numbers from the start of the run: with first = 3, values[0]
    // belongs to scanNumbers[3].
    const int k = j - first;
    if (k < 0 || k >= static_cast<int>(values.size()) || j < 0 || j >= static_cast<int>(scanNumbers.size())) continue;
    if (values[static_cast<size_t>(k)] == NO_VALUE) continue;
    x.push_back(scanNumbers[static_cast<size_t>(j)]);
    y.push_back(values[static_cast<size_t>(k)]);
  }
}

void ApproachAxisLabels(int which, std::string& left, std::string& right) {
  switch (which & 3) {
    case 1: left = "RMSD", right.clear(); break;
    case 2: left = "Angle, deg", right.clear(); break;
    case 3: left = "RMSD", right = "Angle, deg"; break;
    default: left.clear(), right.clear(); break;
  }
}

}  // namespace brunvel
