// Under a real window manager, a user types the preprocessor's marks with the
// keyboard, keys through the X server: an integral-fringe radius taken with
// Return and then aligned by a click on "Subtract" is stored aligned, as the
// screen shows it; and the next channel's marks typed in one go, box after box
// with Tab, are all kept although the meniscus typed first lies beyond the
// last channel's cell base; Return in the experiment tree keeps the screen.
// Leaving by the window manager's close asks before typed work goes, and
// keys typed while a stored run is read choose what the screen ends with.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "files/cell_data_file_reader.h"
#include "screens/preprocessor/preprocessor_engine.h"
#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/folder_tree.h"
#include "ui/preprocessor/cell_filename_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace preprocess_typed_keys_journey {

using namespace testing;
namespace fs = std::filesystem;

// An interference velocity run of BSA at 50000 rpm as the instrument writes
// it: 30 scans every 300 s, radii from before the meniscus in irregular steps.
constexpr int kScans = 30;
constexpr double kMeniscus = 5.95;  // cm

// The whole fringes the instrument lost count of, by scan (from 0): one at
// three scans in a row, two the other way at one more; none at the last scan.
int JumpOf(int scan) { return scan >= 10 && scan <= 12 ? 1 : scan == 20 ? -2 : 0; }
// The radial jitter of each scan: the whole scan shifted by less than an
// eighth of a fringe.
double JitterOf(int scan) { return 0.11 * std::sin(2.3 * scan + 0.4); }

// The boundary at t seconds: moving out from the meniscus, spreading, with
// the plateau thinning by radial dilution (s = 4.4 S, D = 6e-7 cm^2/s, 3
// fringes loaded).
double FringesAt(double r, double t) {
  if (r < kMeniscus) return 0.0;
  const double omega = 50000 * 2 * std::numbers::pi / 60, sOmega2 = 4.4e-13 * omega * omega;
  const double boundary = kMeniscus * std::exp(sOmega2 * t), width = std::sqrt(4 * 6e-7 * t);
  return 3.0 * std::exp(-2 * sOmega2 * t) * 0.5 * std::erfc((boundary - r) / width);
}

std::vector<fs::path> InterferenceRunWrite(const fs::path& folder) {
  fs::create_directories(folder);
  std::vector<fs::path> files;
  for (int k = 0; k < kScans; ++k) {
    const int seconds = 600 + 300 * k;
    char name[32], line[128];
    std::snprintf(name, sizeof name, "%05d.IP1", k + 1);
    std::ofstream out(folder / name, std::ios::binary);
    const double omega = 50000 * 2 * std::numbers::pi / 60;
    std::snprintf(line, sizeof line, "P 1 20.0 50000 %d %.5E 660 1", seconds, omega * omega * seconds);
    out << "BSA velocity, interference\r\n" << line << "\r\n";
    double r = 5.80 + 0.0005 * (k % 3);
    for (int i = 0; r <= 7.25; ++i, r += 0.001 * (1 + (i * 7 + k) % 3)) {
      std::snprintf(line, sizeof line, "%.4f %.5f", r, FringesAt(r, seconds) + JumpOf(k) + JitterOf(k));
      out << line << "\r\n";
    }
    files.push_back(folder / name);
  }
  return files;
}

// The xdotool names of the keys that type text; "\t" is Tab, "\n" Return.
QString KeyNames(const std::string& text) {
  QStringList keys;
  for (const char c : text)
    keys << (c == '.' ? QString("period") : c == '\t' ? QString("Tab") : c == '\n' ? QString("Return") : QString(c));
  return keys.join(' ');
}

class PreprocessTypedKeysWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The scan files picked with Browse, read as a velocity run without a
  // jitter adjustment, the screen drawn.
  void VelocityRunOpen(CPreprocessDlg& dialog, const std::vector<fs::path>& scans) {
    ShownByWindowManagerWait(dialog);
    std::vector<std::string> picked;
    for (const fs::path& scan : scans) picked.push_back(scan.string());
    answerer_.nextFilesAnswer(picked);
    UserClick(*Child<QPushButton>(dialog, CPreprocessDlg::kCentrifugeBrowseButton));
    ASSERT_TRUE(SettleUntil(
        [&] {
          const CellScanData2* run = dialog.Engine().CurrentRun();
          return run != nullptr && run->ScanCount() == static_cast<int>(scans.size()) && !dialog.ReadUnderWay() &&
                 !dialog.PlotRunning();
        },
        30000));
    UserClick(*Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio));
    UserClick(*Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton));
    SettleUntil([&] { return !dialog.PlotRunning(); });
  }

  // A click into the box, its text replaced by the keys typed.
  static void KeysInto(CPreprocessDlg& dialog, int box, const std::string& text) {
    UserClick(*Child<QLineEdit>(dialog, box));
    UserKeys(dialog, "ctrl+a");
    UserKeys(dialog, KeyNames(text));
    SettleUntil([&] { return !dialog.PlotRunning(); });
  }

  // The store button, the name typed in the file-name dialog.
  static void Store(CPreprocessDlg& dialog, const char* name) {
    WhenShown<CCellFilenameDlg>([name](CCellFilenameDlg& names) {
      names.findChild<QLineEdit*>("1212")->setText(name);
      ClickOk(names);
    });
    UserClick(*Child<QPushButton>(dialog, CPreprocessDlg::kWriteButton));
  }

  // A click on its button drops the experiment tree down, with the keyboard
  // focus.
  static void ExperimentTreeDrop(CPreprocessDlg& dialog) {
    auto* tree = Child<CMyTreeCtrl>(dialog, CPreprocessDlg::kExperimentTree);
    UserClick(*Child<QPushButton>(dialog, CPreprocessDlg::kExperimentTreeButton));
    ASSERT_TRUE(SettleUntil([&] { return tree->isVisible() && tree->hasFocus(); }));
  }

  static fs::path StoredIn(const fs::path& folder, const std::string& name) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".abr" && entry.path().stem().string().ends_with(name)) return entry.path();
    return {};
  }
};

std::vector<int> ScanFringeCounts(const CellScanData2& run) {
  std::vector<int> counts;
  for (const ScanRecord& scan : run.scans) counts.push_back(scan.columns[0].fringeShift);
  return counts;
}

// The radius typed and taken with Return leaves the scans and the button as
// they were; the user's click on "Subtract" aligns them, the button turns to
// "Undo", and the stored file holds the fringe counts the screen shows: each
// scan's count is the jump put into it.
TEST_F(PreprocessTypedKeysWindowManagerJourney, JourneyAFringeRadiusTakenWithReturnIsAlignedByTheClickOnSubtract) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "BSA" / "fringes";
  const std::vector<fs::path> scans = InterferenceRunWrite(folder);
  std::vector<int> shown;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    VelocityRunOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    KeysInto(dialog, CPreprocessDlg::kMeniscusEdit, "5.95\n");
    KeysInto(dialog, CPreprocessDlg::kCellBaseEdit, "7.2\n");
    KeysInto(dialog, CPreprocessDlg::kFitFromEdit, "6.0\n");
    KeysInto(dialog, CPreprocessDlg::kFitToEdit, "7.15\n");
    const CellScanData2& run = *dialog.Engine().CurrentRun();
    auto* subtract = Child<QPushButton>(dialog, CPreprocessDlg::kFringeSubtractButton);
    KeysInto(dialog, CPreprocessDlg::kFringeAtEdit, "7.10\n");
    EXPECT_FLOAT_EQ(run.cellInfo.xFringeLocate[0], 7.1f);
    EXPECT_EQ(subtract->text(), "Subtract") << "Return took the radius and did no more";
    EXPECT_EQ(ScanFringeCounts(run), std::vector<int>(kScans, 0));

    UserClick(*subtract);
    SettleUntil([&] { return !dialog.PlotRunning(); });
    EXPECT_EQ(subtract->text(), "Undo");
    shown = ScanFringeCounts(run);
    Store(dialog, "fringes");
    dialog.accept();
  });
  Press('P');

  const fs::path stored = StoredIn(folder, "fringes");
  ASSERT_FALSE(stored.empty());
  const std::unique_ptr<CellScanData2> run = StoredRunRead(stored);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->ScanCount(), kScans);
  const std::vector<int> counts = ScanFringeCounts(*run);
  EXPECT_EQ(counts, shown) << "the file holds what the screen showed";
  for (int k = 0; k < kScans; ++k) EXPECT_EQ(counts[static_cast<size_t>(k)], JumpOf(k)) << "scan " << k + 1;
}

