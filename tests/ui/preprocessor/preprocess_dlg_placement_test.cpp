// The preprocessor screen's placements offscreen: drags on the plot fill the
// edit boxes and store the radii, a range dragged right to left is
// exchanged, typing stores without feeding back, clicks cycle the zoom, the
// tip names the scan under the mouse, fringe jumps are removed from the
// screen and a point is deleted by a click in point-edit mode.
#include "ui/preprocessor/preprocess_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <fstream>
#include <tuple>

#include "config/preference_set.h"
#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/point_delete_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Interference scans: one profile, shifted by whole fringes.
constexpr int kShifts[] = {2, -1, 3, 0};

void WriteFringeScan(const fs::path& path, int n) {
  std::ofstream out(path, std::ios::binary);
  out << "Interference\r\nP 2 20.0 40000 " << 600 * n << " 1.0E+08 660 1\r\n";
  for (int i = 0; i < 60; ++i) {
    const double r = 5.9 + 0.01 * i;
    out << r << " " << std::sin(6.0 * r) + kShifts[n - 1] + 0.05 * n << "\r\n";
  }
}

class PreprocessDlgPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    screen_ = PreprocessDlgSettingsFromPreferences(thePreferences);
    screen_.userDataDir = dir_.path().string();
    screen_.pointSize = 2;
    screen_.preprocessorInstructions = true;
    for (int n = 1; n <= 4; ++n) WriteFringeScan(dir_ / ("0000" + std::to_string(n) + ".IP2"), n);
  }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  void Open(CPreprocessDlg& dialog) {
    dialog.resize(1100, 800);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto record = std::make_shared<CFileInfo>();
    record->DirAndNameSet(dir_.path().string(), "00001.IP2");
    record->TypeSet(kSourceCentNormal);
    record->ScanRangeSet(1, 4);
    RunFileChoice list;
    list.entries.push_back({"1", record});
    list.selected = 0;
    dialog.ScanSetListSet(list);
    dialog.OnCentDataSelected();
    WaitForPlot(dialog);
  }

  // A click or drag on the plot reaches the dialog as a posted message, which
  // starts the drawing again; the wait serves it first, then the drawing.
  static void WaitForPlot(CPreprocessDlg& dialog) {
    SettleUntil([&] { return !dialog.PlotRunning(); });
  }

  // A drag on the plot from radius a to radius b.
  static void Drag(CPreprocessDlg& dialog, double a, double b) {
    auto* plot = Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot);
    const int y = plot->height / 2;
    const QPoint from(plot->DataToScreenX(a), y), to(plot->DataToScreenX(b), y);
    MousePress(plot, from);
    MouseMove(plot, (from + to) / 2, Qt::LeftButton);
    MouseMove(plot, to, Qt::LeftButton);
    MouseRelease(plot, to);
    WaitForPlot(dialog);
  }

  TempDir dir_;
  AppProfile profile_{(dir_ / "Brunvel.ini").string()};
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
  PreprocessDlgSettings screen_;
};

