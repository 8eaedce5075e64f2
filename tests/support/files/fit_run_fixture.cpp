// Stored runs, closed-form profiles and fit hand-overs for the end-to-end fit tests.
#include "tests/support/files/fit_run_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "config/preference_set.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_info.h"
#include "core/data/records/run_model_arrays.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/equilibrium/equilibrium_info_build.h"
#include "equations/eqn_core_services.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_writer.h"
#include "files/cell_scan_data.h"
#include "files/file_info.h"
#include "files/file_job_settings.h"
#include "models/model_record.h"
#include "models/model_record_io.h"
#include "screens/preprocessor/placement_store.h"
#include "screens/preprocessor/preprocessor_engine.h"
#include "screens/preprocessor/scan_file_export.h"
#include "util/program_texts.h"

namespace brunvel::testruns {

namespace {
double OmegaSquared(int32_t rpm) {
  const double omega = AngularVelocityFromRpm(rpm);
  return omega * omega;
}
}  // namespace

bool StoredRunWrite(const StoredRun& stored, const std::string& path) {
  CellScanData2 run;
  CellInfo& info = run.cellInfo;
  const bool multiWavelength = !stored.wavelengths.empty();
  info.flags = static_cast<uint8_t>((stored.equilibrium ? kCellEquilibrium : 0) |
                                    (multiWavelength ? kCellMultiWavelength : 0));
  info.dataType = 'R';
  info.nSpeeds = 1;
  info.speedForScans[0] = stored.speedRpm;
  info.xMeniscus[0] = stored.meniscus;
  info.xCellBase[0] = stored.base;
  info.xFitRange0 = stored.fitFrom >= 0.0f ? stored.fitFrom : stored.radii.front();
  info.xFitRange1 = stored.fitTo >= 0.0f ? stored.fitTo : stored.radii.back();
  info.viscRatio = 1.0f;
  info.density = 1.0f;
  info.psv = 0.73f;
  info.cellNum = 1;
  info.channel = 'A';
  info.scan0Number = 1;
  const std::vector<uint16_t> wavelengths = multiWavelength ? stored.wavelengths : std::vector<uint16_t>{2800};
  if (multiWavelength) run.MwlFormatSet(3);
  run.WavelengthsSetFromVector(wavelengths);
  for (size_t s = 0; s < stored.scans.size(); ++s) {
    ScanRecord& scan = run.ScanAppend();
    CentrifugeParams& p = scan.params;
    p.speedRpm = p.speedRpmNominal = stored.speedRpm;
    p.elapsedSec = stored.scans[s].elapsedSeconds;
    p.tempDegC = stored.temperature;
    p.w2t = static_cast<float>(OmegaSquared(stored.speedRpm) * stored.scans[s].elapsedSeconds);
    p.waveLengthNm = static_cast<float>(wavelengths.front()) / 10.0f;
    p.waveLengthNum = static_cast<int16_t>(wavelengths.size());
    p.scanNum = static_cast<int16_t>(s + 1);
    const std::vector<float>& radii = stored.scans[s].radii.empty() ? stored.radii : stored.scans[s].radii;
    p.nPoints = static_cast<int16_t>(radii.size());
    p.iYMin = 1;
    p.iYMax = static_cast<int16_t>(radii.size());
    for (size_t c = 0; c < wavelengths.size(); ++c) {
      std::vector<ScanPoint> points;
      for (size_t k = 0; k < radii.size(); ++k)
        points.push_back({radii[k], stored.scans[s].values[c * radii.size() + k], 0.0f, 0.0f});
      scan.ColumnAdd(static_cast<int32_t>(c), points, static_cast<int>(points.size()), {wavelengths[c], 0.0f});
    }
  }
  info.numScansTaken = static_cast<int32_t>(stored.scans.size());
  CellDataWriteRequest request;
  request.description = "End-to-end fit run";
  request.runTime = 1765700000;
  std::string error;
  const bool written = CellDataFileWrite(request, run, run, path, error);
  EXPECT_TRUE(written) << error;
  return written;
}

std::vector<float> IdealEquilibriumSignal(const IdealSpecies& species, double c0, const StoredRun& run) {
  const double temperature = run.temperature + kKelvinAtZeroCelsius;
  const double sigma =
      species.molarMass * species.densityIncrement * OmegaSquared(run.speedRpm) / (kGasConstant * temperature);
  const double rm = run.meniscus, rb = run.base;
  // c(r) = A exp(sigma r^2 / 2) with the integral of c r dr over the sector
  // equal to c0 (rb^2 - rm^2) / 2.
  const double a = c0 * sigma * (rb * rb - rm * rm) / 2.0 /
                   (std::exp(sigma * rb * rb / 2.0) - std::exp(sigma * rm * rm / 2.0));
  std::vector<float> signal;
  for (const float r : run.radii)
    signal.push_back(static_cast<float>(species.extinction * a * std::exp(sigma * r * r / 2.0)));
  return signal;
}

DimerProfile DimerEquilibriumSignal(const IdealSpecies& monomer, double K, double c1m, const StoredRun& run) {
  const double temperature = run.temperature + kKelvinAtZeroCelsius;
  const double sigma =
      monomer.molarMass * monomer.densityIncrement * OmegaSquared(run.speedRpm) / (kGasConstant * temperature);
  const double rm = run.meniscus, rb = run.base;
  // K in L/mol: [A2] = K [A]^2, so in g/L c2 = 2M K (c1/M)^2.
  const double kMass = 2.0 * K / monomer.molarMass;
  DimerProfile profile;
  for (const float r : run.radii) {
    const double c1 = c1m * std::exp(sigma * (r * r - rm * rm) / 2.0);
    profile.signal.push_back(static_cast<float>(monomer.extinction * (c1 + kMass * c1 * c1)));
  }
  // The integrals of c1 r dr and c2 r dr from meniscus to base, the dimer's
  // exponent twice the monomer's, over the sector's (rb^2 - rm^2) / 2.
  const double span = rb * rb - rm * rm;
  const double monomerMass = c1m * (std::exp(sigma * span / 2.0) - 1.0) / sigma;
  const double dimerMass = kMass * c1m * c1m * (std::exp(sigma * span) - 1.0) / (2.0 * sigma);
  profile.loading = (monomerMass + dimerMass) / (span / 2.0);
  return profile;
}

std::vector<float> StepScanRadii(double first, double last, std::mt19937& random) {
  std::uniform_int_distribution<int> step(1, 3);
  std::vector<float> radii;
  for (long k = std::lround(first * 1000.0); k <= std::lround(last * 1000.0); k += step(random))
    radii.push_back(static_cast<float>(static_cast<double>(k) / 1000.0));
  return radii;
}

double IdealEquilibriumValue(const IdealSpecies& species, double loading, int32_t rpm, double temperature, double rm,
                             double rb, double r) {
  // Independent of the program's constants: R = 8.314462618 J/(mol K) in
  // erg, omega = 2 pi rpm / 60.
  const double omega = 2.0 * M_PI * rpm / 60.0;
  const double sigma =
      species.molarMass * species.densityIncrement * omega * omega / (8.314462618e7 * (temperature + 273.15));
  // c(r) = A exp(sigma (r^2 - rm^2) / 2), the integral of c r dr over the
  // column equal to loading (rb^2 - rm^2) / 2.
  const double span = (rb * rb - rm * rm) / 2.0;
  const double a = loading * sigma * span / std::expm1(sigma * span);
  return species.extinction * a * std::exp(sigma * (r * r - rm * rm) / 2.0);
}

namespace {

constexpr float kInstrumentTemperature = 20.0f;
constexpr float kOffScale = 3.0f;  // what the detector reads past the cell base
constexpr double kOtherColumnSignal[2] = {0.45, 0.8};

// The noise-free signal of a stage at radius r (as the scan file holds it).
double InstrumentValue(const InstrumentEquilibriumSet& set, const InstrumentStage& stage, double r) {
  const double rm = stage.meniscus, rb = stage.base;
  if (r >= rm && r <= rb)
    return stage.baseline +
           IdealEquilibriumValue(set.species, set.loading, stage.speedRpm, kInstrumentTemperature, rm, rb, r);
  const double width = rb - rm, gap = 0.2;
  if (set.sixChannel) {
    // The channels before and after the species' column hold other samples;
    // past the last one the cell base.
    if (r >= rm - gap - width && r < rm - gap) return stage.baseline + kOtherColumnSignal[0];
    if (r > rb + gap && r <= rb + gap + width) return stage.baseline + kOtherColumnSignal[1];
    return r > rb + gap + width ? kOffScale : stage.baseline;
  }
  return r > rb ? kOffScale : stage.baseline;
}

// The set's scans as the instrument would have recorded them.
CellScanData2 InstrumentRun(const InstrumentEquilibriumSet& set) {
  std::mt19937 random(set.seed);
  std::normal_distribution<double> noise(0.0, set.noise > 0.0 ? set.noise : 1.0);
  CellScanData2 run;
  run.cellInfo.dataType = 'R';
  run.cellInfo.cellNum = 2;
  run.WavelengthsSetFromVector({2800});
  int16_t number = 0;
  int32_t elapsed = 0;
  for (const InstrumentStage& stage : set.stages) {
    const double width = stage.base - stage.meniscus;
    const double first = set.sixChannel ? stage.meniscus - 0.2 - width - 0.1 : stage.meniscus - 0.1;
    const double last = set.sixChannel ? stage.base + 0.2 + width + 0.1 : stage.base + 0.2;
    for (int32_t k = 0; k < stage.scans; ++k) {
      elapsed += k == 0 ? 86400 : 7200;  // a day to reach equilibrium, then two-hourly scans
      ScanRecord& scan = run.ScanAppend();
      CentrifugeParams& p = scan.params;
      p.speedRpm = p.speedRpmNominal = stage.speedRpm;
      p.elapsedSec = elapsed;
      p.tempDegC = kInstrumentTemperature;
      const double omega = 2.0 * M_PI * stage.speedRpm / 60.0;
      p.w2t = static_cast<float>(omega * omega * elapsed);
      p.waveLengthNm = 280.0f;
      p.waveLengthNum = 1;
      p.scanNum = ++number;
      ScanColumn& column = scan.columns.emplace_back();
      for (const float r : StepScanRadii(first, last, random)) {
        double value = InstrumentValue(set, stage, r);
        if (set.noise > 0.0) value += set.noise * noise(random);
        column.points.push_back({r, static_cast<float>(value), 0.0f, 0.0f});
      }
      p.nPoints = static_cast<int16_t>(column.points.size());
      p.iYMin = 1;
      p.iYMax = p.nPoints;
    }
  }
  run.cellInfo.numScansTaken = number;
  return run;
}

}  // namespace

bool InstrumentEquilibriumSetStore(const InstrumentEquilibriumSet& set, const std::string& folder,
                                   const std::string& path) {
  const CellScanData2 scans = InstrumentRun(set);
  ScanExportChoice choice;
  choice.directory = folder;
  choice.extension = "RA2";
  const ScanExportResult written =
      ScanFilesExport(scans, choice, "Ideal species at equilibrium", [](bool, const std::string&) { return 0; });
  EXPECT_EQ(written.written, scans.ScanCount());
  if (written.written != scans.ScanCount()) return false;

  CFileInfo files;
  files.DirAndNameSet(folder, "00001.RA2");
  files.TypeSet(kSourceCentNormal);
  files.ScanRangeSet(1, scans.ScanCount());
  PreprocessorEngine engine(PreprocessorSettings{});
  const int read = engine.CentDataSelect(&files, "00001-" + std::to_string(scans.ScanCount()), 0);
  EXPECT_EQ(read, 0);
  if (read != 0) return false;
  EXPECT_EQ(engine.SpeedStageCount(), static_cast<int>(set.stages.size()));
  engine.RunTypeSet(true);
  for (size_t k = 0; k < set.stages.size(); ++k) {
    if (k > 0) {
      EXPECT_TRUE(engine.SpeedStageStep(1));
    }
    engine.PlacementTypedStore(PlacementBox::Meniscus, PlacementText(set.stages[k].meniscus));
    engine.PlacementTypedStore(PlacementBox::CellBase, PlacementText(set.stages[k].base));
  }
  engine.PlacementTypedStore(PlacementBox::FitFrom, PlacementText(set.fitFrom));
  engine.PlacementTypedStore(PlacementBox::FitTo, PlacementText(set.fitTo));
  std::string stored = path;
  const bool done = engine.RunFileStore(stored, false, false);
  EXPECT_TRUE(done);
  EXPECT_EQ(stored, path);
  return done;
}

namespace {
// c with ln c + 2Bc = L, by Newton's method on u = ln c from the ideal value
// (the left side rises steadily in u for B >= 0).
double VirialConcentration(double B, double L) {
  double u = L;
  for (int k = 0; k < 100; ++k) {
    const double e = std::exp(u);
    const double step = (u + 2.0 * B * e - L) / (1.0 + 2.0 * B * e);
    u -= step;
    if (std::fabs(step) < 1e-15) break;
  }
  return std::exp(u);
}
}  // namespace

std::vector<float> VirialEquilibriumSignal(const IdealSpecies& species, double B, double c0, const StoredRun& run) {
  const double temperature = run.temperature + kKelvinAtZeroCelsius;
  const double sigma =
      species.molarMass * species.densityIncrement * OmegaSquared(run.speedRpm) / (kGasConstant * temperature);
  const double rm = run.meniscus, rb = run.base;
  const double xiB = (rb * rb - rm * rm) / 2.0;
  const auto lnActivity = [B](double c) { return std::log(c) + 2.0 * B * c; };
  const auto amount = [&](double cm) {
    const double cb = VirialConcentration(B, lnActivity(cm) + sigma * xiB);
    return (cb - cm + B * (cb * cb - cm * cm)) / sigma;
  };
  // The amount rises with c_m: bisect between nothing and the loading itself
  // (the meniscus holds less than the mean).
  double lo = 0.0, hi = c0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (amount(mid) < c0 * xiB ? lo : hi) = mid;
  }
  const double cm = 0.5 * (lo + hi);
  std::vector<float> signal;
  for (const float r : run.radii) {
    const double xi = (r * r - rm * rm) / 2.0;
    signal.push_back(static_cast<float>(species.extinction * VirialConcentration(B, lnActivity(cm) + sigma * xi)));
  }
  return signal;
}

