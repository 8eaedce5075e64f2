// The fit driver's ways out: a control file that is not handed over, a run
// whose cell data cannot be read, a log that cannot be opened, the equilibrium
// calculator's one solve; each with its status, its text on the fit screen and
// every unit closed. Also the extinction-coefficient debug listing.
#include "core/fit/fit_driver.h"

#include "core/fit/extcoeff_listing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/run_data_services.h"
#include "core/data/services/unit_table.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/setup/fit_log.h"
#include "core/output/report_document.h"
#include "tests/core/chemistry/equilibrium_models.h"
#include "tests/core/fit/velocity_fit_handover.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/ordinary_user_rights.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using namespace DATAXFERCONTROL;

using testing::VelocityFitHandOver;

class FitDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = (dir_ / "fit run.abc").string();
    std::ofstream(control_, std::ios::binary) << "Brunvel control file\r\n";
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    runDataServices().controlFileReadCore = [this](const std::string&, bool, std::string& message) {
      VelocityFitHandOver();
      XF_OPARREPT.PRODUCE = 1;
      XF_OPARREPT.TYPE = 1;  // plain text
      XF_OPARLOGS.PRODUCE2 = 1;  // the text log only
      message = handOverMessage_;
      return handOverStatus_;
    };
  }
  void TearDown() override {
    ALLOCFAILURE_CLEAR();
    TheReportDocument().clear();
    REPORTLINES::REPORTLINEMAX = 0;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
  }
  int32_t Run(int32_t eqcalc = 0) {
    int32_t kincalc = 0, status = 99;
    FITTER_MAIN(control_, eqcalc, kincalc, status, RunDataJob(nullptr));  // the readers are fakes
    return status;
  }
  static std::string StatusText() { return FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1); }
  static void ExpectUnitsClosed() {
    EXPECT_FALSE(UNITTABLE::UnitIsOpen(kTextLogUnit));
    EXPECT_FALSE(UNITTABLE::UnitIsOpen(kXmlLogUnit));
  }

  testing::TempDir dir_;
  testing::ScopedTable<RunDataServices> services_{runDataServices()};
  std::string control_;
  int32_t handOverStatus_ = 0;
  std::string handOverMessage_;
};

TEST_F(FitDriverTest, EachHandOverStatusGivesItsOwnText) {
  struct Case {
    int32_t status;
    const char* message;
    std::string text;
  };
  for (const Case& c : {Case{2, "", "Too many equations"}, Case{4, "No reader: not read.", "No reader: not read."},
                        Case{6, "The table of fit parameters could not be allocated.",
                             "The table of fit parameters could not be allocated."}}) {
    SCOPED_TRACE(c.status);
    handOverStatus_ = c.status;
    handOverMessage_ = c.message;
    EXPECT_EQ(Run(), c.status);
    EXPECT_EQ(StatusText(), "\b" + c.text);  // the failure display code, then the text
    ExpectUnitsClosed();
  }
  EXPECT_EQ(HandOverStatusText(22, ""), IncorrectComponentsText(2));
}

TEST_F(FitDriverTest, AnUnreadableCellFileStopsTheRunAndFinishesTheReport) {
  runDataServices().cellDataFileRead = nullptr;  // no run can be read
  // An error, not a user's stop: its own status and report line.
  EXPECT_EQ(Run(), FITDRIVER::kFitErrorStatus);
  const std::string text = StatusText();
  EXPECT_EQ(text.rfind("\bErrors occurred while reading the cell data file for run 1.\nFile was /data/cell1.abr\nError code ",
                       0),
            0u)
      << text;
  ExpectUnitsClosed();
  EXPECT_EQ(FITINFO::NFITS, 0);
  const std::string report = TheReportDocument().plainText();
  EXPECT_NE(report.find("Fit stopped by an error at "), std::string::npos) << report;
  EXPECT_EQ(report.find("interrupted by user"), std::string::npos);
  EXPECT_NE(report.find("Elapsed time was 00:00:0"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "fit run_Report.txt"));  // unnumbered: NUMBERSEQ is off
  EXPECT_TRUE(std::filesystem::exists(dir_ / "fit run_Log001.txt"));
}

TEST_F(FitDriverTest, TheEquilibriumCalculatorSolvesRunOnesMixtureAndReturnsAtOnce) {
  // A + B <=> AB loaded in mol/L: AB = K (a0 - AB)(b0 - AB), the smaller root.
  const double K = 1e6, a0 = 1e-5, b0 = 3e-5;
  runDataServices().controlFileReadCore = [&](const std::string&, bool, std::string&) {
    VelocityFitHandOver();
    equilibrium_test::HeteroModel(K);
    XF_KEQ(1) = K;
    for (int c = 1; c <= 2; ++c) {
      XF_LOADCONCCALCTYPE(1, c) = 0;
      XF_LOADCONCUNITS(1, c) = 1;
      XF_LOADCONC_LOG(1, c) = 0;
    }
    XF_LOADCONC(1, 1) = a0;
    XF_LOADCONC(1, 2) = b0;
    return 0;
  };
  EXPECT_EQ(Run(1), 0);
  ExpectUnitsClosed();
  const double sum = a0 + b0 + 1.0 / K;
  const double ab = (sum - std::sqrt(sum * sum - 4.0 * a0 * b0)) / 2.0;
  EXPECT_NEAR(EQUILIBRIUMSOLVERS::EQCONCOUT(3, 1), ab, 1e-9 * ab);
  EXPECT_NEAR(EQUILIBRIUMSOLVERS::EQCONCOUT(1, 1), a0 - ab, 1e-9 * a0);
  EXPECT_NEAR(EQUILIBRIUMSOLVERS::EQCONCOUT(2, 1), b0 - ab, 1e-9 * b0);
  EXPECT_TRUE(TheReportDocument().plainText().empty());  // no report for the calculator
}

