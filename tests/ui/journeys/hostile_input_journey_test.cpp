// A user meets damaged input on the program's own roads: scan files with a
// bad radius and values that are no numbers a scan can hold, a hundred of
// them, or one far too large, loaded with the preprocessor's Browse; a cell
// data file cut short, chosen on the control screen and started; a control
// file whose equations ask for arrays larger than the equations may take, or
// name subscripts outside their arrays, started again; one with a hundred
// thousand lines it cannot load; a preferences file with every number at an
// extreme. What the user is told names the damage, in a few boxes of a size a
// person reads, and every good point is kept.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/preference_ranges.h"
#include "config/preference_set.h"
#include "config/preference_table.h"
#include "files/cell_data_file_reader.h"
#include "files/centrifuge_scan_file.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/gui/hostile_fit_journey.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class HostileInputJourney : public HostileFitJourney {
 protected:
  // A velocity fit stored from the control screen in folder `name` of the
  // data folder, with `lines` put under its equations' heading; the control
  // file's path, or an empty path when a step failed.
  fs::path FitWithEquationLines(const char* name, const std::string& lines) {
    const fs::path folder = DataFolder() / name;
    const fs::path run = StoredVelocityRun(folder, name);
    const fs::path control = folder / "fit.abc";
    if (run.empty() || VelocityFit(run, control).empty()) return {};
    std::string text = FileText(control);
    const std::string heading = "// Custom parameter equations\r\n";
    const size_t at = text.find(heading);
    if (at == std::string::npos) return {};
    text.insert(at + heading.size(), lines);
    std::ofstream(control, std::ios::binary | std::ios::trunc) << text;
    return control;
  }
  // The boxes shown while the session's last control file is loaded and fitted
  // again; false when the fit did not start and end.
  bool BoxesOfTheLastControlFilesFit(std::vector<std::string>& told) {
    const size_t before = MessagesSinceStart().size();
    if (!LastControlFileRestart(120000)) return false;
    const std::vector<std::string> all = MessagesSinceStart();
    told.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    return true;
  }
  static std::string BoxesText(const std::vector<std::string>& boxes) {
    std::string text;
    for (const std::string& box : boxes) text += "\n---\n" + box;
    return text;
  }
  // Replaces the text of data line `line` (1-based, counting from the first
  // point line) of the scan file by `text`.
  static void PointLineReplace(const fs::path& scan, int line, const std::string& text) {
    std::string bytes = FileText(scan);
    size_t at = 0;
    for (int skipped = 0; skipped < line + 1; ++skipped) at = bytes.find('\n', at) + 1;
    const size_t end = bytes.find('\r', at);
    bytes.replace(at, end - at, text);
    std::ofstream(scan, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Replaces the values after the radius of a point line: the radii still rise.
  static void PointValuesReplace(const fs::path& scan, int line, const std::string& values) {
    const std::string bytes = FileText(scan);
    size_t at = 0;
    for (int skipped = 0; skipped < line + 1; ++skipped) at = bytes.find('\n', at) + 1;
    const size_t start = bytes.find_first_not_of(' ', at);
    PointLineReplace(scan, line, bytes.substr(start, bytes.find(' ', start) - start) + " " + values);
  }
  static int PointLines(const fs::path& scan) {
    const std::string bytes = FileText(scan);
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) - 2;
  }
};

