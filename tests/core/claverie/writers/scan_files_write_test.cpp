// Simulated scan files: golden lines, the omega-squared-t and time fields,
// leading noise, seeded noise predicted draw by draw, the output grid and the
// file-safety rules.
#include "core/claverie/writers/scan_files_write.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/claverie/writers/sim_test_data.h"
#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/claverie/writers/simulated_job_files.h"
#include "core/claverie/writers/simulated_output_files.h"
#include "core/claverie/writers/xli_info_write.h"
#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/run_model_arrays.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/text/fortran_format.h"
#include "tests/core/claverie/writers/sim_output_fixture.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

// A run of nRadii points from 6.0 cm in steps of dr with signal f(r).
class ScanFilesWrite : public SimOutputTest {
 protected:
  void SetUp() override {
    SimOutputTest::SetUp();
    SIMULATEDOUTPUT::SIMFILEEXT = "RAS";
    RUNINFO::ISMULTIWL(1) = 0;
    SIMULATEDOUTPUT::RADIUSNOISESTDDEV(1) = 0.0;
    CLAVERIEINFO::NOISEYSTDDEV(1) = 0.0;
    CLAVERIEINFO::VARIABLEGRID = 0;
    DATAXFERCONTROL::XF_NOUTPUTGRIDPTS = 0;
    FITINFO::EQUILIBRIUMFIT = 0;  // a velocity run: its signal is SIM
    Grid(5, 0.2, [](double r) { return r - 5.5; });
  }
  // Signal f(r) on scan 2 of one wavelength (hides the fixture's wider grid).
  template <class F>
  void Grid(int32_t n, double dr, F f) {
    OBJECTIVE::SIMRADIUS.deallocate();
    SCANDATA::SIM.deallocate();
    OBJECTIVE::SIMRADIUS.allocate(n, 1, 1);
    SCANDATA::SIM.allocate(n, 1, 2, 1);
    CLAVERIEINFO::NRADII = n;
    CLAVERIEINFO::DR(1, 1) = dr;
    for (int32_t i = 1; i <= n; ++i) {
      const double r = 6.0 + (i - 1) * dr;
      OBJECTIVE::SIMRADIUS(i, 1, 1) = r;
      SCANDATA::SIM(i, 1, 2, 1) = f(r);
    }
  }
  static void Write(double time = 1234.5, double omega2t = 1234567890.0, int32_t remove = 0) {
    SCANFILESWRITE(remove, 2, 20.0, omega2t, 1, 40000.7, time, 1, 1);
  }
  fs::path File() const { return dir_ / "00002.RAS"; }
};

// A velocity simulation leaves its signal in SIM, an equilibrium one in
// SCANSEQHAT: each run's file holds the signal of its own kind.
TEST_F(ScanFilesWrite, EachKindOfRunWritesTheSignalItsSimulationLeft) {
  CLAVERIEINFO::SCANSEQHAT.deallocate();
  CLAVERIEINFO::SCANSEQHAT.allocate(5, 1, 2, 1);
  for (int32_t i = 1; i <= 5; ++i) CLAVERIEINFO::SCANSEQHAT(i, 1, 2, 1) = 7.0;
  for (const int32_t equilibrium : {0, 1}) {
    FITINFO::EQUILIBRIUMFIT = equilibrium;
    Write();
    std::istringstream line(Lines(File()).at(2));
    double r = 0.0, s = 0.0;
    line >> r >> s;
    EXPECT_EQ(s, equilibrium != 0 ? 7.0 : 0.5) << "equilibrium " << equilibrium;
  }
  FITINFO::EQUILIBRIUMFIT = 0;
  CLAVERIEINFO::SCANSEQHAT.deallocate();
}

TEST_F(ScanFilesWrite, AbsorbanceFileGoldenLines) {
  Write();
  const std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 7u);  // dr above 0.1 cm: no leading noise
  EXPECT_EQ(lines[0], "(Put your description here)");
  EXPECT_EQ(lines[1], "R 1 20.0 40000 0001235 123457.E4 278 1");
  EXPECT_EQ(lines[2], "    6.0000  5.00000E-0001  0.00000E+0000");
  EXPECT_EQ(lines[6], "    6.8000  1.30000E+0000  0.00000E+0000");
  EXPECT_EQ(SimScanFilePath(2, 1), File().string());
}

