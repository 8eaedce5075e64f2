// The developer choice: the selection opens on test 6, lists its forty
// entries with empty, disabled parameters, runs only the chosen test, runs
// nothing on Cancel or outside developer mode; the moment test writes into
// the developer test folder.
#include "ui/developer/developer_tests_workflow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>

#include "config/preference_set.h"
#include "core/data/services/job_gate.h"
#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/developer/test_stuff_selection_dlg.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {
namespace {

using testing::Child;

// Runs the developer test selection against a table of six counters in place of real tests, so
// that a choice shows up as exactly one increment. The workflow waits on its dialog, so the code
// that presses its buttons is registered with WhenShown before the workflow is opened. The last
// two tests use the real tests instead, with their output folder pointed at a temporary directory
// through the profile. Developer mode is a global preference; it is switched on for each test and
// put back afterwards.
class DeveloperTestsWorkflowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = thePreferences.developerMode;
    thePreferences.developerMode = true;
    PromptService::SetAnswerer(&answerer_);
    // The index is captured by value, so each entry keeps its own counter: slot 0 counts test 1
    // and slot 5 counts test 6.
    for (size_t i = 0; i < tests_.size(); ++i) tests_[i] = [this, i] { ++runs_[i]; };
  }
  void TearDown() override {
    PromptService::SetAnswerer(nullptr);
    thePreferences.developerMode = saved_;
  }

  bool saved_ = false;
  testing::ScriptedAnswerer answerer_;
  DeveloperTestTable tests_;
  std::array<int, 6> runs_{};
};

TEST_F(DeveloperTestsWorkflowTest, TheSelectionListsItsEntriesAndOpensOnTestSix) {
  TestStuffSelectionDlg dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Test stuff selection");
  EXPECT_EQ(dialog.namedTests, 6);
  EXPECT_EQ(dialog.testNumber, 6);
  // Entry ids are zero-based and test numbers one-based, so offset 5 is test 6.
  EXPECT_TRUE(Child<QRadioButton>(dialog, TestStuffSelectionDlg::kEntryFirst + 5)->isChecked());
  // The captions of the named tests begin with a space, those of the unused entries do not; both
  // are compared exactly.
  EXPECT_EQ(Child<QRadioButton>(dialog, TestStuffSelectionDlg::kEntryFirst)->text(), " 1 File locate using regex");
  EXPECT_EQ(Child<QRadioButton>(dialog, TestStuffSelectionDlg::kEntryFirst + 2)->text(), " 3 Std dev of moments test");
  EXPECT_EQ(Child<QRadioButton>(dialog, TestStuffSelectionDlg::kEntryFirst + 6)->text(), "7 [unused]");
  EXPECT_EQ(Child<QRadioButton>(dialog, TestStuffSelectionDlg::kEntryFirst + 39)->text(), "40 [unused]");
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(Child<QLineEdit>(dialog, TestStuffSelectionDlg::kParamFirst + k)->text().isEmpty());
    EXPECT_FALSE(Child<QLineEdit>(dialog, TestStuffSelectionDlg::kParamFirst + k)->isEnabled());
    EXPECT_FALSE(Child<QLabel>(dialog, TestStuffSelectionDlg::kParamLabelFirst + k)->isEnabled());
  }
  EXPECT_EQ(Child<QPushButton>(dialog, TestStuffSelectionDlg::kRunButton)->text(), "Run selected test");
  EXPECT_EQ(Child<QPushButton>(dialog, TestStuffSelectionDlg::kCancelButton)->text(), "Cancel-don't run any test");
  Child<QRadioButton>(dialog, TestStuffSelectionDlg::kEntryFirst + 1)->click();
  EXPECT_EQ(dialog.testNumber, 2);
  testing::Screenshot(dialog, "test_stuff_selection_dlg");
}

TEST_F(DeveloperTestsWorkflowTest, EachChoiceRunsOnlyItsOwnTest) {
  // Choices 7 and 40 are selectable but lie beyond the six tests in the table, so for them every
  // counter must stay at zero.
  for (int choice : {1, 2, 3, 4, 5, 6, 7, 40}) {
    SCOPED_TRACE(choice);
    // The counters are shared by all passes and must start again from zero for each choice.
    runs_ = {};
    testing::WhenShown<TestStuffSelectionDlg>([choice](TestStuffSelectionDlg& dialog) {
      Child<QRadioButton>(dialog, TestStuffSelectionDlg::kEntryFirst + choice - 1)->click();
      Child<QPushButton>(dialog, TestStuffSelectionDlg::kRunButton)->click();
    });
    DeveloperTestsOpen(WorkflowContext{}, tests_);
    for (int test = 1; test <= 6; ++test) EXPECT_EQ(runs_[static_cast<size_t>(test - 1)], test == choice ? 1 : 0);
  }
}

