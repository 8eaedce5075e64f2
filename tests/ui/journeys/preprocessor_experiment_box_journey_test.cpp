// A user who preprocessed one experiment's run opens the preprocessor again
// and browses to the scans of a run of another experiment: while those scans
// are processed, the Experiment box names their folder, not the one before.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>

#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PreprocessorExperimentBoxJourney : public JourneyTest {};

TEST_F(PreprocessorExperimentBoxJourney, JourneyTheExperimentBoxNamesTheFolderOfTheScansRead) {
  ASSERT_TRUE(Start());
  const fs::path first =
      Preprocess(SixScanVelocityRunWrite(DataFolder() / "Lysozyme" / "121726" / "120000"),
                 {false, "5.95", "7.2", "6.0", "7.1", "first"});
  ASSERT_FALSE(first.empty());
  const std::vector<fs::path> other = SixScanVelocityRunWrite(DataFolder() / "BSA" / "121826" / "093000");

  QString before, whileRead;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    auto* box = Child<QLineEdit>(dialog, CPreprocessDlg::kExperimentEdit);
    before = box->text();
    ScansOpen(dialog, other);
    whileRead = box->text();
    dialog.reject();
  });
  Press('P');
  EXPECT_EQ(before, "Lysozyme/121726/120000") << "the folder worked in last";
  EXPECT_EQ(whileRead, "BSA/121826/093000");
}

}  // namespace
}  // namespace brunvel
