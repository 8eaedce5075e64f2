// A new user presses Enter in a box they cannot type in, on the preprocessor
// with a changed meniscus not yet stored and on the control screen set up for
// a fit: nothing happens there. The screen stays open, the stored file keeps
// what it held and no fit starts; Enter in a box typed in and on the OK
// button still act as they did.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "files/cell_data_file_reader.h"
#include "screens/control/analysis_rows.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class EnterOnDisplayBoxJourney : public FitJourneyTest {
 protected:
  static float StoredMeniscus(const fs::path& path) {
    const std::unique_ptr<CellScanData2> run = StoredRunRead(path);
    return run != nullptr ? run->cellInfo.xMeniscus[0] : 0.0f;
  }

  // Focuses the box as a click does and presses Enter as the keyboard
  // delivers it: to the window, which hands it to the focused box.
  static void EnterIn(QWidget& window, QWidget& box) {
    box.setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(window.focusWidget(), &box) << box.objectName().toStdString();
    WindowKeyClick(window, Qt::Key_Return);
    Settle();
  }
};

// The stored run opened again, its meniscus typed anew and taken with Enter:
// Enter in the Experiment box and in "Deleted scan points" neither ends the
// screen nor stores the run; Enter on OK then stores it and ends the screen.
TEST_F(EnterOnDisplayBoxJourney, JourneyEnterInThePreprocessorsReadOnlyBoxesStoresNothing) {
  ASSERT_TRUE(Start());
  const fs::path stored =
      Preprocess(SixScanVelocityRunWrite(DataFolder() / "bsa"), {false, "5.95", "7.2", "6.0", "7.1", "bsa"});
  ASSERT_FALSE(stored.empty());
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ASSERT_NO_FATAL_FAILURE(StoredRunOpen(dialog, stored));
    auto* meniscus = Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit);
    ASSERT_EQ(meniscus->text(), "5.950000") << "the stored file is open";

    Type(dialog, CPreprocessDlg::kMeniscusEdit, "6.001");
    EnterIn(dialog, *meniscus);
    SettleUntil([&] { return !dialog.PlotRunning(); });
    ASSERT_TRUE(dialog.isVisible()) << "Enter in the meniscus box ended the screen";
    EXPECT_FLOAT_EQ(dialog.Engine().CurrentRun()->cellInfo.xMeniscus[0], 6.001f) << "the typed meniscus is taken";

    for (const int box : {CPreprocessDlg::kExperimentEdit, CPreprocessDlg::kDeletedPointsField}) {
      EnterIn(dialog, *Child<QLineEdit>(dialog, box));
      EXPECT_FLOAT_EQ(StoredMeniscus(stored), 5.95f) << "Enter in box " << box << " stored the run";
      ASSERT_TRUE(dialog.isVisible()) << "Enter in box " << box << " ended the screen";
    }
    EnterIn(dialog, *StandardButton(dialog, QDialogButtonBox::Ok));
    StillOpenClose(dialog);
  });
  Press('P');
  EXPECT_FLOAT_EQ(StoredMeniscus(stored), 6.001f) << "Enter on OK stores the run";
}

// The control screen set up to fit an equilibrium run: Enter in the read-only
// description and fit-range cells of its row stores no control file and
// starts no fit; the Start button then fits the run's M.
TEST_F(EnterOnDisplayBoxJourney, JourneyEnterInTheControlScreensReadOnlyCellsStartsNoFit) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path experiment = DataFolder() / "equilibrium";
  fs::create_directories(experiment);
  const double madeWithM = 20000.0;
  const fs::path stored = EquilibriumRunPreprocessed(experiment, madeWithM, "equilibrium");
  ASSERT_FALSE(stored.empty());
  const fs::path control = experiment / "enter.abc";

  const std::map<std::string, double> fitted = Fit(
      {.model = "Ideal",
       .cellData = stored,
       .controlFile = control,
       .values = {{MolecularBox(0), "12000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"}},
       .loadingConcentrations = {"0.2"},
       .yOffset = "0",
       .fitted = {MolecularBox(0)},
       .name = "enter_on_display_box",
       .beforeStart = [&](CFitParamsDlg& screen) {
         // Named first, so that a store would need no question.
         Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit)->setText(QString::fromStdString(control.string()));
         for (const int cell : {kRowDescriptionEdit, kRowFitFromEdit}) {
           auto* box = Child<QLineEdit>(*screen.AnalysisPage(), cell);
           ASSERT_TRUE(box->isReadOnly()) << cell;
           EnterIn(screen, *box);
           EXPECT_FALSE(fs::exists(control)) << "Enter in cell " << cell << " stored the control file";
           ASSERT_TRUE(screen.isVisible()) << "Enter in cell " << cell << " started the fit";
         }
       }});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(fs::exists(control));
  ASSERT_TRUE(fitted.contains("MW(A)"));
  EXPECT_NEAR(fitted.at("MW(A)"), madeWithM, 0.02 * madeWithM);
  CMainMenu& menu = *App().mainWindow();
  MouseClick(&CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