// Channel 1 of a multi-channel cell placed, each mark with Return; then the
// next channel's meniscus, base and range typed in one go, Tab from box to
// box, the meniscus beyond channel 1's base. No box stops the keys, and the
// stored file holds the next channel's marks as typed.
TEST_F(PreprocessTypedKeysWindowManagerJourney, JourneyTheNextChannelsMarksTypedInOneGoAreAllKept) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "channels";
  const std::vector<fs::path> scans = SixScanVelocityRunWrite(folder);
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    VelocityRunOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    KeysInto(dialog, CPreprocessDlg::kMeniscusEdit, "5.95\n");
    KeysInto(dialog, CPreprocessDlg::kCellBaseEdit, "6.5\n");
    KeysInto(dialog, CPreprocessDlg::kFitFromEdit, "6.0\n");
    KeysInto(dialog, CPreprocessDlg::kFitToEdit, "6.45\n");
    const CellInfo& info = dialog.Engine().CurrentRun()->cellInfo;
    ASSERT_FLOAT_EQ(info.xCellBase[0], 6.5f);
    const size_t told = MessagesSinceStart().size();

    KeysInto(dialog, CPreprocessDlg::kMeniscusEdit, "6.6\t7.2\t6.65\t7.1\n");
    SettleUntil([&] { return info.xFitRange1 == 7.1f && !dialog.PlotRunning(); });
    EXPECT_EQ(MessagesSinceStart().size(), told) << MessagesSinceStart().back();
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit)->text(), "6.6");
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kCellBaseEdit)->text(), "7.2");
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kFitFromEdit)->text(), "6.65");
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kFitToEdit)->text(), "7.1");
    Store(dialog, "channel2");
    dialog.accept();
  });
  Press('P');

  const fs::path stored = StoredIn(folder, "channel2");
  ASSERT_FALSE(stored.empty());
  const std::unique_ptr<CellScanData2> run = StoredRunRead(stored);
  ASSERT_NE(run, nullptr);
  EXPECT_FLOAT_EQ(run->cellInfo.xMeniscus[0], 6.6f);
  EXPECT_FLOAT_EQ(run->cellInfo.xCellBase[0], 7.2f);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange0, 6.65f);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange1, 7.1f);
}

// Return on the run-type button the user just chose, with scans read and
// nothing stored yet, keeps the screen and its scans: only a button with the
// focus is pressed by Return.
TEST_F(PreprocessTypedKeysWindowManagerJourney, JourneyReturnOnTheRunTypeKeepsTheScansJustRead) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = SixScanVelocityRunWrite(DataFolder() / "BSA" / "velocity");
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    VelocityRunOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    auto* velocity = Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio);
    UserClick(*velocity);
    ASSERT_TRUE(SettleUntil([&] { return velocity->hasFocus(); }));
    UserKeys(dialog, "Return");
    Settle();
    ASSERT_TRUE(dialog.isVisible()) << "Return on the run type ended the preprocessor";
    ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
    EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), static_cast<int>(scans.size()));
    dialog.reject();
  });
  Press('P');
}

