// What the preprocessor keeps of what the user chose or typed: after it
// refuses an equilibrium run of too many scans or a damaged cell data file,
// a typed placement when the user leaves the box, the file type last chosen
// in the scan files' dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// An absorbance scan of a boundary, as the instrument writes one.
void ScanWrite(const std::filesystem::path& path, int seconds, double height) {
  std::ofstream out(path, std::ios::binary);
  out << "Lysozyme\r\nR 1 20.0 50000 " << seconds << " 1.0E+09 280 1\r\n";
  for (int i = 0; i < 60; ++i)
    out << 6.0 + 0.01 * i << " " << height * (i < 20 ? 0.0 : 1.0 - std::exp(-(i - 20) / 5.0)) << " 0.01\r\n";
}

std::string ScanName(int n) {
  std::string digits = std::to_string(n);
  return std::string(5 - digits.size(), '0') + digits + ".RA1";
}

class PreprocessKeptChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // Writes `scans` scans and chooses them in the centrifuge list.
  void ScansChoose(CPreprocessDlg& dialog, int scans) {
    for (int n = 1; n <= scans; ++n) ScanWrite(dir_ / ScanName(n), 300 * n, 0.02 * n);
    auto record = std::make_shared<CFileInfo>();
    record->DirAndNameSet(dir_.path().string(), ScanName(1));
    record->TypeSet(kSourceCentNormal);
    record->ScanRangeSet(1, scans);
    RunFileChoice list;
    list.entries.push_back({"scans", record});
    list.selected = 0;
    dialog.ScanSetListSet(list);
    dialog.OnCentDataSelected();
    SettleUntil([&] { return dialog.Engine().CurrentRun() != nullptr && !dialog.PlotRunning(); });
    ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  }

  TempDir dir_;
  AppProfile profile_{(dir_ / "Brunvel.ini").string()};
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
};

// 51 scans chosen as an equilibrium run: the box names the limit, and the
// radios, the run and its changes stay as the user had them, no run type
// slipped in.
TEST_F(PreprocessKeptChoicesTest, EquilibriumRefusedForTooManyScansKeepsTheTypeTheUserHad) {
  struct Case {
    const char* before;  // the radio clicked first, or none
    int before_id;
  };
  for (const Case& c : {Case{"none", 0}, Case{"velocity", CPreprocessDlg::kVelocityRadio}}) {
    SCOPED_TRACE(c.before);
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
    dialog.show();
    ScansChoose(dialog, 51);
    if (HasFatalFailure()) return;
    if (c.before_id != 0) Child<QRadioButton>(dialog, c.before_id)->click();
    const bool chosen = dialog.Engine().runTypeChosen;
    const uint32_t changes = dialog.Engine().changes;
    const size_t shown = answerer_.messages().size();

    Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->click();
    ASSERT_EQ(answerer_.messages().size(), shown + 1);
    EXPECT_EQ(answerer_.messages().back().text,
              "There are 51 scans in this set; the maximum number of data scans for an equilibrium run is 50.\n\n"
              "You can choose a smaller number of scans by using Browse and selecting up to 50.");
    EXPECT_FALSE(Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->isChecked());
    EXPECT_EQ(Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->isChecked(), c.before_id != 0);
    EXPECT_EQ(dialog.Engine().runTypeChosen, chosen);
    EXPECT_EQ(dialog.Engine().changes, changes);
    EXPECT_EQ(dialog.Engine().CurrentRun()->cellInfo.flags & kCellEquilibrium, 0);
    answerer_.nextMessageAnswer(PromptAnswer::No);
    dialog.reject();
  }
}

// A run read from its cell data file, then a damaged one browsed to: the
// screen keeps the earlier run with its name in the list, and leaving asks
// nothing, as before the damaged file was tried.
TEST_F(PreprocessKeptChoicesTest, ADamagedCellDataFileLeavesTheEarlierRunAndItsName) {
  {
    PreprocessorEngine engine{PreprocessorSettings{}};
    for (int n = 1; n <= 5; ++n) ScanWrite(dir_ / ScanName(n), 300 * n, 0.2 * n);
    CFileInfo set;
    set.DirAndNameSet(dir_.path().string(), ScanName(1));
    set.TypeSet(kSourceCentNormal);
    set.ScanRangeSet(1, 5);
    ASSERT_EQ(engine.CentDataSelect(&set, "scans", 0), 0);
    engine.RunTypeSet(false);
    std::string path = (dir_ / "good.abr").string();
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
  }
  std::ofstream(dir_ / "damaged.abr", std::ios::binary) << "This is no cell data file at all, only some text.";

  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  auto* cellData = Child<QComboBox>(dialog, CPreprocessDlg::kCellDataCombo);
  auto* browse = Child<QPushButton>(dialog, CPreprocessDlg::kCellDataBrowseButton);
  answerer_.nextFileAnswer((dir_ / "good.abr").string());
  browse->click();
  SettleUntil([&] { return !dialog.ReadUnderWay() && dialog.Engine().CurrentRun() != nullptr; });
  SettleUntil([&] { return !dialog.PlotRunning(); });
  const CellScanData2* run = dialog.Engine().CurrentRun();
  ASSERT_NE(run, nullptr);
  const QString name = cellData->currentText();
  EXPECT_TRUE(name.contains("good")) << name.toStdString();
  const QString description = Child<QLineEdit>(dialog, CPreprocessDlg::kDescriptionEdit)->text();
  const size_t shown = answerer_.messages().size();

  answerer_.nextFileAnswer((dir_ / "damaged.abr").string());
  browse->click();
  SettleUntil([&] { return !dialog.ReadUnderWay() && answerer_.messages().size() > shown; });
  ASSERT_EQ(answerer_.messages().size(), shown + 1) << "the refusal is said once";
  EXPECT_EQ(dialog.Engine().CurrentRun(), run) << "the earlier run stays";
  EXPECT_EQ(cellData->currentText(), name) << "the list names the run shown";
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kDescriptionEdit)->text(), description);
  EXPECT_TRUE(Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->isChecked());
  Screenshot(dialog, "preprocessor_damaged_cell_data_refused");

  dialog.reject();
  EXPECT_EQ(answerer_.messages().size(), shown + 1) << "leaving asks nothing: " << answerer_.messages().back().text;
  EXPECT_FALSE(dialog.isVisible());
}

