// A velocity run simulated in a compressible solvent from a stored control
// file: the simulated cell data file carries the solvent's density,
// viscosity and compressibility, and a fit of that file takes them from it,
// so the pressure correction of s gives back the s the run was made with.
// The same scans, their solvent retyped in the experiment conditions dialog
// without the compressibility, fit with the density and viscosity typed to
// an s as low as the solvent's pressure profile predicts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "config/preference_set.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_info.h"
#include "files/cell_data_file_writer.h"
#include "screens/preprocessor/experiment_conditions_model.h"
#include "tests/files/fit_run/velocity_control_file_run.h"

namespace brunvel::fitrun {
namespace {

constexpr double kSolventS = 4.0, kSolventD = 6.0;
constexpr double kSolventDensity = 1.02, kSolventViscosity = 1.1, kSolventCompressibility = 1e-10;
constexpr double kSolventRpm = 60000.0, kSolventMeniscus = 6.0;
constexpr double kSolventDensityIncrement = 0.27;
constexpr int32_t kSolventScans = 8;
constexpr double kSolventInterval = 1000.0;

// What the solvent's pressure profile makes of s, for a fit that leaves the
// correction out. The solvent's density at r is ρ0/(1 - u), u = ρ0 β ω² (r²
// - rm²)/2, and with v̄ = (1 - density increment)/ρ0 a species sediments with
// s(r) = s0 (1 - v̄ρ(r))/(1 - v̄ρ0). A constant s can match either the
// boundary's place at each scan, ln(r_b/rm)/(ω² t), where the boundary left
// the meniscus with dr/dt = s(r) ω² r, or the speed the boundary has at each
// scan, s(r_b); the fit, which weighs the boundary and the plateau behind
// it, finds a value between the means of the two over the scans.
struct UncorrectedBand {
  double placed = 0.0, moving = 0.0;
};
UncorrectedBand UncorrectedS() {
  const double w2 = std::pow(2.0 * M_PI * kSolventRpm / 60.0, 2);
  const double vbar = (1.0 - kSolventDensityIncrement) / kSolventDensity;
  const auto s = [&](double r) {
    const double u =
        0.5 * kSolventDensity * kSolventCompressibility * w2 * (r * r - kSolventMeniscus * kSolventMeniscus);
    return kSolventS * 1e-13 * (1.0 - vbar * kSolventDensity / (1.0 - u)) / (1.0 - vbar * kSolventDensity);
  };
  UncorrectedBand band;
  double r = kSolventMeniscus, t = 0.0;
  const double dt = 1.0;
  for (int k = 1; k <= kSolventScans; ++k) {
    for (; t < k * kSolventInterval - 0.5 * dt; t += dt) {
      // Midpoint steps of dr/dt = s(r) ω² r.
      const double half = r + 0.5 * dt * s(r) * w2 * r;
      r += dt * s(half) * w2 * half;
    }
    band.placed += std::log(r / kSolventMeniscus) / (w2 * t) * 1e13 / kSolventScans;
    band.moving += s(r) * 1e13 / kSolventScans;
  }
  return band;
}

class CompressibleSolventRun : public VelocityControlFileRun {
 protected:
  // A fit of s and D of the run stored at cellPath from 3.4 S and 7 F,
  // every scan, the loading held at its true 0.5 g/L; the best s.
  double FittedS(const std::string& cellPath) {
    ModelStore({{"A", 3.4, 7.0, kSolventDensityIncrement, 1.0}});
    if (HasFatalFailure()) return NAN;
    ControlFileRecord& c = Record();
    c.molParHeld[0][0] = c.molParHeld[1][0] = false;
    DataSetSet(0, cellPath, ScanBits(0, kSolventScans), 0.5);
    c.meniscus[0] = kSolventMeniscus, c.base[0] = 7.2;
    c.meniscusGiven[0] = c.baseGiven[0] = true;
    c.fitRangeStart[0] = 6.02, c.fitRangeEnd[0] = 7.1;
    ReportClear();
    EXPECT_EQ(StoreAndRun(), 0) << RunSaid();
    return MinimumFileBest(NewestOutput("_01Min")).Of(30, 1);
  }
};

TEST_F(CompressibleSolventRun, TheFitCorrectsSForTheCompressibilityTheCellDataFileCarries) {
  ModelStore({{"A", kSolventS, kSolventD, kSolventDensityIncrement, 1.0}});
  if (HasFatalFailure()) return;
  SimulationSpec spec;
  spec.speed = kSolventRpm, spec.meniscus = kSolventMeniscus;
  spec.scans = kSolventScans, spec.time0 = kSolventInterval, spec.interval = kSolventInterval;
  spec.density = kSolventDensity, spec.viscosity = kSolventViscosity, spec.compressibility = kSolventCompressibility;
  const std::string simulated = (dir_ / "compressible.abr").string();
  SimulationSet(spec, simulated);
  ASSERT_EQ(StoreAndRun(), 0) << RunSaid();

  // The simulated run's cell data file holds the solvent in its experiment information.
  const std::unique_ptr<CellScanData2> run = StoredRunRead(simulated);
  ASSERT_NE(run, nullptr);
  std::vector<int32_t> kinds;
  for (const ExperimentFieldText& field : ExperimentFieldTexts(*database_)) kinds.push_back(field.kind);
  EXPECT_DOUBLE_EQ(run->ExperimentFieldValue(kFieldKindDensity, kinds), kSolventDensity);
  EXPECT_DOUBLE_EQ(run->ExperimentFieldValue(kFieldKindViscosityRatio, kinds), kSolventViscosity);
  EXPECT_DOUBLE_EQ(run->ExperimentFieldValue(kFieldKindCompressibility, kinds), kSolventCompressibility);

  // The user opens the stored run's experiment conditions, types another
  // density and viscosity and clears the compressibility, and stores the run.
  const ExperimentDatabase savedDatabase = theExperimentDatabase;
  const bool savedLoaded = thePreferences.experimentDatabaseLoaded;
  theExperimentDatabase = *database_;
  thePreferences.experimentDatabaseLoaded = true;
  ExperimentConditionsModel conditions;
  ASSERT_TRUE(conditions.Open());
  ConditionsScreen typed = conditions.InfoToScreen(run->experimentalInfo);
  const auto box = [&typed](int field) -> std::string& {
    return typed.numberText[std::find(kNumberFields, kNumberFields + kConditionsNumbers, field) - kNumberFields];
  };
  EXPECT_EQ(box(kStandardFieldCompressibility), "1e-10") << "the dialog shows the stored value";
  box(kStandardFieldDensity) = "1.03";
  box(kStandardFieldViscosityRatio) = "1.2";
  box(kStandardFieldCompressibility).clear();
  const bool stored = conditions.Store(typed, run->experimentalInfo);
  theExperimentDatabase = savedDatabase;
  thePreferences.experimentDatabaseLoaded = savedLoaded;
  ASSERT_TRUE(stored);
  const std::string incompressible = (dir_ / "incompressible.abr").string();
  CellDataWriteRequest request;
  std::string error;
  ASSERT_TRUE(CellDataFileWrite(request, *run, *run, incompressible, error, *database_)) << error;

  const double corrected = FittedS(simulated);
  // The fit took the solvent from the file, and its report shows the
  // compressibility readably.
  EXPECT_DOUBLE_EQ(RUNINFO::DENSITY(1), kSolventDensity);
  EXPECT_DOUBLE_EQ(RUNINFO::RUNCOMPRESSIBILITY(1), kSolventCompressibility);
  EXPECT_NE(TheReportDocument().plainText().find("Compressibility: 1e-10"), std::string::npos)
      << TheReportDocument().plainText();
  const double uncorrected = FittedS(incompressible);
  // The values typed in the dialog are the ones the fit took.
  EXPECT_DOUBLE_EQ(RUNINFO::DENSITY(1), 1.03);
  EXPECT_DOUBLE_EQ(RUNINFO::VISCOSITYRATIO(1), 1.2);
  EXPECT_EQ(RUNINFO::RUNCOMPRESSIBILITY(1), 0.0);
  EXPECT_NE(TheReportDocument().plainText().find("Density: 1.030000"), std::string::npos)
      << TheReportDocument().plainText();
  const UncorrectedBand predicted = UncorrectedS();
  ASSERT_GT(kSolventS - predicted.placed, 0.05) << "the solvent's compression slows the species measurably";
  EXPECT_NEAR(corrected, kSolventS, 0.1 * (kSolventS - predicted.placed));
  EXPECT_GT(uncorrected, predicted.moving);
  EXPECT_LT(uncorrected, predicted.placed);
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

}  // namespace
}  // namespace brunvel::fitrun
