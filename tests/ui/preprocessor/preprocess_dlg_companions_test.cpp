// The preprocessor's companions offscreen: the scan summary after a read,
// placed below the dialog, raised again over it when the run type is chosen,
// and hidden from the View menu; the experiment tree
// on button V (disabled by preference, a folder inside or outside the data
// root, focus kept by the dialog itself); the opening size as the smallest;
// the developer's test dialog.
#include "ui/preprocessor/preprocess_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <vector>

#include "config/preference_set.h"
#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/folder_tree.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/dcdt/rmsd_plot_dlg.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/preprocessor_test_dlg.h"
#include "ui/preprocessor/scan_file_write_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

void WriteScan(const fs::path& path, int n) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << "Lysozyme\r\nR 1 20.0 40000 " << 300 * n << " 1.0E+09 280 1\r\n";
  // Scan 2 rises twice as steeply; the others differ by an offset only.
  for (int i = 0; i < 40; ++i) out << 6.0 + 0.01 * i << " " << 0.1 * n + (n == 2 ? 0.02 : 0.01) * i << " 0.01\r\n";
}

class PreprocessDlgCompanionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    screen_ = PreprocessDlgSettingsFromPreferences(thePreferences);
    screen_.userDataDir = dir_.path().string();
    screen_.showScanSummary = true;
    screen_.showAppEqWindow = false;
    screen_.pointSize = 2;
  }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  fs::path RunFolder() {
    const fs::path run = dir_ / "Exp1" / "011523" / "134502";
    for (int n = 1; n <= 4; ++n) WriteScan(run / ("0000" + std::to_string(n) + ".RA1"), n);
    return run;
  }

  void ChooseSet(CPreprocessDlg& dialog, const fs::path& folder) {
    auto record = std::make_shared<CFileInfo>();
    record->DirAndNameSet(folder.string(), "00001.RA1");
    record->TypeSet(kSourceCentNormal);
    record->ScanRangeSet(1, 4);
    RunFileChoice list;
    list.entries.push_back({"1", record});
    list.selected = 0;
    dialog.ScanSetListSet(list);
    dialog.OnCentDataSelected();
    SettleUntil([&] { return !dialog.PlotRunning(); });
  }

  TempDir dir_;
  AppProfile profile_{(dir_ / "Brunvel.ini").string()};
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
  PreprocessDlgSettings screen_;
};

TEST_F(PreprocessDlgCompanionsTest, SummaryFollowsTheReadBelowTheDialogAndTheViewMenuHidesIt) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.resize(900, 500);
  dialog.move(50, 30);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.minimumSize(), dialog.size());  // never smaller than it opened
  ChooseSet(dialog, RunFolder());
  auto* summary = dialog.findChild<CScanSummaryDlg*>("272");
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(summary->isVisible());
  EXPECT_EQ(summary->windowTitle(), "Summary of scans (type R)");
  // Placed 10 pixels under the dialog, left edges aligned.
  EXPECT_EQ(summary->frameGeometry().left(), dialog.frameGeometry().left());
  EXPECT_EQ(summary->frameGeometry().top(), dialog.frameGeometry().bottom() + 1 + 10);
  auto* table = Child<QTableWidget>(*summary, CScanSummaryDlg::kScanTable);
  ASSERT_EQ(table->rowCount(), 5);
  EXPECT_EQ(table->item(0, 9)->text(), ".abr only");  // a scan-file set: no comparison
  EXPECT_EQ(table->item(4, 0)->text(), "AVERAGE");
  EXPECT_FALSE(Child<QPushButton>(*summary, CScanSummaryDlg::kShowOffsetsButton)->isEnabled());  // single wavelength
  EXPECT_FALSE(Child<QLineEdit>(*summary, CScanSummaryDlg::kWavelengthRangeEdit)->isVisible());
  Screenshot(*summary, "preprocess_scan_summary");

  QAction* show = dialog.findChild<QAction*>("32828");
  ASSERT_NE(show, nullptr);
  show->trigger();
  EXPECT_FALSE(summary->isVisible());
  EXPECT_FALSE(show->isChecked());
}