// One scan with a radius that is no number, one with signals that are
// infinite or no number: the run keeps all three scans and every good point,
// and each file's trouble is told once, naming its lines.
TEST_F(HostileInputJourney, JourneyABadRadiusOrValueLosesOnlyItsLine) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = VelocityScans(DataFolder() / "damaged");
  const int points = PointLines(scans[0]);
  ASSERT_GT(points, 400);
  PointLineReplace(scans[1], 300, "nan 0.5000 0.0000");
  PointValuesReplace(scans[2], 100, "inf 0.0000");
  PointValuesReplace(scans[2], 101, "-1.0E+999 0.0000");
  PointValuesReplace(scans[2], 102, "nan 0.0000");

  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "damaged"});
  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 1u) << "one box for the folder";
  EXPECT_EQ(told[0].rfind("Reading the scan files in ", 0), 0u) << told[0];
  EXPECT_NE(told[0].find("\n\nBad radius nan seen in file " + scans[1].filename().string() + " at line 302:"),
            std::string::npos)
      << told[0];
  EXPECT_NE(told[0].find("\nSome values in file " + scans[2].filename().string() +
                         " are not numbers a scan can hold.\nNot read, as their signal or radius is not a number: "
                         "line 104.\nStored at the bound -1000000 or 1000000, as their signal is infinite: lines 102, "
                         "103."),
            std::string::npos)
      << told[0];
  ASSERT_FALSE(stored.empty());
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  ASSERT_EQ(run->ScanCount(), 3);
  EXPECT_EQ(run->scans[0].columns[0].points.size(), static_cast<size_t>(points));
  EXPECT_EQ(run->scans[1].columns[0].points.size(), 299u);  // the points before the bad radius
  const std::vector<ScanPoint>& third = run->scans[2].columns[0].points;
  ASSERT_EQ(third.size(), static_cast<size_t>(points - 1));
  EXPECT_EQ(third[99].signal, 1.0e6f);
  EXPECT_EQ(third[100].signal, -1.0e6f);
  for (const ScanPoint& point : third) EXPECT_TRUE(std::isfinite(point.signal));
}

// A cell data file cut short after it was stored: Browse on the control
// screen tells the damage, and so does the start button, instead of saying
// the file cannot be located; no control file is stored.
TEST_F(HostileInputJourney, JourneyACellDataFileCutShortIsNamedAtTheStart) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "cut";
  const fs::path stored = StoredVelocityRun(folder, "cut");
  ASSERT_FALSE(stored.empty());
  fs::resize_file(stored, fs::file_size(stored) / 2);

  size_t browsed = 0, started = 0;
  std::string atStart;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    auto* models = Child<QComboBox>(screen, 1233);
    models->setCurrentIndex(models->findText("Ideal"));
    Settle();
    Child<QRadioButton>(screen, 1390)->click();  // Analyze data
    Settle();
    const size_t opened = MessagesSinceStart().size();
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(*screen.AnalysisPage(), 3099)->click();  // Browse
    Settle();
    browsed = MessagesSinceStart().size() - opened;
    for (const auto& [box, text] : std::vector<std::pair<int, const char*>>{
             {MolecularBox(0), "40000"}, {MolecularBox(1), "3"}, {MolecularBox(2), "0.27"}, {MolecularBox(3), "1"}})
      Type(screen, box, text);
    Child<QLineEdit>(screen, 1128)->setText(QString::fromStdString((folder / "fit.abc").string()));
    Settle();
    const size_t before = MessagesSinceStart().size();
    Child<QPushButton>(screen, 1)->click();  // store the control file and start the fit
    SettleUntil([&] { return MessagesSinceStart().size() > before || !screen.isVisible(); });
    started = MessagesSinceStart().size() - before;
    if (started > 0) atStart = MessagesSinceStart().back();
    EXPECT_TRUE(screen.isVisible()) << "a run that cannot start keeps the screen open";
    // Leaving: the changes are not to be kept, as the file cannot be fitted.
    answerer_.nextMessageAnswer(PromptAnswer::No);
    screen.reject();
    if (!SettleUntil([&] { return !screen.isVisible(); })) {
      ADD_FAILURE() << "the control screen stayed open after Cancel and No";
      screen.done(QDialog::Rejected);
    }
  });
  App().mainWindow()->repeatChoice = false;
  Press('F');

  const std::vector<std::string> told = MessagesSinceStart();
  const std::string shown = BoxesText(told);
  ASSERT_EQ(browsed, 1u) << "Browse tells the damage once" << shown;
  ASSERT_EQ(started, 1u) << "the start tells the damage once" << shown;
  EXPECT_EQ(atStart.rfind("These cell data files were found but cannot be read:\n\nCell 1: ", 0), 0u) << atStart;
  EXPECT_NE(atStart.find(stored.filename().string()), std::string::npos) << atStart;
  for (const std::string& text : told) EXPECT_EQ(text.find("unable to locate"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(folder / "fit.abc")) << "no control file was stored";
}

