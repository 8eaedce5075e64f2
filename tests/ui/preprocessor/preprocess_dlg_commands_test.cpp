// The preprocessor screen offscreen beyond its main road: the experiment
// folder's lists and key "A", speed stages by click and double click, the
// View menu, the plot's notes and size, help, the balloon and the developer's
// header viewer.
#include "ui/preprocessor/preprocess_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>

#include "config/preference_set.h"
#include "platform/app_profile.h"
#include "platform/help_topics.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/files/header_info_dlg.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

void WriteScan(const fs::path& path, int speed, int seconds, double height) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << "Lysozyme\r\nR 1 20.0 " << speed << " " << seconds << " 1.0E+09 280 1\r\n";
  for (int i = 0; i < 60; ++i)
    out << 6.0 + 0.01 * i << " " << height * (i < 20 ? 0.0 : 1.0 - std::exp(-(i - 20) / 5.0)) << " 0.01\r\n";
}

class PreprocessDlgCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    screen_ = PreprocessDlgSettingsFromPreferences(thePreferences);
    screen_.userDataDir = dir_.path().string();
    screen_.helpFolder = (dir_ / "help").string();
    screen_.showAxisX = screen_.showAxisY = true;
    screen_.showScaleX = screen_.showScaleY = 1;
    screen_.pointSize = 2;
  }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // Five scans in a run folder of experiment Exp1; the first two at 20000 rpm.
  fs::path RunFolder() {
    const fs::path run = dir_ / "Exp1" / "011523" / "134502";
    for (int n = 1; n <= 5; ++n)
      WriteScan(run / ("0000" + std::to_string(n) + ".RA1"), n <= 2 ? 20000 : 50000, 300 * n, 0.2 * n);
    return run;
  }

  void ChooseSet(CPreprocessDlg& dialog, const fs::path& folder) {
    auto record = std::make_shared<CFileInfo>();
    record->DirAndNameSet(folder.string(), "00001.RA1");
    record->TypeSet(kSourceCentNormal);
    record->ScanRangeSet(1, 5);
    RunFileChoice list;
    list.entries.push_back({"1", record});
    list.selected = 0;
    dialog.ScanSetListSet(list);
    dialog.OnCentDataSelected();
    WaitForPlot(dialog);
  }

  static void WaitForPlot(CPreprocessDlg& dialog) {
    SettleUntil([&] { return !dialog.PlotRunning(); });
  }

  // The run on the screen stored as a cell data file of its type, under
  // the suffix; returns the file's path. An equilibrium run is stored with a
  // meniscus and a base at each speed, as its store asks.
  static fs::path CellFileStore(CPreprocessDlg& dialog, bool equilibrium, const char* suffix) {
    Child<QRadioButton>(dialog, equilibrium ? CPreprocessDlg::kEquilibriumRadio : CPreprocessDlg::kVelocityRadio)
        ->click();
    if (equilibrium) {
      CellInfo& info = dialog.Engine().CurrentRun()->cellInfo;
      for (int s = 0; s < CellInfoStageCount(info); ++s) {
        info.xMeniscus[s] = 6.05f;
        info.xCellBase[s] = 6.55f;
      }
    }
    WhenShown<CCellFilenameDlg>([&](CCellFilenameDlg& names) {
      names.findChild<QLineEdit*>(QString::number(CCellFilenameDlg::kSuffixEdit))->setText(suffix);
      ClickOk(names);
    });
    Child<QPushButton>(dialog, CPreprocessDlg::kWriteButton)->click();
    for (const auto& entry : fs::directory_iterator(dialog.Engine().currentSet.directory))
      if (entry.path().extension() == ".abr" && entry.path().stem().string().find(suffix) != std::string::npos)
        return entry.path();
    return {};
  }

  // Chooses the cell data file in the screen's list and waits for its read.
  static void CellFileRead(CPreprocessDlg& dialog, const fs::path& file) {
    auto record = std::make_shared<CFileInfo>();
    record->DirAndNameSet(file.parent_path().string(), file.filename().string());
    record->TypeSet(kSourceRun);
    RunFileChoice list;
    list.entries.push_back({file.filename().string(), record});
    list.selected = 0;
    dialog.CellDataListSet(list);
    dialog.CellDataReadStart();
    SettleUntil([&] { return !dialog.ReadUnderWay(); });
    WaitForPlot(dialog);
  }

  static bool AttentionRed(const CPreprocessDlg& dialog, int label) {
    return Child<QLabel>(dialog, label)->styleSheet().contains("255, 85, 85");
  }

  static QString Annotations(CPlotWindow& plot) {
    QString texts;
    for (int i = 0; i < plot.annotationCount; ++i) texts += plot.annotations[static_cast<size_t>(i)].text + "|";
    return texts;
  }

  TempDir dir_;
  AppProfile profile_{(dir_ / "Brunvel.ini").string()};
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
  PreprocessDlgSettings screen_;
};

