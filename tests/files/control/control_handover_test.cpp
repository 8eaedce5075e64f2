// The hand-over of control data to the core's records, run on a worker thread
// as the fit thread runs it: a velocity fit of three runs (ratios, a
// synthetic-boundary scan and a concentration file), an equilibrium fit, a
// multi-wavelength simulation, an equilibrium calculation and a kinetic
// calculation, field by field, and the refusals of data beyond the core's
// capacity.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "core/claverie/base_conc_adjust.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/sim_info_record.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/log_services.h"
#include "config/developer_mode.h"
#include "files/control/control_handover.h"
#include "files/control/ext_coeff_wavelengths.h"
#include "platform/app_profile.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using namespace DATAXFERCONTROL;
using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::PromptCatcher;

constexpr int kM = 0, kS = 1, kE = 2;  // rows of the velocity table

HandOverStatus HandOverOnWorker(const ControlScreenModel& screen, const ControlHandOverContext& context) {
  HandOverStatus status;
  std::thread worker([&] { status = ControlDataHandOver(screen, context); });
  worker.join();
  return status;
}

std::string Text(std::string_view view) { return std::string(view.substr(0, view.find_last_not_of(' ') + 1)); }

ControlBitSet Bits(std::initializer_list<int> set, int count) {
  ControlBitSet bits;
  bits.Reset(count);
  for (int i : set) bits.Set(i);
  return bits;
}

class ControlHandOverTest : public ::testing::Test {
 protected:
  ControlHandOverTest() : prefs_(ControlTestPreferences()), screen_(prefs_) {
    // A + B = C; components A and B; M, s and the extinction coefficient per data set.
    ModelRecord model = ControlTestModel("Hetero", {"A", "B", "C"}, {{{0, -1}, {1, -1}, {2, 1}}}, {0, 1},
                                         {{4, "M"}, {30, "s"}, {6, "e"}});
    model.storedDate = {3, 5, 2024, 14, 7, 9};
    model.reactionNames[0] = "#A + #B = #C";
    model.copyFrom[1][0] = -1;
    model.isKinetic = 1;
    model.groupCount = 1;
    model.velocityParams.equationBlock = EquationBlockBuild({"s(0)=s0*2"});
    model.equilibriumParams.paramCount = 2;
    model.equilibriumParams.types[0] = 4;
    model.equilibriumParams.types[1] = 6;
    MODELINFO::EQINFOTYPE& eq = model.equilibriumInfo.edit();
    eq.CON(1, 1) = {1, 1};
    eq.CON(1, 3) = {1, 1};
    eq.CON(2, 3) = {1, 1};
    eq.EEX(1).IRXN = 0;
    eq.EEX(1).ISPECIES = 2;
    eq.EEX(1).Q(3) = {1, 2};
    screen_.slots()[0] = model;
    screen_.currentSlot = 0;

    ControlFileRecord& c = screen_.record();
    c.speciesName = {};
    c.speciesName[0] = "Alpha";
    c.speciesName[1] = "Beta";
    c.speciesName[2] = std::string(26, 'g');  // one over the field: left blank
    c.numDataSets = 3;
    c.extCoeffPar = kE;
    c.minimize = 5;
    c.maxIter = 250;
    c.fitMethod = 2;
    c.ErrEstMeth = 1;
    c.nSubsets = 7;
    c.Keq[0] = 1e5;
    c.kf[0] = 10.0;
    c.kr[0] = NO_VALUE;
    c.KeqHeld[0] = true;
    c.kfHeld[0] = false;
    c.kfLog[0] = true;
    c.rxnName[0] = "renamed by the user";
    c.molPar[kM][0] = 50000.0;
    c.molParHeld[kM][0] = true;
    c.molPar[kS][1] = 4.5;
    c.molParLog[kS][1] = true;
    for (int d = 0; d < 3; ++d) {
      c.cellFile[d].PathSplit("/data/run" + std::to_string(d + 1) + "/cell" + std::to_string(d + 1) + ".abr");
      c.cellFile[d].sourceKind = 8;
      c.masterCell[d] = d == 2 ? 0 : -1;
      c.molParCell[1][d] = 100.0 * (d + 1);
      c.molParCellHeld[1][d] = d != 1;
      c.nSpacings[d] = 2;
      c.fractDist[d] = {0.3, 0.7, NO_VALUE};
      c.gridDens[d] = {2, 1, -1};
      c.scansToFit[d] = Bits({0, 1, 40}, 41);
      c.wavelengthsToFit[d] = Bits({1}, 2);
      c.loadConcType[d][1] = 3;  // component 2 as a ratio to component 1
      c.loadConc[d][0] = 0.5 + d;
      c.loadConc[d][1] = 0.25;
      c.synBndyFrac[d] = {0.6, 0.4};
      c.synBndyFracHeld[d] = {false, false};
      c.extCoeffPath[1][d] = "/data/ext/B.txt";
      c.meniscus[d] = 6.0 + 0.01 * d;
      c.meniscusGiven[d] = true;
    }
    c.extCoeffPath[0][0] = std::string(262, 'p');
    c.syntheticBoundary = {};
    c.syntheticBoundary[0] = -1;
    c.syntheticBoundary[1] = 5;
    c.syntheticBoundary[2] = -3;
    c.syntheticBoundaryInit[2] = "/data/run3/init.txt";
    c.SBPerCell = true;
    c.sRatioLimit = {};
    c.sRatioLimit[0] = 0.8;
    c.sRatioLimit[1] = NO_VALUE;
    c.sRatioLimit[2] = NO_VALUE;
    c.DRatioLimit = {NO_VALUE, NO_VALUE, NO_VALUE};
    c.dcdtInMinCount = 2;
    c.dcdtInMin = {0, 4, 9, 9, 9, 9};
    c.minScanPairPrint[4] = 11;  // row 2, column 1
    c.concTOutput.PRODUCE = 0;
    c.eqnU = {"a=b*2", "s(1)=a+1"};
    c.baseAdj.concLimitHi = 55.0;
    c.baseAdj.smoothCoeffs[0] = 3, c.baseAdj.smoothCoeffs[20] = 7;
    c.addendum[0].kind = 1;
    c.addendum[0].values[0] = 1;
    c.addendum[0].matrix = "1 2 3\n4 5 6\n7 8 9";
    c.addendum[1].kind = 2;
    c.addendum[1].values[0] = 2;
    c.addendum[1].matrix = "0.5";
    c.developerOptions[3] = true;

    context_.controlFilePath = "/data/fits/Run 7.abc";
    context_.cellFileWavelengths = [](const std::string& path) {
      return path == "/data/run2/cell2.abr" ? std::vector<int16_t>{2600, 2800, 2950} : std::vector<int16_t>{2800, 2900};
    };
    for (int comp = 1; comp <= kMaxComponents; ++comp)
      for (int s = 1; s <= kMaxSpecies; ++s) MODELINFO::MODEL.EQINFO.CON(comp, s) = {99, 1};
    FITINFO::DEVELOPER = 0;
    logServices().generalLogLine = [this](std::string_view line) { logLines_.emplace_back(line); };
  }
  testing::ScopedTable<LogServices> logs_{logServices()};
  PreferenceValues prefs_;
  ControlScreenModel screen_;
  ControlHandOverContext context_;
  std::vector<std::string> logLines_;
  PromptCatcher prompts_;
};