TEST_F(PreprocessDlgPlacementTest, DragsPlaceMeniscusBaseRangeAndFringeAndTheJumpsGo) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  const CellScanData2* run = dialog.Engine().CurrentRun();
  ASSERT_NE(run, nullptr);
  auto* plot = Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot);
  const double pixel = 1.0 / plot->xScale;  // one pixel in cm

  Child<QPushButton>(dialog, CPreprocessDlg::kMeniscusButton)->click();
  EXPECT_TRUE(Child<QLabel>(dialog, "balloon")->isVisible());
  Drag(dialog, 5.9, 6.0);
  EXPECT_NEAR(run->cellInfo.xMeniscus[0], 6.0, pixel);
  EXPECT_NEAR(Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit)->text().toDouble(), run->cellInfo.xMeniscus[0],
              1e-5);
  EXPECT_NE(dialog.Engine().changes & kChangeMeniscus, 0u);

  Child<QPushButton>(dialog, CPreprocessDlg::kCellBaseButton)->click();
  Drag(dialog, 6.2, 6.45);
  EXPECT_NEAR(run->cellInfo.xCellBase[0], 6.45, pixel);

  // Right to left: the ends are exchanged and both boxes rewritten.
  Child<QPushButton>(dialog, CPreprocessDlg::kRangeToFitButton)->click();
  Drag(dialog, 6.4, 6.05);
  EXPECT_NEAR(run->cellInfo.xFitRange0, 6.05, pixel);
  EXPECT_NEAR(run->cellInfo.xFitRange1, 6.4, pixel);
  EXPECT_NEAR(Child<QLineEdit>(dialog, CPreprocessDlg::kFitFromEdit)->text().toDouble(), run->cellInfo.xFitRange0,
              1e-5);
  EXPECT_NEAR(Child<QLineEdit>(dialog, CPreprocessDlg::kFitToEdit)->text().toDouble(), run->cellInfo.xFitRange1, 1e-5);

  // Two clicks before a drag arm nothing and leave the meniscus cleared.
  Child<QPushButton>(dialog, CPreprocessDlg::kMeniscusButton)->click();
  Child<QPushButton>(dialog, CPreprocessDlg::kMeniscusButton)->click();
  EXPECT_FALSE(plot->dragArmed);
  EXPECT_EQ(run->cellInfo.xMeniscus[0], -1.0f);
  EXPECT_TRUE(Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit)->text().isEmpty());

  Child<QPushButton>(dialog, CPreprocessDlg::kLocateButton)->click();
  EXPECT_FALSE(Child<QPushButton>(dialog, CPreprocessDlg::kFringeSubtractButton)->isEnabled());
  Drag(dialog, 6.0, 6.3);
  EXPECT_NEAR(run->cellInfo.xFringeLocate[0], 6.3, pixel);
  auto* subtract = Child<QPushButton>(dialog, CPreprocessDlg::kFringeSubtractButton);
  ASSERT_TRUE(subtract->isEnabled());
  subtract->click();
  WaitForPlot(dialog);
  EXPECT_EQ(subtract->text(), "Undo");
  for (int s = 0; s < 4; ++s) EXPECT_EQ(run->scans[s].columns[0].fringeShift, kShifts[s]) << s;
  Screenshot(dialog, "preprocess_dlg_placed_interference");
  subtract->click();
  WaitForPlot(dialog);
  EXPECT_EQ(subtract->text(), "Subtract");
  for (int s = 0; s < 4; ++s) EXPECT_EQ(run->scans[s].columns[0].fringeShift, 0);
}

TEST_F(PreprocessDlgPlacementTest, TheStageFieldsAndTheEquilibriumRunsBlankControls) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kSpeedField)->text(), "40,000");
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kTemperatureField)->text(), "20.0 deg");
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kScanRangeField)->text(), "1 - 4");
  EXPECT_EQ(Child<QPushButton>(dialog, CPreprocessDlg::kLocateButton)->text(), "Locate");
  Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->click();
  EXPECT_EQ(Child<QPushButton>(dialog, CPreprocessDlg::kLocateButton)->text(), "Add");
  EXPECT_EQ(Child<QPushButton>(dialog, CPreprocessDlg::kFringeSubtractButton)->text(), "Remove all");
  EXPECT_EQ(Child<QLabel>(dialog, CPreprocessDlg::kAlignmentLabel)->text(), "     Info     ");
  EXPECT_TRUE(Child<QLabel>(dialog, CPreprocessDlg::kAlignmentLabel)
                  ->toolTip()
                  .startsWith("This cell data file has no blanks yet."));
  // "Add" reads the next set as a blank: the dialog is in blank reading,
  // its data labels in light blue.
  Child<QPushButton>(dialog, CPreprocessDlg::kLocateButton)->click();
  EXPECT_TRUE(dialog.Engine().BlankReading());
  EXPECT_TRUE(Child<QLabel>(dialog, CPreprocessDlg::kCellDataLabel)->styleSheet().contains("160, 192, 255"));
  auto* dataFiles = Child<QGroupBox>(dialog, CPreprocessDlg::kDataFilesGroup);
  EXPECT_EQ(dataFiles->title(), "Centrifuge and cell data files");
  EXPECT_TRUE(dataFiles->styleSheet().contains("160, 192, 255"));
}

