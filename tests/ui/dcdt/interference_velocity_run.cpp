// Writes and preprocesses the interference velocity runs of the dc/dt tests.
#include "tests/ui/dcdt/interference_velocity_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "screens/preprocessor/preprocessor_engine.h"
#include "tests/core/wda/wda_run.h"

namespace brunvel::testing {

namespace {

// Builds velocity runs with a known answer: it computes the signal of one sedimenting species,
// writes it as one text file per scan, and has the preprocessor engine turn those files into a
// stored cell data file. InterferenceScansWrite comes first, and the set it returns goes to
// InterferenceRunPreprocess together with the same spec, since the scan count, meniscus, base and
// disturbed flag are read again there. A disturbed run gets one offset per scan from FringeJumpOf
// and JitterOf, which the second step takes out again.
constexpr double kFirstRadius = 5.80, kLastRadius = 7.25;
// Both radii must lie between the first radius and the meniscus, where the signal is zero. The
// default meniscus of 6.0 leaves room; a spec with one below 5.90 would put them in the sample.
constexpr float kFringeRadius = 5.86f, kJitterRadius = 5.90f;

}  // namespace

int FringeJumpOf(int scan) {
  static constexpr int kJumps[] = {2, 2, 2, 3, 3, 1, 1, 1, 4, 4, 4, 4, 2, 2, 5, 5, 5, 3, 3, 3, 0, 0, 1, 1, 1};
  // The table has 25 entries, one per scan of a default run, and repeats after that: scan 25 gets
  // the 2 of scan 0.
  return kJumps[static_cast<size_t>(scan) % std::size(kJumps)];
}

double JitterOf(int scan) { return 0.2 * std::sin(1.7 * scan + 0.3); }

CFileInfo InterferenceScansWrite(const InterferenceRunSpec& shape, const std::filesystem::path& folder) {
  const double omegaSq = OmegaSquared(shape.rpm);
  for (int k = 0; k < shape.scans; ++k) {
    const int seconds = static_cast<int>(shape.firstTime + shape.timeStep * k);
    // Uses the time already cut to whole seconds, so the signal agrees with the time written in
    // the scan's header.
    const double omegaSqT = omegaSq * seconds;
    char name[32];
    std::snprintf(name, sizeof name, "%05d.IP2", k + 1);
    std::ofstream out(folder / name, std::ios::binary);
    char line[128];
    std::snprintf(line, sizeof line, "P 2 20.0 %d %d %.5E 660 1", shape.rpm, seconds, omegaSqT);
    out << "Interference velocity run\r\n" << line << "\r\n";
    const double offset = shape.disturbed ? FringeJumpOf(k) + JitterOf(k) : 0.0;
    // Each scan starts a little apart from the others, and steps by 0.001 to 0.003 cm.
    double r = kFirstRadius + 0.0005 * (k % 3);
    // The step factor cycles through 1, 2 and 3, shifted by the scan number: scan 0 steps 0.001,
    // 0.002, 0.003, scan 1 begins with 0.002.
    for (int i = 0; r <= kLastRadius; ++i, r += 0.001 * (1 + (i * 7 + k) % 3)) {
      const double fringes =
          r < shape.meniscus ? 0.0 : FaxenSignal(r, omegaSqT, omegaSq, shape.s, shape.d, shape.c0, shape.meniscus);
      std::snprintf(line, sizeof line, "%.4f %.5f", r, fringes + offset);
      out << line << "\r\n";
    }
  }
  CFileInfo set;
  set.DirAndNameSet(folder.string(), "00001.IP2");
  set.TypeSet(kSourceCentNormal);
  set.ScanRangeSet(1, shape.scans);
  return set;
}

bool InterferenceRunPreprocess(const InterferenceRunSpec& shape, const CFileInfo& set, AppProfile& profile,
                               const std::string& path) {
  PreprocessorEngine engine(PreprocessorSettings{}, &profile);
  char item[32];
  std::snprintf(item, sizeof item, "00001-%05d", shape.scans);
  if (engine.CentDataSelect(&set, item, 0) != 0) return false;
  engine.description = "Interference velocity run";
  engine.RunTypeSet(false);
  engine.PlacementDragStore(PlacementKind::Meniscus, 5.0f, static_cast<float>(shape.meniscus));
  engine.PlacementDragStore(PlacementKind::CellBase, 5.0f, static_cast<float>(shape.base));
  if (shape.disturbed) {
    // The air before the meniscus holds no sample: there every scan shows
    // only its own whole fringes and jitter.
    engine.PlacementDragStore(PlacementKind::Fringe, 5.0f, kFringeRadius);
    // Whole fringes go before the jitter, and a failure of either returns before anything is
    // stored.
    if (!engine.FringeSubtractToggle()) return false;
    engine.PlacementDragStore(PlacementKind::Jitter, 5.0f, kJitterRadius);
    if (!engine.JitterAdjustApply()) return false;
  }
  if (shape.fitTo > 0)
    engine.PlacementDragStore(PlacementKind::FitRange, static_cast<float>(shape.fitFrom), static_cast<float>(shape.fitTo));
  std::string stored = path;
  return engine.RunFileStore(stored, false, false);
}

}  // namespace brunvel::testing
