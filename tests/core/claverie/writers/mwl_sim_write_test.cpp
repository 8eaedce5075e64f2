// The multi-wavelength simulation output: what reaches the run object (its
// creation, each scan's record and noisy values, the store), which files are
// written under each format and switch, and the simulation information.
#include "core/claverie/writers/mwl_sim_write.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "core/claverie/writers/sim_plot_update.h"
#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/simulated_run_services.h"
#include "tests/core/claverie/writers/sim_output_fixture.h"

namespace brunvel {
namespace {

// One scan as the fake run object received it. scanAdd fills everything but values and deviations,
// which scanValuesSet appends one wavelength at a time. The arrays are copied, so the checks after
// the run do not depend on the caller's buffers.
struct ScanSeen {
  int32_t format;
  CentrifugeParams params;
  std::vector<float> durations;
  uint16_t first, last;
  std::vector<double> radii;
  std::vector<std::vector<double>> values;  // per wavelength
  std::vector<std::vector<double>> deviations;
};

// Two wavelengths, three points, two scans; signal = k + scan / 10 + r / 100.
class MwlSimWrite : public SimOutputTest {
 protected:
  void SetUp() override {
    SimOutputTest::SetUp();
    Grid(3, 0.5, 2, 2, [](double r, int32_t k, int32_t scan, int32_t) { return k + scan / 10.0 + r / 100.0; });
    RUNINFO::NWAVELENGTHS(1) = 2;
    RunWavelengthsSet({2805, 70000});  // 7000 nm: handed over modulo 65536 tenths
    RUNINFO::ISMULTIWL(1) = 4;
    SIMULATEDOUTPUT::SIMFILEEXT = "RAS";
    SIMULATEDOUTPUT::EXTCOEFFDERIVED(1, 1) = 0;
    SIMOUTPUTHEADER = SimInfoRecord{};
    SIMOUTPUTHEADER.dataLength = 2;
    SIMOUTPUTHEADER.dataType = 1;
    SIMULATEDOUTPUT::SIGNALLIMITHI = 3.0;
    RUNINFO::RUNRECORDS.deallocate();
    RUNINFO::RUNRECORDS.allocate(2, 1);
    // The last two numbers are the wavelength's scan duration and a further delay. The durations
    // 30 and 40 must reach scanAdd, and 30 + 5 = 35 s of the first record is the schedule offset
    // taken off w2t.
    RUNINFO::RUNRECORDS(1, 1) = {1, 2805, 30.0f, 5.0f};
    RUNINFO::RUNRECORDS(2, 1) = {2, 7000, 40.0f, 7.0f};
    RUNINFO::NSCANS(1) = 2;
    RUNINFO::RM(1) = 6.0;
    // The base, 7.2, lies beyond the last grid radius, 7.0, so a test can tell which of the two is
    // handed over as the scan's end.
    RUNINFO::RB(1) = 7.2;
    RUNINFO::RPM(1) = 40000.0;
    RUNINFO::NSTART(1, 1) = RUNINFO::NSTART(2, 1) = 1;
    // Points are counted from 1 here but from 0 in the scan's parameters, so 1 and 3 become iYMin
    // 0 and iYMax 2.
    RUNINFO::NCUTOFF(1, 1) = RUNINFO::NCUTOFF(2, 1) = 3;
    CLAVERIEINFO::NOISEYSTDDEV(1) = CLAVERIEINFO::NOISEYSTDDEV(2) = 0.0;
    COMMON_SPECIES::NSPECIES = 1;
    COMMON_SPECIES::SPECIESNAME(1) = "Mono";
    KINETICS::NRXNS = 1;
    KINETICS::KEQ(1) = 5.0;
    KINETICS::KEQ(2) = 77.0;  // stale, beyond NRXNS
    MODELINFO::MODEL.MODELNAME = "Single species";
    FITINFO::SIMULATIONWRITESSCANS = 1;
    FITINFO::SIMULATIONWRITESABR = 1;
    FITINFO::SIMABRNAME = "sim.abr";
    FITINFO::EQUILIBRIUMFIT = 0;
    DATAXFERCONTROL::XF_OPARCONCR.PRODUCE = 0;

    // The fakes capture this fixture and are stored in a global, so TearDown must replace them
    // before the fixture is destroyed.
    SimulatedRunServices& s = simulatedRunServices();
    s.create = [this](const SimulatedRunSpec& spec) {
      ++created_;
      format_ = spec.mwlFormat;
      wavelengths_.assign(spec.wavelengths.begin(), spec.wavelengths.end());
      // The record arrives as raw bytes; the smaller of the two sizes limits the copy, so neither
      // buffer is overrun.
      std::memcpy(&info_, spec.simInfo.data(), std::min(spec.simInfo.size(), sizeof info_));
      model_ = std::string(spec.simText2);
      return Handle();
    };
    s.scanAdd = [this](SimulatedRunHandle* run, int32_t format, const CentrifugeParams& p, int32_t count,
                       const float* values, uint16_t first, uint16_t last, uint16_t, int32_t n, const double* radii) {
      // Every later service call has to pass on the handle that create returned.
      EXPECT_EQ(run, Handle());
      scans_.push_back({format,
                        p,
                        std::vector<float>(values, values + count),
                        first,
                        last,
                        std::vector<double>(radii, radii + n),
                        {},
                        {}});
      return 0;
    };
    s.scanValuesSet = [this](SimulatedRunHandle*, int32_t scan, int32_t column, const double* v, const double* sd) {
      // Scans are found by number, counted from 1, and at() throws if scanAdd has not yet added
      // this one. A test that simulates twice must therefore clear scans_ in between, or the
      // second run's values would be appended to the first run's scans.
      ScanSeen& seen = scans_.at(static_cast<size_t>(scan - 1));
      // Columns must come in order without gaps: with nothing seen yet the next one is 1, then 2.
      EXPECT_EQ(column, static_cast<int32_t>(seen.values.size()) + 1);
      // The length 3 is the number of points in the fixture's grid and must change with it.
      seen.values.emplace_back(v, v + 3);
      seen.deviations.emplace_back(sd, sd + 3);
      return 0;
    };
    s.deconvSpeciesSet = [this](SimulatedRunHandle* run, int32_t index, const DeconvSpecies&) {
      EXPECT_EQ(run, Handle());
      deconv_.push_back(index);
      return 0;
    };
    s.write = [this](SimulatedRunHandle* run, std::string_view path, std::string_view, std::string_view output, int64_t,
                     int32_t) {
      EXPECT_EQ(run, Handle());
      written_.push_back(std::string(path) + "|" + std::string(output));
      // The answer is the text set in writeFailure_; a test that leaves it unset has a store that
      // succeeds.
      return writeFailure_;
    };
  }
  void TearDown() override {
    // Drops the lambdas that point to this fixture, so that no later test can call into a
    // destroyed object.
    simulatedRunServices() = SimulatedRunServices{};
    RUNINFO::RUNRECORDS.deallocate();
    SIMOUTPUTHEADER = SimInfoRecord{};
    RUNINFO::ISMULTIWL(1) = 0;
    // The limit is global as well; the largest double leaves later tests with effectively no upper
    // limit.
    SIMULATEDOUTPUT::SIGNALLIMITHI = std::numeric_limits<double>::max();
    SimOutputTest::TearDown();
  }
  // The address of created_ serves only as a distinct, non-null token and is never dereferenced as
  // a handle. It is the same for every run of one test, so the handle alone cannot tell two runs
  // apart.
  SimulatedRunHandle* Handle() { return reinterpret_cast<SimulatedRunHandle*>(&created_); }
  // Plays a whole run in the order the writer needs: INIT once, SCAN for each scan, then RUN with
  // the last scan's number and time. The commands have four characters, hence the blank in "RUN ".
  void Simulate() {
    const double times[2] = {100.0, 200.0};
    MWLSIMWRITE(1, "INIT", 0, 0.0, 20.0, 1.0e7, times, 3, 0);
    for (int32_t scan = 1; scan <= 2; ++scan) MWLSIMWRITE(1, "SCAN", scan, times[scan - 1], 20.0, 1.0e7, times, 3, 0);
    MWLSIMWRITE(1, "RUN ", 2, 200.0, 20.0, 1.0e7, times, 3, 0);
  }
  int created_ = 0;
  int32_t format_ = 0;
  std::vector<uint16_t> wavelengths_;
  SimInfoRecord info_;
  std::string model_;
  std::vector<ScanSeen> scans_;
  std::vector<int32_t> deconv_;
  std::vector<std::string> written_;
  std::string writeFailure_;  // what the fake store answers
};

TEST_F(MwlSimWrite, BinaryRunReachesFilesAndRunObject) {
  Simulate();
  ASSERT_EQ(created_, 1);
  EXPECT_EQ(format_, 4);
  EXPECT_EQ(wavelengths_, (std::vector<uint16_t>{2805, 70000 - 65536}));
  EXPECT_EQ(model_, "Single species");
  for (const char* name : {"A00001.mws", "B00001.mws", "A00002.mws", "B00002.mws"}) {
    EXPECT_TRUE(std::filesystem::exists(dir_ / name)) << name;
  }
  ASSERT_EQ(scans_.size(), 2u);
  // The second scan is the one examined, so that a value left from the first would show.
  const ScanSeen& s = scans_[1];
  EXPECT_EQ(s.params.scanNum, 2);
  EXPECT_EQ(s.params.elapsedSec, 200);
  EXPECT_EQ(s.params.speedRpm, 40000);
  // With the 30 + 5 s of the first wavelength removed, the expected value is 165 x 1e7 = 1.65e9.
  EXPECT_FLOAT_EQ(s.params.w2t, static_cast<float>((200.0 - 35.0) * 1.0e7));  // less the first wavelength's schedule
  EXPECT_FLOAT_EQ(s.params.waveLengthNm, 280.5f);
  EXPECT_EQ(s.params.nPoints, 3);
  EXPECT_EQ(s.params.iYMin, 0);
  EXPECT_EQ(s.params.iYMax, 2);
  EXPECT_EQ(s.durations, (std::vector<float>{30.0f, 40.0f}));
  EXPECT_EQ(s.first, 6000);
  EXPECT_EQ(s.last, 7200);
  EXPECT_EQ(s.radii, (std::vector<double>{6.0, 6.5, 7.0}));
  ASSERT_EQ(s.values.size(), 2u);
  for (int32_t k = 1; k <= 2; ++k) {
    for (int32_t i = 1; i <= 3; ++i) {
      // Exact equality holds because the deviations are zero; the signal must arrive without
      // rounding or scaling.
      EXPECT_EQ(s.values[static_cast<size_t>(k - 1)][static_cast<size_t>(i - 1)], CLAVERIEINFO::SCANSEQHAT(i, k, 2, 1));
    }
  }
  ASSERT_EQ(written_.size(), 1u);
  // The run is stored under the path of the first scan, and of its reference file (B), not its
  // sample file (A).
  EXPECT_EQ(written_[0], (dir_ / "B00001.mws").string() + "|sim.abr");
  // After the run the plot holds the latest scan, number 2, in single precision.
  EXPECT_EQ(SIMPLOTDATA::SIMPLOTSCAN(3, 1), static_cast<float>(CLAVERIEINFO::SCANSEQHAT(3, 1, 2, 1)));
}

TEST_F(MwlSimWrite, ARunStoppedBeforeItsEndIsGivenBackByTheNextSimulation) {
  std::vector<SimulatedRunHandle*> discarded;
  simulatedRunServices().discard = [&](SimulatedRunHandle* run) { discarded.push_back(run); };
  const double times[2] = {100.0, 200.0};
  MWLSIMWRITE(1, "INIT", 0, 0.0, 20.0, 1.0e7, times, 3, 0);
  MWLSIMWRITE(1, "SCAN", 1, times[0], 20.0, 1.0e7, times, 3, 0);  // stopped here: no "RUN"
  // Stopping alone gives nothing back; the run object stays until the next simulation starts.
  EXPECT_TRUE(discarded.empty());
  scans_.clear();  // the fake's record of the stopped run's scans
  Simulate();
  // Only the unfinished run is discarded. The completed one must not be given back after it was
  // stored.
  ASSERT_EQ(discarded.size(), 1u);
  EXPECT_EQ(discarded[0], Handle());
  EXPECT_EQ(written_.size(), 1u);  // the finished simulation's run is written, not discarded
}

TEST_F(MwlSimWrite, ARunThatCouldNotBeStoredStopsTheJobWithItsReason) {
  writeFailure_ =
      "The cell data file " + (dir_ / "sim.abr").string() + " could not be stored: no space is left on its disk.";
  Simulate();
  // A failed store is not tried again.
  ASSERT_EQ(written_.size(), 1u);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  // The reason must arrive word for word in the list of output failures, and within the fit status
  // text as well.
  EXPECT_EQ(UNITTABLE::OUTPUTFAILURETEXTS(), std::vector<std::string>{writeFailure_});
  EXPECT_NE(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1).find(writeFailure_), std::string::npos);
}

TEST_F(MwlSimWrite, InformationRecordOfTheRun) {
  Simulate();
  EXPECT_EQ(info_.fixedPartLength, 8792);
  EXPECT_EQ(info_.nRadii, 3);
  EXPECT_EQ(info_.nGrid, 3);
  EXPECT_EQ(info_.Keq[0], 5.0);
  EXPECT_EQ(info_.Keq[1], 0.0);  // not the stale constant beyond NRXNS
  // An unused slot holds NO_VALUE, so it cannot be mistaken for a loading concentration of zero.
  EXPECT_EQ(info_.loadConc[11], NO_VALUE);
  EXPECT_EQ(info_.temperatureDegC, 20.0);
  // Taken over from SIMOUTPUTHEADER, while the limit on the next line comes from SIGNALLIMITHI;
  // the record combines several global sources.
  EXPECT_EQ(info_.dataLength, 2);
  EXPECT_EQ(info_.signalLimitHi, 3.0);
  EXPECT_EQ(info_.nSpecies, 1);
}

TEST_F(MwlSimWrite, SwitchesOffOnlyRefreshThePlots) {
  FITINFO::SIMULATIONWRITESSCANS = 0;
  FITINFO::SIMULATIONWRITESABR = 0;
  // Cleared first, so that the 1 found at the end was set by this run.
  SIMPLOTDATA::SIMPLOTREADY = 0;
  Simulate();
  EXPECT_EQ(created_, 0);
  EXPECT_TRUE(written_.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  EXPECT_EQ(SIMPLOTDATA::SIMPLOTREADY.load(), 1);
}

TEST_F(MwlSimWrite, FormatOneWritesNoScanFilesButFillsTheRun) {
  RUNINFO::ISMULTIWL(1) = 1;
  Simulate();
  // The empty folder means that format 1 leaves out the information file as well as the scans,
  // while the run object still gets both wavelengths and is stored.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  ASSERT_EQ(scans_.size(), 2u);
  EXPECT_EQ(scans_[0].values.size(), 2u);
  EXPECT_EQ(written_.size(), 1u);
}

TEST_F(MwlSimWrite, RunIdTextFilesOfFormatThree) {
  RUNINFO::ISMULTIWL(1) = 3;
  // File names carry whole nanometres: 2805 tenths is cut to w280 and 2900 gives w290. The two
  // must differ in that part, or their files would share a name.
  RunWavelengthsSet({2805, 2900});
  Simulate();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "RunId001-s0001-c1-s0002-w280-n1.RAS"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "RunId001-s0001-c1-s0002-w290-n1.RAS"));
  ASSERT_EQ(written_.size(), 1u);
  // Here the stored path is that of the first scan and the last wavelength.
  EXPECT_EQ(written_[0], (dir_ / "RunId001-s0001-c1-s0001-w290-n1.RAS").string() + "|sim.abr");
}

