// The dc/dt and WDA screen offscreen, end to end on analytic velocity runs:
// a file chosen by Browse or by the experiment tree, dc/dt and the wide
// distribution analysis on workers, the distributions against the known s and
// loading concentration, a dragged averaging range, the multi-speed question,
// every refusal leaving a usable screen, a stop during a run, a mode switch,
// a resize, and the main window's entry.
#include "ui/dcdt/dcdt_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/report_inputs.h"
#include "core/wda/wda_averages.h"
#include "core/wda/wda_settings.h"
#include "files/experiment_database.h"
#include "files/recent_file_list.h"
#include "files/report_file_parse.h"
#include "files/report_library.h"
#include "platform/app_profile.h"
#include "platform/help_topics.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/session_log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "tests/ui/dcdt/velocity_run_files.h"
#include "ui/controls/folder_tree.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/text_progress_ctrl.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/dcdt/wda_plot_table_dlg.h"
#include "ui/files/package_dlg.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/cell_filename_dlg.h"
#include "ui/preprocessor/file_select_dlg.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {
namespace {

using namespace testing;

constexpr double kS = 5e-13, kC0 = 0.8;

// Runs `cancel` in the event-loop turn after the WDA's job starts. The screen
// titles the bar just before it starts the job, and the job's progress and
// its end are posted after this call, so `cancel` finds the analysis running
// whatever the machine's pace.
void CancelInTheTurnAfterTheWdaStarts(CdcdtDlg& dialog, CTextProgressCtrl& bar, std::function<void()> cancel) {
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&bar, &QWidget::windowTitleChanged, &dialog,
                                 [&dialog, connection, cancel = std::move(cancel)](const QString& title) {
                                   if (title != "Doing Wide Distribution Analysis ") return;
                                   QObject::disconnect(*connection);
                                   QMetaObject::invokeMethod(&dialog, cancel, Qt::QueuedConnection);
                                 });
}

TEST_F(DcdtDlgTest, DcdtModeByBrowseGivesTheBoundarysSAndLoadingConcentration) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  dialog.resize(1200, 800);
  dialog.show();
  ModeChoose(dialog, false);
  Browse(dialog, path);
  // The read has started on its worker: the bar says so in green.
  auto* bar = Child<CTextProgressCtrl>(dialog, CdcdtDlg::kProgressBar);
  EXPECT_EQ(bar->windowTitle(), "Reading cell data ");
  EXPECT_EQ(bar->GetBarColor(), 0x06B025u);
  EXPECT_FALSE(Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->isEnabled());
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->isEnabled());
  EXPECT_EQ(profile_.ProfileStringGet("dcdt", "CellData", ""), path);
  // The run description goes to the core for the reports.
  EXPECT_EQ(DCDT::RunDescriptionText.trimmed(), std::string(dialog.Run()->title.descr));
  EXPECT_FALSE(DCDT::RunDescriptionText.trimmed().empty());

  // The gHat curve handed to the right plot peaks at s (x in Svedberg).
  EXPECT_NEAR(PeakX(dialog.RightCurveX(), dialog.RightCurveY()), kS * 1e13, 0.05 * kS * 1e13);

  // A band over the boundary's s* range gives Sw and the loading concentration.
  AverageRangeDrag(dialog, dialog.LeftPlot(), 0.5 * kS * 1e13, 1.5 * kS * 1e13);
  EXPECT_NEAR(dialog.WtAvgCo(0).sw, kS, 0.03 * kS);
  EXPECT_NEAR(dialog.WtAvgCo(0).area, kC0, 0.05 * kC0);
  auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
  ASSERT_GE(list->count(), 15);
  EXPECT_EQ(list->item(0)->text(), "These are the average S's to use for interacting systems");
  // The default scans are one pair, whose averages have no spread to give an error.
  ASSERT_EQ(dialog.Screen().ScansTaken(), 2);
  EXPECT_TRUE(QRegularExpression("^Sw  = +[0-9.]+ S$").match(list->item(2)->text()).hasMatch())
      << list->item(2)->text().toStdString();
  // The file's solvent values stand on the plot as the user reads them.
  const auto& notes = dialog.LeftPlot()->annotations;
  EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                          [](const PlotAnnotation& a) { return a.text == "ηr=1 ρ=0.99823 v̅=0.725"; }));
  Screenshot(dialog, "dcdt_dlg_dcdt_mode");
}

// The user entered the solvent as experiment information in the preprocessor;
// the file's cell information still holds water's values.
TEST_F(DcdtDlgTest, TheSolventEnteredAsExperimentInformationIsTheOneAnalysedWith) {
  VelocityRunShape shape;
  shape.enteredSolvent = std::array<double, 3>{1.02, 1.005, 0.73};
  const std::string path = Write("solvent.abr", shape);
  const ExperimentDatabase before = theExperimentDatabase;
  theExperimentDatabase.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(theExperimentDatabase.experimentFields));
  ExperimentFieldKindsFromNames(theExperimentDatabase);
  CdcdtDlg dialog(&profile_);
  dialog.resize(1200, 800);
  dialog.show();
  ModeChoose(dialog, false);
  Browse(dialog, path);
  theExperimentDatabase = before;
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
  // As the reader gives them to the cell information: 32-bit values.
  EXPECT_FLOAT_EQ(static_cast<float>(dialog.Screen().ViscosityRatio()), 1.02f);
  EXPECT_FLOAT_EQ(static_cast<float>(dialog.Screen().Density()), 1.005f);
  EXPECT_FLOAT_EQ(static_cast<float>(dialog.Screen().Vbar()), 0.73f);
}

