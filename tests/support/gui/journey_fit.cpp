// The fitting road of a journey.
#include "tests/support/gui/journey_fit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

#include "config/preference_set.h"
#include "platform/app_profile.h"
#include "screens/control/analysis_rows.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/advanced_parameters.h"
#include "ui/control/error_est_params.h"
#include "ui/control/ext_coeff_file_dlg.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/developer/developer_options_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/framework/property_sheet.h"
#include "ui/preferences/preference_general.h"
#include "ui/shell/main_menu.h"

namespace brunvel::testing {

// Sets up fits on the control screen as a user would, starts them and reads the numbers off the
// fit screen. The dialogs are handled by callbacks registered with WhenShown before the key or
// click that opens them, so that order must be kept in each method. Fit builds on FitStart, and
// LastControlFileRestart on OnControlScreen; both then wait with RunEnded. File choices go through
// answerer_, which gets its next answer ahead of each Browse click.
void FitJourneyTest::SpectraType(QWidget& page, const std::vector<std::filesystem::path>& spectra) {
  WhenShown<QMenu>([](QMenu& menu) {
    const QAction* files = menu.findChild<QAction*>(QString::number(CFitAnalyzeDialog::kExtCoeffFile));
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(files->isEnabled()) << "the row of a multi-wavelength run offers its spectrum files";
    MouseClick(&menu, menu.actionGeometry(const_cast<QAction*>(files)).center());
  });
  WhenShown<ExtinctionCoeffFileDlg>([&](ExtinctionCoeffFileDlg& dialog) {
    for (size_t s = 0; s < spectra.size(); ++s)
      Type(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + static_cast<int>(s), spectra[s].string().c_str());
    ClickOk(dialog);
  });
  MousePress(Child<QWidget>(page, 1172), QPoint(5, 5), Qt::RightButton);  // the row's file box
  MouseRelease(Child<QWidget>(page, 1172), QPoint(5, 5), Qt::RightButton);
  Settle();
}

// `count` is the total wanted, not the number to add: with 1 data set on the screen and a count of
// 3, the file is browsed twice, for d = 1 and 2. All the files are browsed in before the first
// loading is typed.
void FitJourneyTest::DataSetsAdd(CFitParamsDlg& screen, const std::filesystem::path& cellData, int count,
                                 const char* loading, const char* yOffset) {
  CFitAnalyzeDialog& page = *screen.AnalysisPage();
  const int first = screen.Record().numDataSets;
  for (int d = first; d < count; ++d) {
    answerer_.nextFileAnswer(cellData.string());
    Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton)->click();
    Settle();
  }
  ASSERT_EQ(screen.Record().numDataSets, count);
  for (int d = first; d < count; ++d) {
    // firstRow is the data set shown in the top row, so the visible ones run from firstRow to
    // firstRow + kAnalysisRows - 1. It is read again after each scroll step, and the row below is
    // computed from its final value.
    while (d >= screen.Record().firstRow + kAnalysisRows) {
      page.RowBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      Settle();
    }
    const int row = d - screen.Record().firstRow;
    // Loading boxes of neighbouring rows are four ids apart, y offset boxes one: row 2 uses
    // kRowLoadConcEdit + 8 and kRowYOffsetEdit + 2.
    Type(page, kRowLoadConcEdit + 4 * row, loading);
    if (*yOffset != '\0') Type(page, kRowYOffsetEdit + row, yOffset);
  }
}