// Choosing the run type is a click on the window, which a window manager
// answers by raising the window over its companions: the summary the read
// opened is brought back above it, and the scan set chosen stays chosen.
TEST_F(PreprocessDlgCompanionsTest, ChoosingTheRunTypeKeepsTheSummaryAboveAndTheScanSetChosen) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ChooseSet(dialog, RunFolder());
  auto* summary = dialog.findChild<CScanSummaryDlg*>("272");
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(summary->isVisible());
  struct RaiseCount : QObject {
    int raised = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::ZOrderChange) ++raised;
      return false;
    }
  } raises;
  summary->installEventFilter(&raises);
  auto* velocity = Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio);
  QTest::mouseClick(velocity, Qt::LeftButton, {}, QPoint(6, velocity->height() / 2));
  SettleUntil([&] { return !dialog.PlotRunning(); });
  EXPECT_TRUE(velocity->isChecked());
  EXPECT_TRUE(summary->isVisible());
  EXPECT_GT(raises.raised, 0);
  auto* centrifuge = Child<QComboBox>(dialog, CPreprocessDlg::kCentrifugeCombo);
  EXPECT_EQ(centrifuge->count(), 1);
  EXPECT_EQ(centrifuge->currentIndex(), 0);
  summary->removeEventFilter(&raises);
}

// A modal window of the preprocessor (the writing of scan files) opens: a
// window manager raises the preprocessor with it over the summary, which is
// then brought back above the preprocessor, and the modal window, which the
// user must answer, above the summary.
TEST_F(PreprocessDlgCompanionsTest, AModalWindowOfThePreprocessorOpensAboveTheSummaryKeptAboveThePreprocessor) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ChooseSet(dialog, RunFolder());
  auto* summary = dialog.findChild<CScanSummaryDlg*>("272");
  ASSERT_TRUE(summary != nullptr && summary->isVisible());
  // The windows raised, in order.
  struct RaiseOrder : QObject {
    std::vector<const QObject*> raised;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::ZOrderChange && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        raised.push_back(watched);
      return false;
    }
  } order;
  qApp->installEventFilter(&order);
  const QObject* modalShown = nullptr;
  std::vector<const QObject*> raisedWhileOpen;
  WhenShown<CScanFileWriteDlg>([&](CScanFileWriteDlg& modal) {
    modalShown = &modal;
    SettleUntil([&] { return !order.raised.empty() && order.raised.back() == &modal; });
    raisedWhileOpen = order.raised;
    EXPECT_TRUE(summary->isVisible());
    modal.reject();
  });
  Child<QPushButton>(dialog, CPreprocessDlg::kScanFilesWriteButton)->click();
  qApp->removeEventFilter(&order);
  ASSERT_NE(modalShown, nullptr);
  EXPECT_NE(std::find(raisedWhileOpen.begin(), raisedWhileOpen.end(), summary), raisedWhileOpen.end())
      << "the summary is not brought back above the preprocessor";
  EXPECT_TRUE(!raisedWhileOpen.empty() && raisedWhileOpen.back() == modalShown)
      << "the modal window is not above the summary";
}