TEST_F(DcdtDlgTest, WdaOfThreeWavelengthsChosenInTheTree) {
  thePreferences.plotOptions.plotErrorBars[2] = true;
  thePreferences.plotOptions.plotErrorBarColor[2] = 0x00FFFF;
  VelocityRunShape shape;
  shape.amplitudes = {1.0, 0.5, 2.0};
  Write("three.abr", shape);
  CdcdtDlg dialog(&profile_);
  dialog.resize(1200, 800);
  dialog.show();
  ModeChoose(dialog, true);
  EXPECT_EQ(dialog.DoWide(), 1);
  Child<QPushButton>(dialog, CdcdtDlg::kExperimentTreeButton)->click();
  auto* tree = Child<CMyTreeCtrl>(dialog, CdcdtDlg::kExperimentTree);
  const QList<QTreeWidgetItem*> found = tree->findItems("exp1", Qt::MatchRecursive | Qt::MatchStartsWith);
  ASSERT_FALSE(found.empty());
  tree->setCurrentItem(found.front());
  SettleUntil([&dialog] { return Child<QLineEdit>(dialog, CdcdtDlg::kExperimentEdit)->text() == "exp1"; });
  EXPECT_EQ(Child<QLineEdit>(dialog, CdcdtDlg::kExperimentEdit)->text(), "exp1");
  EXPECT_EQ(profile_.ProfileStringGet("dcdt", "Experiment", ""), "exp1");
  auto* combo = Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo);
  const int entry = combo->findText("three.abr", Qt::MatchContains);
  ASSERT_GE(entry, 0);
  combo->setCurrentIndex(entry);
  Q_EMIT combo->activated(entry);
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
  ASSERT_EQ(dialog.SpeedGroups().size(), 1u);
  EXPECT_EQ(dialog.SpeedGroups()[0].scans, shape.scansPerSpeed);

  // The averaged s* gHat peaks at s on the log10 axis of Svedberg.
  EXPECT_NEAR(std::pow(10.0, PeakX(dialog.RightCurveX(), dialog.RightCurveY())), kS * 1e13, 0.05 * kS * 1e13);

  // Every wavelength: the area of g averaged over the plotted radii is its loading concentration.
  ASSERT_NE(dialog.WavelengthPanel(), nullptr);
  dialog.WavelengthPanel()->OnSelectAll();
  SettleUntil([&dialog] { return dialog.SelectedWavelengths().size() == 3; });
  for (int w = 0; w < 3; ++w) {
    std::vector<int32_t> count(2000);
    std::vector<double> m[8];
    for (auto& v : m) v.assign(2000, 0.0);
    int32_t first = 0, last = 0;
    WDA_AVERAGEOVERRADII(w + 1, count.data(), m[0].data(), m[1].data(), m[2].data(), m[3].data(), m[4].data(),
                         m[5].data(), m[6].data(), m[7].data(), first, last);
    double area = 0;
    for (int i = first; i < last; ++i)
      area += 0.5 * (m[1][static_cast<size_t>(i - 1)] + m[1][static_cast<size_t>(i)]) *
              (DCDT::sStarGrid(i + 1) - DCDT::sStarGrid(i));
    EXPECT_NEAR(area, kC0 * shape.amplitudes[static_cast<size_t>(w)],
                0.05 * kC0 * shape.amplitudes[static_cast<size_t>(w)])
        << "wavelength " << w;
  }

  // A band from s/2 to 3s/2 on the log axis gives Sw.
  AverageRangeDrag(dialog, dialog.RightPlot(), std::log10(0.5 * kS * 1e13), std::log10(1.5 * kS * 1e13));
  auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
  for (int w = 0; w < 3; ++w) {
    EXPECT_NEAR(dialog.WtAvgCo(w).sw, kS, 0.03 * kS) << "wavelength " << w;
    const double c = kC0 * shape.amplitudes[static_cast<size_t>(w)];
    EXPECT_NEAR(dialog.WtAvgCo(w).area, c, 0.05 * c) << "wavelength " << w;
    const QString heading = QString("For scans at %1.0 nm").arg(230 + 25 * w);
    EXPECT_EQ(list->findItems(heading, Qt::MatchExactly).size(), 1) << heading.toStdString();
  }
  Screenshot(dialog, "dcdt_dlg_wda_mode");
  // The averages carry error bars in the preference colour (the preference
  // is on); "E" takes them away.
  const auto barPixels = [&dialog] {
    const QImage image = dialog.RightPlot()->DataLayer();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFF00;
    return count;
  };
  EXPECT_GT(barPixels(), 20);
  Child<QPushButton>(dialog, CdcdtDlg::kErrorBarsButton)->click();
  EXPECT_EQ(barPixels(), 0);
  ASSERT_NE(dialog.RadialPanel(), nullptr);
  EXPECT_TRUE(dialog.RadialPanel()->isVisible());
  // 5.90 cm lies below the meniscus: marked invalid (bit 1) and not plotted; 6.40 cm valid and plotted.
  EXPECT_EQ(dialog.RadialPanel()->plotFlags[0], 2);
  EXPECT_EQ(dialog.RadialPanel()->plotFlags[50], 1);
  Screenshot(*dialog.RadialPanel(), "dcdt_dlg_radial_points");
}

// The screen opens in WDA mode (the preferences' default) with no radius
// plotted: the radii window opens with it, so opening a file leads straight
// to the choice. "Select all" then plots every computed radius, also those
// in air before the meniscus, which the last WDA left out: only the radii
// inside the cell are drawn and averaged, and the band from s/2 to 3s/2 gives
// the boundary's s back as Sw.
TEST_F(DcdtDlgTest, InWdaModeTheRadiiWindowOpensWithTheScreenAndSelectAllKeepsToTheCell) {
  thePreferences.plotOptions.plotBits[0].assign(131, false);
  const std::string path = Write("one.abr", VelocityRunShape{});
  CdcdtDlg dialog(&profile_);
  dialog.resize(1200, 800);
  dialog.show();
  SettleUntil([&dialog] { return dialog.RadialPanel() != nullptr && dialog.RadialPanel()->isVisible(); }, 5000);
  ASSERT_NE(dialog.RadialPanel(), nullptr);
  EXPECT_TRUE(dialog.RadialPanel()->isVisible());
  Browse(dialog, path);
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
  EXPECT_TRUE(dialog.RadialPanel()->isVisible());

  Child<QPushButton>(*dialog.RadialPanel(), CWavelengthPlotSelectDlg::kSelectAllPlot)->click();
  SettleUntil([&dialog] { return (dialog.RadialPanel()->plotFlags[0] & 1) == 1; });
  EXPECT_EQ(dialog.RadialPanel()->plotFlags[0] & 1, 1) << "5.90 cm, before the meniscus, is chosen too";
  Screenshot(dialog, "dcdt_dlg_wda_all_radii");
  EXPECT_NEAR(std::pow(10.0, PeakX(dialog.RightCurveX(), dialog.RightCurveY())), kS * 1e13, 0.05 * kS * 1e13);
  AverageRangeDrag(dialog, dialog.RightPlot(), std::log10(0.5 * kS * 1e13), std::log10(1.5 * kS * 1e13));
  EXPECT_NEAR(dialog.WtAvgCo(0).sw, kS, 0.03 * kS);
  auto* list = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
  for (int row = 0; row < list->count(); ++row)
    EXPECT_FALSE(list->item(row)->text().startsWith("Warning")) << list->item(row)->text().toStdString();
}