TEST_F(ControlHandOverTest, VelocityFitOfThreeRuns) {
  const HandOverStatus status = HandOverOnWorker(screen_, context_);
  ASSERT_EQ(status.code, 0) << status.message;
  const MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;

  // The model and its tables.
  EXPECT_EQ(Text(m.MODELNAME.view()), "Hetero");
  EXPECT_EQ(m.LASTMODYR, 2024);
  EXPECT_EQ(m.LASTMODSEC, 9);
  EXPECT_EQ(m.NSPECIES, 3);
  EXPECT_EQ(m.NCOMP, 2);
  EXPECT_EQ(m.PARPERSPECIES, 3);
  EXPECT_EQ(m.PTYPE(3), 6);
  EXPECT_EQ(Text(m.SPECIESNAME(1).view()), "Alpha");
  EXPECT_TRUE(m.SPECIESNAME(3).blank());
  EXPECT_EQ(Text(m.RXNNAME(1).view()), "#A + #B = #C");  // the model's name, not the user's
  EXPECT_EQ(m.KINETICMODEL, 1);
  EXPECT_EQ(m.STOICH(1, 2), -1);
  EXPECT_EQ(m.KINETICPARSOURCE(2, 1), 0);
  EXPECT_EQ(m.EQINFO.CON(2, 3).NUMERATOR, 1);
  EXPECT_EQ(m.EQINFO.CON(3, 1).NUMERATOR, 99);  // beyond the components: the mark stays
  EXPECT_EQ(m.EQINFO.EEX(1).ISPECIES, 3);
  EXPECT_EQ(m.EQINFO.EEX(1).Q(3).DENOMINATOR, 2);

  // Fit settings and constants.
  EXPECT_EQ(XF_IFIT, 1);  // 5 is no criterion
  EXPECT_EQ(XF_TOTAL_ITERATIONS, 250);
  EXPECT_EQ(XF_RUNS, 3);
  EXPECT_EQ(XF_EQUILIBRIUMFIT, 0);
  EXPECT_EQ(XF_FITMETHOD, 2);
  EXPECT_EQ(XF_NSUBSETS, 7);
  EXPECT_EQ(XF_KEQ(1), 1e5);
  EXPECT_EQ(XF_KR(1), NO_VALUE);
  EXPECT_EQ(XF_KEQ_FIT(1), 0);
  EXPECT_EQ(XF_KF_FIT(1), 1);
  EXPECT_EQ(XF_KF_LOG(1), 1);
  EXPECT_EQ(XF_MOLPAR(1, 1, 1), 50000.0);
  EXPECT_EQ(XF_MOLPAR_FIT(1, 1, 1), 0);
  EXPECT_EQ(XF_MOLPAR_LOG(2, 2, 1), 1);
  for (int run = 1; run <= 3; ++run) EXPECT_EQ(XF_MOLPAR(3, 2, run), 100.0 * run);  // per data set
  EXPECT_EQ(XF_MOLPAR_FIT(3, 2, 2), 1);
  EXPECT_EQ(XF_MOLPAR_FIT(3, 2, 3), 0);

  // Per data set.
  EXPECT_EQ(XF_MASTERCELL(1), 0);
  EXPECT_EQ(XF_MASTERCELL(3), 1);
  EXPECT_EQ(XF_FRACTDIST(2, 3), 0.7);
  EXPECT_EQ(XF_GRIDDENS(1, 2), 2);
  EXPECT_EQ(std::string(XF_CELLDATAFILEPATH(2).data()), "/data/run2/cell2.abr");  // with its end mark
  EXPECT_EQ(RUNINFO::NWL(1), 1);
  EXPECT_EQ(RUNINFO::WLFITTEMP(1).WAVELENGTHS(1), 2900);
  EXPECT_EQ(RUNINFO::WLFITTEMP(2).WAVELENGTHS(1), 2800);
  EXPECT_EQ(RUNINFO::SBSTART(1), 0);
  EXPECT_EQ(RUNINFO::SBSCAN(2), 6);
  EXPECT_EQ(RUNINFO::SBSTART(2), -1);
  EXPECT_EQ(XF_SBSCANSTOFIT(1, 2), 1 << 5);
  EXPECT_EQ(RUNINFO::SBSTART(3), -1);
  EXPECT_EQ(std::string(RUNINFO::SYNBNDYINITPATH(3).data()), "/data/run3/init.txt");
  EXPECT_EQ(XF_SCANSTOFIT(1, 1), 3);
  EXPECT_EQ(XF_SCANSTOFIT(2, 1), 1 << 8);
  EXPECT_EQ(XF_SCANSTOFIT(3, 1), 0);
  EXPECT_EQ(XF_MENISCUS(3), 6.02);
  EXPECT_EQ(XF_MENISCUSFITTABLE(3), 1);
  EXPECT_EQ(RUNINFO::SBPERCELL, 1);
  EXPECT_EQ(RUNINFO::SYNBNDYFRAC(2, 2), 0.4);
  EXPECT_EQ(RUNINFO::SYNBNDYFRAC_FIT(1, 2), 0);  // the first fraction is never fitted
  EXPECT_EQ(RUNINFO::SYNBNDYFRAC_FIT(2, 2), 1);
  EXPECT_EQ(RUNINFO::SYNBNDYFRAC(1, 3), 0.0);  // a concentration file: no fractions
  EXPECT_EQ(RUNINFO::SYNBNDYFRAC_FIT(2, 3), 0);
  EXPECT_EQ(XF_LOADCONC(3, 1), 2.5);
  EXPECT_EQ(XF_LOADCONCCALCTYPE(2, 2), 3);
  EXPECT_EQ(Text(RUNINFO::EXTCOEFFPATH(2, 1).view()), "/data/ext/B.txt");
  EXPECT_TRUE(RUNINFO::EXTCOEFFPATH(1, 1).blank());  // 262 characters do not fit

  // Limits, minimum files, outputs, addendum, near base, equations.
  EXPECT_NEAR(COMMON_SPECIES::EPSMAX(1), 0.2, 1e-15);
  EXPECT_EQ(COMMON_SPECIES::EPSMAX(2), DBL_MAX);
  EXPECT_NE(COMMON_SPECIES::EPSMAXUSED, 0);
  EXPECT_EQ(COMMON_SPECIES::ETAMIN(1), -DBL_MAX);
  EXPECT_EQ(COMMON_SPECIES::ETAMINUSED, 0);
  EXPECT_EQ(XF_DCDTINMIN.COUNT, 2);
  EXPECT_EQ(XF_DCDTINMIN.ENTRY(2), 5);
  EXPECT_EQ(XF_MINSCANPAIRPRINT(2, 1), 11);
  EXPECT_EQ(XF_OPARCONCT.PRODUCE, 0);
  EXPECT_EQ(std::string(XF_USERDATADIR.data()), "/data/fits");
  EXPECT_EQ(XF_USERDATADIR[11], ' ');  // blanks after the end mark
  EXPECT_EQ(COMMON_SPECIES::KSMATRIX(2, 3), 6.0);
  EXPECT_EQ(COMMON_SPECIES::BM1MATRIX(1, 1), 0.5);
  EXPECT_NE(COMMON_SPECIES::KSMATRIXUSED, 0);
  EXPECT_NE(COMMON_SPECIES::BM1MATRIXUSED, 0);
  EXPECT_EQ(XF_ADDENDUMINTS(1), 2);  // the second entry's integers remain
  EXPECT_EQ(BASECONCADJUSTMODULE::BASEADJMAXCONC(3), 55.0);
  EXPECT_EQ(BASECONCADJUSTMODULE::BASEADJFILTER(-10), 3);  // the smoothing weights, in order
  EXPECT_EQ(BASECONCADJUSTMODULE::BASEADJFILTER(0), 1);
  EXPECT_EQ(BASECONCADJUSTMODULE::BASEADJFILTER(10), 7);
  EXPECT_EQ(XF_NMODELEQNS, 3);
  EXPECT_EQ(XF_NEQNSU, 2);

  // Developer switches stay off outside developer mode, and the log says so once.
  EXPECT_EQ(FITINFO::DEVELOPEROPTIONS(4), 0);
  ASSERT_EQ(logLines_.size(), 1u);
  EXPECT_NE(logLines_[0].find("ignored"), std::string::npos);
}

