// Builds and stores the ideal equilibrium run of the Quorbin dialog's tests.
#include "tests/support/files/equilibrium_run_file.h"

#include <cmath>
#include <cstring>

#include "core/data/numerics/physical_constants.h"
#include "files/cell_data_file_writer.h"
#include "files/cell_info.h"
#include "files/cell_scan_data.h"
#include "tests/support/files/cell_data_file_test_runs.h"

namespace brunvel::testing {

// Evaluates the closed-form sedimentation equilibrium of one ideal species on a radial grid and
// saves it as a noise-free single-scan run. The reduced molecular weight shapes the signal and is
// callable separately, so a test can compare a result with the same coefficient. Header and scan
// are filled in memory before the one write, whose outcome is returned.
double ReducedMolecularWeight(const EquilibriumRunSpec& spec) {
  const double omega = AngularVelocityFromRpm(spec.rpm);
  // The buoyancy factor sets the sign: 0.2713 with the defaults, negative once psv * density
  // exceeds 1, when the signal falls towards the base.
  return spec.molarMass * (1.0 - spec.psv * spec.density) * omega * omega /
         (kGasConstant * (spec.tempC + kKelvinAtZeroCelsius));
}

bool EquilibriumRunFileWrite(const EquilibriumRunSpec& spec, const std::string& path, std::string& error) {
  CellScanData2 run;
  CellInfo& info = run.cellInfo;
  // Clearing the flag changes only the header; the signal stays the equilibrium exponential.
  info.flags = spec.equilibrium ? kCellEquilibrium : 0;
  info.dataType = 'R';
  info.nSpeeds = 1;
  info.speedForScans[0] = spec.rpm;
  info.speedRpm = spec.rpm;
  info.xMeniscus[0] = static_cast<float>(spec.meniscus);
  info.xCellBase[0] = static_cast<float>(spec.base);
  // With the defaults the range is 6.905 to 7.195 cm, leaving five points outside it at each end.
  info.xFitRange0 = static_cast<float>(spec.meniscus + 0.005);
  info.xFitRange1 = static_cast<float>(spec.base - 0.005);
  info.viscRatio = 1.0f;
  info.density = static_cast<float>(spec.density);
  info.psv = static_cast<float>(spec.psv);
  info.cellNum = 1;
  info.channel = 'A';
  info.scan0Number = 1;
  run.WavelengthsSetFromVector(spec.headerWavelengths);

  const double sigma = ReducedMolecularWeight(spec);
  constexpr int kPoints = 300;
  ScanRecord& scan = run.ScanAppend();
  CentrifugeParams& p = scan.params;
  p.speedRpm = spec.rpm;
  p.speedRpmNominal = spec.rpm;
  p.elapsedSec = 86400;
  p.tempDegC = static_cast<float>(spec.tempC);
  p.w2t = 1e12f;
  p.waveLengthNm = 280.0f;
  p.waveLengthNum = 1;
  p.scanNum = 1;
  p.nPoints = kPoints;
  p.iYMin = 0;
  p.iYMax = kPoints - 1;
  std::vector<ScanPoint> points;
  // Points sit at interval midpoints: the defaults give 6.9005 to 7.1995 cm.
  for (int i = 0; i < kPoints; ++i) {
    // Radii on the stored 0.0001-cm grid.
    const double r = std::round((spec.meniscus + (spec.base - spec.meniscus) * (i + 0.5) / kPoints) * 1e4) / 1e4;
    // Taken from the rounded radius, so signal and stored position agree; zero at the meniscus,
    // where the signal is baseline + c0.
    const double x = (r * r - spec.meniscus * spec.meniscus) / 2;
    points.push_back(
        {static_cast<float>(r), static_cast<float>(spec.baseline + spec.c0 * std::exp(sigma * x)), 0.0f, 0.0f});
  }
  scan.columns.emplace_back().points = points;
  info.numScansTaken = 1;
  return CellDataFileWrite(testruns::Request(false), run, run, path, error);
}

}  // namespace brunvel::testing