TEST_F(DcdtDlgTest, MultiSpeedFileInDcdtModeSwitchesToWdaOrIsCancelledSilently) {
  VelocityRunShape shape;
  shape.rpms = {40000, 50000};
  shape.scansPerSpeed = 20;
  const std::string path = Write("two.abr", shape);
  // Two speed colours told apart on the plot.
  thePreferences.plotColours[0] = 0x0000FF;
  thePreferences.plotColours[1] = 0xFF0000;
  {
    CdcdtDlg dialog(&profile_);
    dialog.resize(1000, 700);
    dialog.show();
    ModeChoose(dialog, false);
    answerer_.nextChoiceAnswer({0, 1, -1});  // "Switch to WDA"
    Browse(dialog, path);
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_EQ(answerer_.choices().back().buttons[0], "Switch to WDA");
    EXPECT_EQ(answerer_.choices().back().comboChoices, (std::vector<std::string>{"40000", "50000"}));
    EXPECT_EQ(dialog.DoWide(), 1);
    EXPECT_TRUE(Child<QRadioButton>(dialog, CdcdtDlg::kWideDistributionRadio)->isChecked());
    EXPECT_TRUE(dialog.DataLoaded());
    ASSERT_EQ(dialog.SpeedGroups().size(), 2u);
    EXPECT_EQ(dialog.SpeedGroups()[0].scans + dialog.SpeedGroups()[1].scans, 40);
    // With the radial-point curves shown ("O": averages, then both), each speed's piece has its colour.
    Child<QPushButton>(dialog, CdcdtDlg::kLeftPlotShowButton)->click();
    const QImage image = dialog.RightPlot()->DataLayer();
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        red += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        blue += (image.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
      }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    // The speed labels carry the same colours.
    EXPECT_EQ(Child<QLabel>(dialog, CdcdtDlg::kSpeedLabelFirst)->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(Child<QLabel>(dialog, CdcdtDlg::kSpeedLabelFirst + 1)->palette().color(QPalette::Window),
              QColor(0, 0, 255));
    EXPECT_EQ(Child<QLabel>(dialog, CdcdtDlg::kSpeedLabelFirst)->palette().color(QPalette::WindowText),
              QColor(255, 255, 255));
    EXPECT_EQ(Child<QLabel>(dialog, CdcdtDlg::kSpeedLabelFirst + 1)->palette().color(QPalette::WindowText),
              QColor(0, 0, 0));
  }
  const size_t messages = answerer_.messages().size();
  CdcdtDlg dialog(&profile_);
  ModeChoose(dialog, false);
  answerer_.nextChoiceAnswer({3, 0, -1});  // "Cancel"
  Browse(dialog, path);
  ASSERT_TRUE(WaitIdle(dialog));
  EXPECT_EQ(answerer_.messages().size(), messages);
  EXPECT_FALSE(dialog.DataLoaded());
  EXPECT_TRUE(Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->isEnabled());
}

TEST_F(DcdtDlgTest, EveryRefusalTellsWhyAndLeavesAUsableScreen) {
  struct Case {
    const char* name;
    VelocityRunShape shape;
    bool wide;
    bool garbage;
    std::string message;  // the start of the last message
  };
  VelocityRunShape equilibrium, noMeniscus, atRest, flotationNoBase;
  equilibrium.flags = kCellEquilibrium;
  noMeniscus.meniscusMissing = true;
  atRest.scanSpeed = 0;
  flotationNoBase.flotation = true;
  flotationNoBase.s = -5e-13;
  flotationNoBase.baseMissing = true;
  const std::vector<Case> cases{
      {"equilibrium.abr", equilibrium, false, false,
       "Cell data file equilibrium.abr is an equilibrium run.\nEquilibrium runs cannot be analyzed by dc/dt or WDA."},
      {"unreadable.abr", {}, false, true, "Error 3 reading cell data file unreadable.abr."},
      {"nomeniscus.abr", noMeniscus, false, false, "This cell data file has not had the meniscus located"},
      {"atrest.abr", atRest, false, false, "Scan "},
      {"noradii.abr", {}, true, false, "There were no valid radial points to analyze."},
      {"nobase.abr", flotationNoBase, true, false, "For a flotation experiment, you need to select the cell base"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Write(c.name, c.shape);
    if (c.garbage) std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a cell data file";
    if (std::string(c.name) == "noradii.abr") {
      thePreferences.plotOptions.WDARadius0 = 5.0;
      thePreferences.plotOptions.WDARadius1 = 5.5;
    }
    CdcdtDlg dialog(&profile_);
    ModeChoose(dialog, c.wide);
    if (std::string(c.name) == "nobase.abr") Child<QCheckBox>(dialog, CdcdtDlg::kFlotationCheck)->click();
    Browse(dialog, path);
    ASSERT_TRUE(WaitIdle(dialog));
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind(c.message, 0), 0u) << texts.back();
    EXPECT_TRUE(Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->isEnabled());
    EXPECT_FALSE(Child<CTextProgressCtrl>(dialog, CdcdtDlg::kProgressBar)->isVisible());
    thePreferences.plotOptions.WDARadius0 = 5.9;
    thePreferences.plotOptions.WDARadius1 = 7.2;
  }
}

// A right click on the cell data list of an analysed run opens the scan
// choice; leaving dc/dt a single scan (no pair) is refused and a default
// pair is chosen again.
TEST_F(DcdtDlgTest, ARightClickOnTheCellDataListChoosesTheScansAndRefusesTooFew) {
  thePreferences.scanSelectChoice = 0;  // check boxes
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700})) << (MessageTexts().empty() ? "" : MessageTexts().back());
  bool shown = false;
  WhenShown<CFileSelectDlg>([&shown](CFileSelectDlg& choice) {
    shown = true;
    EXPECT_EQ(choice.windowTitle(), "Choose the scans which are to be used");
    EXPECT_EQ(Child<QLabel>(choice, CFileSelectDlg::kInstructionsLabel)->text(),
              "Right-click on a data scan to mark it bad, or to change it from bad to good.\nBad scan marks will NOT "
              "be stored in cell data file; use Preprocessor to permanently mark a scan bad.");
    bool kept = false;
    for (int s = 0; s < choice.selection->scanCount; ++s) {
      if (!choice.selection->IsSelected(s)) continue;
      if (kept) MouseClick(choice.Field(), choice.PositionCentre(s + 1));
      kept = true;
    }
    Child<QPushButton>(choice, 1)->click();
  });
  QTest::mousePress(Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo), Qt::RightButton);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_FALSE(MessageTexts().empty());
  EXPECT_EQ(MessageTexts().back(),
            "You must choose at least 2 scans which are not marked bad.\n\nDefault choice of scans is being restored.");
  // A pair of scans is chosen again and analysed.
  EXPECT_EQ(std::count(dialog.Run()->selectedScans.begin(), dialog.Run()->selectedScans.end(), true), 2);
  EXPECT_TRUE(dialog.DataLoaded());
}

TEST_F(DcdtDlgTest, CancelDuringARunClosesOnceTheWorkerHasEnded) {
  VelocityRunShape shape;
  shape.amplitudes.assign(16, 1.0);
  const std::string path = Write("large.abr", shape);
  for (const bool duringWda : {false, true}) {
    SCOPED_TRACE(duringWda ? "WDA" : "dc/dt");
    CdcdtDlg dialog(&profile_);
    dialog.show();
    ModeChoose(dialog, duringWda);
    size_t messages = 0;
    bool cancelled = false;
    const auto cancel = [&] {
      EXPECT_TRUE(dialog.Busy());
      if (dialog.Run() != nullptr) answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
      dialog.reject();
      messages = answerer_.messages().size();
      EXPECT_TRUE(dialog.isVisible());  // not before the worker has ended
      EXPECT_FALSE(Child<QPushButton>(dialog, 1)->isEnabled());
      cancelled = true;
    };
    auto* bar = Child<CTextProgressCtrl>(dialog, CdcdtDlg::kProgressBar);
    if (duringWda) CancelInTheTurnAfterTheWdaStarts(dialog, *bar, cancel);
    Browse(dialog, path);
    // During the read, the job's end cannot reach the screen before the next turn of its event loop.
    if (!duringWda) cancel();
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(answerer_.messages().size(), messages);  // a stop says nothing
  }
}