std::vector<float> IsodesmicEquilibriumSignal(const IdealSpecies& monomer, double K, double c0, const StoredRun& run) {
  const double temperature = run.temperature + kKelvinAtZeroCelsius;
  const double sigma =
      monomer.molarMass * monomer.densityIncrement * OmegaSquared(run.speedRpm) / (kGasConstant * temperature);
  const double rm = run.meniscus, rb = run.base;
  const double xiB = (rb * rb - rm * rm) / 2.0;
  const double rise = std::exp(sigma * xiB);
  const double scale = monomer.molarMass / K;  // g/L per unit x
  const auto amount = [&](double xm) { return scale / sigma * (1.0 / (1.0 - xm * rise) - 1.0 / (1.0 - xm)); };
  // The series converges while x stays below 1 at the base.
  double lo = 0.0, hi = 1.0 / rise;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (amount(mid) < c0 * xiB ? lo : hi) = mid;
  }
  const double xm = 0.5 * (lo + hi);
  std::vector<float> signal;
  for (const float r : run.radii) {
    const double x = xm * std::exp(sigma * (r * r - rm * rm) / 2.0);
    signal.push_back(static_cast<float>(monomer.extinction * scale * x / ((1.0 - x) * (1.0 - x))));
  }
  return signal;
}

namespace {
// A alone in one reaction marked as its indefinite isodesmic
// self-association (the mark -128 the model editor stores for "sa"), the
// one group solved by the isodesmic closed form (8).
void IsodesmicModelSet() {
  MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  m.NRXNS = 1;
  m.KINETICMODEL = 0;
  m.NRXNGROUPS = 1;
  m.KINETICANALYTICMODEL(1) = 8;
  m.STOICH(1, 1) = -128;
  m.NSELFASSN = 1;
  m.SELFASSNRXN(1) = 1;
  m.SELFASSNSPECIES(1) = 1;
}

// The model's equilibrium information derived from its stoichiometry as the
// model file stores it, read back by the model reader and handed to the core
// with 1-based reaction and species numbers.
void EquilibriumInfoSet(ModelRecord& record) {
  EquilibriumInfoTexts texts;
  ASSERT_EQ(EQUILIBRIUMINFO_BUILD(record.speciesCount, record.reactionCount, record.componentCount,
                                  record.stoichiometry, record.componentSpecies.data(), texts),
            kEqInfoDone);
  std::string lines = "// Equilibrium information\n";
  for (const auto* list : {&texts.CONSTEXT, &texts.RXNTEXT, &texts.DCTEXT})
    for (const std::string& text : *list) lines += text + "\n";
  FILE* stream = fmemopen(lines.data(), lines.size(), "r");
  ASSERT_NE(stream, nullptr);
  const int status = EquilibriumInfoRead(record, kModelFileVersion, stream);
  std::fclose(stream);
  ASSERT_EQ(status, kModelReadDone);
  MODELINFO::EQINFOTYPE& info = MODELINFO::MODEL.EQINFO;
  info = record.equilibriumInfo.get();
  for (int r = 1; r <= record.reactionCount; ++r) {
    info.EEX(r).IRXN += 1;
    info.EEX(r).ISPECIES += 1;
  }
}

// A alone, its own component: the conservation of its mass.
void SingleSpeciesModelSet() {
  ModelRecord record;
  record.speciesCount = 1;
  record.reactionCount = 0;
  record.componentCount = 1;
  record.componentSpecies[0] = 0;
  EquilibriumInfoSet(record);
}

// 2A <-> A2 with A the one component (c2 = K c1^2, dc1/dx = 1, dc2/dx =
// 2 K c1).
void DimerModelSet() {
  MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  m.NSPECIES = 2;
  m.NRXNS = 1;
  m.SPECIESNAME(2) = "A2";
  m.KINETICMODEL = 0;
  m.NRXNGROUPS = 0;
  m.STOICH(1, 1) = -2;
  m.STOICH(1, 2) = 1;
  ModelRecord record;
  record.speciesCount = m.NSPECIES;
  record.reactionCount = m.NRXNS;
  record.componentCount = 1;
  record.componentSpecies[0] = 0;
  record.stoichiometry[0][0] = -2;
  record.stoichiometry[0][1] = 1;
  EquilibriumInfoSet(record);
}
}  // namespace