// Return in the experiment tree acts in the tree: the preprocessor stays open
// with its tree, and the next keys still choose an experiment there.
TEST_F(PreprocessTypedKeysWindowManagerJourney, JourneyReturnInTheExperimentTreeLeavesThePreprocessorOpen) {
  ASSERT_TRUE(Start());
  SixScanVelocityRunWrite(DataFolder() / "BSA");
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    auto* tree = Child<CMyTreeCtrl>(dialog, CPreprocessDlg::kExperimentTree);
    ASSERT_NO_FATAL_FAILURE(ExperimentTreeDrop(dialog));
    for (int press = 0; press < 2; ++press) {
      UserKeys(dialog, "Return");  // the folder shut, then opened again
      Settle();
      ASSERT_TRUE(dialog.isVisible()) << "Return " << press + 1 << " ended the preprocessor";
      EXPECT_TRUE(tree->isVisible());
    }
    UserKeys(dialog, "Home Down");  // the first experiment under the data folder
    EXPECT_TRUE(SettleUntil([&] { return Child<QLineEdit>(dialog, CPreprocessDlg::kExperimentEdit)->text() == "BSA"; }))
        << Child<QLineEdit>(dialog, CPreprocessDlg::kExperimentEdit)->text().toStdString();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
  });
  Press('P');
}

// Escape in the dropped-down tree shuts the tree, showing again the cell data
// list it covered, and leaves the screen open.
TEST_F(PreprocessTypedKeysWindowManagerJourney, JourneyEscapeInTheExperimentTreeShutsOnlyTheTree) {
  ASSERT_TRUE(Start());
  SixScanVelocityRunWrite(DataFolder() / "BSA");
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    auto* tree = Child<CMyTreeCtrl>(dialog, CPreprocessDlg::kExperimentTree);
    auto* cellData = Child<QComboBox>(dialog, CPreprocessDlg::kCellDataCombo);
    ASSERT_TRUE(cellData->isVisible());
    ASSERT_NO_FATAL_FAILURE(ExperimentTreeDrop(dialog));
    UserKeys(dialog, "Escape");
    ASSERT_TRUE(SettleUntil([&] { return !tree->isVisible(); })) << "Escape left the tree down";
    Settle();
    EXPECT_TRUE(dialog.isVisible()) << "Escape in the tree ended the preprocessor";
    EXPECT_TRUE(cellData->isVisible()) << "the list the tree covered stays hidden";
    dialog.reject();
  });
  Press('P');
}

// The window manager's close (openbox's, as the title bar's close button
// sends it) with scans read, typed as velocity, and the meniscus typed but
// not finished with Return: the program's own box asks what Escape asks.
// "Cancel" clicked keeps the screen with the meniscus taken; closed again,
// "Yes" stores the run under the name given, with that meniscus.
TEST_F(PreprocessTypedKeysWindowManagerJourney, JourneyTheWindowManagersCloseAsksBeforeTypedWorkGoes) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "closed";
  const std::vector<fs::path> scans = SixScanVelocityRunWrite(folder);
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    VelocityRunOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    KeysInto(dialog, CPreprocessDlg::kMeniscusEdit, "5.95");
    BoxSeen kept, stored;
    {
      const RealBoxes boxes;
      BoxAnswer(QDialogButtonBox::Cancel, kept);
      UserCloseWindow(dialog);
    }
    ASSERT_TRUE(kept.shown) << "the close asks";
    EXPECT_NE(kept.text.find("Do you want to write out the data you just processed before exiting?"), std::string::npos)
        << kept.text;
    ASSERT_TRUE(dialog.isVisible()) << "Cancel keeps the screen";
    EXPECT_FLOAT_EQ(dialog.Engine().CurrentRun()->cellInfo.xMeniscus[0], 5.95f);
    {
      const RealBoxes boxes;
      BoxAnswer(QDialogButtonBox::Yes, stored);
      WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) {
        names.findChild<QLineEdit*>("1212")->setText("closed");
        ClickOk(names);
      });
      UserCloseWindow(dialog);
    }
    EXPECT_TRUE(stored.shown);
    EXPECT_TRUE(SettleUntil([&] { return !dialog.isVisible(); })) << "Yes stores and ends the screen";
    if (dialog.isVisible()) dialog.done(QDialog::Rejected);
  });
  Press('P');

  const fs::path file = StoredIn(folder, "closed");
  ASSERT_FALSE(file.empty()) << "the run is stored";
  const std::unique_ptr<CellScanData2> run = StoredRunRead(file);
  ASSERT_NE(run, nullptr);
  EXPECT_FLOAT_EQ(run->cellInfo.xMeniscus[0], 5.95f);
  EXPECT_EQ(run->ScanCount(), static_cast<int>(scans.size()));
}