// The file is read on a worker: the click that chooses it returns at once
// with the screen busy and the bar reading. Cancel pressed as the analysis
// starts stops it, and the screen closes once the worker has left. (That the
// analysis polls the stop before each radial point is the WDA driver's own
// test; a time belongs in a benchmark.)
TEST_F(DcdtDlgTest, TheReadRunsOnAWorkerAndCancelStopsAWda) {
  VelocityRunShape shape;
  shape.amplitudes.assign(16, 1.0);
  shape.scansPerSpeed = 60;
  const std::string path = Write("large.abr", shape);
  CdcdtDlg dialog(&profile_);
  dialog.show();
  ModeChoose(dialog, true);
  auto* bar = Child<CTextProgressCtrl>(dialog, CdcdtDlg::kProgressBar);
  bool cancelled = false;
  CancelInTheTurnAfterTheWdaStarts(dialog, *bar, [&] {
    EXPECT_TRUE(dialog.Busy());
    EXPECT_EQ(bar->GetPos(), 64);
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
    dialog.reject();
    cancelled = true;
  });
  Browse(dialog, path);
  EXPECT_TRUE(dialog.Busy());
  EXPECT_EQ(dialog.Run(), nullptr);
  EXPECT_EQ(bar->windowTitle(), "Reading cell data ");
  ASSERT_TRUE(WaitIdle(dialog, 300000)) << "the stop did not reach the analysis";
  ASSERT_TRUE(cancelled);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(DcdtDlgTest, ModeSwitchReloadsAndAResizeKeepsTheCurves) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  const auto curvePixels = [](const CPlotWindow* plot) {
    const QImage image = plot->DataLayer();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return count;
  };
  dialog.resize(1300, 900);
  SettleUntil([&] { return curvePixels(dialog.RightPlot()) > 100 && curvePixels(dialog.LeftPlot()) > 100; });
  EXPECT_GT(curvePixels(dialog.RightPlot()), 100);
  EXPECT_GT(curvePixels(dialog.LeftPlot()), 100);

  // A range typed in Svedberg; the reload in the other mode (whose boxes are
  // read as log s*) starts without a range, and its boxes say so.
  auto* from = Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit);
  auto* to = Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit);
  QTest::keyClicks(from, "2.5");
  QTest::keyClicks(to, "7.5");
  ASSERT_TRUE(WaitIdle(dialog));
  Child<QRadioButton>(dialog, CdcdtDlg::kWideDistributionRadio)->click();
  ASSERT_TRUE(WaitIdle(dialog));
  EXPECT_EQ(dialog.DoWide(), 1);
  EXPECT_TRUE(dialog.DataLoaded());
  EXPECT_FALSE(dialog.LeftPlot()->isVisible());
  EXPECT_GT(curvePixels(dialog.RightPlot()), 100);
  EXPECT_EQ(from->text(), "");
  EXPECT_EQ(to->text(), "");
  auto* averages = Child<QListWidget>(dialog, CdcdtDlg::kWeightAverageList);
  ASSERT_EQ(averages->count(), 3);
  EXPECT_EQ(averages->item(2)->text(), "Select a range for averages");
}

TEST_F(DcdtDlgTest, ZoomBandsAndTheirHistory) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  CPlotWindow* plot = dialog.RightPlot();
  Child<QPushButton>(dialog, CdcdtDlg::kZoomRightButton)->click();
  MouseDrag(plot, {plot->width / 4, plot->height / 4}, {plot->width / 2, plot->height / 2});
  SettleUntil([&dialog] { return dialog.ZoomOf('G').count == 2; });
  EXPECT_EQ(dialog.ZoomOf('G').count, 2);
  EXPECT_EQ(dialog.ZoomOf('G').current, 1);
  // A band of no width changes nothing.
  Child<QPushButton>(dialog, CdcdtDlg::kZoomRightButton)->click();
  MouseDrag(plot, {plot->width / 3, plot->height / 4}, {plot->width / 3, plot->height / 2});
  // Nothing to wait for: the events the drag posted are served once.
  Settle();
  EXPECT_EQ(dialog.ZoomOf('G').count, 2);
  KeyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
  SettleUntil([&dialog] { return dialog.ZoomOf('G').current == 0; });
  EXPECT_EQ(dialog.ZoomOf('G').current, 0);
  KeyClick(&dialog, Qt::Key_Y, Qt::ControlModifier);
  SettleUntil([&dialog] { return dialog.ZoomOf('G').current == 1; });
  EXPECT_EQ(dialog.ZoomOf('G').current, 1);
}

TEST_F(DcdtDlgTest, PlotContentButtonsAutoScaleAndTheAveragingRangeInColour) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  const auto pixelsOf = [](const CPlotWindow* plot, QRgb colour) {
    const QImage image = plot->DataLayer();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == colour;
    return count;
  };
  // Peak ranges are for multi-wavelength data.
  EXPECT_FALSE(Child<QPushButton>(dialog, CdcdtDlg::kPeaksButton)->isEnabled());
  EXPECT_EQ(dialog.PeakWindow(), nullptr);
  constexpr QRgb kGrey = 0xA0A0A0;
  // The averaging range starts as the whole grid: no grey pieces.
  EXPECT_EQ(pixelsOf(dialog.RightPlot(), kGrey), 0);

  // The right "O" steps gHat (the preference), g, both; the zoom history keeps its range.
  const PlotRange stored = dialog.ZoomOf('G').entries[0].linear;
  ASSERT_FALSE(dialog.RightCurveX().empty());
  auto* gShow = Child<QPushButton>(dialog, CdcdtDlg::kRightPlotShowButton);
  gShow->click();
  EXPECT_TRUE(dialog.RightCurveX().empty());
  gShow->click();
  EXPECT_FALSE(dialog.RightCurveX().empty());
  gShow->click();
  EXPECT_EQ(dialog.ZoomOf('G').entries[0].linear.yMax, stored.yMax);

  // The automatic range of the whole grid holds the range inside the cell's margins.
  const PlotRange inside = dialog.ZoomOf('D').entries[0].linear;
  Child<QCheckBox>(dialog, CdcdtDlg::kAutoScaleOffCheck)->click();
  const PlotRange whole = dialog.ZoomOf('D').entries[0].linear;
  EXPECT_LE(whole.yMin, inside.yMin);
  EXPECT_GE(whole.yMax, inside.yMax);
  EXPECT_EQ(whole.xMin, inside.xMin);

  // A band inside the grid: the g curves turn grey outside it.
  AverageRangeDrag(dialog, dialog.LeftPlot(), 0.5 * kS * 1e13, 1.5 * kS * 1e13);
  EXPECT_GT(pixelsOf(dialog.RightPlot(), kGrey), 10);
}