TEST_F(PreprocessDlgCommandsTest, KeyAListsTheLastExperimentAndChoosesItsSetOrReadsItsCellDataFile) {
  const fs::path run = RunFolder();
  std::ofstream(run / "00001.xml") << "<settings/>";
  profile_.ProfileStringWrite("Preprocessor", "Experiment", "Exp1");
  profile_.ProfileIntWrite("Preprocessor", "Centrifuge", 0);
  {
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
    dialog.resize(900, 700);
    dialog.show();
    dialog.LastDataReload();
    auto* sets = Child<QComboBox>(dialog, CPreprocessDlg::kCentrifugeCombo);
    ASSERT_EQ(sets->count(), 1);  // the XML file folded into its set
    EXPECT_EQ(sets->currentIndex(), 0);
    EXPECT_EQ(dialog.Engine().CurrentRun(), nullptr);  // chosen, not read
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kExperimentEdit)->text(), "Exp1");
    EXPECT_EQ(Child<QComboBox>(dialog, CPreprocessDlg::kCellDataCombo)->itemText(0), "(no files found)");
    // Choosing the experiment again lists it again and keeps it in the profile.
    auto* experiments = Child<QComboBox>(dialog, CPreprocessDlg::kExperimentFolderCombo);
    ASSERT_EQ(experiments->currentText(), "Exp1");
    profile_.ProfileStringWrite("Preprocessor", "Experiment", "");
    Q_EMIT experiments->activated(experiments->currentIndex());
    EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "Experiment", ""), "Exp1");
    EXPECT_EQ(sets->count(), 1);
    EXPECT_EQ(sets->currentIndex(), -1);
    sets->showPopup();
    SettleUntil([&] { return sets->view()->isVisible(); });
    EXPECT_EQ(sets->view()->sizeHintForRow(0), 32);  // two lines an entry
    Screenshot(sets->view()->window()->grab().toImage(), "preprocess_dlg_scan_set_list");
    sets->hidePopup();

    // The set is read when chosen, and stored into the experiment.
    sets->setCurrentIndex(0);
    dialog.OnCentDataSelected();
    WaitForPlot(dialog);
    ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
    Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
    WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) {
      names.findChild<QLineEdit*>(QString::number(CCellFilenameDlg::kSuffixEdit))->setText("exp1");
      ClickOk(names);
    });
    Child<QPushButton>(dialog, CPreprocessDlg::kWriteButton)->click();
    auto* balloon = dialog.findChild<QLabel*>("balloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->text(), "Cell data file written");
    Screenshot(dialog, "preprocess_dlg_cell_data_written");
    // The note goes when the user moves on: here a click in the description.
    auto* description = Child<QLineEdit>(dialog, CPreprocessDlg::kDescriptionEdit);
    MouseClick(description, description->rect().center());
    EXPECT_FALSE(balloon->isVisible());
    dialog.accept();
  }
  const std::string stored = profile_.ProfileStringGet("Preprocessor", "CellData", "");
  EXPECT_TRUE(stored.empty());  // a set was read last

  // Once a cell data file of the experiment was read, "A" reads it again.
  std::string written;
  for (const auto& entry : fs::directory_iterator(run))
    if (entry.path().extension() == ".abr") written = entry.path().string();
  ASSERT_FALSE(written.empty());
  profile_.ProfileStringWrite("Preprocessor", "CellData", written);
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  dialog.LastDataReload();
  EXPECT_TRUE(dialog.ReadUnderWay());
  SettleUntil([&] { return !dialog.ReadUnderWay(); });
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 5);
  EXPECT_EQ(Child<QComboBox>(dialog, CPreprocessDlg::kCentrifugeCombo)->currentIndex(), -1);
}