// A single-wavelength run names the wavelength its signal is taken at (its
// first listed one), or 278 nm when it lists none; the information file names
// the same (SimInfoFile.SingleWavelengthRunNamesTheScanFilesWavelength).
TEST_F(ScanFilesWrite, SingleWavelengthFileNamesTheRunsWavelength) {
  const struct {
    std::vector<int32_t> listed;
    const char* field;
  } cases[] = {{{1850, 1860, 1870}, " 185 1"}, {{}, " 278 1"}};
  for (const auto& c : cases) {
    SCANDATA::WAVELENGTHS.deallocate();
    if (!c.listed.empty()) {
      ASSERT_EQ(SCANDATA::WAVELENGTHS.allocate(static_cast<int64_t>(c.listed.size()), 1), 0);
      for (size_t k = 0; k < c.listed.size(); ++k) SCANDATA::WAVELENGTHS(static_cast<int32_t>(k) + 1, 1) = c.listed[k];
    }
    RUNINFO::NWAVELENGTHS(1) = static_cast<int32_t>(c.listed.size());
    Write();
    const std::string line = Lines(File()).at(1);
    EXPECT_EQ(line.substr(line.size() - 6), c.field) << line;
  }
  SCANDATA::WAVELENGTHS.deallocate();
  RUNINFO::NWAVELENGTHS(1) = 0;
}

TEST_F(ScanFilesWrite, InterferenceFileHasTwoColumnsAndLetterP) {
  SIMULATEDOUTPUT::SIMFILEEXT = "IPS";
  SIMULATEDOUTPUT::SIMDESCRIPTION = "run A";
  Write();
  const std::vector<std::string> lines = Lines(dir_ / "00002.IPS");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], std::string("run A") + std::string(75, ' '));
  EXPECT_EQ(lines[1].substr(0, 2), "P ");
  EXPECT_EQ(lines[2], "    6.0000  5.00000E-0001");
}

TEST(SimScanText, OmegaSquaredTTemplates) {
  EXPECT_EQ(SimScanOmegaSqTText(1234567890.0), "123457.E4");
  EXPECT_EQ(SimScanOmegaSqTText(12345.6), " 12346.E0");
  EXPECT_EQ(SimScanOmegaSqTText(1234.6), "1.235E+03");
}

TEST_F(ScanFilesWrite, TimeFieldWidensWithItsDigits) {
  Write(123456789.0, 12345.6);
  EXPECT_EQ(Lines(File())[1], "R 1 20.0 40000 123456789  12346.E0 278 1");
}

TEST_F(ScanFilesWrite, RunIdNameCarriesSpeedStepScanAndWavelength) {
  RUNINFO::ISMULTIWL(1) = 3;
  RunWavelengthsSet({2805});
  SCANFILESWRITE(0, 12, 20.0, 1.0e9, 1, 40000.0, 100.0, 1, 1);
  const std::vector<std::string> lines = Lines(dir_ / "RunId001-s0001-c1-s0012-w280-n1.RAS");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[1].substr(lines[1].size() - 6), " 280 1");
}

TEST_F(ScanFilesWrite, LeadingNoiseCounts) {
  struct Case {
    int32_t nRadii;
    size_t leading;
  };
  for (const Case c : {Case{5, 50}, Case{9950, 50}, Case{9960, 40}, Case{10000, 0}}) {
    Grid(c.nRadii, 0.002, [](double) { return 1.0; });
    Write();
    EXPECT_EQ(Lines(File()).size(), 2 + c.leading + static_cast<size_t>(c.nRadii)) << c.nRadii;
  }
}