TEST_F(DcdtDlgTest, PeakRangesGiveEachWavelengthsAreaInTheIntegrationWindow) {
  VelocityRunShape shape;
  shape.amplitudes = {1.0, 0.5, 2.0};
  const std::string path = Write("three.abr", shape);
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  dialog.WavelengthPanel()->OnSelectAll();
  SettleUntil([&dialog] { return dialog.PeakWindow() != nullptr && dialog.PeakWindow()->isVisible(); });
  ASSERT_NE(dialog.PeakWindow(), nullptr);
  EXPECT_TRUE(dialog.PeakWindow()->isVisible());
  auto* peaks = Child<QPushButton>(dialog, CdcdtDlg::kPeaksButton);
  ASSERT_TRUE(peaks->isEnabled());

  // The weight averages over the same range give the plateau concentrations Cp.
  AverageRangeDrag(dialog, dialog.LeftPlot(), 0.5 * kS * 1e13, 1.5 * kS * 1e13);
  peaks->click();
  CPlotWindow* plot = dialog.LeftPlot();
  const int y = plot->height / 2;
  MouseDrag(plot, {plot->DataToScreenX(0.5 * kS * 1e13), y}, {plot->DataToScreenX(1.5 * kS * 1e13), y});
  CPeakIntegrationDlg* window = dialog.PeakWindow();
  SettleUntil([window] { return window->peakCount == 1; });
  ASSERT_EQ(window->peakCount, 1);
  EXPECT_NEAR(window->peakRanges[0][0], 0.5 * kS, 0.02 * kS);
  EXPECT_NEAR(window->peakRanges[0][1], 1.5 * kS, 0.02 * kS);
  // The area of gHat over the peak is each wavelength's plateau concentration,
  // in the ratio of the wavelengths' amplitudes.
  ASSERT_EQ(window->table()->rowCount(), 3);
  const double first = window->table()->item(0, 1)->text().toDouble();
  for (int w = 0; w < 3; ++w) {
    const double area = window->table()->item(w, 1)->text().toDouble();
    EXPECT_NEAR(area, dialog.WtAvgCp(w).area, 0.03 * dialog.WtAvgCp(w).area) << "wavelength " << w;
    EXPECT_NEAR(area / first, shape.amplitudes[static_cast<size_t>(w)], 0.01 * shape.amplitudes[static_cast<size_t>(w)])
        << "wavelength " << w;
  }
  const auto orangePixels = [plot] {
    const QImage image = plot->GridLayer();
    int count = 0;
    for (int yy = 0; yy < image.height(); ++yy)
      for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, yy) & 0xFFFFFF) == 0xFF8000;
    return count;
  };
  EXPECT_GT(orangePixels(), 50);
  // "Clear all peaks" takes the bands away.
  window->findChild<QPushButton*>(QString::number(CPeakIntegrationDlg::kClearAllPeaksButton))->click();
  SettleUntil([window] { return window->peakCount == 0; });
  EXPECT_EQ(window->peakCount, 0);
  EXPECT_EQ(orangePixels(), 0);
}

TEST_F(DcdtDlgTest, TheMainWindowEntryOpensTheScreen) {
  ASSERT_TRUE(static_cast<bool>(TheMainWorkflows().dcdt));
  bool shown = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    shown = true;
    dialog.reject();  // nothing loaded: leaves without asking
  });
  TheMainWorkflows().dcdt(WorkflowContext{});
  EXPECT_TRUE(shown);
  EXPECT_TRUE(answerer_.choices().empty());
}

// The smoothing edits stand under their caption; the second holds scans in
// dc/dt mode and grid points in WDA mode, and says both.
TEST_F(DcdtDlgTest, TheSmoothingEditsAreCaptionedAndTheSecondHoldsScansOrPoints) {
  CdcdtDlg dialog(&profile_);
  dialog.show();
  EXPECT_EQ(Child<QLabel>(dialog, CdcdtDlg::kSmoothingPercentLabel)->text(), "Percent");
  EXPECT_EQ(Child<QLabel>(dialog, CdcdtDlg::kSmoothingPointsLabel)->text(), "Scs/Pts");
  bool captioned = false;
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    captioned = captioned || (label->text() == "Smoothing" && label->isVisible());
  EXPECT_TRUE(captioned);
}

TEST_F(DcdtDlgTest, HelpShowsTheScreensTopicOfTheHelpFolder) {
  thePreferences.helpFilePath = (dir_ / "help").string();
  std::filesystem::create_directories(dir_ / "help");
  std::ofstream(dir_ / "help" / "dcdtOverview.htm") << "<html></html>";
  std::vector<std::string> shown;
  HelpBrowserSet([&](const std::string& path) {
    shown.push_back(path);
    return true;
  });
  CdcdtDlg dialog(&profile_);
  dialog.show();
  Child<QPushButton>(dialog, CdcdtDlg::kHelpButton)->click();
  HelpBrowserSet({});
  EXPECT_EQ(shown, std::vector<std::string>{(dir_ / "help" / "dcdtOverview.htm").string()});
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(DcdtDlgTest, EnterActsOnTheEditThatHasTheFocus) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  dialog.resize(1000, 700);
  dialog.show();
  ModeChoose(dialog, false);
  Browse(dialog, path);
  ASSERT_TRUE(WaitIdle(dialog));
  // A typed zero is applied without running dc/dt again.
  auto* zero = Child<QLineEdit>(dialog, CdcdtDlg::kZeroEdit);
  zero->setFocus();
  zero->setText("0.0001");
  KeyClick(zero, Qt::Key_Return);
  EXPECT_FALSE(dialog.Busy());
  EXPECT_EQ(zero->text(), "0.0001");
  EXPECT_TRUE(dialog.isVisible());
  zero->setText("0");
  KeyClick(zero, Qt::Key_Return);
  // Limits typed (Svedberg) measure that range at once; Enter runs dc/dt again.
  QTest::keyClicks(Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit), "2.5");
  QTest::keyClicks(Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit), "7.5");
  EXPECT_NEAR(dialog.WtAvgCo(0).sw, kS, 0.03 * kS);
  Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit)->clear();
  Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit)->clear();
  Child<QLineEdit>(dialog, CdcdtDlg::kAverageFromEdit)->setText("2.5");
  auto* to = Child<QLineEdit>(dialog, CdcdtDlg::kAverageToEdit);
  to->setText("7.5");
  to->setFocus();
  KeyClick(to, Qt::Key_Return);
  EXPECT_TRUE(dialog.Busy());
  ASSERT_TRUE(WaitIdle(dialog));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NEAR(dialog.WtAvgCo(0).sw, kS, 0.03 * kS);
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

// The labels the WDA plot's hit grid holds, over every cell of the right plot.
std::set<int> HitLabels(const CdcdtDlg& dialog) {
  std::set<int> labels;
  const CPlotWindow& plot = *dialog.RightPlot();
  for (int y = 0; y < plot.height; y += CurveHitGrid::kCellHeight)
    for (int x = 0; x < plot.width; x += CurveHitGrid::kCellWidth)
      if (const int label = dialog.HitGrid().LabelAt(x, y); label != 0) labels.insert(label);
  return labels;
}

bool HasAnnotation(const CPlotWindow& plot, const QString& text) {
  for (int i = 0; i < plot.annotationCount; ++i)
    if (plot.annotations[static_cast<size_t>(i)].text == text) return true;
  return false;
}