TEST_F(PreprocessDlgCommandsTest, SpeedButtonsStepOnAClickAfterTheDoubleClickTimeAndJumpOnADoubleClick) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  ChooseSet(dialog, RunFolder());
  auto* higher = Child<QPushButton>(dialog, CPreprocessDlg::kSpeedHigherButton);
  auto* lower = Child<QPushButton>(dialog, CPreprocessDlg::kSpeedLowerButton);
  EXPECT_TRUE(higher->isVisible());
  EXPECT_FALSE(lower->isVisible());
  EXPECT_EQ(dialog.ScansPlotted(), 2);

  higher->click();
  EXPECT_EQ(dialog.Engine().speedIndex, 0);  // waits out the double-click time first
  SettleUntil([&] { return dialog.Engine().speedIndex == 1; });
  EXPECT_EQ(dialog.Engine().speedIndex, 1);
  WaitForPlot(dialog);
  EXPECT_EQ(dialog.ScansPlotted(), 3);
  EXPECT_FALSE(higher->isVisible());
  EXPECT_TRUE(lower->isVisible());

  // A double click goes to the first stage at once, and its clicks do nothing more.
  QTest::mouseDClick(lower, Qt::LeftButton);
  EXPECT_EQ(dialog.Engine().speedIndex, 0);
  // No single click is left waiting for the double-click time: a step still to come would show here.
  const QList<QTimer*> timers = dialog.findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(timers.empty()) << "the single click's timer";
  SettleUntil([&] { return std::ranges::none_of(timers, &QTimer::isActive); });
  EXPECT_EQ(dialog.Engine().speedIndex, 0);
}

