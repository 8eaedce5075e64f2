// A user meets damaged input on the program's own roads: scan files with a
// bad radius and values that are no numbers a scan can hold, loaded with the
// preprocessor's Browse; a cell data file cut short, chosen on the control
// screen and started; a control file whose equations ask for arrays larger
// than the equations may take, started again. What the user is told names
// the damage, in a few boxes, and every good point is kept.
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

#include "files/cell_data_file_reader.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/journeys/hostile_fit_journey.h"
#include "ui/fitting/fit_analyze_page.h"
#include "ui/fitting/fit_params_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class HostileInputJourney : public HostileFitJourney {
 protected:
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
  PointLineReplace(scans[2], 100, "6.0500 inf 0.0000");
  PointLineReplace(scans[2], 101, "6.0520 -1.0E+999 0.0000");
  PointLineReplace(scans[2], 102, "6.0540 nan 0.0000");

  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "damaged"});
  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].rfind("Bad radius nan seen in file " + scans[1].filename().string() + " at line 302:", 0), 0u)
      << told[0];
  EXPECT_EQ(told[1], "Some values in file " + scans[2].filename().string() +
                         " are not numbers a scan can hold.\nNot read, as their signal or radius is not a number: "
                         "line 104.\nStored at the bound -1000000 or 1000000, as their signal is infinite: lines 102, "
                         "103.");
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
  std::string shown;
  for (const std::string& text : told) shown += "\n---\n" + text;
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
  const fs::path folder = DataFolder() / "arrays";
  const fs::path run = StoredVelocityRun(folder, "arrays");
  ASSERT_FALSE(run.empty());
  const fs::path control = folder / "fit.abc";
  ASSERT_FALSE(VelocityFit(run, control).empty());

  std::string text = FileText(control);
  const std::string heading = "// Custom parameter equations\r\n";
  const size_t at = text.find(heading);
  ASSERT_NE(at, std::string::npos);
  std::string equations;
  constexpr int kStatements = 300;
  for (int n = 1; n <= kStatements; ++n) equations += "eqnU\tq" + std::to_string(n) + "(99999,99999,99999)=1\r\n";
  text.insert(at + heading.size(), equations);
  std::ofstream(control, std::ios::binary | std::ios::trunc) << text;

  const size_t before = MessagesSinceStart().size();
  ASSERT_TRUE(LastControlFileRestart(120000));
  const std::vector<std::string> all = MessagesSinceStart();
  const std::vector<std::string> told(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  std::string shown;
  for (const std::string& box : told) shown += "\n---\n" + box;
  ASSERT_GE(told.size(), 1u);
  ASSERT_LE(told.size(), 2u) << shown;
  for (const std::string& box : told) {
    EXPECT_EQ(box.rfind("There is an error in the equation\n\n\"q", 0), 0u) << box;
    EXPECT_NE(box.find("\"\nArray not made: the arrays of the equations would take more than 256 MB"),
              std::string::npos)
        << box;
  }
}

}  // namespace
}  // namespace brunvel