TEST_F(DcdtDlgTest, UninterpolatedWdaDrawsPerScanWithScanLabelsAndNoAverage) {
  VelocityRunShape shape;
  shape.rpms = {40000, 50000};
  shape.scansPerSpeed = 20;
  const std::string path = Write("two.abr", shape);
  thePreferences.plotOptions.WDAPlotShow = 3;  // radial points and averages
  thePreferences.plotOptions.gPlotShow = 1;
  CdcdtDlg dialog(&profile_);
  dialog.resize(1100, 750);
  dialog.show();
  ModeChoose(dialog, true);
  auto* interpolate = Child<QCheckBox>(dialog, CdcdtDlg::kInterpolateCheck);
  interpolate->setChecked(true);
  Browse(dialog, path);
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
  ASSERT_EQ(dialog.SpeedGroups().size(), 2u);
  const QString note = " Average is not available for un-interpolated data. ";
  // Interpolated: grid points carry no scan, the average is drawn.
  EXPECT_TRUE(HitLabels(dialog).empty());
  EXPECT_FALSE(HasAnnotation(*dialog.RightPlot(), note));
  EXPECT_FALSE(dialog.RightCurveX().empty());

  // The developer's table (its button is hidden) lists the last radial-point piece.
  Child<QPushButton>(dialog, CdcdtDlg::kPlotTableButton)->click();
  ASSERT_NE(dialog.WdaTable(), nullptr);
  EXPECT_TRUE(dialog.WdaTable()->isVisible());

  interpolate->click();
  ASSERT_TRUE(WaitIdle(dialog));
  EXPECT_TRUE(HasAnnotation(*dialog.RightPlot(), note));
  // Every labelled cell names a scan of the run, of both speeds.
  const std::set<int> labels = HitLabels(dialog);
  ASSERT_GE(labels.size(), 10u);
  EXPECT_GE(*labels.begin(), 1);
  EXPECT_LE(*labels.rbegin(), 2 * shape.scansPerSpeed);
  EXPECT_LE(*labels.begin(), shape.scansPerSpeed);
  EXPECT_GT(*labels.rbegin(), shape.scansPerSpeed);
  // The plot tip reads the cursor and names the scan under it (the cursor's
  // place goes through the plot's zoom to the pixel the labels are kept by).
  const CPlotWindow& plot = *dialog.RightPlot();
  bool tipChecked = false;
  for (int y = 0; y < plot.height && !tipChecked; ++y)
    for (int x = 0; x < plot.width && !tipChecked; ++x)
      if (const int scan = dialog.HitGrid().LabelAt(plot.ScreenToPixelX(x), plot.ScreenToPixelY(y)); scan != 0) {
        const QString tip = dialog.PlotTipText(&plot, {x, y});
        const QRegularExpression form(QString(R"(^log10\(s\*\)=\S+   s\*=\S+   s\*·g\(s\*\)=\S+\nScan %1$)").arg(scan));
        EXPECT_TRUE(form.match(tip).hasMatch()) << tip.toStdString();
        tipChecked = true;
      }
  EXPECT_TRUE(tipChecked);
  // The g-hat pieces of the last speed: one row per scan of it, numbered from 1.
  auto* table = dialog.WdaTable()->list();
  EXPECT_EQ(table->rowCount(), dialog.SpeedGroups()[1].scans);
  ASSERT_GT(table->rowCount(), 0);
  EXPECT_EQ(table->item(0, 0)->text(), "1");
  EXPECT_GT(table->item(0, 1)->text().toDouble(), 0.0);  // log10 of s* in Svedberg
  Screenshot(dialog, "dcdt_dlg_wda_uninterpolated");

  // A second press of the hidden button hides the table.
  Child<QPushButton>(dialog, CdcdtDlg::kPlotTableButton)->click();
  EXPECT_FALSE(dialog.WdaTable()->isVisible());
}

// The preference's log-scaled x axis counts decades of s* on the right plot's
// log axis and says so in its title; without it the title names the logarithm.
TEST_F(DcdtDlgTest, TheLogAxisCountsDecadesWhenThePreferenceLogScalesIt) {
  const std::string path = Write("one.abr", {});
  for (const bool logScaled : {true, false}) {
    SCOPED_TRACE(logScaled);
    thePreferences.plotOptions.dcdtLogScaleX = logScaled;
    thePreferences.plotOptions.dcdtLogBase10 = true;
    CdcdtDlg dialog(&profile_);
    ASSERT_TRUE(OpenedWithRun(dialog, path, false));
    EXPECT_TRUE(HasAnnotation(*dialog.RightPlot(), "s*"));
    Child<QRadioButton>(dialog, CdcdtDlg::kLogAxisRadio)->click();
    EXPECT_TRUE(HasAnnotation(*dialog.RightPlot(), logScaled ? "s* (log scale)" : "log10 s*"));
    if (logScaled) Screenshot(dialog, "dcdt_dlg_log_scaled_axis");
  }
}

TEST_F(DcdtDlgTest, TheLeftPlotPausesWhileTheTreeIsOpen) {
  Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  dialog.resize(1000, 700);
  dialog.show();
  ModeChoose(dialog, false);
  auto* toggle = Child<QPushButton>(dialog, CdcdtDlg::kExperimentTreeButton);
  toggle->click();
  EXPECT_TRUE(dialog.LeftPlot()->paintSuspended);
  toggle->click();
  EXPECT_FALSE(dialog.LeftPlot()->paintSuspended);
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

TEST_F(DcdtDlgTest, OkKeepsTheAnalysisInAControlFileThatLastReopens) {
  const std::string path = Write("abc_def.abr", {});
  const std::string dbc = (dir_ / "exp1" / "def.dbc").string();
  {
    CdcdtDlg dialog(&profile_);
    dialog.resize(1000, 700);
    dialog.show();
    ModeChoose(dialog, false);
    Browse(dialog, path);
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_TRUE(dialog.DataLoaded());
    Child<QLineEdit>(dialog, CdcdtDlg::kSmoothingPercentEdit)->setText("3");
    auto* zero = Child<QLineEdit>(dialog, CdcdtDlg::kZeroEdit);
    zero->setFocus();
    zero->setText("0.0001");
    KeyClick(zero, Qt::Key_Return);
    // Changed results: OK keeps them in the control file and a report; a
    // cancelled report name keeps the screen open.
    WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) { ClickCancel(names); });
    Child<QPushButton>(dialog, 1)->click();
    EXPECT_TRUE(dialog.isVisible());
    std::string report;
    WhenShown<CCellFilenameDlg>([&report](CCellFilenameDlg& names) {
      ClickOk(names);
      report = names.paths.empty() ? std::string() : names.paths[0];
    });
    Child<QPushButton>(dialog, 1)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ControlFilePath(), dbc);
    EXPECT_TRUE(std::filesystem::exists(report)) << report;
  }
  std::ifstream file(dbc);
  std::string header;
  ASSERT_TRUE(std::getline(file, header));
  EXPECT_EQ(header.rfind("Brunvel 5 794 D \"" + dbc + "\"", 0), 0u) << header;
  std::vector<RecentFileEntry> entries;
  ASSERT_GE(RecentFilesRead("RecentDcdtControlFiles.txt", entries), 1);
  EXPECT_EQ(entries.back().path, dbc);
  EXPECT_EQ(entries.back().kind, 'D');

  // A new screen, in the other mode: "Last" restores the mode, reloads and
  // computes again, then sets the stored zero and smoothing.
  {
    CdcdtDlg dialog(&profile_);
    dialog.resize(1000, 700);
    dialog.show();
    ModeChoose(dialog, true);
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
    EXPECT_EQ(dialog.DoWide(), 0);
    EXPECT_TRUE(Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, CdcdtDlg::kZeroEdit)->text(), "0.0001");
    EXPECT_EQ(Child<QLineEdit>(dialog, CdcdtDlg::kSmoothingPercentEdit)->text(), "3");
    EXPECT_EQ(Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo)->currentText().toStdString().find("abc_def"), 0u);

    // A folder that has gone: the user is told, the old file stays and the screen stays open.
    std::filesystem::rename(dir_ / "exp1", dir_ / "moved");
    const size_t before = answerer_.messages().size();
    Child<QPushButton>(dialog, 1)->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(answerer_.messages().size(), before + 1);
    EXPECT_EQ(answerer_.messages().back().text.rfind("Control file " + dbc + " could not be written: ", 0), 0u)
        << answerer_.messages().back().text;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "moved" / "def.dbc"));
    // "Last" then names the control file that is not there, and why.
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    ASSERT_EQ(answerer_.messages().size(), before + 2);
    EXPECT_EQ(answerer_.messages().back().text, "\nControl file " + dbc + "\nThe file could not be located");
    std::filesystem::rename(dir_ / "moved", dir_ / "exp1");
  }
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