void IdealFitHandOver(const IdealFitSetUp& setUp) {
  using namespace DATAXFERCONTROL;
  // The control-file reader fills the hand-over and the model from the file
  // on every read; this set-up names only what its fits need, so every other
  // field starts blank, as in a fresh process, never as an earlier fit in the
  // same process left it.
  static const Block freshBlock{};
  static const MODELINFO::MODELDATATYPE freshModel{};
  theBlock = freshBlock;
  MODELINFO::MODEL = freshModel;
  // A fit of single-wavelength runs, as the hand-over marks a fit's runs
  // before the cell-data read, whatever an earlier simulation left.
  FITINFO::SIMULATION = 0;
  RUNINFO::ISMULTIWL.fill(0);
  MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  m.NSPECIES = 1;
  m.NCOMP = 1;
  m.NRXNS = 0;
  m.NSELFASSN = 0;
  m.SPECIESNAME(1) = "A";
  const bool isodesmic = setUp.isodesmicKStart > 0.0;
  const bool dimer = setUp.dimerKStart > 0.0;
  if (dimer) {
    DimerModelSet();
    if (::testing::Test::HasFatalFailure()) return;  // no fit on a half-set model
  }
  if (isodesmic) IsodesmicModelSet();
  if (setUp.virialStart != 0.0 && !dimer) {
    SingleSpeciesModelSet();
    if (::testing::Test::HasFatalFailure()) return;
  }
  const bool associating = dimer || isodesmic;
  const double kStart = dimer ? setUp.dimerKStart : setUp.isodesmicKStart;
  struct Slot {
    int32_t type;
    const char* symbol;
    double scale, value;
    bool fitted;
  };
  const double d = setUp.species.densityIncrement, e = setUp.species.extinction;
  std::vector<Slot> slots =
      setUp.velocity ? std::vector<Slot>{{30, "s", 1e-13, setUp.sStart, true},
                                         {20, "D", 1e-7, setUp.dStart, true},
                                         {15, "d", 1.0, d, false},
                                         {6, "e", 1.0, e, false}}
                     : std::vector<Slot>{{4, "M", 1.0, associating ? setUp.species.molarMass : setUp.molarMassStart,
                                          !associating},
                                         {15, "d", 1.0, d, false},
                                         {6, "e", 1.0, e, false}};
  if (setUp.virialStart != 0.0) slots.push_back({81, "BM1", 1.0, setUp.virialStart, setUp.virialFitted});
  m.PARPERSPECIES = static_cast<int32_t>(slots.size());
  const double confidence = setUp.fStatistics ? 0.95 : 0.0;
  const int32_t runs = static_cast<int32_t>(setUp.cellPaths.size());
  for (int p = 1; p <= m.PARPERSPECIES; ++p) {
    const Slot& slot = slots[static_cast<size_t>(p - 1)];
    m.PTYPE(p) = slot.type;
    m.MOLPARSCALE(p) = slot.scale;
    m.SPECIESPARAMETERBRIEFNAME(p) = slot.symbol;
    m.SPECIESPARAMETERSYMBOL(p) = slot.symbol;
    for (int run = 1; run <= runs; ++run)
      for (int s = 1; s <= m.NSPECIES; ++s) {
        // The dimer: twice the monomer's molar mass, every parameter held.
        XF_MOLPAR(p, s, run) = s == 2 && slot.type == 4 ? 2.0 * slot.value : slot.value;
        XF_MOLPAR_FIT(p, s, run) = s == 1 && slot.fitted && setUp.fitted;
        XF_MOLPARLO(p, s, run) = XF_MOLPARHI(p, s, run) = NO_VALUE;
        XF_MOLPARFSTATCONFLEVEL(p, s, run) = s == 1 && slot.fitted ? confidence : 0.0;
      }
  }
  // No species has a "Min s/so" or "Max D/Do" limit: blank limits, handed
  // over as the control-file reader does on every read, so a limit left by an
  // earlier fit never caps this one's non-ideality.
  COMMON_SPECIES::EPSMAXUSED = COMMON_SPECIES::ETAMINUSED = 0;
  for (int s = 1; s <= m.NSPECIES; ++s) {
    COMMON_SPECIES::EPSMAX(s) = DBL_MAX;
    COMMON_SPECIES::ETAMIN(s) = -DBL_MAX;
  }
  if (associating) {
    XF_KEQ(1) = kStart;
    XF_KEQLO(1) = XF_KEQHI(1) = NO_VALUE;
    XF_KEQ_FIT(1) = setUp.fitted;
    XF_KEQ_LOG(1) = 1;
    XF_KF_FIT(1) = XF_KR_FIT(1) = 0;
    XF_KEQFSTATCONFLEVEL(1) = confidence;
  }
  XF_RUNS = runs;
  XF_EQUILIBRIUMFIT = setUp.velocity ? 0 : 1;
  XF_RRSIZE = setUp.gridPoints;
  XF_CLAVDTINITIAL = 0.05;
  XF_CLAVCONCCHANGE = 0.03;
  XF_CLAVCONCFRACLIMIT = 2e-6;
  XF_CLAVDTCHANGE0 = 1.05;
  XF_CLAVDTCHANGE1 = 1.04;
  XF_NTIMESTEPTRIES = 7;
  XF_TOTAL_ITERATIONS = setUp.iterations;
  // The random numbers of perturbations, subsets and replicates from a fixed seed.
  FITINFO::DEVELOPEROPTIONS(28) = 1;
  FITINFO::DEVELOPERPARAMS(2) = 0.0;
  FITINFO::DEVELOPERPARAMS(3) = setUp.seed;
  XF_ERRESTMETHOD = setUp.fStatistics ? 3 : setUp.errorEstimation;
  XF_FSTATERRINCONF = 0.001;
  XF_TRIESMAX = 20;
  XF_FFORMULA = 1;
  for (int k = 1; k <= 20; ++k) {
    XF_FINITIALGUESS(k) = FINITIALGUESSTYPE{};
    XF_FINITIALGUESS(k).VALUE = 0.05;  // a relative first step
  }
  XF_NSUBSETS = setUp.subsets;
  XF_MONTECARLOMEAN = 0.0;
  XF_MONTECARLOSTDDEV = setUp.monteCarloSigma;
  XF_IFIT = 1;
  XF_FITMETHOD = setUp.method;
  XF_PERTURBMIN = XF_PERTURBMAX = setUp.perturbations;
  XF_PERTURBFRACTCHG = 0.0;
  XF_PERTURBALL = 0;
  XF_LMSCALE = 1;
  XF_RELSTDSSQ = 1e-10;
  XF_RELPARTOEXIT = 1e-10;
  XF_ORTHOGTOEXIT = 0.0;
  XF_RELERRORINFUNC = 0.0;
  XF_LMSTEPBOUND = 100.0;
  XF_SIMPLEXINITMETHOD = 1;
  XF_RELSTDDEVTOEXIT = 1e-8;
  for (OUTPUTSWITCHTYPE* output : {&XF_OPARLOGS, &XF_OPARREPT, &XF_OPARMIN}) {
    *output = OUTPUTSWITCHTYPE{};
    output->NUMBERSEQ = 1;
  }
  XF_OPARLOGS.PRODUCE2 = setUp.fStatLog ? 5 : 1;  // the text log, and the F-statistics log when asked
  XF_OPARREPT.PRODUCE = 1;
  XF_OPARREPT.TYPE = 1;  // plain text
  XF_OPARMIN.PRODUCE = 1;
  XF_COMPONENTISSPECIES(1) = 1;
  XF_LOADCONCCONSTANTRATIO(1) = 0;
  RUNINFO::SBPERCELL = 0;
  RUNINFO::WLFITTEMP_FREE(0);
  WLFITTEMP_SET(0, runs, 0, nullptr);
  for (int run = 1; run <= runs; ++run) {
    const size_t k = static_cast<size_t>(run - 1);
    XF_CELLDATAFILEPATH(run) = setUp.cellPaths[k];
    XF_MASTERCELL(run) = run;
    XF_SCANSTOFIT(1, run) = setUp.velocity ? 0xFFFF : 1;  // every scan
    const int16_t wavelength = 2800;
    WLFITTEMP_SET(run, 0, 1, &wavelength);
    RUNINFO::NWL(run) = 1;
    RUNINFO::cellWeight(run) = RUNINFO::CELLWEIGHTTYPE{};
    // No synthetic boundary: the run starts from its uniform loading.
    RUNINFO::SBSCAN(run) = -1;
    RUNINFO::SBSTART(run) = 0;
    RUNINFO::SYNBNDYINITPATH(run).clear();
    XF_NSPACINGS(run) = 1;
    XF_FRACTDIST(1, run) = 1.0;
    XF_GRIDDENS(1, run) = 1;
    XF_LOADCONC(run, 1) = setUp.loadStarts[k];
    XF_LOADCONCLO(run, 1) = XF_LOADCONCHI(run, 1) = NO_VALUE;
    XF_LOADCONC_FIT(run, 1) = setUp.fitted;
    XF_LOADCONC_LOG(run, 1) = setUp.loadLog;
    XF_LOADCONCCALCTYPE(run, 1) = 0;
    XF_LOADCONCUNITS(run, 1) = 0;
    XF_LOADCONCFSTATCONFLEVEL(run, 1) = confidence;
    XF_MENISCUS(run) = setUp.meniscus;
    XF_BASE(run) = setUp.base;
    XF_MENISCUSLO(run) = XF_MENISCUSHI(run) = XF_BASELO(run) = XF_BASEHI(run) = NO_VALUE;
    XF_MENISCUS_FIT(run) = XF_BASE_FIT(run) = 0;
    XF_MENISCUSFSTATCONFLEVEL(run) = XF_BASEFSTATCONFLEVEL(run) = 0.0;
  }
}

void FitReadersInstall() {
  InstallRunDataServices();
  InstallEquationServices();
  logServices().programTitleForCore = ProgramTitleForCore;
}

std::shared_ptr<const CellDataJobSettings> DefaultFitReadSettings() {
  CellDataJobSettings job;
  job.preferences = std::make_shared<const PreferenceValues>();
  return std::make_shared<const CellDataJobSettings>(std::move(job));
}

}  // namespace brunvel::testruns