TEST_F(FitDriverTest, AnUnwritableLogFolderEndsTheRunWithTheFileNamed) {
  control_ = (dir_ / "no such folder" / "fit run.abc").string();
  const int32_t status = Run();
  EXPECT_GT(status, 0);
  const std::string text = StatusText();
  EXPECT_NE(text.find("no such folder/fit run_Log"), std::string::npos) << text;
  ExpectUnitsClosed();
}

// The files of the test's folder but the control file, by name.
std::vector<std::string> OutputsIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() != ".abc") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FitDriverOutputTest : public FitDriverTest {
 protected:
  void SetUp() override {
    FitDriverTest::SetUp();
    prompts_ = promptServices();
    promptServices().message = [this](const PromptRequest& request) {
      boxes_.push_back(request.text);
      return PromptAnswer::Ok;
    };
  }
  void TearDown() override {
    promptServices() = prompts_;
    UNITTABLE::UNIT_OPENFAILURES_CLEAR();
    FitDriverTest::TearDown();
  }
  PromptServices prompts_;
  std::vector<std::string> boxes_;
};

// A disk that fills up while the run writes: every file may grow to 300
// bytes, then the system refuses the write (the file-size limit of the
// process, with its signal ignored, gives the error a full disk gives a
// writer: the write fails, the bytes before it stay). The run stops, one box
// names the file and the cause in words, and what was cut short is marked.
TEST_F(FitDriverOutputTest, AFullDiskStopsTheRunNamesTheFileAndLeavesNothingThatLooksWhole) {
  int32_t status = 0;
  {
    const testing::FileSizeLimit limit(300);
    ASSERT_TRUE(limit.set());
    status = Run();
  }

  EXPECT_EQ(status, FITDRIVER::kUnitOpenFailureStatus);
  std::string shown;
  for (const std::string& box : boxes_) shown += "\n---\n" + box;
  // At most the box of a minimum file and the run's own at its end.
  ASSERT_GE(boxes_.size(), 1u);
  ASSERT_LE(boxes_.size(), 2u) << shown;
  const std::string& last = boxes_.back();
  EXPECT_EQ(last.rfind("The run was stopped because its results could not be written:\nThe file ", 0), 0u) << shown;
  EXPECT_NE(last.find("could not be written: it would exceed the file-size limit"),
            std::string::npos)
      << shown;
  EXPECT_NE(StatusText().find(last), std::string::npos);
  ExpectUnitsClosed();
  // The log was cut short and says so by its name; no report claims to be
  // finished, or to be coming.
  const std::vector<std::string> outputs = OutputsIn(dir_.path());
  EXPECT_NE(std::find(outputs.begin(), outputs.end(), "fit run_Log001.txt.incomplete"), outputs.end());
  for (const std::string& name : outputs)
    EXPECT_TRUE(name.ends_with(".incomplete")) << name << " is left as if it were whole";
}

// An experiment folder the user may not write in: the run ends before its
// fit with one box naming the file and saying why, and writes nothing. (A
// superuser writes anywhere: the run then takes another user's rights.)
TEST_F(FitDriverOutputTest, AReadOnlyFolderEndsTheRunWithOneBoxAndWritesNothing) {
  namespace fs = std::filesystem;
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(control_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  int32_t status = 0;
  std::string unavailable;
  {
    const testing::OrdinaryUserRights rights;
    unavailable = rights.unavailable();
    if (unavailable.empty()) status = Run();
  }
  fs::permissions(dir_.path(), fs::perms::owner_all);
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;

  EXPECT_EQ(status, FITDRIVER::kUnitOpenFailureStatus);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("fit run_Log001.txt (details of fit): its folder is read-only for you"), std::string::npos)
      << boxes_[0];
  ExpectUnitsClosed();
  EXPECT_TRUE(OutputsIn(dir_.path()).empty());
  EXPECT_TRUE(TheReportDocument().plainText().empty());
}

TEST(ExtCoeffListing, ListsEachRunsWavelengthsAndSpeciesInFixedColumns) {
  RUNINFO::NRUNS = 1;
  COMMON_SPECIES::NSPECIES = 2;
  COMMON_SPECIES::SPECIESNAME(1) = "A";
  COMMON_SPECIES::SPECIESNAME(2) = "Dimer";
  RUNINFO::NWL(1) = 2;
  SCANDATA::WAVELENGTHS.deallocate();  // whatever shape an earlier test left
  COMMON_SPECIES::EXTCOEFF.deallocate();
  ASSERT_EQ(SCANDATA::WAVELENGTHS.allocate(2, 1), 0);
  SCANDATA::WAVELENGTHS(1, 1) = 2800;
  SCANDATA::WAVELENGTHS(2, 1) = 2305;
  ASSERT_EQ(COMMON_SPECIES::EXTCOEFF.allocate(2, 2, 1), 0);
  COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 1.5;
  COMMON_SPECIES::EXTCOEFF(2, 1, 1) = 3.0;
  COMMON_SPECIES::EXTCOEFF(1, 2, 1) = 0.25;
  COMMON_SPECIES::EXTCOEFF(2, 2, 1) = 0.5;
  EXPECT_EQ(ExtCoeffListingText(),
            "ExtCoeff for run 1\n"
            "            nm               A           Dimer\n"
            "    1  280.000     1.500000000     3.000000000\n"
            "    2  230.500     0.250000000     0.500000000\n");
  SCANDATA::WAVELENGTHS.deallocate();
  COMMON_SPECIES::EXTCOEFF.deallocate();
}

}  // namespace
}  // namespace brunvel