// A control file that arrived with hundreds of equations, each asking for an
// array far larger than the equations may take: loaded and fitted, the user
// is told once at the load and once in the fit, not once per statement and
// evaluation, and the fit runs to its end.
TEST_F(HostileInputJourney, JourneyEquationsRefusedByTheHundredGiveOneBoxPerJob) {
  ASSERT_TRUE(Start());
  std::string equations;
  constexpr int kStatements = 300;
  for (int n = 1; n <= kStatements; ++n) equations += "eqnU\tq" + std::to_string(n) + "(99999,99999,99999)=1\r\n";
  const fs::path control = FitWithEquationLines("arrays", equations);
  ASSERT_FALSE(control.empty());

  std::vector<std::string> told;
  ASSERT_TRUE(BoxesOfTheLastControlFilesFit(told));
  ASSERT_GE(told.size(), 1u);
  ASSERT_LE(told.size(), 2u) << BoxesText(told);
  for (const std::string& box : told) {
    EXPECT_EQ(box.rfind("There is an error in the equation\n\n\"q", 0), 0u) << box;
    EXPECT_NE(box.find("\"\nArray not made: the arrays of the equations would take more than 256 MB"),
              std::string::npos)
        << box;
  }
}

// A hundred scan files of a run, each with one value that is no number: one
// box for the folder names the files, and every other point is loaded.
TEST_F(HostileInputJourney, JourneyAHundredDamagedScanFilesGiveOneBox) {
  ASSERT_TRUE(Start());
  InstrumentAbsorbanceRun made;
  made.description = "A hundred damaged scans";
  for (int n = 0; n < 100; ++n) made.times.push_back(1200 + 30 * n);
  made.absorbance = MovingBoundary{};
  fs::create_directories(DataFolder() / "hundred");
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(DataFolder() / "hundred", made);
  ASSERT_EQ(scans.size(), 100u);
  std::vector<int> points;
  for (const fs::path& scan : scans) {
    points.push_back(PointLines(scan));
    PointLineReplace(scan, 200, "6.3000 nan 0.0000");
  }

  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "hundred"});
  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 1u) << "one box for the folder";
  const std::string& box = told[0];
  EXPECT_EQ(box.rfind("Reading the scan files in ", 0), 0u) << box;
  EXPECT_NE(box.find("Some values in file " + scans[0].filename().string() + " are not numbers"), std::string::npos)
      << box;
  EXPECT_LE(std::count(box.begin(), box.end(), '\n'), 60) << "a box a person reads";
  EXPECT_NE(box.find(" more"), std::string::npos) << "the files not shown are counted";
  ASSERT_FALSE(stored.empty());
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  ASSERT_EQ(run->ScanCount(), 100);
  for (int n = 0; n < 100; ++n)
    EXPECT_EQ(run->scans[static_cast<size_t>(n)].columns[0].points.size(), static_cast<size_t>(points[n] - 1)) << n;
}

