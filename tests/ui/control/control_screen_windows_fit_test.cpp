// The windows the control screen opens besides those of its lower button row
// fit the screen they open on: the equations, a new control file's folder,
// and on the simulation page the run's experiment conditions, the
// multi-wavelength schedule and the extinction-coefficient files. CTest runs
// these on a 1920x1080 screen, a 1366x768 laptop screen and at twice the
// scale; the screenshots carry the screen's name.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>

#include "config/preference_set.h"
#include "files/experiment_database.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_fit_checks.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/equations/eqn_dlg.h"
#include "ui/files/experiment_conditions_dialog.h"
#include "ui/control/ext_coeff_file_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/developer/developer_options_dlg.h"
#include "ui/developer/mfc_grid_ctrl.h"
#include "ui/developer/mwl_schedule_dlg.h"
#include "ui/control/fit_params_addendum.h"

namespace brunvel {
namespace {

using namespace testing;

class WorkflowWindowsFitControlScreenTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    // The experiment database of the standard fields, loaded as at start-up.
    savedDatabase_ = theExperimentDatabase;
    ExperimentDatabase database;
    database.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database.experimentFields));
    database.experimentDatabasePath = (dir_ / "ExperimentDatabase.txt").string();
    ASSERT_EQ(ExperimentDatabaseWrite(database, database.experimentDatabasePath), 0);
    theExperimentDatabase = database;
    thePreferences.experimentDatabaseLoaded = true;
    ModelsWrite({DimerModelRecord("Dimer")});
    screen_ = ScreenOpen("Dimer");
  }
  void TearDown() override {
    ControlScreenFixture::TearDown();
    theExperimentDatabase = savedDatabase_;
  }

  // Clicks the button and checks the modal window of type Window it opens,
  // does there what `within` does (opening the windows it opens in turn), then
  // closes that window without taking what it holds.
  template <class Window>
  void OpensAndFits(QWidget& from, int button, const std::string& name,
                    const std::function<void(Window&)>& within = {}) {
    bool shown = false;
    WhenShown<Window>([&](Window& window) {
      shown = true;
      ExpectFits(window, name, EndButtons(window));
      if (within) within(window);
      window.QDialog::done(QDialog::Rejected);
    });
    Child<QPushButton>(from, button)->click();
    EXPECT_TRUE(shown) << name;
  }

  ExperimentDatabase savedDatabase_;
};

TEST_F(WorkflowWindowsFitControlScreenTest, TheEquationsAndANewControlFilesFolderFit) {
  OpensAndFits<CEqnDlg>(*screen_, CFitParamsDlg::kEquationsButton, "equations");
  // The model chosen is unstored work: "New" asks first, and No lets it go.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  OpensAndFits<CNewControlFileDlg>(*screen_, CFitParamsDlg::kNewButton, "new_control_file");
}

// A multi-wavelength simulation: its experiment conditions, its schedule of
// wavelengths and its extinction-coefficient files.
TEST_F(WorkflowWindowsFitControlScreenTest, TheSimulationsWindowsFit) {
  Child<QRadioButton>(*screen_, CFitParamsDlg::kSimulateRadio)->click();
  Settle();
  auto* page = screen_->findChild<CFitSimulateDialog*>();
  ASSERT_NE(page, nullptr);
  OpensAndFits<CExperimentConditionsDlg>(*page, CFitSimulateDialog::kExperimentInfoButton, "experiment_conditions");
  auto* multi = Child<QCheckBox>(*page, CFitSimulateDialog::kMultiWavelengthCheck);
  if (!multi->isChecked()) multi->click();
  Settle();
  OpensAndFits<MWLScheduleDlg>(*page, CFitSimulateDialog::kMwlScheduleButton, "mwl_schedule");
  auto* format = Child<QComboBox>(*page, CFitSimulateDialog::kScanFormatCombo);
  format->setCurrentIndex(format->findData(3));  // a multi-wavelength format, as the files ask
  Settle();
  OpensAndFits<ExtinctionCoeffFileDlg>(*page, CFitSimulateDialog::kExtCoeffsButton, "extinction_coefficient_files");
}

// A developer's options with the addendum they open, and the extinction
// coefficients of every cell.
TEST_F(WorkflowWindowsFitControlScreenTest, TheDeveloperOptionsAndTheExtinctionCoefficientsByCellFit) {
  thePreferences.developerMode = true;
  OpensAndFits<CDeveloperOptionsDlg>(*screen_, CFitParamsDlg::kDeveloperOptionsButton, "developer_options",
                                     [this](CDeveloperOptionsDlg& options) {
                                       OpensAndFits<CFitParams_Addendum>(
                                           options, CDeveloperOptionsDlg::kAddendumButton, "control_file_addendum");
                                     });
  OpensAndFits<MFCGridCtrl>(*screen_, CFitParamsDlg::kExtByCellButton, "extinction_coefficients_by_cell");
}

}  // namespace
}  // namespace brunvel