TEST_F(DcdtDlgTest, ScreenImagesAreNumberedAfterTheLargestOfTheirMode) {
  const std::string path = Write("one.abr", {});
  thePreferences.imageFormat = 2;
  for (const char* name : {"one_dcdt_1.PNG", "one_dcdt_7.PNG", "one_WDA_12.PNG"})
    std::ofstream((dir_ / "exp1" / name).string()) << "x";
  CdcdtDlg dialog(&profile_);
  dialog.resize(1000, 700);
  dialog.show();
  // Nothing before a file is loaded.
  Child<QPushButton>(dialog, CdcdtDlg::kScreenShotButton)->click();
  EXPECT_TRUE(dialog.LastImagePath().empty());
  ModeChoose(dialog, false);
  Browse(dialog, path);
  ASSERT_TRUE(WaitIdle(dialog));
  Child<QPushButton>(dialog, CdcdtDlg::kScreenShotButton)->click();
  const std::string image = (dir_ / "exp1" / "one_dcdt_8.PNG").string();
  EXPECT_EQ(dialog.LastImagePath(), image);
  EXPECT_TRUE(std::filesystem::exists(image));
  ASSERT_NE(dialog.Balloon(), nullptr);
  EXPECT_TRUE(dialog.Balloon()->isVisible());
  EXPECT_TRUE(dialog.Balloon()->text().contains("Screen shot stored"));
  Screenshot(*dialog.Balloon(), "dcdt_dlg_screen_image_balloon");
  Child<QPushButton>(dialog, CdcdtDlg::kScreenShotButton)->click();
  EXPECT_EQ(dialog.LastImagePath(), (dir_ / "exp1" / "one_dcdt_9.PNG").string());
}

TEST_F(DcdtDlgTest, ReportFileWritesTheReportsAndListsThemInTheLibrary) {
  const std::string path = Write("one.abr", {});
  const std::filesystem::path library = dir_ / "library";
  std::filesystem::create_directories(library);
  const std::string keptLibrary = thePreferences.plotOptions.dcdtReportDir;
  thePreferences.plotOptions.dcdtReportDir = library.string();
  CdcdtDlg dialog(&profile_);
  dialog.resize(1000, 700);
  dialog.show();
  // Nothing to report before a file is loaded: only the message, no name dialog.
  Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0], "You have to load a cell data file before you can produce a report.");

  ModeChoose(dialog, false);
  Browse(dialog, path);
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded());
  AverageRangeDrag(dialog, dialog.LeftPlot(), 0.5 * kS * 1e13, 1.5 * kS * 1e13);
  std::string offered;
  WhenShown<CCellFilenameDlg>([&offered](CCellFilenameDlg& names) {
    offered = Child<QLineEdit>(names, CCellFilenameDlg::kFileNameEdit)->text().toStdString();
    ClickOk(names);
  });
  Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
  // The report button's tip, and the file list's: the file's time and the run's description.
  auto* tips = dialog.findChild<CToolTipCtrlEx*>("controlTips");
  ASSERT_NE(tips, nullptr);
  QString tip;
  Q_EMIT tips->textNeeded(Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton), &tip);
  EXPECT_TRUE(tip.startsWith("Click here to write the results of applying dc/dt")) << tip.toStdString();
  Q_EMIT tips->textNeeded(Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo), &tip);
  EXPECT_TRUE(tip.endsWith("\n\n" + QString::fromStdString(dialog.RunTitle()))) << tip.toStdString();
  const int firstScan = dialog.Run()->ScanNumber(dialog.Run()->NextSelectedScan(-1));
  EXPECT_NE(offered.find("one_sc" + std::to_string(firstScan) + "-"), std::string::npos) << offered;
  EXPECT_EQ(offered.substr(offered.size() - 9), "_gOfs.txt");
  const std::string report = (dir_ / "exp1" / offered).string();
  ASSERT_TRUE(std::filesystem::exists(report));
  std::vector<ComparePlotRecord> records;
  ASSERT_EQ(ReportListRead(false, library.string(), records), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].reportPath, report);
  EXPECT_EQ(records[0].cellDataPath, path);
  ASSERT_GE(records[0].sStarColumn, 0);
  ASSERT_GE(records[0].gHatColumn, 0);
  {
    // The stored gHat peaks where the screen's does.
    std::ifstream in(report, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t position = records[0].dataStart;
    ReportRow row{};
    double peakS = NAN, peak = -1e300;
    while (ReportDataRowRead(text, position, row) == 0) {
      if (row[static_cast<size_t>(records[0].gHatColumn)] > peak) {
        peak = row[static_cast<size_t>(records[0].gHatColumn)];
        peakS = row[static_cast<size_t>(records[0].sStarColumn)];
      }
    }
    if (peakS < 1e-6) peakS *= 1e13;  // seconds to Svedberg
    EXPECT_NEAR(peakS, PeakX(dialog.RightCurveX(), dialog.RightCurveY()), 0.02 * kS * 1e13);
  }

  // WDA: the report and its averages file; the list gets the averages file.
  ModeChoose(dialog, true);
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded());
  AverageRangeDrag(dialog, dialog.RightPlot(), std::log(0.5 * kS) + std::log(1e13),
                   std::log(1.5 * kS) + std::log(1e13));
  std::vector<std::string> paths;
  WhenShown<CCellFilenameDlg>([&offered, &paths](CCellFilenameDlg& names) {
    offered = Child<QLineEdit>(names, CCellFilenameDlg::kFileNameEdit)->text().toStdString();
    EXPECT_TRUE(Child<QCheckBox>(names, CCellFilenameDlg::kAllRadialPointsCheck)->isVisibleTo(&names));
    EXPECT_FALSE(Child<QCheckBox>(names, CCellFilenameDlg::kCompressCheck)->isVisibleTo(&names));
    ClickOk(names);
    paths = names.paths;
  });
  Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
  EXPECT_EQ(offered.substr(offered.size() - 22), "_{ WDA | WDA-avg }.txt");
  ASSERT_EQ(paths.size(), 2u);
  const std::string stem = offered.substr(0, offered.size() - 22);
  EXPECT_EQ(paths[0], (dir_ / "exp1" / (stem + "_WDA.txt")).string());
  const std::string averages = (dir_ / "exp1" / (stem + "_WDA-avg.txt")).string();
  EXPECT_EQ(paths[1], averages);
  EXPECT_TRUE(std::filesystem::exists(paths[0]));
  ASSERT_TRUE(std::filesystem::exists(averages));
  std::ifstream list(library / "WDAReports.txt");
  std::string line, lines;
  while (std::getline(list, line)) lines += line + "|";
  EXPECT_EQ(lines, averages + "|");
  thePreferences.plotOptions.dcdtReportDir = keptLibrary;
}

