// The preprocessor's scan commands: the check boxes by default, the grid by
// preference, OK taking the words and the bad scans into the run, Cancel
// keeping the run's bad scans; the developer's scan comparison.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>

#include "tests/screens/preprocessor/synthetic_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/file_select_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_match_dlg.h"
#include "ui/preprocessor/scan_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// Drives the scan commands of CPreprocessDlg, with synthetic runs installed straight into its
// engine for the selection tests and two small scan files for the comparison. Where a nested
// dialog is expected, WhenShown registers what to do in it before the button is clicked, because
// the checks that follow the click need the nested dialog finished. Results are read from the
// engine's current run and its changes bits, and refusals from the messages the scripted answerer
// kept.
class PreprocessDlgScansTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // The choice goes into the screen settings before construction: 2 brings up the check boxes, 1
  // the grid. RunInstall must come before RunShow, which shows the installed run, and the wait
  // lets the plot end before a test clicks.
  std::unique_ptr<CPreprocessDlg> Open(int choice, int scans = 12) {
    PreprocessDlgSettings screen;
    screen.scanSelectChoice = choice;
    auto dialog = std::make_unique<CPreprocessDlg>(PreprocessorSettings{}, nullptr, nullptr, screen);
    dialog->resize(900, 700);
    dialog->show();
    auto run =
        std::make_unique<CellScanData2>(SyntheticCellRun(scans, 20, [](int s, float r) { return s * 0.1f + r; }));
    // Bits 0 to 11 select the twelve default scans. The bad scan set holds indices counted from 0,
    // so 11 is the twelfth scan.
    run->cellInfo.scansToPlot[0] = 0xfff;
    run->cellInfo.badScanSet = {11};
    dialog->Engine().RunInstall(std::move(run));
    dialog->RunShow();
    SettleUntil([&] { return !dialog->PlotRunning(); });
    return dialog;
  }

  // Declared before corePrompt_, which refers to it; members are destroyed in reverse order, so
  // the answerer outlives that reference.
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
};

TEST_F(PreprocessDlgScansTest, CheckBoxesOkTakesSelectionAndBadScans) {
  auto dialog = Open(2);
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  WhenShown<CFileSelectDlg>([](CFileSelectDlg& select) {
    EXPECT_EQ(select.windowTitle(), "Choose the scans which are to be plotted");
    // Positions count from 1 while mask bits count from 0, so position 2 is bit 1 of scansToPlot.
    MouseClick(select.Field(), select.PositionCentre(2));                    // scan 2 unchecked
    MouseClick(select.Field(), select.PositionCentre(5), Qt::RightButton);   // scan 5 (index 4) bad
    Child<QPushButton>(select, 1)->click();
  });
  Child<QPushButton>(*dialog, CPreprocessDlg::kScanSelectButton)->click();
  const CellInfo& info = dialog->Engine().CurrentRun()->cellInfo;
  // Bad scans show a marker in place of a check box, so they leave the selection.
  EXPECT_EQ(info.scansToPlot[0], 0xfffu & ~(1u << 1) & ~(1u << 4) & ~(1u << 11));
  // Index 4 joins the 11 that the run came with; OK adds to the earlier bad scans and does not
  // replace them.
  EXPECT_EQ(info.badScanSet, (std::set<int16_t>{4, 11}));
  EXPECT_TRUE(dialog->Engine().CurrentRun()->scans[4].badScan);
  // Bit 0x40 of changes is set once OK has taken a selection; the cancelled and the refused
  // command must leave it clear.
  EXPECT_NE(dialog->Engine().changes & 0x40, 0u);
}

TEST_F(PreprocessDlgScansTest, GridCancelKeepsTheRunsBadScans) {
  auto dialog = Open(1);
  WhenShown<CScanSelectDlg>([](CScanSelectDlg& select) {
    MouseClick(select.Canvas(), select.BoxCentre(3), Qt::RightButton);
    // Proves that the right click reached the box, else the check after Cancel would pass for a
    // click that marked nothing.
    EXPECT_TRUE(select.Boxes()[3].bad);
    Child<QPushButton>(select, 2)->click();
  });
  Child<QPushButton>(*dialog, CPreprocessDlg::kScanSelectButton)->click();
  EXPECT_EQ(dialog->Engine().CurrentRun()->cellInfo.badScanSet, std::set<int16_t>{11});
  EXPECT_EQ(dialog->Engine().changes & 0x40, 0u);
}

TEST_F(PreprocessDlgScansTest, CheckBoxesAlwaysRefuseMoreThan1000Scans) {
  // 1001 is the first count over the limit of 1000. No handler is registered, as the command is
  // refused before a selection dialog is needed.
  auto dialog = Open(0, 1001);
  Child<QPushButton>(*dialog, CPreprocessDlg::kScanSelectButton)->click();
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text,
            "This data set has 1001 scans; only 1000 can be selected using your choice of scan selection method.\n\n"
            "To change your choice, use Preferences / Preprocessor");
  EXPECT_EQ(dialog->Engine().changes & 0x40, 0u);
}

TEST_F(PreprocessDlgScansTest, DeveloperComparesTwoScanFiles) {
  TempDir dir;
  // The temporary stream closes its file at the end of the statement, so the whole text is on disk
  // when the path is returned. Both files get the same header and differ in their points alone.
  const auto write = [&](const char* name, const char* points) {
    std::ofstream((dir.path() / name).string()) << "Lysozyme\nR 1 20.0 40000 300 1.0E+09 280 1\n" << points;
    return QString::fromStdString((dir.path() / name).string());
  };
  const QString a = write("a.RA1", "6.0 0.1\n6.1 0.2\n6.2 0.3\n");
  // Only the middle point differs from the first file: 0.2 against -1.8 at 6.1, a difference of 2.
  const QString b = write("b.RA1", "6.0 0.1\n6.1 -1.8\n6.2 0.3\n");
  PreprocessDlgSettings screen;
  screen.developerMode = true;
  CPreprocessDlg dialog(PreprocessorSettings{}, nullptr, nullptr, screen);
  WhenShown<Preprocess_ScanMatchDlg>([&](Preprocess_ScanMatchDlg& match) {
    EXPECT_EQ(match.windowTitle(), "Compare scans");
    auto* ok = Child<QPushButton>(match, 1);
    // OK with no files named yet gives a result text and leaves the dialog open for the next try.
    ok->click();
    EXPECT_EQ(Child<QPlainTextEdit>(match, Preprocess_ScanMatchDlg::kResultText)->toPlainText(), "no pairs compared");
    Child<QLineEdit>(match, Preprocess_ScanMatchDlg::kFirstScanEdit)->setText(a);
    Child<QLineEdit>(match, Preprocess_ScanMatchDlg::kSecondScanEdit)->setText(b);
    ok->click();
    ok->click();  // the same pair again: the same text
    // The differences are 0, 2 and 0: their sum is 2, their squares sum to 4, the average is 2/3 =
    // 0.666667 and the root mean square is sqrt(4/3) = 1.1547.
    EXPECT_EQ(Child<QPlainTextEdit>(match, Preprocess_ScanMatchDlg::kResultText)->toPlainText(),
              "n=3    sumAbsDiff=2    sumDiff2=4\navg AbsDiff=0.666667    rootMeanDiff2=1.1547\n"
              "max absDiff=2 at  r=6.1");
    Screenshot(match, "scan_match_dlg");
    Child<QPushButton>(match, 2)->click();
  });
  Child<QPushButton>(dialog, CPreprocessDlg::kScanMatchButton)->click();
}

}  // namespace
}  // namespace brunvel
