// Spectrum tables of a multi-wavelength run: look-ups, the reading of the
// species, noise and standard-deviation files, the check and the
// whole-nanometre resampling. The spectrum reader is a fake over fixed tables.
#include "core/analysis/spectrum_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/ext_coeff_reference.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/species_records.h"
#include "core/data/records/spectral_table_arrays.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/run_data_services.h"
#include "tests/core/data/trace_recorder.h"
#include "tests/support/scoped_table.h"

namespace SPECTRUMTABLES {
namespace {

using brunvel::testing::ScopedTable;

// Checks the single look-up first, then whole preparations of a run through DECONVOLVESPECTRA. In
// the fixture a test puts tables into files_, writes the path fields and calls Prepare, which gets
// its tables from the fake reader. Results are then read from the global records, while reads_ and
// boxes_ show which paths were asked for and which messages were raised. Wavelengths are in tenths
// of a nanometre, so 2800 is reported as 280.0 nm. The records outlive a test, so SetUp puts the
// simulation flags, the cell weight and the species paths back first.
TEST(SpectrumValueAt, ExactInterpolatedAndOutsideTheTable) {
  const std::vector<KEYEDVALUE> table{{1.0, 2800}, {0.95, 2810}, {2.0, 2850}};
  struct Case {
    int32_t n, wavelength;
    double value;
  };
  // 2830 lies halfway between 2810 and 2850, giving 0.95 + 0.5 · (2.0 − 0.95) = 1.475. Nothing is
  // extrapolated: beyond the first n entries the value is 0.0, so with n = 2 the table ends at
  // 2810 and 2850 yields 0.0 although a third entry holds it.
  for (const Case& c :
       {Case{3, 2810, 0.95}, Case{3, 2830, 0.95 + 0.5 * 1.05}, Case{3, 2805, 0.975}, Case{3, 2799, 0.0},
        Case{3, 2851, 0.0}, Case{3, 2850, 2.0}, Case{2, 2850, 0.0}, Case{0, 2800, 0.0}, Case{-1, 2800, 0.0}})
    EXPECT_DOUBLE_EQ(SPECTRUM_VALUEAT(table, c.n, c.wavelength), c.value) << c.n << " " << c.wavelength;
}

// A run of three columns, its species files in a fake reader.
class SpectrumRun : public ::testing::Test {
 protected:
  // The ScopedTable members are constructed before SetUp runs, so they receive the service tables
  // before the fakes go in. Both fakes capture this and must not be called once the fixture is
  // gone.
  void SetUp() override {
    brunvel::runDataServices().spectrumFileRead = [this](const std::string& path, int32_t& count,
                                                         std::span<KEYEDVALUE> table, int32_t&) {
      // The path is logged before the look-up, so a read that fails still shows up in reads_.
      reads_.push_back(path);
      const auto found = files_.find(path);
      if (found == files_.end()) return 2;  // as a failed open
      // An entry with an empty table stands for a file that opens but has no data, with a code
      // distinct from the failed open. On either failure count and table stay untouched.
      if (found->second.empty()) return -2;
      for (size_t i = 0; i < found->second.size(); ++i) table[i] = found->second[i];
      count = static_cast<int32_t>(found->second.size());
      return 0;
    };
    brunvel::promptServices().message = [this](const brunvel::PromptRequest& request) {
      boxes_.push_back(request.caption + ": " + request.text);
      return brunvel::PromptAnswer::Ok;
    };
    FITINFO::SIMULATION = 0;
    FITINFO::SIMULATIONWRITESSCANS = 0;
    RUNINFO::cellWeight(1) = {};
    // Tests that need the reference coefficients allocate them themselves and expect status 0, so
    // an array left by an earlier test has to go first.
    COMMON_SPECIES::EXTCOEFFREF.deallocate();
    for (const auto& [k, name] : {std::pair{1, "Monomer"}, std::pair{2, "Dimer"}, std::pair{3, "Trimer"}})
      COMMON_SPECIES::SPECIESNAME(k) = name;
    Columns({2800, 2810, 2830}, 3);
  }
  // Sets the wavelength columns of run 1 and the species count. It also puts every species path
  // back to "[none]", so a test must call it before it assigns its own paths.
  void Columns(const std::vector<int32_t>& wavelengths, int32_t species) {
    COMMON_SPECIES::NSPECIES = species;
    RUNINFO::NWAVELENGTHS(1) = static_cast<int32_t>(wavelengths.size());
    int32_t status = -1;
    SCANDATA::Deconvolution_Allocate(status, static_cast<int32_t>(wavelengths.size()), 1);
    // A failed assertion here leaves Columns but not the calling test, which would carry on with
    // the columns unset.
    ASSERT_EQ(status, 0);
    for (size_t l = 0; l < wavelengths.size(); ++l)
      SCANDATA::WAVELENGTHS(static_cast<int32_t>(l) + 1, 1) = wavelengths[l];
    for (int k = 1; k <= brunvel::kMaxSpecies; ++k) RUNINFO::EXTCOEFFPATH(k, 1) = "[none]";
  }
  // The first and last entries start at 7 so that a 0 there proves the call wrote them. After a
  // failed read the third entry names the species and the fourth carries the reader's code. A
  // noCheck of 0 lets the value check raise its box and −1 keeps it silent.
  std::array<int32_t, 4> Prepare(int32_t noCheck) {
    std::array<int32_t, 4> status{7, 1, 1, 7};
    DECONVOLVESPECTRA(1, status, noCheck);
    return status;
  }
  double E(int k, int l) { return COMMON_SPECIES::EXTCOEFF(k, l, 1); }