// A stored velocity run of `scans` scans of 2000 points, at path.
void StoredVelocityRunWrite(const fs::path& path, int scans) {
  testruns::StoredRun run;
  run.equilibrium = false;
  run.speedRpm = 50000;
  run.meniscus = 5.95f;
  run.base = 7.2f;
  for (int j = 0; j < 2000; ++j) run.radii.push_back(static_cast<float>(6.0 + 1.15 * j / 1999));
  for (int k = 0; k < scans; ++k) {
    testruns::StoredScan& scan = run.scans.emplace_back();
    scan.elapsedSeconds = 600 + 300 * k;
    for (const float r : run.radii) scan.values.push_back(static_cast<float>(FringesAt(r, scan.elapsedSeconds)));
  }
  ASSERT_TRUE(testruns::StoredRunWrite(run, path.string()));
}

// Two stored runs in one folder, a long one and a short one, the short one
// open. In the cell data list the user presses the arrow key to the long run,
// whose read takes a while, and at once the one back to the short run: the
// screen ends holding the short run, the file the list shows.
TEST_F(PreprocessTypedKeysWindowManagerJourney, JourneyKeysInTheCellDataListDuringAReadEndOnTheRunShown) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "runs";
  fs::create_directories(folder);
  ASSERT_NO_FATAL_FAILURE(StoredVelocityRunWrite(folder / "a_long.abr", 400));
  ASSERT_NO_FATAL_FAILURE(StoredVelocityRunWrite(folder / "b_short.abr", 6));
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    answerer_.nextFilesAnswer(std::vector<std::string>{(folder / "b_short.abr").string()});
    UserClick(*Child<QPushButton>(dialog, CPreprocessDlg::kCellDataBrowseButton));
    const auto settled = [&] {
      return dialog.Engine().CurrentRun() != nullptr && !dialog.ReadUnderWay() && !dialog.PlotRunning();
    };
    ASSERT_TRUE(SettleUntil(settled, 30000));
    ASSERT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 6);
    auto* list = Child<QComboBox>(dialog, CPreprocessDlg::kCellDataCombo);
    ASSERT_EQ(list->currentText(), "b_short.abr");
    ASSERT_GE(list->findText("a_long.abr"), 0);
    UserChoose(*list, "b_short.abr");  // read again; the keyboard stays on the list
    ASSERT_TRUE(SettleUntil([&] { return settled() && list->hasFocus(); }));

    // To the long run's entry and at once back (the list orders its files
    // as the folder's list does).
    UserKeys(dialog, list->findText("a_long.abr") > list->currentIndex() ? "Down Up" : "Up Down");
    ASSERT_TRUE(SettleUntil(settled, 60000));
    EXPECT_EQ(list->currentText(), "b_short.abr");
    EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 6) << "the screen holds the run the list shows";
    EXPECT_EQ(fs::path(dialog.Engine().currentSet.ScanFilePath(0)).filename().string(), "b_short.abr");
    dialog.reject();
  });
  Press('P');
}

}  // namespace preprocess_typed_keys_journey
}  // namespace brunvel