// The dc/dt report of a flotation run says so (its log column then keys the
// rows by -s*), also when no WDA report came before it in the session.
TEST_F(DcdtDlgTest, AFlotationRunsDcdtReportSaysSo) {
  VelocityRunShape shape;
  shape.flotation = true;
  shape.s = -kS;
  const std::string path = Write("floating.abr", shape);
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700})) << (MessageTexts().empty() ? "" : MessageTexts().back());
  std::string offered;
  WhenShown<CCellFilenameDlg>([&offered](CCellFilenameDlg& names) {
    offered = Child<QLineEdit>(names, CCellFilenameDlg::kFileNameEdit)->text().toStdString();
    ClickOk(names);
  });
  Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
  std::ifstream in(dir_ / "exp1" / offered, std::ios::binary);
  ASSERT_TRUE(in.good()) << offered;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Flotation experiment"), std::string::npos);
}

TEST_F(DcdtDlgTest, RecentListLoadsAControlFileAndPackageKeepsTheSessionFirst) {
  const std::string path = Write("abc_def.abr", {});
  const std::string dbc = (dir_ / "exp1" / "def.dbc").string();
  {
    CdcdtDlg dialog(&profile_);
    dialog.resize(1000, 700);
    dialog.show();
    // Before a file is loaded there is nothing to send: the package dialog
    // opens for an import alone, its export choice disabled with the reason.
    bool importOnly = false;
    std::string refusal;
    WhenShown<CPackageDlg>([&](CPackageDlg& package) {
      auto* exportChoice = Child<QRadioButton>(package, CPackageDlg::kExportRadio);
      importOnly = !exportChoice->isEnabled() && Child<QRadioButton>(package, CPackageDlg::kImportRadio)->isChecked();
      refusal = exportChoice->toolTip().toStdString();
      package.reject();
    });
    Child<QPushButton>(dialog, CdcdtDlg::kPackageButton)->click();
    EXPECT_TRUE(importOnly);
    EXPECT_EQ(refusal, "You have to load a cell data file before you can create a package.");
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(std::filesystem::exists(dbc)) << "nothing is kept for a package that was not made";
    ModeChoose(dialog, false);
    Browse(dialog, path);
    ASSERT_TRUE(WaitIdle(dialog));
    // "Package ...": the .dbc is written, then the package dialog opens.
    bool packageShown = false;
    WhenShown<QDialog>([&packageShown](QDialog& package) {
      packageShown = true;
      package.reject();
    });
    SessionLogCapture log;
    Child<QPushButton>(dialog, CdcdtDlg::kPackageButton)->click();
    EXPECT_TRUE(packageShown);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "dc/dt Package");
    EXPECT_EQ(lines.back(), "Done dc/dt package");
    EXPECT_EQ(dialog.ControlFilePath(), dbc);
    EXPECT_TRUE(std::filesystem::exists(dbc));
  }
  CdcdtDlg dialog(&profile_);
  dialog.resize(1000, 700);
  dialog.show();
  auto* recent = Child<QComboBox>(dialog, CdcdtDlg::kRecentControlFileCombo);
  EXPECT_FALSE(recent->isVisible());
  Child<QPushButton>(dialog, CdcdtDlg::kRecentControlFileButton)->click();
  EXPECT_TRUE(recent->isVisible());
  EXPECT_FALSE(Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo)->isVisible());  // the list lies over the file choice
  ASSERT_GE(recent->count(), 1);
  EXPECT_EQ(recent->itemText(0).toStdString(), dbc.substr(0, dbc.size() - 4));
  recent->hidePopup();
  SessionLogCapture log;
  Q_EMIT recent->activated(0);
  EXPECT_EQ(log.Lines().front(), "dc/dt LastListSelect");
  ASSERT_TRUE(WaitIdle(dialog));
  EXPECT_TRUE(dialog.DataLoaded());
  EXPECT_FALSE(recent->isVisible());
  EXPECT_TRUE(Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo)->isVisible());
  EXPECT_EQ(Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo)->currentText().toStdString().find("abc_def"), 0u);
}

TEST_F(DcdtDlgTest, TipsFollowTheModeAndThePlotButtonsWithoutAFileSayWhy) {
  CdcdtDlg dialog(&profile_);
  dialog.resize(1000, 700);
  dialog.show();
  auto* tips = dialog.findChild<CToolTipCtrlEx*>("controlTips");
  ASSERT_NE(tips, nullptr);
  struct Case {
    bool wide;
    int control;
    std::string start;  // the start of the tip the user reads
  };
  const std::vector<Case> cases{
      {false, CdcdtDlg::kZoomLeftButton,
       "Use Ctrl-Z to undo the zoom; use Ctrl-Y to redo it.\nThese apply to the \"active\" window"},
      {false, CdcdtDlg::kZeroAdjustButton,
       "To adjust the offset to dc/dt, click here, move the mouse cursor\ninto the dc/dt (left) window"},
      {false, CdcdtDlg::kSStarStepEdit,
       "Allows you to choose your own spacing for the s* grid;\nthe default is (1/(w\u00B2t(nScans)*tSed))"},
      {true, CdcdtDlg::kSmoothingPercentEdit, "User-selected parameter for smoothing the scans in WDA."},
      {true, CdcdtDlg::kSmoothingPointsEdit, "The number of scans corresponding to the user-selected percent."},
      {false, CdcdtDlg::kLeftPlotShowButton, "Successive clicks of this button will show dc/dt for\n"},
      {true, CdcdtDlg::kLeftPlotShowButton, "Successive clicks of this button will show s*\u00B7gHat,g(s*) for\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ModeChoose(dialog, c.wide);
    QString tip;
    Q_EMIT tips->textNeeded(dialog.findChild<QWidget*>(QString::number(c.control)), &tip);
    EXPECT_EQ(tip.toStdString().rfind(c.start, 0), 0u) << tip.toStdString();
  }

  // Without a file the plot content buttons say why nothing changes; the error bars need no file.
  const std::string noFile = "You have to load a cell data file before you change the plot.";
  Child<QPushButton>(dialog, CdcdtDlg::kLeftPlotShowButton)->click();
  Child<QPushButton>(dialog, CdcdtDlg::kRightPlotShowButton)->click();
  Child<QPushButton>(dialog, CdcdtDlg::kErrorBarsButton)->click();
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{noFile, noFile}));

  // The session log names what the user did.
  SessionLogCapture log;
  Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
  QTest::keyClicks(Child<QLineEdit>(dialog, CdcdtDlg::kSmoothingPercentEdit), "3");
  Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
  const std::vector<std::string> lines = log.Lines();
  for (const char* line : {"dc/dt LastControlFile", "dc/dt ChangeSmoothPct", "dc/dt WriteReportFile"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

}  // namespace
}  // namespace brunvel
