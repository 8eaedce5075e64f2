// A new user's slips on the preprocessor, on instrument scan files: letters
// typed where a radius belongs, a range end typed below its start, and Escape pressed
// with work not yet stored. What the user stores is what they meant, and no
// work is thrown away without a question.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "files/cell_data_file_reader.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PreprocessUnsavedWorkJourney : public JourneyTest {};

// A stored cell data file opened again: "abc" in the meniscus box is refused
// by the box's name; a fit range end typed below its start takes the start
// away (its box empties, no box stops the keys), and the start typed anew
// makes the range. OK stores the file with the meniscus it had and the range
// in order.
TEST_F(PreprocessUnsavedWorkJourney, JourneyTypedPlacementsThatAreNoSoundRadiiNeverReachTheStoredFile) {
  ASSERT_TRUE(Start());
  const fs::path stored =
      Preprocess(SixScanVelocityRunWrite(DataFolder() / "bsa"), {false, "5.95", "7.2", "6.0", "7.1", "bsa"});
  ASSERT_FALSE(stored.empty());
  const size_t before = MessagesSinceStart().size();
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ASSERT_NO_FATAL_FAILURE(StoredRunOpen(dialog, stored));
    auto* meniscus = Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit);
    ASSERT_EQ(meniscus->text(), "5.950000") << "the stored file is open";

    TypeAndEnter(dialog, CPreprocessDlg::kMeniscusEdit, "abc");
    EXPECT_EQ(meniscus->text(), "5.950000") << "the box shows the meniscus kept";
    TypeAndEnter(dialog, CPreprocessDlg::kFitFromEdit, "7.0");
    TypeAndEnter(dialog, CPreprocessDlg::kFitToEdit, "6.3");
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kFitToEdit)->text(), "6.3");
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kFitFromEdit)->text(), "") << "the start above it went";
    TypeAndEnter(dialog, CPreprocessDlg::kFitFromEdit, "6.05");
    ClickOk(dialog);
  });
  Press('P');

  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), before + 1) << told.back();
  EXPECT_EQ(told[before], "\"abc\" in the box \"Meniscus at\" is not a number of centimetres, so it is not taken.");
  const std::unique_ptr<CellScanData2> run = StoredRunRead(stored);
  ASSERT_NE(run, nullptr);
  EXPECT_FLOAT_EQ(run->cellInfo.xMeniscus[0], 5.95f);
  EXPECT_FLOAT_EQ(run->cellInfo.xCellBase[0], 7.2f);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange0, 6.05f);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange1, 6.3f);
}

// Scans loaded, typed as velocity, the meniscus typed but not yet finished
// with Enter, nothing stored: Escape in the box asks what Cancel asks; its
// Cancel keeps the screen with the work on it, the typed meniscus taken, and
// a second Escape answered No ends the screen without a file.
TEST_F(PreprocessUnsavedWorkJourney, JourneyEscapeWithWorkNotStoredAsksBeforeTheScreenCloses) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "escape";
  const std::vector<fs::path> scans = SixScanVelocityRunWrite(folder);
  bool stayed = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
    Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton)->click();
    Type(dialog, CPreprocessDlg::kMeniscusEdit, "5.95");
    const size_t before = MessagesSinceStart().size();
    answerer_.nextMessageAnswer(PromptAnswer::Cancel);
    KeyClick(Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit), Qt::Key_Escape);
    SettleUntil([&] { return MessagesSinceStart().size() > before; });
    const std::vector<std::string> told = MessagesSinceStart();
    ASSERT_EQ(told.size(), before + 1) << "Escape asked";
    EXPECT_NE(told.back().find("Do you want to write out the data you just processed before exiting?"),
              std::string::npos)
        << told.back();
    stayed = dialog.isVisible() && dialog.Engine().CurrentRun() != nullptr &&
             dialog.Engine().CurrentRun()->cellInfo.xMeniscus[0] == 5.95f;
    answerer_.nextMessageAnswer(PromptAnswer::No);
    KeyClick(&dialog, Qt::Key_Escape);
  });
  Press('P');
  EXPECT_TRUE(stayed) << "Cancel kept the screen and its work";
  for (const auto& entry : fs::directory_iterator(folder)) EXPECT_NE(entry.path().extension(), ".abr");
}

}  // namespace
}  // namespace brunvel