// Every noisy value follows from the same draws: leading points, then the
// main lines, each g x sd held in single precision.
TEST_F(ScanFilesWrite, SeededNoiseIsPredictedDrawByDraw) {
  CLAVERIEINFO::NOISEYSTDDEV(1) = 0.01;
  Grid(5, 0.05, [](double r) { return r * 0.1; });
  SeedUniformRandom(42);
  Write();
  const std::string first = [&] {
    std::ifstream in(File());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  SeedUniformRandom(42);
  std::vector<std::string> expected;
  const auto noise = [] {
    float g = 0.0f;
    GAUSSIANDEVIATE(g);
    return static_cast<double>(static_cast<float>(g * 0.01));
  };
  for (int k = -2; k <= -1; ++k) expected.push_back(FortranWrite("(1X,F9.4,2ES15.5E4)", 6.0 + k * 0.05, noise(), 0.01));
  for (int i = 0; i < 5; ++i) {
    const double r = 6.0 + i * 0.05;
    expected.push_back(FortranWrite("(1X,F9.4,2ES15.5E4)", r, r * 0.1 + noise(), 0.01));
  }
  const std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 2 + expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i + 2], expected[i]) << i;
  SeedUniformRandom(42);
  Write();
  std::ifstream again(File());
  std::stringstream s;
  s << again.rdbuf();
  EXPECT_EQ(s.str(), first);
}

// A quadratic is reproduced exactly by three-point interpolation, so each
// output point carries the quadratic at its own perturbed radius, listed at
// its nominal radius.
TEST_F(ScanFilesWrite, OutputGridSamplesAQuadraticAtPerturbedRadii) {
  const auto q = [](double r) { return 0.3 * (r - 6.2) * (r - 6.2) + 0.1; };
  Grid(41, 0.2 / 4, q);  // 6.0 .. 8.0
  DATAXFERCONTROL::XF_NOUTPUTGRIDPTS = 5;
  SIMULATEDOUTPUT::RADIUSNOISESTDDEV(1) = 0.01;
  SeedUniformRandom(7);
  Write();
  SeedUniformRandom(7);
  float skipped = 0.0f;
  for (int k = 0; k < 2; ++k) GAUSSIANDEVIATE(skipped);  // the leading points draw first
  const std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 2u + 2u + 5u);  // two leading noise points
  for (int j = 0; j < 5; ++j) {
    float g = 0.0f;
    GAUSSIANDEVIATE(g);
    const double nominal = 6.0 + j * 0.5;
    const double e = static_cast<float>(g * 0.01);
    std::istringstream line(lines[static_cast<size_t>(4 + j)]);
    double r = 0.0, s = 0.0;
    line >> r >> s;
    EXPECT_DOUBLE_EQ(r, nominal);
    EXPECT_NEAR(s, q(nominal + e), 1e-5 * q(nominal + e)) << j;
  }
}

TEST_F(ScanFilesWrite, GridNotLargerThanOutputWritesEveryPointWithoutRadiusDraws) {
  DATAXFERCONTROL::XF_NOUTPUTGRIDPTS = 5;
  SIMULATEDOUTPUT::RADIUSNOISESTDDEV(1) = 1.0;
  Write();
  EXPECT_EQ(Lines(File())[3], "    6.2000  7.00000E-0001  0.00000E+0000");
}

TEST_F(ScanFilesWrite, UnwritableFolderIsAFitStatusErrorAndAStop) {
  std::ofstream(dir_ / "plain") << "x";
  SIMULATEDOUTPUT::SIMOUTPUTPREFIX = (dir_ / "plain" / "sub").string();
  Write();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  const std::string status = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(status.find((dir_ / "plain" / "sub" / "00002.RAS").string()), std::string::npos) << status;
  EXPECT_EQ(status.front(), '\b');  // the failure display code comes first
}