TEST_F(PreprocessDlgPlacementTest, StepsEnableOnlyWhatCanBeDoneNextAndMarkThePresentStep) {
  screen_.stepsInPreprocessor = true;
  screen_.showAttentionBoxes = true;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  EXPECT_FALSE(Child<QPushButton>(dialog, CPreprocessDlg::kPointEditButton)->isEnabled());
  EXPECT_TRUE(Child<QLabel>(dialog, CPreprocessDlg::kCellDataLabel)->styleSheet().contains("255, 85, 85"));
  Open(dialog);
  EXPECT_FALSE(Child<QPushButton>(dialog, CPreprocessDlg::kMeniscusButton)->isEnabled());
  auto* runType = Child<QLabel>(dialog, CPreprocessDlg::kRunTypeGroup);
  EXPECT_EQ(runType->text(), "Type of run");
  EXPECT_TRUE(runType->styleSheet().contains("255, 85, 85"));
  Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
  EXPECT_TRUE(Child<QPushButton>(dialog, CPreprocessDlg::kGoButton)->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(dialog, CPreprocessDlg::kMeniscusButton)->isEnabled());
  EXPECT_TRUE(Child<QLabel>(dialog, CPreprocessDlg::kJitterGroup)->styleSheet().contains("255, 85, 85"));
  Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton)->click();  // Skip
  WaitForPlot(dialog);
  EXPECT_TRUE(Child<QPushButton>(dialog, CPreprocessDlg::kMeniscusButton)->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(dialog, CPreprocessDlg::kCellBaseButton)->isEnabled());
  EXPECT_FALSE(Child<QLabel>(dialog, CPreprocessDlg::kJitterGroup)->styleSheet().contains("255, 85, 85"));
  Child<QPushButton>(dialog, CPreprocessDlg::kMeniscusButton)->click();
  Drag(dialog, 5.9, 6.0);
  EXPECT_TRUE(Child<QPushButton>(dialog, CPreprocessDlg::kCellBaseButton)->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(dialog, CPreprocessDlg::kRangeToFitButton)->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(dialog, CPreprocessDlg::kLocateButton)
                  ->isEnabled());  // interference data: the fringe controls
  Screenshot(dialog, "preprocess_dlg_step_5");
}

// An interference run stored and opened again, with the steps shown: every
// step is open, the integral-fringe alignment with them. Its Locate and box
// are offered; Subtract once the stored run has a fringe radius to match at.
TEST_F(PreprocessDlgPlacementTest, AStoredInterferenceRunOpenedAgainOffersItsFringeAlignment) {
  const struct {
    const char* name;
    float fringeAt;  // cm; -1: never located
    bool subtract;
  } cases[] = {{"located.abr", 6.3f, true}, {"unlocated.abr", -1.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = (dir_ / c.name).string();
    {
      PreprocessorEngine engine{PreprocessorSettings{}};
      CFileInfo set;
      set.DirAndNameSet(dir_.path().string(), "00001.IP2");
      set.TypeSet(kSourceCentNormal);
      set.ScanRangeSet(1, 4);
      ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
      ASSERT_TRUE(engine.RunTypeSet(false));
      engine.CurrentRun()->cellInfo.xFringeLocate[0] = c.fringeAt;
      ASSERT_TRUE(engine.RunFileStore(path, false, false));
    }
    screen_.stepsInPreprocessor = true;
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
    dialog.show();
    CFileInfo file;
    file.DirAndNameSet(dir_.path().string(), c.name);
    dialog.CellFilePreset(file);
    SettleUntil([&] { return !dialog.ReadUnderWay(); });
    ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
    EXPECT_TRUE(Child<QPushButton>(dialog, CPreprocessDlg::kLocateButton)->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(dialog, CPreprocessDlg::kFringeAtEdit)->isEnabled());
    EXPECT_EQ(Child<QPushButton>(dialog, CPreprocessDlg::kFringeSubtractButton)->isEnabled(), c.subtract);
    EXPECT_TRUE(Child<QPushButton>(dialog, CPreprocessDlg::kMeniscusButton)->isEnabled());
  }
}

TEST_F(PreprocessDlgPlacementTest, TypedRadiiAreStoredAndTextsTheProgramWritesDoNotFeedBack) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  const CellScanData2* run = dialog.Engine().CurrentRun();
  auto* from = Child<QLineEdit>(dialog, CPreprocessDlg::kFitFromEdit);
  auto* to = Child<QLineEdit>(dialog, CPreprocessDlg::kFitToEdit);
  const float before = run->cellInfo.xFitRange0;
  from->setFocus();
  QTest::keyClicks(from, "6.4");
  EXPECT_EQ(run->cellInfo.xFitRange0, before) << "taken once the user leaves the box or presses Enter";
  to->setFocus();  // leaving "from"
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange0, 6.4f);
  // An end typed before the start is taken and the start goes, its box
  // emptied, with nothing asked; a text that is no number is refused by its
  // box's name, and the box shows again what is stored.
  const size_t told = answerer_.messages().size();
  QTest::keyClicks(to, "6.1");
  QTest::keyClick(to, Qt::Key_Return);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange1, 6.1f);
  EXPECT_EQ(run->cellInfo.xFitRange0, -1.0f);
  EXPECT_EQ(from->text(), "");
  EXPECT_EQ(answerer_.messages().size(), told);
  auto* meniscus = Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit);
  meniscus->setFocus();
  QTest::keyClicks(meniscus, "abc");
  QTest::keyClick(meniscus, Qt::Key_Return);
  EXPECT_EQ(run->cellInfo.xMeniscus[0], -1.0f);
  EXPECT_EQ(meniscus->text(), "");
  EXPECT_EQ(answerer_.messages().back().text,
            "\"abc\" in the box \"Meniscus at\" is not a number of centimetres, so it is not taken.");
  to->setFocus();
  to->clear();
  QTest::keyClicks(to, "6.45");
  QTest::keyClick(to, Qt::Key_Return);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange1, 6.45f);
  dialog.Engine().changes = 0;
  Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit)->setText("6.02");  // the program's own text
  EXPECT_EQ(run->cellInfo.xMeniscus[0], -1.0f);
  EXPECT_EQ(dialog.Engine().changes, 0u);
}