TEST_F(PreprocessDlgCompanionsTest, ApproachWindowFeedsTheSummaryOnceMeniscusAndBaseArePlaced) {
  const PreferenceSet kept = thePreferences;
  thePreferences.apprEqDScan0 = 9801;  // from the stage's first scan
  thePreferences.apprEqDScan1 = 0;     // the last scan is the reference
  thePreferences.apprEqDr0 = thePreferences.apprEqDr1 = 0.02;
  thePreferences.apprEqDr = 0.005;
  thePreferences.apprEqPlotWhich = 1;
  thePreferences.apprEqPlotColor = 255;
  thePreferences.apprEqPlotType = 6;
  {
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
    dialog.resize(900, 500);
    dialog.show();
    ChooseSet(dialog, RunFolder());
    auto* check = Child<QCheckBox>(dialog, CPreprocessDlg::kApproachCheck);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(dialog.findChild<RMSDPlotDlg*>("361"), nullptr);  // made on first use

    // Without meniscus and base the window opens, the summary still lacks them.
    check->click();
    auto* approach = dialog.findChild<RMSDPlotDlg*>("361");
    ASSERT_NE(approach, nullptr);
    EXPECT_TRUE(approach->isVisible());
    auto* table = Child<QTableWidget>(*dialog.findChild<CScanSummaryDlg*>("272"), CScanSummaryDlg::kScanTable);
    EXPECT_EQ(table->item(0, 9)->text(), ".abr only");

    CellScanData2* run = dialog.Engine().CurrentRun();
    run->cellInfo.xMeniscus[0] = 6.02f;
    run->cellInfo.xCellBase[0] = 6.37f;
    check->click();
    EXPECT_FALSE(approach->isVisible());
    check->click();
    EXPECT_TRUE(approach->isVisible());
    EXPECT_FALSE(table->item(0, 9)->text().isEmpty());
    EXPECT_GT(table->item(1, 9)->text().toDouble(), 1e-3);  // the steeper scan
    EXPECT_LT(table->item(2, 9)->text().toDouble(), 1e-6);  // an offset only
    EXPECT_EQ(table->item(3, 9)->text(), "Ref scan");
    ASSERT_EQ(approach->rmsd.size(), 4u);
    Screenshot(*approach, "preprocess_approach_window");
    // On the screen, clear of the summary and of the screen it serves (beside
    // the summary where that leaves the screen clear, else beside the screen).
    auto* summary = dialog.findChild<CScanSummaryDlg*>("272");
    EXPECT_FALSE(approach->frameGeometry().intersects(summary->frameGeometry()));
    EXPECT_FALSE(approach->frameGeometry().intersects(dialog.frameGeometry()));
    EXPECT_TRUE(dialog.screen()->availableGeometry().contains(approach->frameGeometry()));

    // A typed jitter radius voids the computed radius range once it is whole
    // (the user leaves the box).
    EXPECT_FALSE(Child<QLineEdit>(*approach, RMSDPlotDlg::kRadiusFromEdit)->text().isEmpty());
    auto* jitterAt = Child<QLineEdit>(dialog, CPreprocessDlg::kJitterAtEdit);
    QTest::keyClicks(jitterAt, "6.1");
    EXPECT_FALSE(Child<QLineEdit>(*approach, RMSDPlotDlg::kRadiusFromEdit)->text().isEmpty()) << "not yet whole";
    Q_EMIT jitterAt->editingFinished();  // what the box sends when the user leaves it
    EXPECT_TRUE(Child<QLineEdit>(*approach, RMSDPlotDlg::kRadiusFromEdit)->text().isEmpty());
    EXPECT_TRUE(Child<QPushButton>(*approach, RMSDPlotDlg::kReplotButton)->isEnabled());

    QAction* menu = dialog.findChild<QAction*>("32829");
    menu->trigger();
    EXPECT_FALSE(approach->isVisible());
    EXPECT_FALSE(check->isChecked());
  }
  thePreferences = kept;
}

TEST_F(PreprocessDlgCompanionsTest, TreeChoosesAFolderInsideTheRootAndLeavesTheNameForOneOutside) {
  RunFolder();
  const std::string kept = thePreferences.actualPathData;  // the tree lists the data directory in use
  thePreferences.actualPathData = dir_.path().string();
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.resize(900, 600);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* tree = Child<CMyTreeCtrl>(dialog, CPreprocessDlg::kExperimentTree);
  Child<QPushButton>(dialog, CPreprocessDlg::kExperimentTreeButton)->click();
  EXPECT_TRUE(SettleUntil([&] { return tree->isVisible(); }));
  Screenshot(dialog, "preprocess_experiment_tree");
  // The focus going to the dialog itself keeps the tree open.
  dialog.setFocus();
  Q_EMIT tree->treeNotice(0);
  EXPECT_TRUE(tree->isVisible());

  tree->path = QString::fromStdString((dir_ / "Exp1").string());
  Q_EMIT tree->runFolderChosen(kFolderHoldsRuns);
  SettleUntil([&] { return Child<QLineEdit>(dialog, CPreprocessDlg::kExperimentEdit)->text() == "Exp1"; });
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kExperimentEdit)->text(), "Exp1");
  EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "Experiment", ""), "Exp1");

  // "/root2/x" is not inside "/root": the name stays, the field empties.
  const fs::path outside = dir_.path().string() + "2";
  fs::create_directories(outside);
  tree->path = QString::fromStdString(outside.string());
  Q_EMIT tree->runFolderChosen(kFolderHoldsRunFiles);
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kExperimentEdit)->text(), "");
  EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "Experiment", ""), "Exp1");
  fs::remove_all(outside);
  thePreferences.actualPathData = kept;
}