// Line 2 holds the speed in six digits and the temperature in five
// characters: a value at the edge of its field is written, one past it is
// refused (a stop with the file and line named), never written as asterisks.
TEST_F(ScanFilesWrite, AHeaderNumberWiderThanItsFieldIsRefusedNotWritten) {
  const struct {
    double rpm, temperatureC;
    const char* line;  // nullptr: refused
  } cases[] = {
      {999999.0, 20.0, "R 1 20.0999999 0001235 123457.E4 278 1"},
      {1.0e9, 20.0, nullptr},
      {1000000.0, 20.0, nullptr},
      {40000.0, 999.9, "R 1999.9 40000 0001235 123457.E4 278 1"},
      {40000.0, 1000.0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpm);
    fs::remove(File());
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    SCANFILESWRITE(0, 2, c.temperatureC, 1234567890.0, 1, c.rpm, 1234.5, 1, 1);
    if (c.line != nullptr) {
      EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
      ASSERT_TRUE(fs::exists(File()));
      EXPECT_EQ(Lines(File()).at(1), c.line);
      continue;
    }
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
    const std::string status = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    EXPECT_NE(status.find(File().string() + " was not written: a number of its line 2 does not fit its field"),
              std::string::npos)
        << status;
  }
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
}

TEST_F(ScanFilesWrite, BlankOutputFolderWritesNothing) {
  SIMULATEDOUTPUT::SIMOUTPUTPREFIX = "";
  Write();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  EXPECT_FALSE(fs::exists("00002.RAS"));
  EXPECT_NE(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1).find("00002.RAS"), std::string::npos);
}

TEST_F(ScanFilesWrite, ForeignScanFileIsNeitherReplacedNorRemoved) {
  std::ofstream(File()) << "measured";
  Write();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  Write(1234.5, 1.0, 1);
  ASSERT_EQ(Lines(File()).size(), 1u);
  EXPECT_EQ(Lines(File())[0], "measured");
  // An information file beside it proves nothing: the file is still the user's.
  std::ofstream(dir_ / "XLIinfo.RAS") << "info";
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  SimOutputCreatedFilesClear();
  Write();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  EXPECT_EQ(Lines(File()), std::vector<std::string>{"measured"});
}

// A run that meets a file of the user's in its way stops and takes back what
// it wrote: the folder holds the user's files alone, no information file and
// no list that a later run could take for a simulation's.
TEST_F(ScanFilesWrite, ARefusedRunLeavesNothingBehind) {
  std::ofstream(File()) << "measured";
  std::ofstream(dir_ / "notes.txt") << "rotor 3";
  XLIINFOWRITE(0, 3);
  SCANFILESWRITE(0, 1, 20.0, 1.0e9, 1, 40000.0, 1000.0, 1, 1);
  ASSERT_TRUE(fs::exists(dir_ / "00001.RAS"));
  Write();  // scan 2: the user's
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  SCANFILESWRITE(0, 3, 20.0, 1.0e9, 1, 40000.0, 3000.0, 1, 1);  // a writer after the refusal
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"00002.RAS", "notes.txt"}));
  EXPECT_EQ(Lines(File()), std::vector<std::string>{"measured"});
}

// The refusal tells what became of each file the run had made new: removed,
// or left where the user has changed it since (it is theirs now).
TEST_F(ScanFilesWrite, ARefusedRunTellsWhichFilesItRemovedAndWhichItLeft) {
  std::ofstream(File()) << "measured";
  XLIINFOWRITE(0, 3);
  SCANFILESWRITE(0, 1, 20.0, 1.0e9, 1, 40000.0, 1000.0, 1, 1);
  const fs::path first = dir_ / "00001.RAS";
  std::ofstream(first, std::ios::app) << "my note\n";
  Write();  // scan 2: the user's
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  const std::string folder = dir_.string();
  const std::string status = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_TRUE(status.ends_with("The simulated file " + File().string() +
                               " would replace a file that no simulation wrote; the simulation was "
                               "stopped there. The files it had made new were removed: XLIinfo.RAS in " +
                               folder + ". These files it had made new could not be removed: " + first.string() +
                               " (changed since the simulation wrote it)."))
      << status;
  EXPECT_FALSE(fs::exists(dir_ / "XLIinfo.RAS"));
  EXPECT_EQ(Lines(first).back(), "my note");
}