// Enter in a placement box applies what was typed there and never stores the
// run or ends the screen; in the jitter box it also adjusts. In the fringe box
// it takes the radius only: "Subtract" removes the jumps.
TEST_F(PreprocessDlgPlacementTest, EnterInEachPlacementBoxAppliesItAndKeepsTheScreen) {
  screen_.stepsInPreprocessor = false;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  const CellScanData2* run = dialog.Engine().CurrentRun();
  ASSERT_NE(run, nullptr);
  const CellInfo& info = run->cellInfo;
  struct Case {
    int id;
    const char* text;
    const float* stored;
  };
  // The fringes are matched before the jitter window levels every scan.
  const Case cases[] = {{1022, "6.02", &info.xMeniscus[0]}, {1026, "6.45", &info.xCellBase[0]},
                        {1204, "6.05", &info.xFitRange0},   {1205, "6.4", &info.xFitRange1},
                        {1230, "6.3", &info.xFringeLocate[0]}, {1229, "5.95", &info.xJitterAdjust[0]}};
  const size_t questions = answerer_.messages().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* box = Child<QLineEdit>(dialog, c.id);
    ASSERT_TRUE(box->isEnabled());
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, c.text);
    QTest::keyClick(box, Qt::Key_Return);
    WaitForPlot(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(answerer_.messages().size(), questions);  // no store question
    EXPECT_FLOAT_EQ(*c.stored, std::stof(c.text));
    if (c.id == 1230) {
      EXPECT_FALSE(dialog.Engine().fringesAdjusted);
      for (int s = 0; s < 4; ++s) EXPECT_EQ(run->scans[s].columns[0].fringeShift, 0) << s;
      auto* subtract = Child<QPushButton>(dialog, CPreprocessDlg::kFringeSubtractButton);
      EXPECT_EQ(subtract->text(), "Subtract");
      subtract->click();
      WaitForPlot(dialog);
      EXPECT_TRUE(dialog.Engine().fringesAdjusted);
      EXPECT_EQ(subtract->text(), "Undo");
      for (int s = 0; s < 4; ++s) EXPECT_EQ(run->scans[s].columns[0].fringeShift, kShifts[s]) << s;
    }
  }
  EXPECT_NE(dialog.Engine().changes & kChangeJitter, 0u);
  // Each scan lies 0.05 fringe above the one before: so do the jitter offsets.
  for (int s = 1; s < 4; ++s)
    EXPECT_NEAR(run->scans[s].columns[0].jitterAdjust - run->scans[0].columns[0].jitterAdjust, 0.05 * s, 1e-4) << s;
  Screenshot(dialog, "preprocess_dlg_enter_in_placement_boxes");
}