  ScopedTable<brunvel::RunDataServices> services_{brunvel::runDataServices()};
  ScopedTable<brunvel::PromptServices> prompts_{brunvel::promptServices()};
  std::map<std::string, std::vector<KEYEDVALUE>> files_;
  std::vector<std::string> reads_;
  std::vector<std::string> boxes_;
};

TEST_F(SpectrumRun, FilesAreSortedMatchedAndNoneIsSkipped) {
  files_["a.txt"] = {{3.0, 2830}, {0.95, 2810}, {1.0, 2800}};  // out of order
  files_["b.txt"] = {{2.0, 2790}, {4.0, 2850}};
  RUNINFO::EXTCOEFFPATH(1, 1) = "a.txt";
  RUNINFO::EXTCOEFFPATH(2, 1) = "b.txt";
  EXPECT_EQ(Prepare(0), (std::array<int32_t, 4>{0, 1, 1, 0}));
  EXPECT_EQ(E(1, 1), 1.0);
  EXPECT_EQ(E(1, 2), 0.95);
  EXPECT_EQ(E(1, 3), 3.0);
  // 2810 is 20 of the 60 units from 2790 to 2850, so the value is 2.0 + 2.0 / 3 ≈ 2.667. Neither
  // end of the file is itself a column of the run.
  EXPECT_DOUBLE_EQ(E(2, 2), 2.0 + 2.0 * 20.0 / 60.0);
  for (int l = 1; l <= 3; ++l) EXPECT_EQ(E(3, l), 5.0e10);  // "[none]": neither read nor checked
  EXPECT_EQ(reads_, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(RUNINFO::EXTCOEFFPATH(1, 1)[5], '\0');  // the field is terminated in place
}

TEST_F(SpectrumRun, AFailedFileStopsTheLaterSpeciesAndTheCheckStillRuns) {
  files_["a.txt"] = {{1.0, 2800}, {1.0, 2810}, {1.0, 2830}};
  // The third file is good, so its absence from reads_ can come only from the failure of the
  // second.
  files_["c.txt"] = files_["a.txt"];
  files_["b.txt"] = {};  // no data line
  RUNINFO::EXTCOEFFPATH(1, 1) = "a.txt";
  RUNINFO::EXTCOEFFPATH(2, 1) = "b.txt";
  RUNINFO::EXTCOEFFPATH(3, 1) = "c.txt";
  brunvel::testing::TraceRecorder traces;
  // The third entry is species 2 and the last is −2, the reader's code for a table without data.
  EXPECT_EQ(Prepare(0), (std::array<int32_t, 4>{2, 1, 2, -2}));
  EXPECT_EQ(reads_, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(E(3, 1), 5.0e10);
  ASSERT_FALSE(traces.lines().empty());
  EXPECT_EQ(traces.lines()[0],
            "\nCellDataRead_ExtCoeff error%code=-2 iSpecies=2 nSpecies=3 path=\"b.txt\" ecPath=\"b.txt\" e(1)=( "
            "1.2345600000000000E+05789)");
  ASSERT_EQ(boxes_.size(), 1u);  // species 2 and 3 still hold 5e10: six entries, one box
  // First in words: the species, the wavelength and the file.
  EXPECT_EQ(boxes_[0].substr(0, boxes_[0].find('\n')),
            "Error, missing extinction coeff: Species Dimer has no usable extinction coefficient at 280.0 nm in its "
            "spectrum file b.txt.");
  EXPECT_NE(boxes_[0].find("\n6 missing or unusable values in run 1:\nCellDataRead_ExtCoeff badCount=1 iSpecies=2 "),
            std::string::npos)
      << boxes_[0];
}

TEST_F(SpectrumRun, TheCheckReportsEveryBadValueInOneBoxAndTracesEach) {
  Columns({2800, 2810, 2820, 2830, 2840, 2850, 2860}, 1);
  // Places values on and just past the limits: 100.0 and −1.0 are accepted, 100.0001 and −1.0001
  // are not, and 0.0 is rejected although it lies between them.
  files_["a.txt"] = {{100.0, 2800}, {-1.0, 2810}, {0.0, 2820}, {100.0001, 2830}, {-1.0001, 2840}, {NAN, 2850}};
  RUNINFO::EXTCOEFFPATH(1, 1) = "a.txt";
  brunvel::testing::TraceRecorder traces;
  EXPECT_EQ(Prepare(0)[0], 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].rfind("Error, missing extinction coeff: Species Monomer has no usable extinction coefficient at "
                            "282.0 nm in its spectrum file a.txt.\n",
                            0),
            0u)
      << boxes_[0];
  // 0.0, 100.0001, -1.0001, NaN and 2860, beyond the table (0.0).
  EXPECT_NE(boxes_[0].find("5 missing or unusable values in run 1:\nCellDataRead_ExtCoeff badCount=1 iSpecies=1 "
                           "iWL=3 extCoeff(iSpecies, iWL, 1)= 0.0000000000000000E+00\n"),
            std::string::npos)
      << boxes_[0];
  EXPECT_EQ(boxes_[0].find("..."), std::string::npos);
  int bad = 0;
  for (const auto& line : traces.lines()) bad += line.rfind("\nCellDataRead_ExtCoeff badCount=", 0) == 0 ? 1 : 0;
  EXPECT_EQ(bad, 5);

  boxes_.clear();
  // The same bad values are prepared again, so the empty box list shows the effect of noCheck
  // alone.
  Prepare(-1);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SpectrumRun, StandardDeviationsAreSortedAndAFailureIsReported) {
  files_["sd.txt"] = {{0.02, 2830}, {0.01, 2800}};
  RUNINFO::cellWeight(1).type = 4;
  std::snprintf(RUNINFO::cellWeight(1).stdDevFile, 261, "%s", "sd.txt");
  EXPECT_EQ(Prepare(0)[0], 0);
  // Once sorted, the table runs from 0.01 at 2800 to 0.02 at 2830. Column 2 at 2810 is a third of
  // the way, about 0.01333.
  EXPECT_DOUBLE_EQ(SCANDATA::WLSTDDEV(2, 1), 0.01 + 0.01 / 3.0);
  EXPECT_TRUE(boxes_.empty());

  files_["sd.txt"] = {{0.02, 2830}, {0.01, 2805}};  // the first column lies below the file
  Prepare(0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].rfind("Error, missing extinction coeff: There is no usable standard deviation at 280.0 nm in "
                            "the standard-deviation file sd.txt.\n",
                            0),
            0u)
      << boxes_[0];
  EXPECT_NE(boxes_[0].find("CellDataRead_StdDev badCount=1 iWL=1 stdDev(iWL, 1)="), std::string::npos);

  std::snprintf(RUNINFO::cellWeight(1).stdDevFile, 261, "%s", "missing.txt");
  // This path has no entry in files_, so the reader returns 2. kStdDevFileSpecies takes the place
  // of a species number to tell this file from a species file.
  EXPECT_EQ(Prepare(-1), (std::array<int32_t, 4>{2, 1, kStdDevFileSpecies, 2}));
  // The preparation before this one gave column 3 the value 0.02, so 0.0 shows that a failed read
  // does not leave old deviations behind.
  EXPECT_EQ(SCANDATA::WLSTDDEV(3, 1), 0.0);
}

TEST_F(SpectrumRun, ASimulationFillsTheNoiseAndTheReferenceCoefficients) {
  FITINFO::SIMULATION = 1;
  DATAXFERCONTROL::XF_NOISESTDDEV = 0.004;
  RUNINFO::NOISESPECTRUMPATH = "";
  ASSERT_EQ(COMMON_SPECIES::EXTCOEFFREF.allocate(3), 0);
  files_["a.txt"] = {{1.0, 2800}, {2.0, 2810}};
  RUNINFO::EXTCOEFFPATH(1, 1) = "a.txt";
  // The species file ends at 2810, so the column at 2830 gets 0.0. The check is off because it
  // would report that value.
  Prepare(-1);
  for (int l = 1; l <= 3; ++l) EXPECT_EQ(CLAVERIEINFO::NOISEYSTDDEV(l), 0.004);
  // The reference entry of species 1 takes the wavelength and coefficient of the first column.
  EXPECT_EQ(COMMON_SPECIES::EXTCOEFFREF(1).WAVELENGTH, 2800);
  EXPECT_EQ(COMMON_SPECIES::EXTCOEFFREF(1).VALUE, 1.0);

  files_["n"] = {{0.1, 2800}, {0.3, 2830}};  // a one-character name is a file
  RUNINFO::NOISESPECTRUMPATH = "n";
  Prepare(-1);
  // 2810 is a third of the way from 2800 to 2830, so the noise there is 0.1 + 0.2 / 3 ≈ 0.1667.
  EXPECT_DOUBLE_EQ(CLAVERIEINFO::NOISEYSTDDEV(2), 0.1 + 0.2 / 3.0);
  FITINFO::SIMULATION = 0;
}

TEST_F(SpectrumRun, ABlankFileNameIsReadAndFails) {
  RUNINFO::EXTCOEFFPATH(1, 1) = "";
  EXPECT_EQ(Prepare(-1), (std::array<int32_t, 4>{2, 1, 1, 2}));
  EXPECT_EQ(reads_, (std::vector<std::string>{""}));
}

TEST_F(SpectrumRun, ResamplingOntoWholeNanometres) {
  Columns({2800, 2805, 2812}, 2);
  ASSERT_EQ(COMMON_SPECIES::EXTCOEFFREF.allocate(2), 0);
  COMMON_SPECIES::EXTCOEFFREF(1).VALUE = 0.5;
  COMMON_SPECIES::EXTCOEFFREF(2).VALUE = 0.6;
  for (int k = 1; k <= 2; ++k)
    for (int l = 1; l <= 3; ++l) COMMON_SPECIES::EXTCOEFF(k, l, 1) = 10.0 * k + l;
  EXTCOEFF_NMRESAMPLE();
  // The whole nanometres within 2800 to 2812 are 2800 and 2810, so three columns shrink to two.
  EXPECT_EQ(RUNINFO::NWAVELENGTHS(1), 2);
  // The fraction of 2810 between 2805 and 2812 is formed in single precision and then widened. A
  // fraction computed in double would differ by more than EXPECT_DOUBLE_EQ allows.
  const double f = static_cast<double>(5.0f / 7.0f);
  // The first column takes the reference value 0.5, not the 11.0 stored there before. The second
  // is interpolated to about 12.714.
  EXPECT_EQ(E(1, 1), 0.5);
  EXPECT_DOUBLE_EQ(E(1, 2), (1.0 - f) * 12.0 + f * 13.0);
  EXPECT_EQ(E(2, 1), 0.6);
  EXPECT_DOUBLE_EQ(E(2, 2), (1.0 - f) * 22.0 + f * 23.0);
  // The wavelength table keeps its old entries; the resampling changes the count and the
  // coefficients.
  EXPECT_EQ(SCANDATA::WAVELENGTHS(3, 1), 2812);
}

}  // namespace
}  // namespace SPECTRUMTABLES