// A file an earlier job wrote is replaced by the next job while it is still
// that file; once the user has written over it, or put another file of the
// same name in its place, it is the user's and stays.
TEST_F(ScanFilesWrite, TheNextJobReplacesOnlyTheFileAnEarlierJobWroteAsItWrote) {
  Write();
  ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  SimOutputCreatedFilesClear();  // the next job
  Write();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  EXPECT_EQ(Lines(File()).size(), 7u);

  std::ofstream(File(), std::ios::app) << "my note\n";  // written over in place: same inode
  SimOutputCreatedFilesClear();
  Write();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  EXPECT_EQ(Lines(File()).back(), "my note");

  fs::remove(File());
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  SimOutputCreatedFilesClear();
  Write();
  ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  const fs::path mine = dir_ / "mine.RAS";
  std::ofstream(mine) << "measured";
  fs::rename(mine, File());  // another file put in its place
  SimOutputCreatedFilesClear();
  Write();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  EXPECT_EQ(Lines(File()), std::vector<std::string>{"measured"});
}

// An earlier simulation's set in the folder goes whole when the next run
// writes its information file, so that none of its scans stays beside the new
// run's fewer ones; what a simulation did not write (a measured scan, even
// one named as a set's, the user's notes) or what the user changed since stays.
TEST_F(ScanFilesWrite, TheNextRunsInformationFileTakesTheEarlierSetWithIt) {
  const std::vector<std::string> earlier = {"XLIinfo.RAS", "00001.RAS", "00002.RAS", "00030.RAS",
                                            "RunId001-s0001-c1-s0017-w280-n1.RAS", "XLIinfo.mws", "B00004.mws"};
  const std::vector<std::string> others = {"00001.RA1", "0001.RAS", "000010.RAS", "RunId001-s0001.RAS",
                                           "00001.IPS", "notes.txt", "A00001.MWS", "sim.abr"};
  const std::vector<std::string> users = {"00031.RAS", "RunId009-s0001-c1-s0001-w999-n1.RAS", "00029.RAS"};
  for (const auto& names : {earlier, others, users})
    for (const std::string& name : names) std::ofstream(dir_ / name) << "earlier";
  // What an earlier simulation wrote, as its list in the folder says; one of
  // its files the user has changed since.
  for (const std::string& name : earlier) ASSERT_TRUE(SimulatedFileLedgerAdd((dir_ / name).string()));
  ASSERT_TRUE(SimulatedFileLedgerAdd((dir_ / "00029.RAS").string()));
  std::ofstream(dir_ / "00029.RAS", std::ios::app) << " and my note";
  fs::create_directories(dir_ / "00003.RAS");  // a folder, whatever its name
  SimOutputCreatedFilesClear();  // a new job

  XLIINFOWRITE(0, 2);
  Write();  // scan 2

  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.insert(entry.path().filename().string());
  std::set<std::string> expected(others.begin(), others.end());
  expected.insert(users.begin(), users.end());
  expected.insert({"XLIinfo.RAS", "00002.RAS", "00003.RAS", kSimulatedFileLedgerName});
  EXPECT_EQ(left, expected);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  EXPECT_NE(Lines(dir_ / "XLIinfo.RAS")[1].find("Simulation using control file"), std::string::npos);
  EXPECT_EQ(Lines(File()).size(), 7u) << "scan 2 written anew";
  // The job's own files are not an earlier set: its next scans keep them.
  XLIINFOWRITE(0, 2);
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(ScanFilesWrite, SeveralRunsWriteIntoRunSubfolders) {
  RUNINFO::NRUNS = 2;
  Write();
  EXPECT_TRUE(fs::exists(dir_ / "run01" / "00002.RAS"));
  RUNINFO::NRUNS = 1;
}

// Over 10,000 points of zero signal the written values have the set mean and
// standard deviation within sampling error.
TEST_F(ScanFilesWrite, NoiseHasTheSetMeanAndDeviation) {
  Grid(10000, 0.0001, [](double) { return 0.0; });
  CLAVERIEINFO::NOISEYSTDDEV(1) = 0.01;
  SeedUniformRandom(3);
  Write();
  const std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 10002u);  // no room for leading points
  double sum = 0.0, sum2 = 0.0;
  for (size_t i = 2; i < lines.size(); ++i) {
    std::istringstream line(lines[i]);
    double r = 0.0, s = 0.0;
    line >> r >> s;
    sum += s;
    sum2 += s * s;
  }
  const double n = 10000.0;
  const double mean = sum / n;
  const double sd = std::sqrt(sum2 / n - mean * mean);
  EXPECT_NEAR(mean, 0.0, 4 * 0.01 / std::sqrt(n));
  EXPECT_NEAR(sd, 0.01, 4 * 0.01 / std::sqrt(2 * n));
}