TEST_F(PreprocessDlgCommandsTest, ViewMenuPlotNotesSizeAndHelp) {
  screen_.showNumberOfScans = true;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.resize(900, 700);
  dialog.show();
  ChooseSet(dialog, RunFolder());
  auto* plot = Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot);
  EXPECT_TRUE(Annotations(*plot).contains("All 2 scans"));  // the first stage holds two
  dialog.Engine().CurrentRun()->cellInfo.scansToPlot[0] &= ~2u;
  Child<QPushButton>(dialog, CPreprocessDlg::kPlotButton)->click();
  WaitForPlot(dialog);
  EXPECT_TRUE(Annotations(*plot).contains("1/2 scans"));
  dialog.Engine().CurrentRun()->cellInfo.scansToPlot[0] |= 2u;

  QAction* grid = dialog.findChild<QAction*>("32772");
  ASSERT_NE(grid, nullptr);
  grid->trigger();
  EXPECT_EQ(plot->xAxisStyle, 2);
  EXPECT_TRUE(grid->isChecked());
  EXPECT_FALSE(dialog.findChild<QAction*>("32773")->isChecked());
  dialog.findChild<QAction*>("32779")->trigger();  // scan count off
  WaitForPlot(dialog);
  EXPECT_FALSE(Annotations(*plot).contains("scans"));

  // A bigger window draws at its new size.
  const QSize before = plot->QWidget::size();
  dialog.resize(1100, 800);
  SettleUntil([&] {
    return plot->QWidget::size() != before && plot->width == plot->QWidget::width() &&
           plot->height == plot->QWidget::height() && !dialog.PlotRunning();
  });
  EXPECT_EQ(plot->width, plot->QWidget::width());
  EXPECT_EQ(plot->height, plot->QWidget::height());

  // Limits typed, then Plot: the plot takes them.
  Child<QLineEdit>(dialog, CPreprocessDlg::kPlotLimitFirst + 3)->setText("2");
  Child<QPushButton>(dialog, CPreprocessDlg::kPlotButton)->click();
  EXPECT_FLOAT_EQ(dialog.Engine().plotRanges.yMax, 2.0f);
  // A limit typed, then Enter there: the same, and the screen stays.
  auto* yMax = Child<QLineEdit>(dialog, CPreprocessDlg::kPlotLimitFirst + 3);
  yMax->setText("3");
  yMax->setFocus();
  QTest::keyClick(yMax, Qt::Key_Return);
  EXPECT_FLOAT_EQ(dialog.Engine().plotRanges.yMax, 3.0f);
  EXPECT_TRUE(dialog.isVisible());

  // No scan selected: the plot says so.
  std::fill(std::begin(dialog.Engine().CurrentRun()->cellInfo.scansToPlot),
            std::end(dialog.Engine().CurrentRun()->cellInfo.scansToPlot), 0u);
  Child<QPushButton>(dialog, CPreprocessDlg::kScaleButton)->click();
  EXPECT_TRUE(Annotations(*plot).contains("Choose one or more scans to plot."));
  EXPECT_NE(dialog.Engine().changes & kChangePlotScale, 0u);
  Screenshot(dialog, "preprocess_dlg_choose_scans");

  std::vector<std::string> shown;
  HelpBrowserSet([&](const std::string& path) {
    shown.push_back(path);
    return true;
  });
  fs::create_directories(dir_ / "help");
  std::ofstream(dir_ / "help" / "PreprocessorOverview.htm") << "<html/>";
  Child<QPushButton>(dialog, CPreprocessDlg::kHelpButton)->click();
  HelpBrowserSet(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].ends_with("PreprocessorOverview.htm"));

  EXPECT_FALSE(Child<QPushButton>(dialog, CPreprocessDlg::kHeaderButton)->isVisible());  // developers only
  answerer_.nextMessageAnswer(PromptAnswer::No);
  dialog.reject();
}

TEST_F(PreprocessDlgCommandsTest, DeveloperHeaderViewerShowsTheRunAndTheSignFlipRescales) {
  screen_.developerMode = true;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  ChooseSet(dialog, RunFolder());
  auto* header = Child<QPushButton>(dialog, CPreprocessDlg::kHeaderButton);
  EXPECT_TRUE(header->isVisible());
  header->click();
  auto* viewer = dialog.findChild<CHeaderInfoDlg*>("headerInfo");
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());

  const float yMax = dialog.Engine().plotRanges.yMax;
  Child<QPushButton>(dialog, CPreprocessDlg::kFlipButton)->click();
  EXPECT_FLOAT_EQ(dialog.Engine().plotRanges.yMin, -yMax);
  answerer_.nextMessageAnswer(PromptAnswer::No);
  dialog.reject();
}

TEST_F(PreprocessDlgCommandsTest, SaveAsOffersCellDataFilesAndCancelWritesNothing) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  const fs::path run = RunFolder();
  ChooseSet(dialog, run);
  answerer_.nextFileAnswer(std::nullopt);
  dialog.findChild<QAction*>("32803")->trigger();
  ASSERT_FALSE(answerer_.fileDialogs().empty());
  const FileDialogRequest asked = answerer_.fileDialogs().back();
  EXPECT_EQ(asked.caption, "Save cell data as");
  EXPECT_EQ(asked.fileName, "*.abr");
  EXPECT_TRUE(asked.filter.starts_with("Cell data files (*.abr) ")) << asked.filter;
  EXPECT_NE(asked.filter.find(";;All files (*.*) "), std::string::npos) << asked.filter;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_.path()))
    EXPECT_NE(entry.path().extension(), ".abr") << entry.path();
  answerer_.nextMessageAnswer(PromptAnswer::No);
  dialog.reject();
}