TEST_F(DeveloperTestsWorkflowTest, CancelRunsNothingAndRunWithoutAChoiceRunsTestSix) {
  testing::WhenShown<TestStuffSelectionDlg>(
      [](TestStuffSelectionDlg& dialog) { Child<QPushButton>(dialog, TestStuffSelectionDlg::kCancelButton)->click(); });
  DeveloperTestsOpen(WorkflowContext{}, tests_);
  EXPECT_EQ(runs_, (std::array<int, 6>{}));
  // No radio button is clicked here, so the dialog's initial selection decides and only the last
  // counter rises.
  testing::WhenShown<TestStuffSelectionDlg>(
      [](TestStuffSelectionDlg& dialog) { Child<QPushButton>(dialog, TestStuffSelectionDlg::kRunButton)->click(); });
  DeveloperTestsOpen(WorkflowContext{}, tests_);
  EXPECT_EQ(runs_, (std::array<int, 6>{0, 0, 0, 0, 0, 1}));
}

TEST_F(DeveloperTestsWorkflowTest, NothingOpensOutsideDeveloperMode) {
  thePreferences.developerMode = false;
  DeveloperTestsOpen(WorkflowContext{}, tests_);  // would wait on the dialog if it opened
  EXPECT_EQ(runs_, (std::array<int, 6>{}));
}

TEST_F(DeveloperTestsWorkflowTest, TheInstalledEntryRunsTheMomentTestIntoTheTestFolder) {
  testing::TempDir dir;
  AppProfile& profile = AppProfile::Instance();
  // Only the setting is written here; the tests folder is not created by this test, so the moment
  // test has to make it.
  ASSERT_TRUE(profile.ProfileStringWrite("Developer", "TestFolder", (dir / "tests").string()));
  // The entry must be installed before it can be called through the main workflows, as the next
  // check confirms.
  InstallDeveloperTestsWorkflow();
  ASSERT_TRUE(TheMainWorkflows().developerTests);
  testing::WhenShown<TestStuffSelectionDlg>([](TestStuffSelectionDlg& dialog) {
    // Offset 2 is test 3, the standard deviation of moments.
    Child<QRadioButton>(dialog, TestStuffSelectionDlg::kEntryFirst + 2)->click();
    Child<QPushButton>(dialog, TestStuffSelectionDlg::kRunButton)->click();
  });
  TheMainWorkflows().developerTests(WorkflowContext{});
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "tests" / "MomentStdDevTest.txt"));
  EXPECT_TRUE(answerer_.messages().empty());

  // A folder that cannot be made is told.
  { std::ofstream((dir / "plain").string()) << "x"; }
  // A regular file named plain stands where a directory is needed, so nothing can be created below
  // it.
  ASSERT_TRUE(profile.ProfileStringWrite("Developer", "TestFolder", (dir / "plain" / "below").string()));
  MomentTestRun();
  // The successful run left no message, so this single one comes from the failed folder.
  ASSERT_EQ(answerer_.messages().size(), 1u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(answerer_.messages()[0].text.rfind("The developer test folder\n", 0), 0u);
  // The profile is shared by the whole process, so the setting is cleared before the temporary
  // directory it names is gone.
  profile.ProfileStringWrite("Developer", "TestFolder", "");
}

// The report test writes the fit's output records, so it waits for a running
// job as any job does: refused with the gate's message and nothing written;
// once the job has ended it writes its report.
TEST_F(DeveloperTestsWorkflowTest, TheReportTestIsRefusedWhileAJobRunsAndRunsAfterIt) {
  testing::TempDir dir;
  AppProfile& profile = AppProfile::Instance();
  ASSERT_TRUE(profile.ProfileStringWrite("Developer", "TestFolder", (dir / "tests").string()));
  const std::filesystem::path report = dir / "tests" / "RTFReportTest_Report.rtf";
  {
    std::string refusal;
    // The gate stays taken for as long as this object lives; the end of the block releases it.
    JobGateHold fit = JobGate::begin("The fit", kFitJob, refusal);
    ASSERT_TRUE(fit);
    RichTextReportTestRun();
    ASSERT_EQ(answerer_.messages().size(), 1u);
    // The refusal must name the job that holds the gate, using the name given to begin.
    EXPECT_NE(answerer_.messages()[0].text.find("The fit"), std::string::npos) << answerer_.messages()[0].text;
    EXPECT_FALSE(std::filesystem::exists(report));
  }
  // The same call now succeeds, which shows that the refusal came from the running job and not
  // from the folder.
  RichTextReportTestRun();
  EXPECT_TRUE(std::filesystem::is_regular_file(report));
  // Still one message: the second run added none.
  EXPECT_EQ(answerer_.messages().size(), 1u);
  profile.ProfileStringWrite("Developer", "TestFolder", "");
}

}  // namespace
}  // namespace brunvel