// Drawn wavelength by wavelength, point by point, each g x sd in single
// precision; the deviations are the set ones.
TEST_F(MwlSimWrite, NoiseOfTheRunIsPredictedDrawByDraw) {
  RUNINFO::ISMULTIWL(1) = 1;
  CLAVERIEINFO::NOISEYSTDDEV(1) = 0.01;
  CLAVERIEINFO::NOISEYSTDDEV(2) = 0.03;
  SeedUniformRandom(5);
  Simulate();
  // The replay takes 2 scans x 2 wavelengths x 3 points = 12 draws in nested order. One draw more
  // or fewer in the writer would shift all that follow.
  SeedUniformRandom(5);
  for (int32_t scan = 1; scan <= 2; ++scan) {
    for (int32_t k = 1; k <= 2; ++k) {
      for (int32_t i = 1; i <= 3; ++i) {
        float g = 0.0f;
        GAUSSIANDEVIATE(g);
        const double sd = CLAVERIEINFO::NOISEYSTDDEV(k);
        const ScanSeen& s = scans_[static_cast<size_t>(scan - 1)];
        // Only the product is rounded to single precision before it is added to the double signal.
        // Rounding the sum, or not rounding at all, could change the last digits and break this
        // exact comparison.
        EXPECT_EQ(s.values[static_cast<size_t>(k - 1)][static_cast<size_t>(i - 1)],
                  CLAVERIEINFO::SCANSEQHAT(i, k, scan, 1) + static_cast<float>(g * sd));
        EXPECT_EQ(s.deviations[static_cast<size_t>(k - 1)][static_cast<size_t>(i - 1)], sd);
      }
    }
  }
}