TEST_F(PreprocessDlgCompanionsTest, TipsFollowTheRunAndTheSwitches) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.resize(900, 500);
  dialog.show();
  auto* tips = dialog.findChild<CToolTipCtrlEx*>("stateTips");
  ASSERT_NE(tips, nullptr);
  const auto tipOf = [&](int id) {
    QString text;
    Q_EMIT tips->textNeeded(Child<QWidget>(dialog, id), &text);
    return text;
  };
  EXPECT_EQ(tipOf(CPreprocessDlg::kDescriptionEdit),
            "When a file is selected for preprocessing, this tooltip will describe the data.");
  EXPECT_EQ(tipOf(CPreprocessDlg::kCentrifugeCombo), "");
  ChooseSet(dialog, RunFolder());
  EXPECT_EQ(tipOf(CPreprocessDlg::kDescriptionEdit),
            "Sedimentation velocity run\nCell 1\n4 scans; 0 marked bad. Total scan points=160");
  EXPECT_TRUE(tipOf(CPreprocessDlg::kCentrifugeCombo).endsWith("\n00001"))
      << tipOf(CPreprocessDlg::kCentrifugeCombo).toStdString();
  EXPECT_EQ(tipOf(CPreprocessDlg::kTemperatureToggleButton),
            "Scan data now being displayed\nClick to display temperature");
  Child<QPushButton>(dialog, CPreprocessDlg::kTemperatureToggleButton)->click();
  EXPECT_EQ(tipOf(CPreprocessDlg::kTemperatureToggleButton),
            "Temperature now being displayed\nClick to display scan data");
  EXPECT_EQ(tipOf(CPreprocessDlg::kPointsOrLineButton), "Change the plot from points to line");
  EXPECT_EQ(tipOf(CPreprocessDlg::kSampleButton), "");  // absorbance data: no reference
}

TEST_F(PreprocessDlgCompanionsTest, ACellDataFileBringsItsStoredAxisStylesAndScanCountDisplay) {
  const fs::path folder = RunFolder();
  {
    PreprocessorEngine engine{PreprocessorSettings{}};
    CFileInfo set;
    set.DirAndNameSet(folder.string(), "00001.RA1");
    set.TypeSet(kSourceCentNormal);
    set.ScanRangeSet(1, 4);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
    engine.RunTypeSet(false);
    engine.CurrentRun()->cellInfo.xGridType = 2;  // grid lines
    engine.CurrentRun()->cellInfo.yGridType = 0;
    engine.CurrentRun()->cellInfo.showScansPlotted = 0;
    std::string path = (folder / "run.abr").string();
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
  }
  screen_.showNumberOfScans = true;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  CFileInfo file;
  file.DirAndNameSet(folder.string(), "run.abr");
  dialog.CellFilePreset(file);
  SettleUntil([&] { return !dialog.ReadUnderWay(); });
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  EXPECT_TRUE(dialog.findChild<QAction*>("32772")->isChecked());   // "Show x grid"
  EXPECT_FALSE(dialog.findChild<QAction*>("32776")->isChecked());  // "Show y ticks": none
  EXPECT_FALSE(dialog.findChild<QAction*>("32779")->isChecked());  // "Show scans plotted"
  // A cell data file without meniscus and base: the summary asks for them.
  auto* summary = dialog.findChild<CScanSummaryDlg*>("272");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(Child<QTableWidget>(*summary, CScanSummaryDlg::kScanTable)->item(0, 9)->text(), "need m+b");
}

TEST_F(PreprocessDlgCompanionsTest, DisabledTreeNeverShows) {
  screen_.exptTreeDisable = true;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  EXPECT_FALSE(Child<QPushButton>(dialog, CPreprocessDlg::kExperimentTreeButton)->isVisible());
  Child<QPushButton>(dialog, CPreprocessDlg::kExperimentTreeButton)->click();
  Settle();  // the click is handled at once; a tree shown from it would be visible now
  EXPECT_FALSE(Child<CMyTreeCtrl>(dialog, CPreprocessDlg::kExperimentTree)->isVisible());
}

TEST_F(PreprocessDlgCompanionsTest, TestDialogComparesTheTwoSlotsAndNamesAMissingRun) {
  CPreprocessDlg plain(PreprocessorSettings{}, &profile_, nullptr, screen_);
  plain.show();
  EXPECT_FALSE(Child<QPushButton>(plain, CPreprocessDlg::kTestButton)->isVisible());  // developers only

  screen_.developerMode = true;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  Child<QPushButton>(dialog, CPreprocessDlg::kTestButton)->click();
  auto* test = dialog.findChild<Preprocessor_TestDlg*>("384");
  ASSERT_NE(test, nullptr);
  EXPECT_TRUE(test->isVisible());
  Child<QPushButton>(*test, Preprocessor_TestDlg::kInterpolateButton)->click();
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "Scan sets have S = 0 vs 0");
  Child<QPushButton>(*test, Preprocessor_TestDlg::kAddRunButton)->click();
  EXPECT_TRUE(dialog.Engine().testRead);
}

}  // namespace
}  // namespace brunvel