// Files picked with Browse among good velocity scans: one cut short, one of
// plain text, one with a broken parameter line, one a picture. The one box
// names each file left out with its reason, the good scans (the cut one with
// its whole lines) make the run with their own description, and the stored
// file holds them at their own speed.
TEST_F(HostileInputJourney, JourneyFilesThatAreNoScansAreNamedAndTheGoodOnesStored) {
  ASSERT_TRUE(Start());
  InstrumentAbsorbanceRun made;
  made.description = "Lysozyme-like velocity cell 1";
  made.rpm = 40000;
  made.times = {1200, 1440, 1680, 1920, 2160, 2400, 2640};
  made.absorbance = MovingBoundary{};
  fs::create_directories(DataFolder() / "mixed");
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(DataFolder() / "mixed", made);
  const int points = PointLines(scans[0]);
  fs::resize_file(scans[2], fs::file_size(scans[2]) / 2 + 5);  // ends inside a point line
  std::ofstream(scans[3], std::ios::binary | std::ios::trunc) << "this is not a scan file\r\nhello world\r\n1 2 3\r\n";
  std::string broken = FileText(scans[4]);
  const size_t line2 = broken.find('\n') + 1;
  broken.replace(line2, broken.find('\r', line2) - line2, "R 1 20.0 abc xyz 1.0E+10 280 1");
  std::ofstream(scans[4], std::ios::binary | std::ios::trunc) << broken;
  std::ofstream(scans[6], std::ios::binary | std::ios::trunc)
      << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80\0\0\x01\xe0\x08\x06", 26);

  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "mixed"}, 4);
  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 1u) << BoxesText(told);
  const std::string& box = told[0];
  EXPECT_EQ(box.rfind("Reading the scan files in " + (DataFolder() / "mixed").string() +
                          ":\nthe files named below as not loaded were left out; every good point of the others is "
                          "loaded.\n\n",
                      0),
            0u)
      << box;
  for (const size_t left : {3u, 4u, 6u})
    EXPECT_NE(box.find("File " + scans[left].filename().string() +
                       " is not loaded: its line 2 does not hold the centrifuge parameters."),
              std::string::npos)
        << left << "\n" << box;
  EXPECT_NE(box.find(" of file " + scans[2].filename().string() + " is cut short"), std::string::npos) << box;
  ASSERT_FALSE(stored.empty());
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  EXPECT_EQ(std::string(run->title.descr), made.description);
  ASSERT_EQ(run->ScanCount(), 4);
  const int numbers[] = {1, 2, 3, 6};
  for (int s = 0; s < 4; ++s) {
    const ScanRecord& scan = run->scans[static_cast<size_t>(s)];
    EXPECT_EQ(scan.params.scanNum, numbers[s]);
    EXPECT_EQ(scan.params.speedRpm, 40000);
    EXPECT_EQ(scan.params.elapsedSec, made.times[static_cast<size_t>(numbers[s] - 1)]);
  }
  EXPECT_EQ(run->scans[0].columns[0].points.size(), static_cast<size_t>(points));
  EXPECT_LT(run->scans[2].columns[0].points.size(), static_cast<size_t>(points));
  EXPECT_GT(run->scans[2].columns[0].points.size(), static_cast<size_t>(points) / 3);
}

// With a run on the screen, a pick that holds no scan (a picture named like a
// scan file) loads nothing: the box says so and names the file, and the run
// and its description stay on the screen as they were.
TEST_F(HostileInputJourney, JourneyAPickWithNoScanLoadsNothingAndKeepsTheRunShown) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = VelocityScans(DataFolder() / "shown");
  const fs::path picture = DataFolder() / "junk" / "picture.RA1";
  fs::create_directories(picture.parent_path());
  std::ofstream(picture, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80", 20);
  std::string box;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    if (HasFatalFailure()) return dialog.done(QDialog::Rejected);
    const CellScanData2* before = dialog.Engine().CurrentRun();
    auto* description = Child<QLineEdit>(dialog, CPreprocessDlg::kDescriptionEdit);
    EXPECT_EQ(description->text().toStdString(), "Damaged velocity run");
    const size_t shown = MessagesSinceStart().size();
    answerer_.nextFilesAnswer(std::vector<std::string>{picture.string()});
    Child<QPushButton>(dialog, CPreprocessDlg::kCentrifugeBrowseButton)->click();
    SettleUntil([&] { return MessagesSinceStart().size() > shown; });
    if (MessagesSinceStart().size() > shown) box = MessagesSinceStart().back();
    EXPECT_EQ(dialog.Engine().CurrentRun(), before);
    EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 3);
    EXPECT_EQ(description->text().toStdString(), "Damaged velocity run");
    // Leaving without storing: the run has no run type yet, so OK would refuse.
    dialog.done(QDialog::Rejected);
  });
  Press('P');
  EXPECT_EQ(box.rfind("Reading the scan files in " + picture.parent_path().string() + ":\nnothing is loaded.\n\n", 0),
            0u)
      << box;
  EXPECT_NE(box.find("File picture.RA1 is not loaded: "), std::string::npos) << box;
  EXPECT_EQ(box.find("every good point"), std::string::npos) << box;
}

// A scan file past the 64 MB a scan file may hold, among good ones: the box
// names it and its limit, and the others make the run.
TEST_F(HostileInputJourney, JourneyAScanFileTooLargeIsNamedAndTheOthersLoad) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = VelocityScans(DataFolder() / "large");
  const int points = PointLines(scans[0]);
  fs::resize_file(scans[1], 65ull * 1024 * 1024);  // sparse: quick to make, no disk taken

  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "large"}, 2);
  fs::remove(scans[1]);
  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(scans[1].string() + " holds 68157440 bytes; it is larger than the 67108864 bytes (64 MB)"),
            std::string::npos)
      << told[0];
  ASSERT_FALSE(stored.empty());
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  ASSERT_EQ(run->ScanCount(), 2);
  for (const ScanRecord& scan : run->scans) EXPECT_EQ(scan.columns[0].points.size(), static_cast<size_t>(points));
}

