// A user fits one interference velocity run as 32 runs at once: the
// instrument's scans (whole-fringe jumps, radial jitter) preprocessed and
// stored by the program, the control screen's Browse taking that cell data
// file 32 times, M and s marked to fit, the control file stored and the
// screen closed; then a script (MENU FIT, LOAD, FIT) fits it with the fit
// screen shown, the script's road closing the control screen before the fit.
// The screen takes the fit's frames while the objective's team posts from
// every run, and the report the fit saved gives the s the scans were made
// with. scripts/sanitize-address and scripts/sanitize run it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app_profile.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/rtf_decode.h"
#include "tests/ui/dcdt/interference_velocity_run.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"
#include "util/script_file.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kBsaM = 66500.0;  // g/mol, bovine serum albumin
constexpr double kBsaDensityIncrement = 0.27;
constexpr double kBsaS = 4.4e-13;  // s
// D by the Svedberg relation at 20 deg C.
constexpr double kBsaD = kBsaS * 8.314462618e7 * 293.15 / (kBsaM * kBsaDensityIncrement);
constexpr int kStoredRuns = 32;

// The number in the column headed `heading` of the report's table row that
// begins with `name`; NaN when the report has no such row.
double ReportTableValue(const std::string& report, const std::string& name, const std::string& heading) {
  std::istringstream lines(report);
  std::vector<std::string> headings;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) {
      const size_t first = cell.find_first_not_of(' ');
      fields.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    if (!fields.empty() && fields.front() == "Name") headings = fields;
    if (headings.empty() || fields.empty() || fields.front().rfind(name, 0) != 0) continue;
    for (size_t k = 0; k < headings.size() && k < fields.size(); ++k)
      if (headings[k] == heading) return std::stod(fields[k]);
  }
  return NAN;
}

// The fit screen closes itself a while after a scripted fit; the journey
// waits that pause out at a tenth of a user's.
class GlobalVelocityScriptFitJourney : public FitJourneyTest {
 protected:
  void SetUp() override {
    FitJourneyTest::SetUp();
    CFitScreen::scriptCloseDelayMs = pause_ / 10;
  }
  void TearDown() override {
    CFitScreen::scriptCloseDelayMs = pause_;
    FitJourneyTest::TearDown();
  }

  // The script chosen in the chooser and run; the control screen its MENU
  // FIT opens, shown again after the fit, is closed once the script has
  // finished. True when the script finished and the main menu is back.
  bool ScriptRun(const fs::path& script) {
    CMainMenu& menu = *App().mainWindow();
    menu.repeatChoice = true;
    const QListWidget* rows = nullptr;
    const auto finished = [&] {
      return rows != nullptr && rows->count() > 0 && rows->item(rows->count() - 1)->text() == kScriptFinishedText;
    };
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      auto* watch = new QTimer(&screen);
      QObject::connect(watch, &QTimer::timeout, &screen, [&] {
        if (finished() && screen.isVisible()) screen.QDialog::done(QDialog::Rejected);
        if (!MessagesSinceStart().empty() && screen.isVisible()) {
          ADD_FAILURE() << "the script's screen said: " << MessagesSinceStart().front();
          screen.QDialog::done(QDialog::Rejected);
        }
      });
      watch->start(100);
    });
    Press('S');
    if (menu.scriptChooser.isNull()) return false;
    CScriptSelectDlg& chooser = *menu.scriptChooser;
    answerer_.nextFileAnswer(script.string());
    Child<QPushButton>(chooser, CScriptSelectDlg::kBrowseButton)->click();
    Settle();
    Child<QPushButton>(chooser, CScriptSelectDlg::kRunButton)->click();
    rows = Child<QListWidget>(chooser, CScriptSelectDlg::kLinesList);
    const bool ended = QTest::qWaitFor([&] { return menu.mode == 0 && finished(); }, 900000);
    if (!ended) {
      std::string state = "mode " + std::to_string(menu.mode) + ", rows:";
      for (int i = 0; i < rows->count(); ++i) state += "\n  " + rows->item(i)->text().toStdString();
      for (const std::string& text : MessagesSinceStart()) state += "\nmessage: " + text;
      ADD_FAILURE() << state;
    }
    chooser.close();
    Settle();
    return ended;
  }

  const int pause_ = CFitScreen::scriptCloseDelayMs;
};

TEST_F(GlobalVelocityScriptFitJourney, JourneyThirtyTwoRunsOfOneInterferenceRunFitByScriptGiveItsS) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "global";
  const fs::path scans = DataFolder() / "bsa-fringes";
  fs::create_directories(experiment);
  fs::create_directories(scans);
  InterferenceRunSpec bsa;
  bsa.s = kBsaS;
  bsa.d = kBsaD;
  bsa.meniscus = 6.233;
  bsa.base = 7.2;
  bsa.scans = 8;
  bsa.firstTime = 1200;
  bsa.timeStep = 300;
  bsa.disturbed = true;
  bsa.fitFrom = 6.30;
  bsa.fitTo = 7.10;
  const fs::path stored = experiment / "bsa.abr";
  ASSERT_TRUE(InterferenceRunPreprocess(bsa, InterferenceScansWrite(bsa, scans), AppProfile::Instance(), stored.string()));

  // The control file of 32 runs, stored and left.
  const fs::path controlFile = experiment / "fit32.abc";
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    screen.resize(1366, 768);
    ModelChoose(screen, "Ideal");
    Child<QRadioButton>(screen, 1390)->click();  // Analyze data
    Settle();
    DataSetsAdd(screen, stored, kStoredRuns, "2.1");
    for (const auto& [box, text] : {std::pair{MolecularBox(0), "45000"}, std::pair{MolecularBox(1), "4.5"},
                                    std::pair{MolecularBox(2), "0.27"}, std::pair{MolecularBox(3), "1"}})
      Type(screen, box, text);
    for (const int box : {MolecularBox(0), MolecularBox(1)}) {
      auto* edit = Child<QLineEdit>(screen, box);
      QTest::mousePress(edit, Qt::RightButton, {}, QPoint(5, 5));
      QTest::mouseRelease(edit, Qt::RightButton, {}, QPoint(5, 5));
      Settle();
    }
    Type(screen, CFitParamsDlg::kControlFileNameEdit, controlFile.string().c_str());
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    EXPECT_TRUE(SettleUntil([&] { return fs::exists(controlFile); })) << "the control file is stored";
    screen.done(QDialog::Rejected);
  });
  Press('F');
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(fs::exists(controlFile));
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  const fs::path script = DataFolder() / "fit32.abs";
  std::ofstream(script, std::ios::binary) << "Brunvel script 1\n"
                                             "MENU FIT\n"
                                             "LOAD global/fit32.abc\n"
                                             "FIT\n";
  ASSERT_TRUE(ScriptRun(script)) << "the script's fit ends";
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  fs::path report;
  for (const auto& entry : fs::directory_iterator(experiment))
    if (entry.path().extension() == ".rtf") report = entry.path();
  ASSERT_FALSE(report.empty()) << "the fit saved no report";
  const std::string text = RtfDecode(FileText(report));
  EXPECT_NEAR(ReportTableValue(text, "Sedimentation", "Best fit"), kBsaS * 1e13, 0.02 * kBsaS * 1e13) << text.substr(0, 4000);
}

}  // namespace
}  // namespace brunvel