// A placement armed by its button and then typed instead of dragged is over:
// its balloon no longer covers the range boxes and a later drag places nothing.
// The jitter window at the plot's left edge is drawn as a wide band; the y
// axis numbers there stay readable on it.
TEST_F(PreprocessDlgPlacementTest, TheJitterBandLiesUnderTheAxisNumbers) {
  screen_.showScaleY = 2;  // numbered grid lines
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  auto* jitterAt = Child<QLineEdit>(dialog, CPreprocessDlg::kJitterAtEdit);
  jitterAt->setFocus();
  QTest::keyClicks(jitterAt, "5.92");
  QTest::keyClick(jitterAt, Qt::Key_Return);
  WaitForPlot(dialog);
  ASSERT_FLOAT_EQ(dialog.Engine().CurrentRun()->cellInfo.xJitterAdjust[0], 5.92f);
  const QImage grid = Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot)->GridLayer();
  const QColor band(255, 255, 0), text(0, 0, 0);
  // The columns the band covers (most of their height yellow), and the
  // numbers' black in them.
  int bandColumns = 0, textOnBand = 0;
  for (int x = 0; x < grid.width() / 4; ++x) {
    int yellow = 0, black = 0;
    for (int y = 0; y < grid.height(); ++y) {
      yellow += grid.pixelColor(x, y) == band ? 1 : 0;
      black += grid.pixelColor(x, y) == text ? 1 : 0;
    }
    if (yellow < grid.height() / 2) continue;
    ++bandColumns;
    textOnBand += black;
  }
  EXPECT_GT(bandColumns, 0) << "the band is drawn at the left";
  EXPECT_GT(textOnBand, 0) << "the axis numbers show on the band";
}

TEST_F(PreprocessDlgPlacementTest, ARadiusTypedAfterArmingEndsThePlacementAndItsBalloon) {
  screen_.stepsInPreprocessor = false;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  const CellScanData2* run = dialog.Engine().CurrentRun();
  ASSERT_NE(run, nullptr);
  for (const auto& [button, box, text] : {std::tuple{CPreprocessDlg::kMeniscusButton, 1022, "6.02"},
                                          std::tuple{CPreprocessDlg::kRangeToFitButton, 1204, "6.05"}}) {
    SCOPED_TRACE(text);
    Child<QPushButton>(dialog, button)->click();
    auto* balloon = Child<QLabel>(dialog, "balloon");
    ASSERT_TRUE(balloon->isVisible());
    auto* edit = Child<QLineEdit>(dialog, box);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    WaitForPlot(dialog);
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_FALSE(Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot)->dragArmed);
  }
  Drag(dialog, 6.3, 6.35);
  EXPECT_FLOAT_EQ(run->cellInfo.xMeniscus[0], 6.02f) << "a drag after the typed radius moves nothing";
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange0, 6.05f);
  Screenshot(dialog, "preprocess_dlg_typed_after_arming");
}