// Equations whose refusals name their own subscripts, one value each: at
// most one box per kind of refusal in a job (the load, the fit), not one per
// statement, and the fit runs to its end.
TEST_F(HostileInputJourney, JourneyRefusalsNamingTheirValuesGiveOneBoxPerJob) {
  ASSERT_TRUE(Start());
  std::string equations = "eqnU\tqv(3)=1\r\n";
  for (int n = 1; n <= 756; ++n) equations += "eqnU\tqv(" + std::to_string(1000 + n) + ")=1\r\n";
  const fs::path control = FitWithEquationLines("subscripts", equations);
  ASSERT_FALSE(control.empty());

  std::vector<std::string> told;
  ASSERT_TRUE(BoxesOfTheLastControlFilesFit(told));
  ASSERT_GE(told.size(), 1u);
  ASSERT_LE(told.size(), 2u) << BoxesText(told);
  for (const std::string& box : told) EXPECT_NE(box.find(") not in range "), std::string::npos) << box;
}

// A control file with a hundred thousand lines it cannot load, opened with
// Browse on the control screen: one box of the first lines and the count of
// the rest, not ten million characters.
TEST_F(HostileInputJourney, JourneyAHundredThousandRefusedLinesGiveOneShortBox) {
  ASSERT_TRUE(Start());
  std::string refused;
  constexpr int kRefused = 100000;
  for (int n = 1; n <= kRefused; ++n) refused += "noSuchKey" + std::to_string(n) + "\t1\r\n";
  const fs::path control = FitWithEquationLines("refused", refused);
  ASSERT_FALSE(control.empty());

  CMainMenu& menu = *App().mainWindow();
  if (menu.mode == 2) MouseClick(&CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
  size_t opened = 0;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    opened = MessagesSinceStart().size();
    answerer_.nextFileAnswer(control.string());
    Child<QPushButton>(screen, CFitParamsDlg::kBrowseButton)->click();
    Settle();
    answerer_.nextMessageAnswer(PromptAnswer::No);
    screen.done(QDialog::Rejected);
  });
  menu.repeatChoice = false;
  Press('F');
  const std::vector<std::string> all = MessagesSinceStart();
  std::vector<std::string> told;
  for (size_t k = opened; k < all.size(); ++k)
    if (all[k].find("noSuchKey") != std::string::npos) told.push_back(all[k]);
  ASSERT_EQ(told.size(), 1u);
  const std::string& box = told[0];
  EXPECT_EQ(box.rfind("Reading the control file " + control.string() + ":\n", 0), 0u) << box.substr(0, 300);
  EXPECT_LE(std::count(box.begin(), box.end(), '\n'), 300);
  EXPECT_NE(box.find("\"noSuchKey1\": the key is not known"), std::string::npos) << box.substr(0, 300);
  EXPECT_NE(box.find("… and "), std::string::npos);
  EXPECT_LT(box.size(), 30000u);
}

