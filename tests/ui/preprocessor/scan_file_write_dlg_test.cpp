// The scan-file write dialog offscreen: its initial state for an equilibrium
// run, the example name, the start-number refusals; and the preprocessor's
// command writing its run through it.
#include "ui/preprocessor/scan_file_write_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "tests/screens/preprocessor/synthetic_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// Tests the scan-file write dialog twice over: alone, where its controls and refusals are checked
// directly, and behind the preprocessor's command, where files really reach a temporary folder.
// For the command, a run is installed in the engine and shown, the handler for the nested dialog
// is registered, and only then is the button clicked. What came of it is read from the dialog's
// choice, the answerer's messages and questions, and the folder itself.
class ScanFileWriteDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }
  // Must precede corePrompt_, which refers to it and is therefore destroyed first.
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
};

TEST_F(ScanFileWriteDlgTest, EquilibriumRunExampleAndStartNumber) {
  ScanExportChoice initial;
  initial.extension = "RA1";
  initial.directory = "/data/out";
  // The 2 is the number of blank sets: "Blank set 2" can be chosen below and "Blank set 3" cannot.
  CScanFileWriteDlg dialog(initial, true, 2, false);
  dialog.show();
  EXPECT_TRUE(Child<QRadioButton>(dialog, CScanFileWriteDlg::kScanGroupRadioFirst + 1)->isChecked());  // "Data - blank"
  EXPECT_TRUE(Child<QRadioButton>(dialog, CScanFileWriteDlg::kScanGroupRadioFirst + 3)->isEnabled());  // "Blank set 2"
  EXPECT_FALSE(Child<QRadioButton>(dialog, CScanFileWriteDlg::kScanGroupRadioFirst + 4)->isEnabled());  // "Blank set 3"
  EXPECT_FALSE(Child<QCheckBox>(dialog, CScanFileWriteDlg::kWavelengthNameCheck)->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(dialog, CScanFileWriteDlg::kScanKindRadioFirst + 1)->isChecked());
  // While the scans keep their original numbers a starting number has no use, so its box stays
  // disabled until that check box is cleared.
  EXPECT_FALSE(Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->isEnabled());
  auto* example = Child<QLineEdit>(dialog, CScanFileWriteDlg::kExampleEdit);
  EXPECT_EQ(example->text(), "01234.RA1");
  // The example shows as many digits as a name will have: five gave 01234, three give 123, and the
  // suffix follows the number directly.
  Child<QSpinBox>(dialog, CScanFileWriteDlg::kDigitsSpin)->setValue(3);
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kSuffixEdit)->setText("b");
  EXPECT_EQ(example->text(), "123b.RA1");
  Screenshot(dialog, "scan_file_write_dlg");

  Child<QCheckBox>(dialog, CScanFileWriteDlg::kOriginalNumbersCheck)->setChecked(false);
  EXPECT_TRUE(Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->isEnabled());
  // The refusals are collected first and compared together below; each refused click must leave
  // the dialog open for the next.
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->setText("12x");
  Child<QPushButton>(dialog, 1)->click();
  // Two digits leave room for 0 to 99, so 100 is the first starting number too large.
  Child<QSpinBox>(dialog, CScanFileWriteDlg::kDigitsSpin)->setValue(2);
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->setText("100");
  Child<QPushButton>(dialog, 1)->click();
  // A prefix that would lead out of the chosen folder. The refusal is due to the prefix and not to
  // the empty number, since the same empty number is accepted once the prefix is "run".
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kPrefixEdit)->setText("../x");
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->setText("");
  Child<QPushButton>(dialog, 1)->click();
  EXPECT_TRUE(dialog.isVisible());
  const auto messages = answerer_.messages();
  // One message per refused click; the assertion guards the indexing that follows.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "\"12x\" is not a valid number. Use digits only.");
  EXPECT_EQ(messages[1].text, "Starting scan number must be 0-99");
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kPrefixEdit)->setText("run");
  Child<QPushButton>(dialog, 1)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.choice.prefix, "run");
  // An empty starting number is taken as 0.
  EXPECT_EQ(dialog.choice.startNumber, 0);
  // The group was not touched, so this is the "Data - blank" found checked at the start.
  EXPECT_EQ(dialog.choice.group, kExportDataMinusBlank);
  EXPECT_TRUE(dialog.choice.corrected);
}

