// The checks of the radius and scan ranges typed into the approach-to-
// equilibrium plot, and the points of its RMSD and angle curves.
#pragma once

#include <string>
#include <vector>

namespace brunvel {

// The radii a comparison may use, from the run's meniscus and cell base
// (negative when not located), widened by 2e-7 cm for rounding.
struct ApproachRadiusLimits {
  double lower = 0.0;  // widened; a negative lower limit does not restrict
  double upper = 0.0;  // widened
  double meniscus = 0.0;  // unwidened ends, for the distances kept in the settings
  double base = 0.0;
  const char* lowerName = "";
  const char* upperName = "";
};
ApproachRadiusLimits ApproachRadiusLimitsOf(double meniscus, double cellBase);

// Reads the two radius texts; returns the message of the first fault, or an
// empty text when both radii are usable (then from and to are set).
std::string ApproachRadiiCheck(const std::string& fromText, const std::string& toText,
                               const ApproachRadiusLimits& limits, double& from, double& to);

// Checks the scan positions of the first compared scan and the reference
// against a run of nScans scans numbered firstNumber..lastNumber; returns the
// message of the fault or an empty text.
std::string ApproachScansCheck(int first, int reference, int nScans, int firstNumber, int lastNumber);

// The comparison leaves no entry in the angle vector for a scan it skipped,
// while the RMSD vector holds the no-value mark there: put the angles at the
// positions of the RMSD vector so that both are indexed alike.
void ApproachAnglesAlign(const std::vector<double>& rmsd, std::vector<double>& angles);

// The points (scan number, value) of positions first..last-1 of a curve whose
// values start at position first; no-value entries are left out.
// scanNumbers holds the scan number of every position of the run.
void ApproachCurvePoints(const std::vector<double>& values, int first, int last,
                         const std::vector<int>& scanNumbers, std::vector<double>& x, std::vector<double>& y);

// The texts of the left and right vertical labels for the curves shown
// (bit 0 RMSD, bit 1 angle); an empty text hides the label.
void ApproachAxisLabels(int which, std::string& left, std::string& right);

}  // namespace brunvel