// Reads in binary mode so that no line ending is translated. A file that cannot be opened gives an
// empty string, not an error.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both formats that write scan files write the information file under the
// scan files' extension. The next job simulating into that folder replaces
// the earlier scans it finds as they were written; a scan file the user has
// written over since, or a measured one, is kept.
TEST_F(MwlSimWrite, TheNextRunReplacesTheEarlierRunsScansButNoMeasuredOnes) {
  struct Case {
    int32_t format;
    const char* informationFile;
    const char* scanFile;
  };
  for (const Case& c : {Case{3, "XLIinfo.RAS", "RunId001-s0001-c1-s0001-w280-n1.RAS"},
                        Case{4, "XLIinfo.mws", "A00001.mws"}}) {
    SCOPED_TRACE(c.scanFile);
    // Each run's scans reach a fresh run object.
    const auto simulate = [this] {
      // Needed because scanValuesSet finds scans by number and would otherwise append to those of
      // the previous run.
      scans_.clear();
      Simulate();
    };
    // Each format starts with an empty folder, so the files of the first case cannot influence the
    // second.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(entry.path());
    RUNINFO::ISMULTIWL(1) = c.format;
    RunWavelengthsSet({2805, 2900});
    SimOutputCreatedFilesClear();
    simulate();
    ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
    EXPECT_NE(FileBytes(dir_ / c.informationFile).find("Simulation using control file"), std::string::npos);
    // Both runs simulate the same signal without noise, so equal contents would not show whether
    // the file was replaced; its identity does.
    const std::optional<FileIdentity> first = FileIdentityOf((dir_ / c.scanFile).string());

    SimOutputCreatedFilesClear();  // the next job
    simulate();
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
    EXPECT_NE(FileIdentityOf((dir_ / c.scanFile).string()), first) << "written anew";

    // The appended text makes the scan differ from what the simulation wrote, which marks it as
    // the user's own. The expected bytes are read only after this change.
    std::ofstream(dir_ / c.scanFile, std::ios::binary | std::ios::app) << "mine";
    const std::string changed = FileBytes(dir_ / c.scanFile);
    SimOutputCreatedFilesClear();
    simulate();
    // The run stops instead of overwriting, and the changed file keeps its bytes.
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
    EXPECT_EQ(FileBytes(dir_ / c.scanFile), changed);
    // The stop request and the recorded failures are global, so both are cleared before the next
    // step; otherwise its stop could be the one left from here.
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    UNITTABLE::UNIT_OPENFAILURES_CLEAR();

    // With the information file gone and the scan's contents replaced, nothing marks the file as
    // simulated, so it has to be treated as measured.
    std::filesystem::remove(dir_ / c.informationFile);
    std::ofstream(dir_ / c.scanFile, std::ios::binary) << "measured";
    SimOutputCreatedFilesClear();
    simulate();
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
    EXPECT_EQ(FileBytes(dir_ / c.scanFile), "measured");
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  }
}