TEST_F(ScanFileWriteDlgTest, PreprocessorWritesItsRun) {
  TempDir dir;
  CPreprocessDlg dialog(PreprocessorSettings{}, nullptr, nullptr, PreprocessDlgSettings{});
  dialog.resize(900, 700);
  dialog.show();
  auto run = std::make_unique<CellScanData2>(SyntheticCellRun(12, 20, [](int s, float r) { return s * 0.1f + r; }));
  run->cellInfo.cellNum = 1;
  dialog.Engine().RunInstall(std::move(run));
  dialog.RunShow();
  // The plot has to be finished before the command is clicked, so that it meets a screen at rest.
  SettleUntil([&] { return !dialog.PlotRunning(); });
  const QString folder = QString::fromStdString(dir.path().string());
  WhenShown<CScanFileWriteDlg>([&](CScanFileWriteDlg& write) {
    // The extension was filled in from the run, as the test has typed nothing yet.
    EXPECT_EQ(Child<QLineEdit>(write, CScanFileWriteDlg::kExtensionEdit)->text(), "RA1");
    Child<QLineEdit>(write, CScanFileWriteDlg::kDirectoryEdit)->setText(folder);
    Child<QPushButton>(write, 1)->click();
  });
  Child<QPushButton>(dialog, CPreprocessDlg::kScanFilesWriteButton)->click();
  EXPECT_EQ(answerer_.messages().back().text, "12 scan files written into directory " + folder.toStdString());
  // The last of the twelve, numbered from 1 and padded to five digits by the dialog's default.
  EXPECT_TRUE(std::filesystem::exists(dir / "00012.RA1"));
}

// A multi-wavelength run goes into a folder per wavelength; one that exists
// already is written into only after the user says so.
TEST_F(ScanFileWriteDlgTest, PreprocessorAsksBeforeUsingAnExistingWavelengthFolder) {
  TempDir dir;
  CPreprocessDlg dialog(PreprocessorSettings{}, nullptr, nullptr, PreprocessDlgSettings{});
  dialog.resize(900, 700);
  dialog.show();
  auto run = std::make_unique<CellScanData2>();
  run->cellInfo.dataType = 'R';
  run->cellInfo.cellNum = 1;
  run->MwlFormatSet(4);
  // Wavelengths are in tenths of a nanometre: 2300 gives the folder "230.0 nm" and 2800 gives
  // "280.0 nm".
  const uint16_t wavelengths[] = {2300, 2800};
  for (int s = 0; s < 2; ++s) {
    ScanRecord& scan = run->ScanAppend();
    scan.params = {42000, 42000, 600 * (s + 1), 20.0f, 1.0e10f * (s + 1), 230.0f, 1, static_cast<int16_t>(s + 1), 4, 0,
                   0,     0};
    // Both scans ask for their columns by wavelength, so the second scan uses the columns that the
    // first one added. The signal is raised by s, which keeps the two scans apart.
    for (const uint16_t w : wavelengths) {
      std::vector<ScanPoint> points;
      for (int i = 0; i < 4; ++i) points.push_back({6.0f + 0.01f * i, 0.5f + 0.1f * i + s, 0.0f, 0.0f});
      scan.ColumnAdd(run->WavelengthColumnGetOrAdd(w), points, 4, {w, 0.0f});
    }
  }
  // One flag for each of the two wavelengths and, below, one for each of the two scans; all are
  // set so that the whole run is up for writing.
  run->wavelengthsToPlot.assign(2, true);
  run->selectedScans.assign(2, true);
  dialog.Engine().RunInstall(std::move(run));
  dialog.RunShow();
  SettleUntil([&] { return !dialog.PlotRunning(); });
  // Only the first wavelength's folder exists beforehand, so the question can concern that one
  // alone.
  std::filesystem::create_directories(dir / "230.0 nm");
  const std::string folder = dir.path().string();
  WhenShown<CScanFileWriteDlg>([&](CScanFileWriteDlg& write) {
    // Checked without the test's doing, because the run has more than one wavelength.
    EXPECT_TRUE(Child<QCheckBox>(write, CScanFileWriteDlg::kSeparateDirectoriesCheck)->isChecked());
    Child<QLineEdit>(write, CScanFileWriteDlg::kDirectoryEdit)->setText(QString::fromStdString(folder));
    Child<QPushButton>(write, 1)->click();
  });
  // Buttons count from 0, so 2 is the third text in the list compared below, "No".
  answerer_.nextChoiceAnswer({2, -1, -1});  // "No"
  Child<QPushButton>(dialog, CPreprocessDlg::kScanFilesWriteButton)->click();
  ASSERT_EQ(answerer_.choices().size(), 1u);
  const ChoiceRequest shown = answerer_.choices()[0];
  EXPECT_EQ(shown.caption, "Output directory for scan files");
  EXPECT_EQ(shown.texts,
            (std::vector<std::string>{"Directory " + folder + "/230.0 nm already exists",
                                      "Do you want to use it, possibly overwriting files already in it?"}));
  EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Yes", "Yes for all", "No", ""}));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "230.0 nm"));
  // No ends the whole command: the second wavelength's folder is not made either, although nothing
  // stood in its way.
  EXPECT_FALSE(std::filesystem::exists(dir / "280.0 nm"));
}

}  // namespace
}  // namespace brunvel