TEST_F(PreprocessDlgPlacementTest, ClicksCycleTheZoomAndTheTipNamesTheScan) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  auto* plot = Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot);
  auto* label = Child<QLabel>(dialog, CPreprocessDlg::kZoomLabel);
  const QPoint centre(plot->width / 2, plot->height / 2);
  const char* expected[] = {"1 X", "2 X", "3 X", "1 X"};
  for (const char* text : expected) {
    MouseClick(plot, centre);
    SettleUntil([&] { return label->text() == text; });
    EXPECT_EQ(label->text(), text);
  }
  EXPECT_EQ(plot->zoomFactor, 1);
  // Near the left edge at factor 2 a band on the left of the window stays empty.
  MouseClick(plot, QPoint(5, centre.y()));
  SettleUntil([&] { return plot->zoomFactor == 2; });
  EXPECT_EQ(plot->zoomFactor, 2);
  EXPECT_GT(plot->zoomDest.x, 0);
  Screenshot(dialog, "preprocess_dlg_zoomed");
  MouseClick(plot, centre);
  MouseClick(plot, centre);
  SettleUntil([&] { return plot->zoomFactor == 1; });
  ASSERT_EQ(plot->zoomFactor, 1);

  // The tip over a drawn point of scan 3 (point 30).
  const CellScanData2* run = dialog.Engine().CurrentRun();
  const ScanPoint& p = run->scans[2].columns[0].points[30];
  plot->mousePoint = QPoint(plot->DataToScreenX(p.radius), plot->DataToScreenY(p.signal));
  QString tip;
  Q_EMIT plot->toolTip->textNeeded(plot, &tip);
  EXPECT_TRUE(tip.startsWith("Scan 3\nr=")) << tip.toStdString();
  plot->mousePoint = QPoint(2, 2);  // the background
  Q_EMIT plot->toolTip->textNeeded(plot, &tip);
  EXPECT_TRUE(tip.isEmpty());
}

TEST_F(PreprocessDlgPlacementTest, AClickInPointEditModeDeletesThePointUnderItAndASecondRestoresIt) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  auto* plot = Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot);
  auto* edit = Child<QPushButton>(dialog, CPreprocessDlg::kPointEditButton);
  edit->click();
  EXPECT_EQ(edit->text(), "Point edit mode ON;\nclick here to turn off");
  const CellScanData2* run = dialog.Engine().CurrentRun();
  const ScanPoint p = run->scans[1].columns[0].points[20];
  QPoint at(plot->DataToScreenX(p.radius), plot->DataToScreenY(p.signal));
  MouseClick(plot, at);
  WaitForPlot(dialog);
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kDeletedPointsField)->text(), "1");
  ASSERT_EQ(run->scans[1].deletedMarks.size(), 1u);
  EXPECT_EQ(run->scans[1].deletedMarks.begin()->first, 20);
  // The plot may have been laid out anew meanwhile: the point's place again.
  at = QPoint(plot->DataToScreenX(p.radius), plot->DataToScreenY(p.signal));
  MouseClick(plot, at);
  WaitForPlot(dialog);
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kDeletedPointsField)->text(), "0");
  EXPECT_TRUE(run->scans[1].deletedMarks.empty());
  edit->click();
  EXPECT_EQ(edit->text(), "Edit individual points");
}

TEST_F(PreprocessDlgPlacementTest, ADoubleClickOnPointEditOffersTheRestoreAndEndsWithTheModeOff) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  Open(dialog);
  dialog.Engine().PointToggle(2, 0, 5);
  dialog.Engine().PointToggle(3, 0, 9);
  auto* edit = Child<QPushButton>(dialog, CPreprocessDlg::kPointEditButton);
  QString offered;
  WhenShown<Preprocess_PointDeleteDlg>([&](Preprocess_PointDeleteDlg& restore) {
    offered = Child<QRadioButton>(restore, Preprocess_PointDeleteDlg::kThisScanRadio)->text();
    EXPECT_FALSE(Child<QRadioButton>(restore, Preprocess_PointDeleteDlg::kThisWavelengthRadio)->isEnabled());
    Child<QRadioButton>(restore, Preprocess_PointDeleteDlg::kThisScanRadio)->click();  // this scan only
    Screenshot(restore, "preprocess_point_delete_dlg");
    ClickOk(restore);
  });
  edit->click();  // the first click of the double click turns the mode on
  QTest::mouseDClick(edit, Qt::LeftButton);
  SettleUntil([&] { return !offered.isEmpty() && edit->text() == "Edit individual points"; });
  EXPECT_EQ(offered, "This scan (3) only");
  const CellScanData2* run = dialog.Engine().CurrentRun();
  EXPECT_TRUE(run->scans[2].deletedMarks.empty());
  EXPECT_EQ(run->scans[3].deletedMarks.size(), 1u);
  EXPECT_EQ(edit->text(), "Edit individual points");
}

}  // namespace
}  // namespace brunvel