TEST_F(MwlSimWrite, OneWavelengthHasNoScheduleOffset) {
  RUNINFO::NWAVELENGTHS(1) = 1;
  Simulate();
  ASSERT_EQ(scans_.size(), 2u);
  // The full 100 s count, giving 1e9; taking off the 35 s would give 6.5e8.
  EXPECT_FLOAT_EQ(scans_[0].params.w2t, static_cast<float>(100.0 * 1.0e7));
}

TEST_F(MwlSimWrite, DerivedSpectraAreWrittenAndAttachedAtTheEnd) {
  SIMULATEDOUTPUT::EXTCOEFFDERIVED(1, 1) = 1;
  COMMON_SPECIES::EXTCOEFF.deallocate();
  // Room for one species at two wavelengths, matching NSPECIES and NWAVELENGTHS of the fixture.
  COMMON_SPECIES::EXTCOEFF.allocate(1, 2, 1);
  Simulate();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ExtCoeff_Mono_derived.txt"));
  // One species is attached, once for the whole run and not once per scan.
  EXPECT_EQ(deconv_, std::vector<int32_t>{1});
  // The fixture's own TearDown restores neither the flag nor the array, so the test does it here
  // for those that follow.
  SIMULATEDOUTPUT::EXTCOEFFDERIVED(1, 1) = 0;
  COMMON_SPECIES::EXTCOEFF.deallocate();
}

}  // namespace
}  // namespace brunvel