// A preferences file with every numeric key at 2147483647, -2147483649 and
// 1e9 in turn: the program starts, each key is named at most once, the
// values it holds are ones their ranges allow or their defaults, and the
// control screen and the preprocessor open and close. The file stays as the
// user left it.
TEST_F(HostileInputJourney, JourneyEveryNumericPreferenceAtAnExtremeStartsAndOpensTheScreens) {
  ASSERT_TRUE(Start());
  const fs::path file = Home() / ".config" / "brunvel" / "Preferences.txt";
  ASSERT_TRUE(fs::exists(file));
  const std::string written = FileText(file);
  const auto numeric = [](const PreferenceRecord& r) {
    switch (r.typeCode) {
      case kPrefInt8: case kPrefInt16: case kPrefInt32: case kPrefInt64: case kPrefColour: case kPrefInt32Array:
      case kPrefColourArray: case kPrefInt32ArrayFrom0: case kPrefFloat: case kPrefDouble: case kPrefFloatArray:
      case kPrefDoubleArray: case kPrefDoubleFlag: case kPrefDoubleFlagArray: return r.variable != nullptr;
      default: return false;
    }
  };
  for (const char* extreme : {"2147483647", "-2147483649", "1e9"}) {
    SCOPED_TRACE(extreme);
    // Each numeric key's value, the second column of its line, at the extreme.
    std::string hostile;
    int keys = 0;
    size_t start = 0;
    while (start < written.size()) {
      size_t end = written.find('\n', start);
      if (end == std::string::npos) end = written.size();
      std::string line = written.substr(start, end - start);
      start = end + 1;
      const size_t tab = line.find('\t');
      const std::string key = line.substr(0, std::min(tab, line.find('(')));
      const PreferenceRecord* record = tab == std::string::npos ? nullptr : PreferenceRecordFind(PreferencesTable, key);
      if (record == nullptr) record = PreferenceRecordFind(PreferencesTable, key + "()");
      if (record != nullptr && numeric(*record)) {
        const size_t valueEnd = line.find('\t', tab + 1);
        line.replace(tab + 1, (valueEnd == std::string::npos ? line.size() : valueEnd) - tab - 1, extreme);
        ++keys;
      }
      hostile += line + "\n";
    }
    ASSERT_GT(keys, 150);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << hostile;

    const size_t before = answerer_.messages().size();
    ASSERT_TRUE(Restart());
    EXPECT_EQ(thePreferences.controlScreenNSigDig, 9);
    // One box at the start names the file; the keys it cannot show are listed in the session's log.
    ASSERT_GT(answerer_.messages().size(), before);
    const std::string box = answerer_.messages()[before].text;
    EXPECT_EQ(box.rfind("The preferences file " + file.string() + " holds values Brunvel cannot use.", 0), 0u) << box;
    EXPECT_NE(box.find(" more (all are listed in this session's log in the user data folder)"), std::string::npos)
        << box;
    std::string logs;
    for (const auto& entry : fs::directory_iterator(DataFolder()))
      if (entry.path().filename().string().rfind("BrunvelSessionFile", 0) == 0) logs += FileText(entry.path());
    EXPECT_NE(logs.find("controlScreenNSigDig " + std::string(extreme) + " lies outside 3 - 23; 9 is used"),
              std::string::npos);
    for (const PreferenceRecord* r = PreferencesTable; r->name[0] != '\0'; ++r) {
      if (!numeric(*r) || (r->typeCode != kPrefInt32 && r->typeCode != kPrefDouble)) continue;
      const double held = r->typeCode == kPrefInt32 ? *static_cast<const int32_t*>(r->variable)
                                                    : *static_cast<const double*>(r->variable);
      if (const std::optional<PreferenceRange> range = PreferenceRangeFind(r->name)) {
        EXPECT_TRUE(range->Holds(held) || held == r->intDefault || held == r->doubleDefault) << r->name << " " << held;
      }
    }

    bool controlScreen = false, preprocessor = false;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      Settle();
      controlScreen = screen.isVisible();
      answerer_.nextMessageAnswer(PromptAnswer::No);
      screen.done(QDialog::Rejected);
    });
    App().mainWindow()->repeatChoice = false;
    Press('F');
    WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
      Settle();
      preprocessor = dialog.isVisible();
      dialog.done(QDialog::Rejected);
    });
    Press('P');
    EXPECT_TRUE(controlScreen) << "the control screen opened";
    EXPECT_TRUE(preprocessor) << "the preprocessor opened";

    const std::vector<PromptRequest> all = answerer_.messages();
    std::string shown;
    for (size_t k = before; k < all.size(); ++k) shown += all[k].text + "\n";
    for (const PreferenceRecord* r = PreferencesTable; r->name[0] != '\0'; ++r) {
      std::string key = r->name;
      key = key.substr(0, key.find('('));
      size_t named = 0;
      for (size_t at = shown.find(": " + key + " "); at != std::string::npos; at = shown.find(": " + key + " ", at + 1))
        ++named;
      EXPECT_LE(named, 1u) << key;
    }
    EXPECT_EQ(FileText(file), hostile) << "the file is not rewritten behind the user's back";
  }
}

}  // namespace
}  // namespace brunvel
