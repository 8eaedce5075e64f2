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

class ScanFileWriteDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
};

TEST_F(ScanFileWriteDlgTest, EquilibriumRunExampleAndStartNumber) {
  ScanExportChoice initial;
  initial.extension = "RA1";
  initial.directory = "/data/out";
  CScanFileWriteDlg dialog(initial, true, 2, false);
  dialog.show();
  EXPECT_TRUE(Child<QRadioButton>(dialog, CScanFileWriteDlg::kScanGroupRadioFirst + 1)->isChecked());  // "Data - blank"
  EXPECT_TRUE(Child<QRadioButton>(dialog, CScanFileWriteDlg::kScanGroupRadioFirst + 3)->isEnabled());  // "Blank set 2"
  EXPECT_FALSE(Child<QRadioButton>(dialog, CScanFileWriteDlg::kScanGroupRadioFirst + 4)->isEnabled());  // "Blank set 3"
  EXPECT_FALSE(Child<QCheckBox>(dialog, CScanFileWriteDlg::kWavelengthNameCheck)->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(dialog, CScanFileWriteDlg::kScanKindRadioFirst + 1)->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->isEnabled());
  auto* example = Child<QLineEdit>(dialog, CScanFileWriteDlg::kExampleEdit);
  EXPECT_EQ(example->text(), "01234.RA1");
  Child<QSpinBox>(dialog, CScanFileWriteDlg::kDigitsSpin)->setValue(3);
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kSuffixEdit)->setText("b");
  EXPECT_EQ(example->text(), "123b.RA1");
  Screenshot(dialog, "scan_file_write_dlg");

  Child<QCheckBox>(dialog, CScanFileWriteDlg::kOriginalNumbersCheck)->setChecked(false);
  EXPECT_TRUE(Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->isEnabled());
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->setText("12x");
  Child<QPushButton>(dialog, 1)->click();
  Child<QSpinBox>(dialog, CScanFileWriteDlg::kDigitsSpin)->setValue(2);
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->setText("100");
  Child<QPushButton>(dialog, 1)->click();
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kPrefixEdit)->setText("../x");
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kStartNumberEdit)->setText("");
  Child<QPushButton>(dialog, 1)->click();
  EXPECT_TRUE(dialog.isVisible());
  const auto messages = answerer_.messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].text, "\"12x\" is not a valid number. Use digits only.");
  EXPECT_EQ(messages[1].text, "Starting scan number must be 0-99");
  Child<QLineEdit>(dialog, CScanFileWriteDlg::kPrefixEdit)->setText("run");
  Child<QPushButton>(dialog, 1)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.choice.prefix, "run");
  EXPECT_EQ(dialog.choice.startNumber, 0);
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
  SettleUntil([&] { return !dialog.PlotRunning(); });
  const QString folder = QString::fromStdString(dir.path().string());
  WhenShown<CScanFileWriteDlg>([&](CScanFileWriteDlg& write) {
    EXPECT_EQ(Child<QLineEdit>(write, CScanFileWriteDlg::kExtensionEdit)->text(), "RA1");
    Child<QLineEdit>(write, CScanFileWriteDlg::kDirectoryEdit)->setText(folder);
    Child<QPushButton>(write, 1)->click();
  });
  Child<QPushButton>(dialog, CPreprocessDlg::kScanFilesWriteButton)->click();
  EXPECT_EQ(answerer_.messages().back().text, "12 scan files written into directory " + folder.toStdString());
  EXPECT_TRUE(std::filesystem::exists(dir / "00012.RA1"));
}

}  // namespace
}  // namespace brunvel
