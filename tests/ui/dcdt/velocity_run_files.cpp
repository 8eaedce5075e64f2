// Builds and stores the analytic velocity runs of the dc/dt screen's tests.
#include "tests/ui/dcdt/velocity_run_files.h"

#include "files/cell_data_file_writer.h"
#include "files/cell_scan_data.h"
#include "files/experiment_database.h"
#include "tests/core/wda/wda_run.h"
#include "tests/support/files/cell_data_file_test_runs.h"

namespace brunvel::testing {

// Builds the run in memory and hands it to the cell data writer: cell information first, then the
// wavelength table, then one scan per time step with the signal evaluated along the radius. Time
// and omega^2 t run on across the speed stages, so several speeds form one continuous experiment.
// The wavelengths must be set before the scans are added, because each multi-wavelength column
// looks up its own in the run. The shape needs at least one rotor speed, since the first is read
// without a check.
bool VelocityRunFileWrite(const VelocityRunShape& shape, const std::string& path, std::string& error) {
  CellScanData2 run;
  CellInfo& info = run.cellInfo;
  const bool multi = shape.amplitudes.size() > 1;
  info.flags = static_cast<uint8_t>(shape.flags | (multi ? kCellMultiWavelength : 0));
  info.dataType = 'R';
  info.nSpeeds = static_cast<uint8_t>(shape.rpms.size());
  for (size_t k = 0; k < shape.rpms.size(); ++k) {
    // Zero-based index of the stage's first scan: with 33 scans per speed the stages start at 0,
    // 33 and 66.
    info.scanAtSpeed[k] = static_cast<int16_t>(k * static_cast<size_t>(shape.scansPerSpeed));
    info.speedForScans[k] = shape.rpms[k];
    // Only the stored limits become -1; the signal below is still computed from the shape's real
    // meniscus and base.
    info.xMeniscus[k] = shape.meniscusMissing ? -1.0f : shape.meniscus;
    info.xCellBase[k] = shape.baseMissing ? -1.0f : shape.base;
  }
  info.speedRpm = shape.rpms.front();
  info.viscRatio = 1.0f;
  info.density = 0.99823f;
  info.psv = 0.725f;
  info.flotation = shape.flotation ? 1 : 0;
  info.cellNum = 1;
  info.channel = 'A';
  info.scan0Number = 1;
  std::vector<uint16_t> wavelengths;
  for (size_t c = 0; c < shape.amplitudes.size(); ++c) wavelengths.push_back(static_cast<uint16_t>(2300 + 250 * c));
  if (multi) run.MwlFormatSet(3);
  run.WavelengthsSetFromVector(wavelengths);

  // omega^2 t accumulates over the stages; the boundary follows omega^2 t.
  double omegaSqT = 0, time = 0;
  int scanIndex = 0;
  for (const int32_t rpm : shape.rpms) {
    const double omegaSq = OmegaSquared(rpm);
    for (int k = 0; k < shape.scansPerSpeed; ++k, ++scanIndex) {
      const double dt = scanIndex == 0 ? shape.firstTime : shape.timeStep;
      // With the default times the first scan is at 600 s, the second at 900 s and the 33rd at 600
      // + 32 * 300 = 10200 s.
      time += dt;
      omegaSqT += omegaSq * dt;
      ScanRecord& scan = run.ScanAppend();
      CentrifugeParams& p = scan.params;
      // An overriding scan speed changes only what is recorded; the boundary still moves with the
      // stage's rpm, so a run recorded at rest has a moved boundary.
      p.speedRpm = shape.scanSpeed >= 0 ? shape.scanSpeed : rpm;
      p.speedRpmNominal = p.speedRpm;
      p.elapsedSec = static_cast<int32_t>(time);
      p.tempDegC = 20.0f;
      p.w2t = static_cast<float>(omegaSqT);
      p.waveLengthNm = 230.0f;
      p.waveLengthNum = 1;
      p.scanNum = static_cast<int16_t>(scanIndex + 1);
      constexpr int kPoints = 600;
      p.nPoints = kPoints;
      p.iYMin = 0;
      p.iYMax = kPoints - 1;
      for (size_t c = 0; c < shape.amplitudes.size(); ++c) {
        std::vector<ScanPoint> points;
        for (int i = 0; i < kPoints; ++i) {
          // Radii are the midpoints of 600 equal steps: from 6.0 to 7.2 they run from 6.001 to
          // 7.199.
          const double r = shape.meniscus + (shape.base - shape.meniscus) * (i + 0.5) / kPoints;
          const double value = FaxenSignal(r, omegaSqT, omegaSq, shape.s, shape.d, shape.c0 * shape.amplitudes[c],
                                           shape.flotation ? shape.base : shape.meniscus);
          points.push_back({static_cast<float>(r), static_cast<float>(value), 0.0f, 0.0f});
        }
        if (multi) {
          scan.ColumnAdd(static_cast<int32_t>(c), points, kPoints, {run.columnWavelengths[static_cast<uint16_t>(c)], 0.0f});
        } else {
          scan.columns.emplace_back().points = points;
        }
      }
    }
  }
  info.numScansTaken = static_cast<int16_t>(scanIndex);
  if (!shape.enteredSolvent) return CellDataFileWrite(testruns::Request(false), run, run, path, error);
  // The standard database serves only to look up the field kinds; the file itself is written with
  // an empty one.
  ExperimentDatabase standard;
  standard.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(standard.experimentFields));
  ExperimentFieldKindsFromNames(standard);
  const std::vector<int32_t> kinds = ExperimentDatabaseKinds(standard);
  const int32_t solventKinds[] = {2, 3, 5};  // viscosity ratio, density, v-bar
  for (size_t k = 0; k < 3; ++k) run.ExperimentFieldSet(solventKinds[k], 1, (*shape.enteredSolvent)[k], false, kinds);
  return CellDataFileWrite(testruns::Request(false), run, run, path, error, ExperimentDatabase{});
}

}  // namespace brunvel::testing