// Shared fractions are data set 1's: data set 2's own copy, which the file
// never holds and the screen never shows, does not reach the core.
TEST_F(ControlHandOverTest, SharedSyntheticBoundaryFractionsAreDataSetOnes) {
  ControlFileRecord& c = screen_.record();
  c.SBPerCell = false;
  c.synBndyFrac[0] = {1.0, 0.7};
  c.synBndyFracHi[0] = {1.0, 3.0};
  c.synBndyFracHeld[0] = {true, true};
  const HandOverStatus status = HandOverOnWorker(screen_, context_);
  ASSERT_EQ(status.code, 0) << status.message;
  EXPECT_EQ(RUNINFO::SBPERCELL, 0);
  EXPECT_EQ(RUNINFO::SYNBNDYFRAC(2, 2), 0.7);
  EXPECT_EQ(RUNINFO::SYNBNDYFRACHI(2, 2), 3.0);
  EXPECT_EQ(RUNINFO::SYNBNDYFRAC_FIT(2, 2), 0);
  EXPECT_EQ(RUNINFO::SYNBNDYFRAC(2, 3), 0.0) << "a concentration file still takes none";
}

TEST_F(ControlHandOverTest, EquilibriumFitTakesTheEquilibriumTable) {
  ControlFileRecord& c = screen_.record();
  c.fitType = true;
  c.minimize = 4;
  c.developerOptions = {};
  const HandOverStatus status = HandOverOnWorker(screen_, context_);
  ASSERT_EQ(status.code, 0) << status.message;
  EXPECT_EQ(XF_EQUILIBRIUMFIT, 1);
  EXPECT_EQ(XF_IFIT, 4);
  EXPECT_EQ(MODELINFO::MODEL.PARPERSPECIES, 2);
  EXPECT_EQ(MODELINFO::MODEL.PTYPE(2), 6);
  EXPECT_EQ(XF_NMODELEQNS, 0);  // the velocity table's equation is not used
  EXPECT_TRUE(logLines_.empty());
}