// A run read from scan files is named in the name dialog after "Save cell
// data as": the user types the whole name there, key by key.
TEST_F(PreprocessDlgCommandsTest, SaveAsStoresUnderTheNameTypedInTheNameDialog) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  const fs::path run = RunFolder();
  ChooseSet(dialog, run);
  Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
  answerer_.nextFileAnswer((run / "picked.abr").string());
  WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) {
    auto* name = names.findChild<QLineEdit*>(QString::number(CCellFilenameDlg::kFileNameEdit));
    name->selectAll();
    QTest::keyClicks(name, "typed.abr");
    ClickOk(names);
  });
  dialog.findChild<QAction*>("32803")->trigger();
  EXPECT_TRUE(fs::exists(run / "typed.abr"));
  dialog.reject();
}

TEST_F(PreprocessDlgCommandsTest, TemperaturesPointStyleJitterPointsAndSkip) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.resize(900, 700);
  dialog.show();
  ChooseSet(dialog, RunFolder());
  auto* plot = Child<CPlotWindow>(dialog, CPreprocessDlg::kPlot);
  auto* toggle = Child<QPushButton>(dialog, CPreprocessDlg::kTemperatureToggleButton);
  EXPECT_EQ(toggle->text(), "Temp");
  toggle->click();
  EXPECT_EQ(toggle->text(), "Data");
  EXPECT_TRUE(Annotations(*plot).contains("Scan number"));
  Screenshot(dialog, "preprocess_dlg_temperatures");
  toggle->click();
  WaitForPlot(dialog);
  EXPECT_EQ(toggle->text(), "Temp");
  EXPECT_FALSE(Annotations(*plot).contains("Scan number"));

  // Point style: 2 up to 4, then a beep; the toggle gives a line style.
  auto* spin = Child<QSpinBox>(dialog, CPreprocessDlg::kPointStyleSpin);
  spin->stepUp();
  spin->stepUp();
  EXPECT_EQ(spin->value(), 4);
  const int beeps = SystemSoundCount(SystemSound::Beep);
  spin->stepUp();
  EXPECT_EQ(SystemSoundCount(SystemSound::Beep), beeps + 1);
  EXPECT_EQ(spin->value(), 4);
  Child<QPushButton>(dialog, CPreprocessDlg::kPointsOrLineButton)->click();
  EXPECT_EQ(spin->value(), 104);

  Child<QSpinBox>(dialog, CPreprocessDlg::kJitterPointsSpin)->setValue(25);
  EXPECT_EQ(dialog.Engine().jitterPoints, 25);
  CellScanData2& run = *dialog.Engine().CurrentRun();
  run.scans[0].columns[0].jitterAdjust = 0.5f;
  run.cellInfo.xJitterAdjust[0] = 6.2f;
  Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton)->click();
  EXPECT_EQ(run.scans[0].columns[0].jitterAdjust, 0.0f);
  EXPECT_EQ(run.cellInfo.xJitterAdjust[0], -1.0f);
  answerer_.nextMessageAnswer(PromptAnswer::No);
  dialog.reject();
}

TEST_F(PreprocessDlgCommandsTest, AReopenedCellDataFileKeepsTheRunTypeItStatesAndOpensEveryStep) {
  screen_.stepsInPreprocessor = screen_.showAttentionBoxes = true;
  const fs::path run = RunFolder();
  fs::path stored;
  {
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
    dialog.show();
    ChooseSet(dialog, run);
    stored = CellFileStore(dialog, true, "eq");
    dialog.accept();
  }
  ASSERT_TRUE(fs::exists(stored)) << stored;
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  // The scans of a set: their type is the user's to choose next.
  ChooseSet(dialog, run);
  EXPECT_TRUE(AttentionRed(dialog, CPreprocessDlg::kRunTypeGroup));
  EXPECT_FALSE(Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit)->isEnabled());
  // The file says equilibrium: nothing asks for the type, and its marks can be edited.
  CellFileRead(dialog, stored);
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  EXPECT_TRUE(Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->isChecked());
  EXPECT_FALSE(AttentionRed(dialog, CPreprocessDlg::kRunTypeGroup));
  EXPECT_TRUE(Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit)->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(dialog, CPreprocessDlg::kWriteButton)->isEnabled());
  Screenshot(dialog, "preprocess_dlg_cell_file_reopened");
  // Scans read after it ask for their type again.
  ChooseSet(dialog, run);
  EXPECT_TRUE(AttentionRed(dialog, CPreprocessDlg::kRunTypeGroup));
  EXPECT_FALSE(Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->isChecked());
  dialog.reject();
}