// A meniscus typed key by key and left without Enter, by Tab or by a click
// on the cell base box (disabled until a meniscus is taken): the value is
// taken, and the user is in the cell base box, ready to type it.
TEST_F(PreprocessKeptChoicesTest, ATypedMeniscusIsTakenWhenTheUserLeavesTheBox) {
  struct Case {
    const char* how;
    std::function<void(QLineEdit& meniscus, QLineEdit& base)> leave;
  };
  const Case cases[] = {
      {"Tab", [](QLineEdit& meniscus, QLineEdit&) { KeyClick(&meniscus, Qt::Key_Tab); }},
      {"a click on the cell base box", [](QLineEdit&, QLineEdit& base) { MouseClick(&base, base.rect().center()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    PreprocessDlgSettings screen;
    screen.stepsInPreprocessor = true;
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen);
    dialog.show();
    ScansChoose(dialog, 5);
    if (HasFatalFailure()) return;
    Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
    Child<QPushButton>(dialog, 3105)->click();  // skip the jitter step
    auto* meniscus = Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit);
    auto* base = Child<QLineEdit>(dialog, CPreprocessDlg::kCellBaseEdit);
    ASSERT_TRUE(meniscus->isEnabled());
    ASSERT_FALSE(base->isEnabled()) << "the cell base waits for the meniscus";
    meniscus->setFocus();
    meniscus->selectAll();
    for (const char* key : {"6", ".", "1", "9"}) KeyClick(meniscus, key[0], Qt::NoModifier, key);
    c.leave(*meniscus, *base);
    SettleUntil([&] { return dialog.Engine().CurrentRun()->cellInfo.xMeniscus[0] == 6.19f; });
    EXPECT_FLOAT_EQ(dialog.Engine().CurrentRun()->cellInfo.xMeniscus[0], 6.19f);
    EXPECT_TRUE(base->isEnabled());
    EXPECT_EQ(dialog.focusWidget(), base);
    answerer_.nextMessageAnswer(PromptAnswer::No);
    dialog.reject();
  }
}

// The summary of scans closed by the user stays closed when the run type is
// chosen and when the scans are read again; the View menu brings it back.
TEST_F(PreprocessKeptChoicesTest, ASummaryTheUserClosedStaysClosed) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  ScansChoose(dialog, 5);
  if (HasFatalFailure()) return;
  auto* summary = dialog.findChild<CScanSummaryDlg*>();
  ASSERT_TRUE(summary != nullptr && summary->isVisible());
  summary->close();

  Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->click();
  answerer_.nextMessageAnswer(PromptAnswer::No);  // the run on the screen is not kept
  dialog.OnCentDataSelected();                    // the scans read again
  SettleUntil([&] { return !dialog.PlotRunning(); });
  Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
  Settle();
  EXPECT_FALSE(summary->isVisible());

  QAction* show = dialog.findChild<QAction*>("32828");  // View, Show scan summary
  ASSERT_NE(show, nullptr);
  EXPECT_FALSE(show->isChecked());
  show->trigger();
  EXPECT_TRUE(summary->isVisible());
  answerer_.nextMessageAnswer(PromptAnswer::No);
  dialog.reject();
}

// The scan files' dialog opened by Browse shows the file type the user chose
// there the time before, not the first of its list again.
TEST_F(PreprocessKeptChoicesTest, TheScanFilesDialogOpensOnTheFileTypeChosenLast) {
  PromptService::SetAnswerer(nullptr);  // the real dialog
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  auto* browse = Child<QPushButton>(dialog, CPreprocessDlg::kCentrifugeBrowseButton);
  QString chosen, shownAgain;
  WhenShown<QFileDialog>([&](QFileDialog& files) {
    for (const QString& type : files.nameFilters())
      if (type.startsWith("Ultracentrifuge absorbance")) chosen = type;
    files.selectNameFilter(chosen);
    files.reject();
  });
  browse->click();
  ASSERT_FALSE(chosen.isEmpty());
  WhenShown<QFileDialog>([&](QFileDialog& files) {
    shownAgain = files.selectedNameFilter();
    files.reject();
  });
  browse->click();
  EXPECT_EQ(shownAgain, chosen);
}

}  // namespace
}  // namespace brunvel