// A single-wavelength simulation computes and names one wavelength, 278 nm,
// whatever extinction-coefficient wavelengths are about (here the defaults
// from 185 nm, the first chosen, as a new control file has it); the core
// gets the description typed for it.
TEST_F(ControlHandOverTest, SingleWavelengthSimulationHasOneWavelengthAndItsDescription) {
  ControlFileRecord& c = screen_.record();
  c.simulation = true;
  c.numDataSets = 1;
  c.runDescription[0] = "SimEq";
  c.wavelengthsToFit[0] = Bits({0}, 2);
  context_.extCoeffWavelengths = [](const ControlFileRecord&) { return DefaultExtCoeffWavelengths(); };
  for (const bool multiWavelengthBoxWithoutFormat : {false, true}) {
    c.simSettings.multiWavelength = multiWavelengthBoxWithoutFormat;
    c.simSettings.mwlScanFormat = 0;
    const HandOverStatus status = HandOverOnWorker(screen_, context_);
    ASSERT_EQ(status.code, 0) << status.message;
    EXPECT_EQ(RUNINFO::ISMULTIWL(1), 0);
    ASSERT_EQ(RUNINFO::NWL(1), 1);
    EXPECT_EQ(RUNINFO::WLFITTEMP(1).WAVELENGTHS(1), 2780);
    EXPECT_EQ(Text(XF_DESCRIPTION.view()), "SimEq");
  }
}