// The handler does all the work on the control screen once Press('F') opens it. It holds setUp by
// reference, so the set-up must stay alive until the handler has run. The data file is browsed in
// before the page's loadings, y offset and spectra are entered, because those belong to data set
// 1.
void FitJourneyTest::FitStart(const FitSetUp& setUp) {
  CMainMenu& menu = *App().mainWindow();
  menu.resize(1366, 768);
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    screen.resize(1366, 768);
    ModelChoose(screen, setUp.model.c_str());
    Child<QRadioButton>(screen, 1390)->click();  // Analyze data
    Settle();
    QWidget& page = *screen.AnalysisPage();
    answerer_.nextFileAnswer(setUp.cellData.string());
    Child<QPushButton>(page, 3099)->click();  // Browse
    Settle();
    for (const auto& [box, text] : setUp.values) Type(screen, box, text);
    // Component k of data set 1 has the box 2800 + k, so the third concentration goes into 2802.
    for (size_t k = 0; k < setUp.loadingConcentrations.size(); ++k)
      Type(page, 2800 + static_cast<int>(k), setUp.loadingConcentrations[k]);
    if (*setUp.yOffset) Type(page, 3035, setUp.yOffset);
    for (const int box : setUp.fitted) {
      auto* edit = Child<QLineEdit>(screen, box);
      QTest::mousePress(edit, Qt::RightButton, {}, QPoint(5, 5));
      QTest::mouseRelease(edit, Qt::RightButton, {}, QPoint(5, 5));
      Settle();
    }
    if (!setUp.spectra.empty()) SpectraType(page, setUp.spectra);
    // Runs after the boxes are filled and marked, so it can still change any of them; only the
    // control file's name is set later. An empty function is skipped, because calling one throws.
    if (setUp.beforeStart) setUp.beforeStart(screen);
    Child<QLineEdit>(screen, 1128)->setText(QString::fromStdString(setUp.controlFile.string()));
    Settle();
    Screenshot(screen, "journey_" + setUp.name + "_control_screen_" + ScreenName());
    ControlScreenStart(screen);  // store control file and start fit
  });
  menu.repeatChoice = false;
  Press('F');
}

std::map<std::string, double> FitJourneyTest::Fit(const FitSetUp& setUp) {
  CMainMenu& menu = *App().mainWindow();
  FitStart(setUp);
  // A failure recorded earlier in the test returns an empty map at once instead of waiting up to
  // 120 seconds for a run that may never have started.
  if (::testing::Test::HasFailure() || !RunEnded(120000)) return {};
  Settle();
  Screenshot(menu, "journey_" + setUp.name + "_fit_screen_" + ScreenName());
  std::map<std::string, double> current;
  const QTreeWidget& list = *CFitScreen::Of(menu).parameterList();
  // The list's first column is a margin; the iteration's name heads the row.
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    const QTreeWidgetItem& item = *list.topLevelItem(row);
    // The flag starts afresh in each row, so numbers count only to the right of a "curr" cell.
    // Cells "curr", "45012", "4.41" under the headings "", "M", "s" give M = 45012 and s = 4.41.
    // Cells that are not numbers are left out, and a later value under the same heading replaces
    // the earlier one.
    bool named = false;
    for (int column = 0; column < list.columnCount(); ++column) {
      const QString text = item.text(column).trimmed();
      bool number = false;
      const double value = text.toDouble(&number);
      if (named && number) current[list.headerItem()->text(column).trimmed().toStdString()] = value;
      named = named || text == "curr";
    }
  }
  return current;
}

// The restart is triggered inside the handler, and the wait begins only after OnControlScreen has
// returned.
bool FitJourneyTest::LastControlFileRestart(int milliseconds) {
  OnControlScreen([&](CFitParamsDlg& screen) {
    Child<QPushButton>(screen, CFitParamsDlg::kLastButton)->click();
    Settle();
    ControlScreenStart(screen);
  });
  return RunEnded(milliseconds);
}

void FitJourneyTest::OnControlScreen(const std::function<void(CFitParamsDlg&)>& work) {
  CMainMenu& menu = *App().mainWindow();
  // In mode 2 the fit screen's stop button is clicked first, before the key that asks for the
  // control screen.
  if (menu.mode == 2) MouseClick(&CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) { work(screen); });
  menu.repeatChoice = false;
  Press('F');
}