TEST_F(PreprocessDlgCommandsTest, ARefusedCellDataFileIsNeverTheOneTheNextStartReads) {
  const fs::path run = RunFolder();
  const fs::path broken = run / "broken.abr";
  std::ofstream(broken, std::ios::binary) << "not a cell data file";
  fs::path good;
  {
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
    dialog.show();
    ChooseSet(dialog, run);
    good = CellFileStore(dialog, false, "good");
    ASSERT_TRUE(fs::exists(good)) << good;
    // A refused file after the scans: the profile still names the scans.
    const int centrifuge = profile_.ProfileIntGet("Preprocessor", "Centrifuge", -1);
    CellFileRead(dialog, broken);
    EXPECT_EQ(answerer_.messages().size(), 1u);
    EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "CellData", "x"), "");
    EXPECT_EQ(profile_.ProfileIntGet("Preprocessor", "Centrifuge", -1), centrifuge);
    // A good file, then a refused one: the good one stays the last.
    CellFileRead(dialog, good);
    CellFileRead(dialog, broken);
    EXPECT_EQ(answerer_.messages().size(), 2u);
    ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
    EXPECT_EQ(dialog.Engine().CurrentRun()->sourceName, good.string());
    dialog.accept();
  }
  EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "CellData", ""), good.string());
  // The next start reads the good file again, without a message.
  profile_.ProfileStringWrite("Preprocessor", "Experiment", "Exp1");
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
  dialog.show();
  dialog.LastDataReload();
  SettleUntil([&] { return !dialog.ReadUnderWay(); });
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  EXPECT_EQ(dialog.Engine().CurrentRun()->sourceName, good.string());
  EXPECT_EQ(answerer_.messages().size(), 2u);
  dialog.reject();
}


// "A" opens the screen on the cell data file read last, as the main menu
// does it (before the screen shows), whichever experiment the profile names:
// the file's own, another one, or none (a file browsed to).
TEST_F(PreprocessDlgCommandsTest, KeyAReadsTheLastCellDataFileWhereverItLies) {
  fs::path stored;
  {
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
    dialog.show();
    ChooseSet(dialog, RunFolder());
    stored = CellFileStore(dialog, false, "again");
    ASSERT_TRUE(fs::exists(stored));
    CellFileRead(dialog, stored);
    dialog.accept();
  }
  ASSERT_EQ(profile_.ProfileStringGet("Preprocessor", "CellData", ""), stored.string());
  fs::create_directories(dir_ / "Exp2");
  for (const char* experiment : {"Exp1", "Exp2", ""}) {
    SCOPED_TRACE(std::string("experiment \"") + experiment + "\"");
    profile_.ProfileStringWrite("Preprocessor", "Experiment", experiment);
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen_);
    dialog.LastDataReload();
    dialog.show();
    SettleUntil([&] { return !dialog.ReadUnderWay() && dialog.Engine().CurrentRun() != nullptr; });
    ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
    EXPECT_EQ(dialog.Engine().CurrentRun()->sourceName, stored.string());
    EXPECT_EQ(Child<QComboBox>(dialog, CPreprocessDlg::kCellDataCombo)->currentText().toStdString(),
              stored.filename().string());
    EXPECT_TRUE(answerer_.messages().empty());
    dialog.reject();
  }
}

}  // namespace
}  // namespace brunvel