// Developer option 6: encoded signals, scan files that read back as their
// encoding, speeds and temperatures rising with the scan.
TEST_F(ScanFilesWrite, SyntheticTestDataEncodesRunScanAndPoint) {
  SCANDATA::SIM.deallocate();
  SCANDATA::SIM.allocate(5, 1, 10, 2);
  OBJECTIVE::SIMRADIUS.deallocate();
  OBJECTIVE::SIMRADIUS.allocate(5, 1, 2);
  for (int32_t run = 1; run <= 2; ++run) {
    CLAVERIEINFO::DR(1, run) = 0.2;
    for (int32_t i = 1; i <= 5; ++i) OBJECTIVE::SIMRADIUS(i, 1, run) = 6.0 + 0.2 * (i - 1);
  }
  const std::vector<double> times{60, 120, 180, 240, 300, 360, 420, 480, 540, 600};
  SIMTESTDATA(0, times.data(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "00001.RAS"));
  EXPECT_EQ(SCANDATA::SIM(5, 1, 1, 1), 0.0);
  SIMTESTDATA(3, times.data(), 2);
  EXPECT_EQ(SCANDATA::SIM(4, 1, 3, 2), 10020003.0);
  SIMTESTDATA(10, times.data(), 1);
  EXPECT_TRUE(fs::exists(dir_ / "XLIinfo.RAS"));
  const std::vector<std::string> first = Lines(dir_ / "00001.RAS");
  const std::vector<std::string> last = Lines(dir_ / "00010.RAS");
  EXPECT_EQ(first[1].substr(0, 20), "R 1 20.1  5009 00000");
  EXPECT_EQ(last[1].substr(0, 20), "R 1 21.0  5099 00006");
  ASSERT_EQ(last.size(), 7u);
  for (int i = 0; i < 5; ++i) {
    std::istringstream line(last[static_cast<size_t>(2 + i)]);
    double r = 0.0, s = 0.0;
    line >> r >> s;
    EXPECT_EQ(s, 9.0e4 + i);
  }
}

// The last wavelength of a multi-wavelength scan carries the scan's time, the
// earlier ones the time less the schedule's delays after them.
TEST_F(ScanFilesWrite, MultiWavelengthScanWritesOneRunIdFilePerWavelength) {
  RUNINFO::ISMULTIWL(1) = 3;
  RUNINFO::NWAVELENGTHS(1) = 3;
  RUNINFO::RPM(1) = 50000.0;
  RunWavelengthsSet({2800, 2600, 2300});
  const RUNINFO::RUNRECORDTYPE schedule[] = {{0, 280, 10.0f, 5.0f}, {1, 260, 20.0f, 0.0f}, {2, 230, 1.0f, 1.0f}};
  ASSERT_EQ(RUNRECORDS_SET(1, 3, 1, schedule), 0);
  SCANDATA::SIM.deallocate();
  SCANDATA::SIM.allocate(5, 3, 2, 1);
  MWLSCANFILESWRITE(2, 1000.0, 20.0, 1.0e6, 1);
  RUNRECORDS_FREE();
  struct Expected {
    const char* name;
    const char* time;
  };
  for (const Expected e : {Expected{"RunId001-s0001-c1-s0002-w280-n1.RAS", " 0000965 "},
                           Expected{"RunId001-s0001-c1-s0002-w260-n1.RAS", " 0000980 "},
                           Expected{"RunId001-s0001-c1-s0002-w230-n1.RAS", " 0001000 "}}) {
    const std::vector<std::string> lines = Lines(dir_ / e.name);
    ASSERT_EQ(lines.size(), 7u) << e.name;
    EXPECT_EQ(lines[1].substr(14, 9), e.time) << e.name;
    EXPECT_EQ(lines[1].substr(9, 5), "50000");
  }
}

}  // namespace
}  // namespace brunvel