// The sheet's handler is registered first, then the Advanced button opens the sheet. The radio
// button is chosen before the two boxes are filled, and OK is clicked last.
void MonteCarloChoose(CFitParamsDlg& screen, const char* refits, const char* noise) {
  WhenShown<CAdvancedParameters>([&](CAdvancedParameters& sheet) {
    CErrorEstParams& page = *sheet.errorEstimation;
    Child<QRadioButton>(page, CErrorEstParams::kMonteCarloRadio)->click();
    Child<QLineEdit>(page, CErrorEstParams::kAdditionalFitsEdit)->setText(refits);
    Child<QLineEdit>(page, CErrorEstParams::kNoiseEdit)->setText(noise);
    ClickOk(sheet);
  });
  Child<QPushButton>(screen, CFitParamsDlg::kAdvancedButton)->click();
  Settle();
}

// Scans the whole column and keeps the last cell that parses: "4.5", "4.41", "" gives 4.41. A
// missing heading skips the scan and returns NaN with a failure; a column without numbers returns
// NaN with no failure.
double FitListLastValue(const QTreeWidget& list, const std::string& heading) {
  int column = -1;
  for (int k = 0; k < list.columnCount(); ++k)
    if (list.headerItem()->text(k).trimmed().toStdString() == heading) column = k;
  EXPECT_GE(column, 0) << heading;
  double value = NAN;
  for (int row = 0; row < list.topLevelItemCount() && column >= 0; ++row) {
    bool number = false;
    const double cell = list.topLevelItem(row)->text(column).trimmed().toDouble(&number);
    if (number) value = cell;
  }
  return value;
}

std::filesystem::path FitJourneyTest::EquilibriumRunPreprocessed(const std::filesystem::path& folder, double M,
                                                                 const std::string& cellName) {
  EquilibriumGradient gradient;
  gradient.M = M;
  gradient.densityIncrement = 0.27;
  gradient.atReference = 0.1;
  gradient.baseline = 0.02;
  // The title's mass is cut to whole kilodaltons: M = 66500 gives "Equilibrium 66 kDa".
  const InstrumentAbsorbanceRun run =
      EquilibriumRun(gradient, "Equilibrium " + std::to_string(static_cast<int>(M / 1000.0)) + " kDa");
  return Preprocess(InstrumentAbsorbanceScansWrite(folder, run), {true, "6.9", "7.2", "6.92", "7.18", cellName.c_str()});
}

bool FitJourneyTest::DeveloperModeSwitchOn() {
  constexpr int kAccessCode = 4711;
  // The same constant goes into the profile and into the key box, so the two agree. If the profile
  // cannot be written, the preferences are not opened.
  if (!AppProfile::Instance().ProfileIntWrite("Developer", "AccessCode", kAccessCode)) return false;
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    Type(*sheet.findChild<CPreferenceGeneral*>(), CPreferenceGeneral::kKeyEdit, std::to_string(kAccessCode).c_str());
    ClickOk(sheet);
    StillOpenClose(sheet);
  });
  Press('Q');
  return thePreferences.developerMode;
}

// Options and parameters count from 1 while the ids count from the first box, hence the - 1:
// option 3 is kOptionFirst + 2. Options not listed keep their state, since boxes are only ever
// ticked here.
void FitJourneyTest::DeveloperOptionsSet(CFitParamsDlg& screen, const std::vector<int>& options,
                                         const std::vector<std::pair<int, const char*>>& params) {
  WhenShown<CDeveloperOptionsDlg>([&](CDeveloperOptionsDlg& dialog) {
    for (const int option : options)
      Child<QCheckBox>(dialog, CDeveloperOptionsDlg::kOptionFirst + option - 1)->setChecked(true);
    for (const auto& [param, text] : params) Type(dialog, CDeveloperOptionsDlg::kParamFirst + param - 1, text);
    Child<QPushButton>(dialog, CDeveloperOptionsDlg::kOkButton)->click();
  });
  Child<QPushButton>(screen, CFitParamsDlg::kDeveloperOptionsButton)->click();
  Settle();
}

}  // namespace brunvel::testing
