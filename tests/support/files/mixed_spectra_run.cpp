/*
 * Builds a noise-free multi-wavelength run in memory and the matching species spectra on disk, so
 * that a deconvolution has a known answer. Each signal is the sum over the species of band times
 * concentration, and the spectrum files hold the same bands at the same wavelengths. Run and files
 * agree only when both are made from the same number of wavelengths.
 */
#include "tests/support/files/mixed_spectra_run.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace brunvel::testruns {

// k indexes the tables as k - 1 and must be 1 to 3. At 290.0 nm (2900) species 1 still gives about
// 0.27 beside the 0.7 of species 2, which is the overlap to be resolved.
double MixedBand(int k, int wavelength) {
  const double centre[] = {265.0, 290.0, 315.0};
  const double height[] = {1.0, 0.7, 1.3};
  const double x = (wavelength / 10.0 - centre[k - 1]) / 22.0;
  return height[k - 1] * std::exp(-x * x);
}

// The scan term does not scale with k; without it the species would stand at 1:2:3 at every radius
// and scan. At 6.0 cm species 1 falls below zero from s = 7.
double MixedConcentration(int k, double r, int s) { return 0.2 * k + 0.5 * k * (r - 6.0) - 0.03 * s; }

namespace {

uint16_t WavelengthOf(int c) { return static_cast<uint16_t>(2500 + 30 * c); }

// The p % 3 term makes the steps 0.0009, 0.0009 and 0.0003 cm in turn, so radii still ascend.
float RadiusOf(int c, int p, bool ownRadii) {
  if (!ownRadii) return 6.0f + static_cast<float>(p * 7) / 10000.0f;
  return 6.0f + 0.0003f * static_cast<float>(c) + 0.0007f * static_cast<float>(p) +
         0.0002f * static_cast<float>(p % 3);
}

}  // namespace

CellScanData2 MixedRun(const MixedRunShape& shape) {
  CellInfo info;
  info.flags = kCellMultiWavelength;
  info.dataType = 'R';
  info.nSpeeds = 1;
  info.speedForScans[0] = 40000;
  info.cellNum = 1;
  info.channel = 'A';
  info.scan0Number = 1;
  CellScanData2 run(info);
  run.MwlFormatSet(3);
  std::vector<uint16_t> wavelengths;
  for (int c = 0; c < shape.wavelengths; ++c) wavelengths.push_back(WavelengthOf(c));
  run.WavelengthsSetFromVector(wavelengths);
  for (int s = 0; s < shape.scans; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params.speedRpm = 40000;
    scan.params.speedRpmNominal = 40000;
    scan.params.elapsedSec = 600 + 300 * s;
    scan.params.tempDegC = 20.0f;
    scan.params.w2t = 1.5e10f + 1e9f * static_cast<float>(s);
    scan.params.waveLengthNm = 250.0f;
    scan.params.scanNum = static_cast<int16_t>(s + 1);
    scan.params.nPoints = static_cast<int16_t>(shape.points);
    for (int c = 0; c < shape.wavelengths; ++c) {
      std::vector<ScanPoint> points;
      for (int p = 0; p < shape.points; ++p) {
        // The concentration is computed from the rounded float that is stored, so signal and
        // radius belong together exactly.
        const float r = RadiusOf(c, p, shape.ownRadii);
        double a = 0.0;
        // At 250.0 nm, 6.0 cm and scan 0 the species add about 0.126, 0.010 and 0.0001, giving
        // 0.136.
        for (int k = 1; k <= kMixedSpecies; ++k) a += MixedBand(k, WavelengthOf(c)) * MixedConcentration(k, r, s);
        points.push_back({r, static_cast<float>(a), 0.0f, 0.0f});
      }
      scan.ColumnAdd(c, points, shape.points, {WavelengthOf(c), shape.timeOffsetStep * static_cast<float>(c)});
    }
  }
  run.cellInfo.numScansTaken = static_cast<int16_t>(shape.scans);
  return run;
}

std::vector<std::string> MixedSpectrumFiles(const std::filesystem::path& folder, const MixedRunShape& shape) {
  std::vector<std::string> paths;
  for (int k = 1; k <= kMixedSpecies; ++k) {
    const std::filesystem::path path = folder / ("species" + std::to_string(k) + ".txt");
    std::ofstream out(path);
    out << "// species " << k << "\n";
    for (int c = 0; c < shape.wavelengths; ++c) {
      char line[64];
      // Seventeen significant digits bring the double back unchanged when the file is read.
      std::snprintf(line, sizeof line, "%.1f %.17g\n", WavelengthOf(c) / 10.0, MixedBand(k, WavelengthOf(c)));
      out << line;
    }
    paths.push_back(path.string());
  }
  return paths;
}

}  // namespace brunvel::testruns