TEST_F(ControlHandOverTest, MultiWavelengthSimulation) {
  testing::TempDir dir;
  ControlFileRecord& c = screen_.record();
  c.simulation = true;
  c.numDataSets = 1;
  c.simSettings.multiWavelength = true;
  c.simSettings.mwlScanFormat = 3;
  c.simSettings.density = 1.01;
  c.simSettings.compressibility = 2e-11;
  c.simSettings.speed = 42000.0;
  c.simSettings.temperature = 25.0;
  c.simSettings.nOutputGridPts = 900;
  c.simSettings.signalLimit0 = NO_VALUE;
  c.simSettings.signalLimit1 = 1.5;
  c.simSettings.dataLength = 4;
  c.simSettings.dataType = 3;
  c.simSettings.iRefFloat = 2.5f;
  c.ptsMenToBase = 1500;
  c.simSettings.schedule.clear();
  c.wavelengthsToFit[0] = Bits({0, 2}, 3);
  c.cellFile[0].PathSplit((dir / "cell1.abr").string());
  c.cellFile[0].lastWriteTime = 1709647629;  // 2024-03-05 14:07:09 UTC
  context_.extCoeffWavelengths = [](const ControlFileRecord&) { return std::vector<int32_t>{2795, 2810, 2901, 3004}; };
  context_.controlFilePath = (dir / "Run 7.abc").string();
  const HandOverStatus status = HandOverOnWorker(screen_, context_);
  ASSERT_EQ(status.code, 0) << status.message;

  EXPECT_EQ(FITINFO::SIMULATION, 1);
  EXPECT_EQ(RUNINFO::ISMULTIWL(1), 3);
  // The output header, its named fields and the places the hand-over fills.
  const SimInfoRecord& header = SIMOUTPUTHEADER;
  EXPECT_EQ(header.fixedPartLength, 8792);
  EXPECT_EQ(header.nRadii, 1500);
  EXPECT_EQ(header.nGrid, 900);
  EXPECT_EQ(header.BrunvelVersion, 794);
  EXPECT_EQ(header.temperatureDegC, 25.0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
  // The signal clamp of the writers: an unset lower limit lets everything through.
  EXPECT_EQ(SIMULATEDOUTPUT::SIGNALLIMITLO, -DBL_MAX);
  EXPECT_EQ(SIMULATEDOUTPUT::SIGNALLIMITHI, 1.5);
  EXPECT_EQ(std::vector<uint8_t>(bytes + 8712, bytes + 8716), (std::vector<uint8_t>{3, 4, 3, 0}));
  float reference = 0.0f;
  std::memcpy(&reference, bytes + 8716, sizeof reference);
  EXPECT_EQ(reference, 2.5f);
  EXPECT_EQ(RUNINFO::DENSITY(1), 1.01);
  EXPECT_NE(COMMON_SPECIES::COMPRESSIBILITYUSED, 0);
  EXPECT_EQ(XF_SPEED, 42000.0);
  EXPECT_EQ(RUNINFO::SBPERCELL, 1);  // the data sets' value replaces the simulation's -1
  // Candidates 280.0, 281.0, ... 300.0 nm: the bits choose the first and the third.
  ASSERT_EQ(RUNINFO::RUNRECORDS.extent(1), 2);
  EXPECT_EQ(RUNINFO::RUNRECORDS(2, 1).POSITION, 1);
  EXPECT_EQ(RUNINFO::RUNRECORDS(2, 1).WAVELENGTH, 2820);
  EXPECT_EQ(RUNINFO::WLFITTEMP(1).WAVELENGTHS(2), 2820);
  EXPECT_EQ(FITINFO::SIMULATIONTIME, 1709647629);
  // Every molecular parameter for data set 1 only, the per-cell one from the global values.
  c.molPar[kE][1] = 77.0;
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  EXPECT_EQ(XF_MOLPAR(3, 2, 1), 77.0);
  // The generated name: date, the control file's stem, "_sim", time.
  const std::string name = Text(FITINFO::SIMABRNAME.view());
  EXPECT_EQ(name.substr(8), "_Run 7_sim" + name.substr(name.size() - 10, 6) + ".abr");
  EXPECT_EQ(Text(FITINFO::SIMULATIONABRDIR.view()), dir.path().string() + "/");
  EXPECT_TRUE(prompts_.texts.empty());
}

TEST_F(ControlHandOverTest, SimulatedFileNameAndTheExistingFileWarning) {
  testing::TempDir dir;
  std::ofstream(dir / "out.ABR") << "x";
  ControlFileRecord& c = screen_.record();
  c.simulation = true;
  c.numDataSets = 1;
  context_.controlFilePath = (dir / "sim.abc").string();
  const struct {
    const char* path;
    const char* directory;  // relative to dir when it does not start with "/"
    const char* name;
    bool warned;
  } cases[] = {
      {"out.ABR", "", "out.ABR", true},
      {"sub/new.dat", "sub/", "new.dat", false},
      {"/elsewhere/x.abr", "/elsewhere/", "x.abr", false},
  };
  for (const auto& k : cases) {
    prompts_.texts.clear();
    c.simulationAbrPath = k.path;
    ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
    const std::string expectedDir =
        k.directory[0] == '/' ? std::string(k.directory) : dir.path().string() + "/" + k.directory;
    EXPECT_EQ(Text(FITINFO::SIMULATIONABRDIR.view()), expectedDir) << k.path;
    EXPECT_EQ(Text(FITINFO::SIMABRNAME.view()), k.name) << k.path;
    ASSERT_EQ(prompts_.texts.size(), k.warned ? 1u : 0u) << k.path;
    if (k.warned) {
      EXPECT_EQ(prompts_.texts.front(), "The specified output file " + (dir / "out.ABR").string() + " already exists");
    }
  }
  context_.simulationAbrExists = 2;  // overwrite: no warning
  c.simulationAbrPath = "out.ABR";
  prompts_.texts.clear();
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  EXPECT_TRUE(prompts_.texts.empty());
}

// A simulation has no data file of its own, so its data set has no time
// stamp: the generated name carries the time its control file was stored (or,
// before there is one, the present), never the start of 1970.
TEST_F(ControlHandOverTest, SimulatedRunWithoutADataFileIsNamedByItsStoreTime) {
  testing::TempDir dir;
  ControlFileRecord& c = screen_.record();
  c.simulation = true;
  c.numDataSets = 1;
  c.simulationAbrPath.clear();
  c.cellFile[0].PathSet((dir / "120524/101010/simulated.abr").string());
  ASSERT_EQ(c.cellFile[0].lastWriteTime, 0);
  const auto nameAt = [](std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y%m%d_Run 7_sim%H%M%S.abr", &local);
    return std::string(text);
  };
  const std::string control = (dir / "Run 7.abc").string();
  context_.controlFilePath = control;

  const std::time_t before = std::time(nullptr);
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  const std::time_t after = std::time(nullptr);
  EXPECT_EQ(Text(FITINFO::SIMABRNAME.view()), nameAt(FITINFO::SIMULATIONTIME)) << "one present for both";
  EXPECT_GE(FITINFO::SIMULATIONTIME, before);
  EXPECT_LE(FITINFO::SIMULATIONTIME, after);

  std::ofstream(control) << "stored";
  const std::time_t stored = 1709647629;  // 2024-03-05 14:07:09 UTC
  const timeval times[2] = {{stored, 0}, {stored, 0}};
  ASSERT_EQ(utimes(control.c_str(), times), 0);
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  EXPECT_EQ(Text(FITINFO::SIMABRNAME.view()), nameAt(stored));
  EXPECT_EQ(FITINFO::SIMULATIONTIME, stored);
  // The prototype fitting file, written after the store, names the same file.
  const handover::SimulatedCellFilePlace place = handover::SimulatedCellFilePlaceGet(c, control);
  EXPECT_EQ(place.fileName, nameAt(stored));
  EXPECT_EQ(place.directory, (dir / "120524/101010/").string());
}

TEST_F(ControlHandOverTest, EquilibriumCalculatorMixtureHandsOverItsLoadingWithoutLookingForAFile) {
  ControlFileRecord& c = screen_.record();
  c.equilibriumCalculator = true;
  c.numDataSets = 1;
  c.cellFile[0] = CFileInfo{};  // the calculator stores no data file
  c.loadConc[0][0] = 1e-5;
  context_.cellFileWavelengths = nullptr;  // the reader of real files
  const HandOverStatus status = HandOverOnWorker(screen_, context_);
  ASSERT_EQ(status.code, 0) << status.message;
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
  EXPECT_EQ(XF_LOADCONC(1, 1), 1e-5);
  EXPECT_EQ(RUNINFO::NWL(1), 0);
}

TEST_F(ControlHandOverTest, KineticCalculatorLeavesTheFitAndDataSetFieldsAlone) {
  XF_IFIT = 3;
  XF_TOTAL_ITERATIONS = 17;
  XF_FITMETHOD = 1;
  XF_MASTERCELL(1) = 42;
  ControlFileRecord& c = screen_.record();
  c.initConc[1] = 0.125;
  context_.kineticCalculator = true;
  const HandOverStatus status = HandOverOnWorker(screen_, context_);
  ASSERT_EQ(status.code, 0) << status.message;
  EXPECT_EQ(XF_KINETICCALC, 1);
  EXPECT_EQ(XF_RUNS, 0);
  EXPECT_EQ(XF_INITCONC(2), 0.125);
  EXPECT_EQ(XF_IFIT, 3);
  EXPECT_EQ(XF_TOTAL_ITERATIONS, 17);
  EXPECT_EQ(XF_FITMETHOD, 1);
  EXPECT_EQ(XF_MASTERCELL(1), 42);
  EXPECT_EQ(XF_OPARCONCT.PRODUCE, 1);
  EXPECT_EQ(FITINFO::XF_PLOTSETTINGS.MAXRUNSTOPLOT, 1);
  EXPECT_EQ(MODELINFO::MODEL.PARPERSPECIES, 2);  // the equilibrium table
}

TEST_F(ControlHandOverTest, KineticCalculatorMolarMassesComeFromTheModelWhereTheDataHaveNone) {
  // The calculator's screen shows no molecular parameters: A's mass is the
  // model's value for an omitted M, B's is given, C = A + B is their sum.
  ModelParamTable& table = screen_.slots()[0].equilibriumParams;
  table.defaultValue[0][0] = 20000.0;
  table.defaultValue[0][1] = 1.0;  // not used: B has a value
  table.calcType[0][2] = 1;
  ControlFileRecord& c = screen_.record();
  for (auto& row : c.molPar) row.fill(NO_VALUE);
  c.molPar[0][1] = 50000.0;
  context_.kineticCalculator = true;
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  EXPECT_EQ(XF_MOLPAR(1, 1, 1), 20000.0);
  EXPECT_EQ(XF_MOLPAR(1, 2, 1), 50000.0);
  EXPECT_EQ(XF_MOLPAR(1, 3, 1), 70000.0);
  EXPECT_EQ(XF_MOLPAR(2, 1, 1), NO_VALUE);  // the other parameter is not a mass: left as given
  // A fit takes the data as they are.
  context_.kineticCalculator = false;
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  EXPECT_EQ(XF_MOLPAR(1, 1, 1), NO_VALUE);
}

// Developer mode comes with the job's preferences: the hand-over tells the
// core whether it is on, and the file's developer values reach the core only
// when it is. The access code decides the preference.
TEST_F(ControlHandOverTest, DeveloperModeComesWithTheJobAndDecidesWhetherTheDeveloperValuesReachTheFit) {
  const testing::TempDir dir;
  AppProfile profile((dir / "Brunvel.ini").string());
  ASSERT_TRUE(profile.ProfileIntWrite("Developer", "AccessCode", 512));
  EXPECT_TRUE(DeveloperModeOn(512, profile));
  EXPECT_FALSE(DeveloperModeOn(0, profile));
  EXPECT_FALSE(DeveloperModeOn(512, AppProfile((dir / "Other.ini").string()))) << "no access code, no developer mode";

  screen_.record().developerOptions[27] = true;  // 028: the fixed Monte Carlo seed
  context_.developerMode = true;
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  EXPECT_EQ(FITINFO::DEVELOPER, 1);
  EXPECT_EQ(FITINFO::DEVELOPEROPTIONS(28), 1);
  EXPECT_EQ(FITINFO::DEVELOPEROPTIONS(4), 1);
  EXPECT_TRUE(logLines_.empty()) << logLines_.front();
  // Debug output 18's auxiliary dump follows output 12's matrix dumps.
  EXPECT_EQ(CLAVERIEINFO::DUMPWRITTEN(1), 1) << "output 12 off: no species waits for its dump";
  screen_.record().debugOutputs[11] = true;
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  EXPECT_EQ(CLAVERIEINFO::DUMPWRITTEN(1), 0);
  EXPECT_EQ(CLAVERIEINFO::DUMPWRITTEN(brunvel::kMaxSpecies), 0);

  // The next job comes without it, whatever the one before had.
  context_.developerMode = false;
  ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
  EXPECT_EQ(FITINFO::DEVELOPER, 0);
  EXPECT_EQ(FITINFO::DEVELOPEROPTIONS(28), 0);
  EXPECT_EQ(FITINFO::DEVELOPEROPTIONS(4), 0);
  EXPECT_EQ(logLines_.size(), 1u) << "one line says the developer values were dropped";
}

TEST_F(ControlHandOverTest, DeveloperModeHandsOverOptionsAndCapsTheThreads) {
  context_.developerMode = true;
  PARALLELINFO::MAXTHREADCOUNT = 8;
  ControlFileRecord& c = screen_.record();
  c.developerOptions[31] = true;
  c.developerPaths[0] = "/tmp/dev";
  const struct {
    double wanted;
    int32_t cap;
  } cases[] = {{0.7, 1}, {3.9, 3}, {64.0, 8}};
  for (const auto& k : cases) {
    c.developerParams[0] = k.wanted;
    ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
    EXPECT_EQ(PARALLELINFO::OMPTHREADCAP, k.cap) << k.wanted;
  }
  EXPECT_EQ(FITINFO::DEVELOPEROPTIONS(4), 1);
  EXPECT_EQ(std::string(FITINFO::DEVELOPERPATHS(1).data()), "/tmp/dev");
  EXPECT_TRUE(logLines_.empty());
  FITINFO::DEVELOPER = 0;
  PARALLELINFO::OMPTHREADCAP = 0;
}

TEST_F(ControlHandOverTest, APairScheduleTheMinimumFilesCannotFollowGetsOneLogLine) {
  // Codes -((p*1000 + q)*2000 + r + 1000): N/2 is p 1, q 2, r 0; N/0 has divisor 0.
  constexpr int32_t kHalf = -((1 * 1000 + 2) * 2000 + 1000);
  constexpr int32_t kOverZero = -((1 * 1000 + 0) * 2000 + 1000);
  const struct {
    std::array<int32_t, 16> schedule;
    bool logged;
  } cases[] = {
      {{0, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0}, false},      // every third pair
      {{0, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, true},       // every 0th pair
      {{0, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}, true},       // a count of 0
      {{0, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, kHalf, 0, 0}, false},  // every N/2-th pair
      {{0, kOverZero, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, true},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},      // mode 0 ignores n and count
  };
  for (const auto& k : cases) {
    screen_.record().minScanPairPrint = k.schedule;
    logLines_.clear();
    ASSERT_EQ(HandOverOnWorker(screen_, context_).code, 0);
    const auto scheduleLines = std::count_if(logLines_.begin(), logLines_.end(), [](const std::string& line) {
      return line.starts_with("minScanPairPrint");
    });
    EXPECT_EQ(scheduleLines, k.logged ? 1 : 0) << k.schedule[12] << " " << k.schedule[13];
    EXPECT_EQ(XF_MINSCANPAIRPRINT(1, 2), k.schedule[1]);  // handed over as written
  }
}

TEST_F(ControlHandOverTest, DataBeyondTheCoreCapacityIsRefusedBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    std::function<void(ControlScreenModel&, ControlHandOverContext&)> change;
  } cases[] = {
      {"path", [](ControlScreenModel& s, ControlHandOverContext&) {
         s.record().cellFile[1].PathSplit("/" + std::string(300, 'd') + "/cell.abr");
       }},
      {"species", [](ControlScreenModel& s, ControlHandOverContext&) {
         s.slots()[0].speciesCount = 95;
         s.slots()[0].selfAssociationCount = 2;
       }},
      {"scans", [](ControlScreenModel& s, ControlHandOverContext&) { s.record().scansToFit[0] = Bits({9824}, 9825); }},
      {"data sets", [](ControlScreenModel& s, ControlHandOverContext&) { s.record().numDataSets = 33; }},
      {"user folder", [](ControlScreenModel&, ControlHandOverContext& k) {
         k.controlFilePath = "/" + std::string(260, 'u') + "/x.abc";
       }},
  };
  for (const auto& k : cases) {
    ControlScreenModel screen(prefs_);
    screen.slots()[0] = screen_.slots()[0];
    screen.currentSlot = 0;
    screen.record() = screen_.record();
    ControlHandOverContext context = context_;
    k.change(screen, context);
    XF_RUNS = -7;
    const HandOverStatus status = HandOverOnWorker(screen, context);
    EXPECT_EQ(status.code, 5) << k.what;
    EXPECT_NE(status.message.find("capacity"), std::string::npos) << status.message;
    EXPECT_EQ(XF_RUNS, -7) << k.what;
  }
}

TEST_F(ControlHandOverTest, AMalformedConstraintGivesStatusFiveAfterACompleteHandOver) {
  screen_.slots()[0].constraintCount = 1;
  screen_.slots()[0].constraintTexts[0] = "(kf(0)";
  const HandOverStatus status = HandOverOnWorker(screen_, context_);
  EXPECT_EQ(status.code, 5);
  EXPECT_NE(status.message.find("Constraint 1"), std::string::npos);
  EXPECT_EQ(XF_RUNS, 3);
}

TEST_F(ControlHandOverTest, AHandOverLeftByAnExceptionLeavesThePreviousBlockWhole) {
  XF_RUNS = -7;
  XF_IFIT = 3;
  XF_MENISCUS(1) = 5.9;
  context_.cellFileWavelengths = [](const std::string& path) -> std::vector<int16_t> {
    throw std::runtime_error("the data file " + path + " went away");
  };
  std::string failure;
  std::thread worker([&] {
    try {
      ControlDataHandOver(screen_, context_);
    } catch (const std::runtime_error& error) {
      failure = error.what();
    }
  });
  worker.join();
  ASSERT_NE(failure.find("went away"), std::string::npos) << "the reader's failure reaches the caller";
  // The settings written before the data sets were reached are the previous ones again.
  EXPECT_EQ(XF_RUNS, -7);
  EXPECT_EQ(XF_IFIT, 3);
  EXPECT_EQ(XF_MENISCUS(1), 5.9);
}

}  // namespace
}  // namespace brunvel
