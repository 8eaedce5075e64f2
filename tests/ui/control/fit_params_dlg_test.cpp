// The fitting control screen offscreen: opened for a fit, the equilibrium
// calculator and the kinetic calculator from the main window's entry; a
// filled record shown and read back unchanged through every page; typing
// molecular parameters; colours by state; scrolling that keeps typed values;
// the time estimate of a simulation.
#include "files/control/control_file_writer.h"
#include "ui/control/fit_params_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QApplication>
#include <QHelpEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "core/data/values/core_capacities.h"
#include "models/model_file.h"
#include "screens/control/control_screen_tips.h"
#include "screens/control/parameter_colours.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/controls/colour_ref.h"
#include "ui/equations/eqn_dlg.h"
#include "ui/control/advanced_parameters.h"
#include "ui/control/base_adj_dlg.h"
#include "ui/control/clav_params.h"
#include "ui/control/error_est_params.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_kinetics_page.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/control/fitting_outputs.h"
#include "ui/control/fitting_outputs_pages.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/framework/prompt_service.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/preprocessor/file_select_dlg.h"
#include "ui/preprocessor/scan_select_dlg.h"
#include "util/session_files.h"

namespace brunvel {
namespace {

using namespace testing;

// Row numbers in the velocity parameter table, the same that index molPar. A parameter box's id is
// kMolParEditFirst + 7 * row + column, so the extinction box of the second shown species is
// kMolParEditFirst + 22.
constexpr int kRowM = 0, kRowS = 1, kRowExt = 3;

// "Trimer": A + A = A2, A + A2 = A3, component A; velocity rows M, s, D, e.
ModelRecord TrimerModel() {
  // The first reaction's stoichiometry comes with the dimer record; only the second reaction's
  // coefficients are added below.
  ModelRecord model = DimerModelRecord("Trimer");
  model.speciesCount = 3;
  model.reactionCount = 2;
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2", model.speciesNames[2] = "A3";
  // Consumed species are negative and produced ones positive: one A and one A2 give one A3.
  model.stoichiometry[1][0] = -1, model.stoichiometry[1][1] = -1, model.stoichiometry[1][2] = 1;
  // The reaction names are templates: the screen's labels put the species names in place of #A, #B
  // and #C, while the reaction's tip shows the template as it stands.
  model.reactionNames[0] = "#A + #A = #B";
  model.reactionNames[1] = "#A + #B = #C";
  // The order of this list fixes the row numbers: kRowM, kRowS and kRowExt must change with it,
  // and so must the row 2 that the matrix test turns into another type.
  VelocityRowsSet(model, {{4, "Molar mass"}, {30, "s"}, {20, "D"}, {6, "Ext coeff"}});
  model.constraintCount = 1;
  // The constraint counts reactions from 0, so kf(0) belongs to the first reaction. The equations
  // dialog counts from 1: there the same constant is kf(1).
  model.constraintTexts[0] = "(kf(0)*kf(1))/(kr(0)*kr(1))";
  // The limits are in g/L (units 0). The molar loading test divides these two numbers by the molar
  // mass, so its expected values depend on them.
  model.loadConcentrations[0].units = 0;
  model.loadConcentrations[0].rangeLow = 0.01;
  model.loadConcentrations[0].rangeHigh = 50.0;
  return model;
}

// "Chain": nine species joined by eight reactions; velocity rows M and s.
ModelRecord ChainModel() {
  // As for Trimer, the dimer record is the base, and the loop then writes the coefficients of all
  // eight reactions, the first one included.
  ModelRecord model = DimerModelRecord("Chain");
  model.speciesCount = 9;
  model.reactionCount = 8;
  // Reaction r joins one more A to species r. For r = 0 both consumed species are A, so the entry
  // goes to -1 and then to -2; a plain assignment in the second step would lose one of the two.
  for (int r = 0; r < 8; ++r) {
    model.stoichiometry[r][0] = -1;
    model.stoichiometry[r][r] += -1;
    model.stoichiometry[r][r + 1] = 1;
  }
  return model;
}

// Each test starts with a model file that holds Trimer and Chain. Trimer has few enough species
// and reactions to be seen whole, Chain has enough of both to make the columns scroll. Tests that
// need another model file write it themselves after this set-up.
class FitParamsDlgTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({TrimerModel(), ChainModel()});
  }

  // With both flags left false the request asks for the ordinary fitting screen; a test sets at
  // most one of them.
  static std::unique_ptr<CFitParamsDlg> Open(bool equilibrium = false, bool kinetic = false) {
    ControlScreenRequest request;
    request.equilibriumCalculator = equilibrium;
    request.kineticCalculator = kinetic;
    return ScreenShow(request);
  }
  static void Choose(CFitParamsDlg& screen, const char* model) { ModelChoose(screen, model); }

  // Finds one of the screen's own line edits by id. Boxes of the analysis, simulation and kinetics
  // pages are looked up through their page instead.
  static QLineEdit* Screen(CFitParamsDlg& screen, int id) { return Child<QLineEdit>(screen, id); }

  // Writes a run as a cell data file of the test folder with its description
  // and scan temperatures 20, 21, 22, ...
  std::string RunWrite(CellScanData2 run, const std::string& name, const std::string& description) {
    // Each scan gets its own temperature, so the average a test reads back tells which scans were
    // counted. The run is a copy, and the caller's scans keep their temperatures.
    for (size_t s = 0; s < run.scans.size(); ++s) run.scans[s].params.tempDegC = 20.0f + static_cast<float>(s);
    CellDataWriteRequest request = testruns::Request(false);
    request.description = description;
    std::string error;
    const std::string path = (dir_ / name).string();
    // EXPECT is used because googletest's ASSERT macros return without a value and so do not
    // compile in a function that returns a string.
    EXPECT_TRUE(CellDataFileWrite(request, run, run, path, error)) << error;
    // The bare name is returned, not the path: FileSet joins it with the test folder again.
    return name;
  }
  void FileSet(ControlFileRecord& c, int dataSet, const std::string& name) {
    c.cellFile[dataSet].DirAndNameSet(dir_.path().string(), name);
  }

  // Types text into a box as the user does: the box has the focus.
  static void Type(QLineEdit* edit, const QString& text) {
    // Selecting all first makes the typed keys replace the old text. Key clicks raise textEdited,
    // which setText does not, so handlers for the user's own edits run only this way. An empty
    // text sends no key and leaves the old text selected.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

// Runs the three kinds of request through one set of checks. The title, the caption of the OK
// button and the width are tested for all of them; what is visible or enabled depends on whether
// the kinetic page takes the place of the fitting area.
TEST_F(FitParamsDlgTest, OpensForEachKindOfWork) {
  thePreferences.controlScreenSizeX = 0.8f;
  struct Case {
    bool equilibrium, kinetic;
    const char* title;
    const char* okCaption;
    const char* screenshot;
  };
  // The titles are compared as beginnings only, so whatever the screen adds after the program's
  // name does not matter here.
  const Case cases[] = {
      {false, false, "Control parameters for fitting run   Brunvel ", "Store control file and start fit", "fit_params_fit"},
      {true, false, "Equilibrium calculations   Brunvel ", "Store control file, do equilibrium calculation",
       "fit_params_equilibrium"},
      {false, true, "Kinetic calculations   Brunvel ", "Store control file, do kinetic calculation", "fit_params_kinetic"},
  };
  for (const Case& c : cases) {
    auto screen = Open(c.equilibrium, c.kinetic);
    // The screen opens at the preference's size, or wider when its controls need it.
    const int openedMinimum = screen->minimumSize().width();
    // The minimum width was read before this step, so the width is compared with what the controls
    // needed when the screen opened, not with what the chosen model's rows need.
    Choose(*screen, "Trimer");
    EXPECT_TRUE(screen->windowTitle().startsWith(c.title)) << screen->windowTitle().toStdString();
    EXPECT_EQ(Child<QPushButton>(*screen, CFitParamsDlg::kOkButton)->text(), c.okCaption);
    // The expected width is 80 percent of the designed width, rounded to the nearest pixel, unless
    // the minimum width at opening is larger.
    EXPECT_EQ(screen->width(),
              std::max(static_cast<int>(std::lround(screen->DesignedSize().width() * 0.8f)), openedMinimum));
    EXPECT_EQ(screen->pos(), QPoint(20, 30));
    QLineEdit* massOfA = Screen(*screen, CFitParamsDlg::kMolParEditFirst);
    QLineEdit* kf = Screen(*screen, CFitParamsDlg::kKfEditFirst);
    if (c.kinetic) {
      EXPECT_TRUE(massOfA->isVisible()) << "the molar masses are typed in the first row";
      // Adding 7 to the first box's id gives the first box of the second row, which the kinetic
      // calculator hides.
      EXPECT_FALSE(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7)->isVisible()) << "the only row";
      EXPECT_FALSE(Child<QWidget>(*screen, CFitParamsDlg::kPointsEdit)->isVisible()) << "the fitting area is hidden";
      EXPECT_TRUE(screen->KineticsPage()->isVisible());
      EXPECT_FALSE(screen->AnalysisPage()->isVisible());
      // The model has three species: label index 2 is the last one in use, and the label after it
      // must be hidden.
      EXPECT_EQ(Child<QLineEdit>(*screen->KineticsPage(), CFitKineticsDialog::kSpeciesLabelFirst + 2)->text(), "A3");
      EXPECT_FALSE(Child<QLineEdit>(*screen->KineticsPage(), CFitKineticsDialog::kSpeciesLabelFirst + 3)->isVisible());
    } else {
      EXPECT_TRUE(massOfA->isVisible());
      EXPECT_TRUE(massOfA->isEnabled()) << "the equilibrium calculator takes a molar mass";
      // The second row is s, which a fit needs and the equilibrium calculator does not take.
      EXPECT_EQ(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7)->isEnabled(), !c.equilibrium)
          << "disabled, not hidden, on the equilibrium calculator";
      EXPECT_EQ(kf->isEnabled(), !c.equilibrium);
      EXPECT_TRUE(screen->AnalysisPage()->isVisible());
      EXPECT_EQ(Child<QLabel>(*screen, CFitParamsDlg::kParamLabelFirst + 3)->text(), "Ext coeff\n");
      EXPECT_FALSE(Child<QLabel>(*screen, CFitParamsDlg::kParamLabelFirst + 4)->isVisible()) << "four rows only";
      EXPECT_EQ(Child<QGroupBox>(*screen, CFitParamsDlg::kCriterionGroup)->isEnabled(), !c.equilibrium);
    }
    EXPECT_EQ(Child<QLabel>(*screen, CFitParamsDlg::kReactionLabelFirst)->text(), "A + A = A2");
    EXPECT_EQ(screen->TimingLines().size(), 26u);
    Screenshot(*screen, c.screenshot);
  }
}

// The legends and labels tell the user how to use the screen's boxes.
TEST_F(FitParamsDlgTest, LegendsAndLabelsTellHowToUseTheBoxes) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  const struct {
    int id;
    const char* text;
  } labels[] = {
      {CFitParamsDlg::kFitHoldHint, "Right-click on a parameter to have it held constant while fitting"},
      {CFitParamsDlg::kLogLimitsHint, "Shift-click on a parameter to set limits"},
      {CFitParamsDlg::kPointsLabel, "Number of points between meniscus and base of cell"},
  };
  for (const auto& row : labels) {
    const QLabel* label = Child<QLabel>(*screen, row.id);
    EXPECT_TRUE(label->isVisible()) << row.text;
    EXPECT_EQ(label->text().toStdString(), row.text);
  }

  // A simulation's signal limits read as one bound between their two boxes.
  Child<QRadioButton>(*screen, CFitParamsDlg::kSimulateRadio)->click();
  // The radio button swaps the page, and the positions compared below mean something only once the
  // new page has been laid out.
  Settle();
  CFitSimulateDialog& page = *screen->SimulationPage();
  const QList<QLabel*> pageLabels = page.findChildren<QLabel*>();
  // The label is searched for by its text; the search result is checked against end() before it is
  // dereferenced.
  const auto bound = std::find_if(pageLabels.begin(), pageLabels.end(),
                                  [](const QLabel* label) { return label->text() == "<= Output signal <="; });
  ASSERT_NE(bound, pageLabels.end());
  ASSERT_TRUE((*bound)->isVisible());
  const QWidget* low = Child<QLineEdit>(page, CFitSimulateDialog::kSignalFromEdit);
  const QWidget* high = Child<QLineEdit>(page, CFitSimulateDialog::kSignalToEdit);
  // geometry() is measured from each widget's parent, so these two comparisons rely on the label
  // and both boxes having the same parent.
  EXPECT_LE(low->geometry().right(), (*bound)->geometry().left());
  EXPECT_LE((*bound)->geometry().right(), high->geometry().left());
}

// The equilibrium calculator needs a model file that holds equilibrium
// information; an older one is refused after the general version message.
TEST_F(FitParamsDlgTest, EquilibriumCalculatorRefusesAModelFileWithoutEquilibriumInformation) {
  const std::string refusal =
      "Your model file does not contain the information needed to do equilibrium calculations.\nTo add it, you need "
      "use Model Editor v1.55 or later; in the Model Editor,\nload any model, and click STORE. This will update your "
      "model file.";
  // Both files hold a header and no model. Each brings the general message and closes the screen;
  // only the one headed 4 must end with the equilibrium refusal as well.
  const struct {
    const char* header;
    bool refused;
  } cases[] = {{"4\n\n", true}, {"5\n\n", false}};
  // The file is written in a block of its own so that the stream is flushed and closed before the
  // screen opens and reads the file.
  for (const auto& c : cases) {
    { std::ofstream(dir_ / kModelFileName, std::ios::binary | std::ios::trunc) << c.header; }
    // Messages add up over both turns of the loop, so the first one of this turn is found by the
    // count taken before opening.
    const size_t before = answerer_.messages().size();
    auto screen = Open(true);
    Settle();
    const std::vector<PromptRequest> messages = answerer_.messages();
    ASSERT_GT(messages.size(), before) << "the general message about an old model file comes first";
    EXPECT_EQ(messages[before].text.rfind("Before you can do fitting, simulation, or kinetic calculations", 0), 0u);
    // This checks both directions: for header 4 the last message must be the refusal, for header 5
    // it must be something else.
    EXPECT_EQ(messages.back().text == refusal, c.refused) << c.header;
    EXPECT_EQ(messages.back().icon, PromptIcon::Error);
    EXPECT_FALSE(screen->isVisible()) << "the screen closes as cancelled";
  }
}

// On a first start the model file holds no model: the model list says where
// models come from instead of opening on nothing.
TEST_F(FitParamsDlgTest, AnEmptyModelListSaysWhereModelsComeFrom) {
  // Takes away the model file that SetUp wrote, which gives the state of a first start.
  std::filesystem::remove(dir_ / kModelFileName);
  auto empty = Open();
  auto* list = Child<QComboBox>(*empty, kModelCombo);
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(list->placeholderText().toStdString(), kNoModelHint);
  EXPECT_EQ(list->currentText(), "");
  // The first screen is destroyed before the model file is written anew, so the second screen
  // alone reads the new list.
  empty.reset();
  ModelsWrite({TrimerModel()});
  // The temporary screen lives until the end of the whole statement, long enough for the text to
  // be read from its model list.
  EXPECT_EQ(Child<QComboBox>(*Open(), kModelCombo)->placeholderText(), "") << "a list of models needs no hint";
}

// A fitted value emptied to be typed anew keeps the "Fit" colour while the
// user types in its box, and shows "Constant", as it would be stored, once
// the user leaves the box empty.
TEST_F(FitParamsDlgTest, TheBoxBeingTypedInShowsItsOwnFlag) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  // The value must be free and not empty to begin with: an empty parameter is stored as held and
  // would show the constant colour from the start.
  screen->Record().molParHeld[0][0] = false;
  screen->Record().molPar[0][0] = 50000.0;
  screen->ShowControlData();
  screen->activateWindow();
  // A widget gets the keyboard focus only in an active window, and the colour under test depends
  // on the focus, so the test stops here if the window does not become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
  const auto shown = [&](int id) { return Screen(*screen, id)->palette().color(QPalette::Base); };
  // The two legend boxes supply the colours to compare with, which keeps the test independent of
  // the colour values themselves.
  const QColor fitted = shown(CFitParamsDlg::kFitLegend), constant = shown(CFitParamsDlg::kConstantLegend);
  QLineEdit* box = Screen(*screen, CFitParamsDlg::kMolParEditFirst);
  // Typing an empty text only focuses the box and selects its content; the Backspace after it is
  // what deletes the value.
  Type(box, "");
  QTest::keyClick(box, Qt::Key_Backspace);
  ASSERT_TRUE(box->hasFocus());
  ASSERT_EQ(box->text(), "");
  EXPECT_EQ(shown(CFitParamsDlg::kMolParEditFirst), fitted) << "typed in";
  // Moving the focus to another box is the act of leaving: the text stays empty, and only the
  // focus decides between the two colours.
  Screen(*screen, CFitParamsDlg::kControlFileNameEdit)->setFocus();
  Settle();
  EXPECT_EQ(shown(CFitParamsDlg::kMolParEditFirst), constant) << "left empty";
}

// A size preference far below the layout leaves the screen at its layout's
// size, so the kinetic calculator's control-file box keeps its room.
TEST_F(FitParamsDlgTest, SizePreferencesNeverShrinkTheScreenBelowItsLayout) {
  // Both directions are set to a fifth of the designed size, so that the layout's own minimum has
  // to win in width and in height.
  thePreferences.controlScreenSizeX = thePreferences.controlScreenSizeY = 0.2f;
  auto screen = Open(false, true);
  const QSize layoutSize = screen->layout()->minimumSize();
  EXPECT_GE(screen->width(), layoutSize.width());
  EXPECT_GE(screen->height(), layoutSize.height());
  QLineEdit* path = Screen(*screen, CFitParamsDlg::kControlFileNameEdit);
  EXPECT_GE(path->width(), path->minimumSizeHint().width());
  // Qt keeps resize() within the widget's minimum size, so this shows that the minimum is set on
  // the window itself and not just applied once at opening.
  screen->resize(10, 10);
  EXPECT_GE(screen->width(), layoutSize.width()) << "nor can the user shrink it";
  Screenshot(*screen, "fit_params_kinetic_small");
}

// Fills the record with values that have a special display (a per-cell value, a read-only
// meniscus, a missing first-scan time, a criterion without a button), shows it, reads the screen
// back and compares it with the copy taken in between. A value that is shown in another form than
// it is stored must not return to the record in the shown form.
TEST_F(FitParamsDlgTest, FilledRecordReadsBackUnchanged) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  c.minimize = 3;  // a criterion no button shows
  c.Keq[0] = 2.5e4, c.kf[1] = 0.125, c.kr[1] = 3e-3;
  c.molPar[kRowM][0] = 25000, c.molPar[kRowS][2] = 4.5e-13, c.molPar[kRowExt][1] = 1.5;
  c.numDataSets = 3;
  for (int d = 0; d < 3; ++d) {
    FileSet(c, d, RunWrite(testruns::SingleWavelengthRun(), "cell" + std::to_string(d + 1) + ".abr", "run"));
    // The first index of molParCell is the species and the second the data set: species 2 gets
    // 1.25, 2.25 and 3.25, all different from its global value 1.5.
    c.molParCell[1][d] = 1.25 + d;
    c.loadConc[d][0] = 0.5 * (d + 1);
    c.yOffset[d] = 0.01 * d;
  }
  c.meniscusGiven[0] = true, c.meniscus[0] = 5.95;
  c.meniscusReadOnly[1] = true, c.meniscus[1] = NO_VALUE;  // a read-only meniscus holds no value of its own
  c.syntheticBoundary[2] = 0;                               // loading concentrations by synthetic boundary
  c.extCoeffShownCell = 1;                                  // the extinction row shows data set 2
  // With no first-scan time the screen shows one interval, 30, as the first scan's time; the
  // record holds that 30 at the end.
  c.simSettings.time0 = 0.0, c.simSettings.timeInterval = 30.0;

  // The data are shown before the copy is taken because showing fills in fields of the record
  // itself, such as those read from the runs. A copy taken earlier would differ for that reason
  // alone.
  screen->ShowControlData();
  ControlScreenModel::CopyControlData(screen->Model(), screen->Model().StoredCopy());
  EXPECT_EQ(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowExt + 1)->text(), "2.25") << "data set 2's own value";
  // The loading boxes run four to a data row, so 4 * 2 leads to the first box of data set 3, the
  // one with the synthetic boundary.
  EXPECT_EQ(Child<QLineEdit>(*screen->AnalysisPage(), kRowLoadConcEdit + 4 * 2)->text(), "synth bndry");
  EXPECT_EQ(Child<QLineEdit>(*screen->SimulationPage(), CFitSimulateDialog::kFirstScanEdit)->text(), "30");
  // Criterion 3 has no radio button, so none may be checked. Reading the screen back must then
  // leave the 3 alone, which is tested below.
  for (int id : {CFitParamsDlg::kChiSquareRadio, CFitParamsDlg::kStandardDeviationRadio, CFitParamsDlg::kAbsoluteDeviationRadio})
    EXPECT_FALSE(Child<QRadioButton>(*screen, id)->isChecked());
  Settle();
  Screenshot(*screen, "fit_params_filled");

  // Text put in a read-only box must not reach the record: meniscus[1] has to remain NO_VALUE
  // although the box now holds 6.1.
  Child<QLineEdit>(*screen->AnalysisPage(), kRowMeniscusEdit + 1)->setText("6.1");  // shown, but read-only
  // Reads the boxes of the screen and its pages into the record; a comparison result of 0 then
  // means that no difference from the copy was found.
  screen->ScreenToControlData();
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen->Model(), screen->Model().StoredCopy()), 0);
  EXPECT_EQ(c.minimize, 3);
  EXPECT_EQ(c.meniscus[1], NO_VALUE);
  EXPECT_EQ(c.meniscus[0], 5.95);
  EXPECT_EQ(c.simSettings.time0, 30.0) << "a record without a first-scan time holds the one interval it shows";
  EXPECT_EQ(c.molPar[kRowExt][1], 1.5) << "the global value is untouched";
  EXPECT_EQ(c.molParCell[1][1], 2.25);
}

// The "Advanced ..." sheet over the screen's record: Cancel leaves it as it
// was even after a page changed its own data with a message; OK without
// changes gives every data set data set 1's grid regions and changes nothing
// else; every page is shown and left on the way.
TEST_F(FitParamsDlgTest, AdvancedSheetCancelKeepsTheRecordAndOkSpreadsTheGrid) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  c.ptsMenToBase = 1000;
  // Two regions, 0.75 and 0.25, which together make the whole cell. Slots that are not in use hold
  // NO_VALUE as the fraction and -1 as the density.
  c.nSpacings[0] = 2, c.fractDist[0] = {0.75, 0.25, NO_VALUE}, c.gridDens[0] = {1, 4, -1};
  // Data set 8 gets a different grid, so that OK has something to overwrite when it spreads data
  // set 1's grid.
  c.nSpacings[7] = 1, c.fractDist[7] = {1.0, NO_VALUE, NO_VALUE}, c.gridDens[7] = {1, -1, -1};
  c.ErrEstMeth = 2, c.monteCarloStdDev = 0.01, c.nSubsets = 50;
  c.fitType = true, c.relStdDevToExit = 2e-5;  // an equilibrium fit's exit test
  c.maxKIntSteps = 20000, c.initialEquilKinMeth = {4, 1}, c.runEquilKinMeth = {3, 2};
  c.equilibFitEquilKinMeth = {2, 3};  // 2: a hidden radio of that row
  c.sRatioLimit[1] = 0.5, c.DRatioLimit[2] = 1.5;
  c.claverie.clavDtInitial = 0.005;
  screen->ShowControlData();
  // From here on the stored copy is the reference: Cancel must leave no difference from it, and
  // for OK it is edited into the expected result.
  ControlScreenModel::CopyControlData(screen->Model(), screen->Model().StoredCopy());
  ASSERT_TRUE(Child<QPushButton>(*screen, CFitParamsDlg::kAdvancedButton)->isEnabled());
  // Kept because the fitting page is visited twice and the user's preference must come through
  // both visits unchanged.
  const int32_t minimize = thePreferences.minimize;

  std::vector<std::string> captions;
  // The handler is set before the click because the click returns only after the sheet has been
  // closed.
  WhenShown<CAdvancedParameters>([&captions](CAdvancedParameters& sheet) {
    for (int i = 0; i < sheet.PageCount(); ++i) {
      sheet.SetActivePage(i);
      captions.push_back(sheet.Page(i)->caption().toStdString());
      Screenshot(sheet, "advanced_parameters_" + std::to_string(i));
    }
    // The pages count from 0 in the order of the captions below, so 1 is the Claverie page and 2
    // the kinetics page.
    sheet.SetActivePage(1);
    // The near-base settings open from the Claverie page.
    bool baseShown = false;
    // A second dialog opens while the first is still up, so its handler has to be set from inside
    // the sheet's handler and before the button is clicked.
    WhenShown<BaseAdjDlg>([&baseShown](BaseAdjDlg& base) {
      baseShown = true;
      ClickCancel(base);
    });
    Child<QPushButton>(*sheet.claverie, CClavParams::kBaseConcButton)->click();
    EXPECT_TRUE(baseShown);
    for (auto [id, text] : std::initializer_list<std::pair<int, const char*>>{
             {CClavParams::kDensityFirst, "2"},
             {CClavParams::kDensityFirst + 1, "3"}}) {  // no density 1: corrected on leaving
      auto* box = Child<QLineEdit>(*sheet.claverie, id);
      box->setText(text);
      // setText alone does not raise textEdited, so the signal is sent by hand to make the page
      // take the text as typed by the user.
      Q_EMIT box->textEdited(box->text());
    }
    // Changing to another page makes the Claverie page check its grid: the typed densities 2 and 3
    // contain no 1, and the first becomes 1 in the page's own data.
    sheet.SetActivePage(2);
    EXPECT_EQ(sheet.claverie->data.gridDens[0], 1);
    ClickCancel(sheet);
  });
  // This one click runs the whole visit above, from the first page to Cancel.
  Child<QPushButton>(*screen, CFitParamsDlg::kAdvancedButton)->click();
  EXPECT_EQ(captions, (std::vector<std::string>{"Error estimation control", "Claverie control",
                                                "Kinetics/equilibrium control", "Fitting", "Simulating",
                                                "Non-ideality"}));
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen->Model(), screen->Model().StoredCopy()), 0);
  // 4 is the value set before the sheet opened. The 3 typed for the second region stays in the
  // page's data and goes with it.
  EXPECT_EQ(c.gridDens[0][1], 4) << "the page's corrected grid is dropped";

  // The second visit types nothing. It still passes through every page, so any page that altered
  // its data merely by being shown and left would be found out.
  WhenShown<CAdvancedParameters>([](CAdvancedParameters& sheet) {
    for (int i = 0; i < sheet.PageCount(); ++i) sheet.SetActivePage(i);
    ClickOk(sheet);
  });
  Child<QPushButton>(*screen, CFitParamsDlg::kAdvancedButton)->click();
  // A reference, not a copy: the changes below go into the stored copy and turn it into the record
  // that OK should have made.
  ControlFileRecord& expected = screen->Model().StoredCopy().record();
  for (int d = 0; d < kControlDataSets; ++d) {
    expected.nSpacings[d] = 2, expected.fractDist[d] = {0.75, 0.25, NO_VALUE}, expected.gridDens[d] = {1, 4, -1};
  }
  const ClaverieParams& grid = c.claverie;
  EXPECT_EQ(grid.nSpacings, 2);
  EXPECT_EQ(grid.gridDens[1], 4);
  // The block is taken over from the record itself, so the comparison that follows says nothing
  // about it. That is why some of its fields have checks of their own.
  expected.claverie = c.claverie;  // the block takes the grid too
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen->Model(), screen->Model().StoredCopy()), 0);
  EXPECT_EQ(c.claverie.clavDtInitial, 0.005);
  EXPECT_EQ(c.relStdDevToExit, 2e-5);
  EXPECT_EQ(c.equilibFitEquilKinMeth, (std::array<int32_t, 2>{2, 3}));
  EXPECT_EQ(c.monteCarloStdDev, 0.01);
  EXPECT_EQ(c.sRatioLimit[1], 0.5);
  EXPECT_EQ(c.DRatioLimit[2], 1.5);
  EXPECT_EQ(thePreferences.minimize, minimize);
}

// Typed grid regions reach every data set; a new confidence level is offered
// to the parameters that have another, and taken only on Yes.
TEST_F(FitParamsDlgTest, AdvancedSheetOkStoresTypedValuesAndAsksAboutConfidenceLevels) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  // Both answers are tried on the same screen. The second turn starts from what the first one
  // stored, so every value that matters is set again at the top of the loop.
  for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
    ControlFileRecord& c = screen->Record();
    c.ptsMenToBase = 1000;
    // One region over the whole cell; a second region is typed in below.
    c.nSpacings[0] = 1, c.fractDist[0] = {1.0, NO_VALUE, NO_VALUE}, c.gridDens[0] = {1, -1, -1};
    c.ErrEstMeth = 3, c.FStatistics = true, c.confidenceLevel = 0.95;
    // This level differs from the old 0.95 and from the new 0.99, so the final value shows clearly
    // whether the question was answered with Yes (0.99) or No (0.9).
    c.kfFStatConfLev[1] = 0.9;
    screen->ShowControlData();
    // The answer is queued first, because the question comes up while OK is being handled, before
    // the click below returns.
    answerer_.nextMessageAnswer(answer);
    WhenShown<CAdvancedParameters>([](CAdvancedParameters& sheet) {
      // The error estimation page is the one showing when the sheet opens, so its box is filled
      // before the sheet moves on to page 1.
      Child<QLineEdit>(*sheet.errorEstimation, CErrorEstParams::kConfidenceEdit)->setText("0.99");
      sheet.SetActivePage(1);
      // Only the second region is typed. Its 0.5 leaves 0.5 for the first one, which held 1.0; the
      // checks after OK expect 0.5 in both.
      for (auto [id, text] : std::initializer_list<std::pair<int, const char*>>{
               {CClavParams::kFractionFirst + 1, "0.5"}, {CClavParams::kDensityFirst + 1, "4"}}) {
        auto* box = Child<QLineEdit>(*sheet.claverie, id);
        box->setText(text);
        Q_EMIT box->textEdited(box->text());
      }
      // The 1000 points are shared by fraction times density: 0.5 * 1 against 0.5 * 4, that is 1
      // to 4, which gives the first region 200 points and the second 800.
      EXPECT_EQ(Child<QLineEdit>(*sheet.claverie, CClavParams::kPointsFirst)->text(), "200");
      ClickOk(sheet);
    });
    Child<QPushButton>(*screen, CFitParamsDlg::kAdvancedButton)->click();
    EXPECT_EQ(c.confidenceLevel, 0.99);
    EXPECT_EQ(c.kfFStatConfLev[1], answer == PromptAnswer::Yes ? 0.99 : 0.9);
    // Data sets 1 and 32 stand for the whole table. No run is loaded in either, so the grid must
    // also reach data sets that are not in use.
    for (int d : {0, 31}) {
      EXPECT_EQ(c.nSpacings[d], 2);
      EXPECT_EQ(c.fractDist[d][0], 0.5);
      EXPECT_EQ(c.fractDist[d][1], 0.5);
      EXPECT_EQ(c.gridDens[d][1], 4);
    }
  }
}

// "Output files ..." hands the sheet the control file's name and the run's
// geometry: the conc(r) page counts its points from the points box.
TEST_F(FitParamsDlgTest, OutputFilesSheetGetsTheSimulatedRunsGeometry) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  // In a simulation there is no measured run, so the meniscus and base come from the simulation
  // settings.
  c.simulation = true;
  c.simSettings.meniscus = 6.0, c.simSettings.base = 7.0;
  // Without limits of its own the output range is the run's, so the page has to show 6 and 7.
  c.concROutput.R0 = c.concROutput.R1 = NO_VALUE;
  c.concROutput.FREQ = 4;
  // The number is put in the box only, not in the record: the sheet must get what stands on the
  // screen now.
  Screen(*screen, CFitParamsDlg::kPointsEdit)->setText("800");
  ASSERT_TRUE(Child<QPushButton>(*screen, CFitParamsDlg::kOutputFilesButton)->isEnabled());
  WhenShown<CFittingOutputs>([](CFittingOutputs& sheet) {
    sheet.SetActivePage(2);
    EXPECT_EQ(Child<QLineEdit>(*sheet.Page(2), CFittingOutputsConcR::kStartEdit)->text(), "6");
    EXPECT_EQ(Child<QLineEdit>(*sheet.Page(2), CFittingOutputsConcR::kEndEdit)->text(), "7");
    EXPECT_EQ(Child<QLineEdit>(*sheet.Page(2), CFittingOutputsConcR::kCountEdit)->text(),
              "200");  // 800 points, every 4th
    ClickCancel(sheet);
  });
  Child<QPushButton>(*screen, CFitParamsDlg::kOutputFilesButton)->click();
  EXPECT_EQ(c.concROutput.FREQ, 4);
}

// A new control file's folder gives the rows their choices: its cell data
// files for every data set, the row's own file chosen; a data set whose file
// is a scan-file set of its own is offered that set alone.
TEST_F(FitParamsDlgTest, DataRowsOfferTheFoldersCellDataFiles) {
  // Both files are written before the new control file is made, since the choices are taken from
  // what the folder holds at that moment.
  RunWrite(testruns::SingleWavelengthRun(), "cell1.abr", "first");
  RunWrite(testruns::SingleWavelengthRun(), "cell2.abr", "second");
  auto screen = Open();
  Choose(*screen, "Trimer");
  screen->Model().MakeNewControlFile(dir_.path().string(), true);
  // Returns the row's choices and the text it shows. The row number counts from 0.
  const auto items = [&screen](int row) {
    QComboBox* combo = screen->AnalysisPage()->FileCombo(row);
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
    std::sort(texts.begin(), texts.end());  // in the folder's listing order
    return std::pair{texts, combo->currentText().toStdString()};
  };
  const std::vector<std::string> both = {"cell1.abr", "cell2.abr"};
  // No file has been chosen yet, so the rows offer both files and show none of them; row 9 shows
  // that this also holds for rows further down.
  EXPECT_EQ(items(0), std::pair(both, std::string()));
  EXPECT_EQ(items(9), std::pair(both, std::string()));

  ControlFileRecord& c = screen->Record();
  c.numDataSets = 2;
  FileSet(c, 0, "cell2.abr");
  // This data set has a scan file as its source, marked by sourceKind 1, and is therefore not one
  // of the folder's cell data files.
  c.cellFile[1].DirAndNameSet(dir_.path().string(), "s00001.ra1");
  c.cellFile[1].sourceKind = 1;
  // The record was changed directly, so the lists have to be filled again before the boxes can
  // follow it.
  screen->Run(ControlScreenOperation::kCellDataFileChoicesFill);
  EXPECT_EQ(items(0), std::pair(both, std::string("cell2.abr")));
  EXPECT_EQ(items(1).first.size(), 1u) << "its own set only";
  EXPECT_EQ(items(1).second, items(1).first.at(0));
  EXPECT_EQ(items(2), std::pair(both, std::string()));

  // Choosing a folder file in the next row's box loads it into a third data set.
  QComboBox* third = screen->AnalysisPage()->FileCombo(2);
  // The position is looked up because the list is in the folder's listing order, which differs
  // from one system to another.
  const int index = third->findText("cell1.abr");
  ASSERT_GE(index, 0);
  third->setCurrentIndex(index);
  // Qt raises activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand.
  Q_EMIT third->activated(index);
  Settle();
  // Two data sets were in use and the choice was made in the third row, so the count goes up by
  // one.
  EXPECT_EQ(c.numDataSets, 3);
  EXPECT_EQ(c.cellFile[2].ScanFilePath(0), (dir_ / "cell1.abr").string());
  EXPECT_NE(c.cellRun[2], nullptr);
  EXPECT_EQ(items(2).second, "cell1.abr");
}

// A row whose values come from an addendum's matrix takes the diagonal as
// derived values and shows "matrix" in its boxes.
TEST_F(FitParamsDlgTest, MatrixRowShowsTheDiagonalAsDerivedValues) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  constexpr int kRowKs = 2;  // the model's D row made the type-80 row
  // Changes the type in the model the screen holds, not in the model file. Showing the data then
  // finds the row by its type and notes it in paramRowKs.
  screen->Model().currentModel().velocityParams.types[kRowKs] = 80;
  ControlFileRecord& c = screen->Record();
  c.addendum[0].kind = 1;
  // One matrix row to a line, one value for each of the three species. The diagonal 1, 2, 3 is
  // chosen so that species s must get s + 1.
  c.addendum[0].matrix = "1 0.5 0\n0.5 2 0\n0 0 3";
  screen->ShowControlData();
  ASSERT_EQ(c.paramRowKs, kRowKs);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(c.molPar[kRowKs][s], s + 1.0);
    EXPECT_TRUE(c.molParDerived[kRowKs][s]);
    EXPECT_EQ(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowKs + s)->text(), "matrix");
  }
  EXPECT_NE(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowM)->text(), "matrix");
}

// Loads runs by naming their files in the record and showing the data, in two rounds. The first
// has a velocity run before an equilibrium run and tests the mixed-type warning; the second puts
// the equilibrium run first and follows it with a run that has one scan too short to use.
TEST_F(FitParamsDlgTest, CellDataFilesLoadIntoTheirRows) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  CellScanData2 shortScan = testruns::SingleWavelengthRun();
  // Points and count are cut together, so that the written file agrees with itself.
  shortScan.scans[4].columns[0].points.resize(15);
  shortScan.scans[4].params.nPoints = 15;
  const std::string velocity = RunWrite(testruns::SingleWavelengthRun(), "velocity.abr", "Velocity one");
  const std::string equilibrium = RunWrite(testruns::EquilibriumRun(), "equilibrium.abr", "Equilibrium");
  const std::string fewPoints = RunWrite(shortScan, "short.abr", "Short scan");
  c.numDataSets = 2;
  FileSet(c, 0, velocity);
  FileSet(c, 1, equilibrium);
  screen->ShowControlData();
  const CFitAnalyzeDialog& rows = *screen->AnalysisPage();
  // The description, the meniscus and the limits were not set in the record; the rows show them
  // because the run was read when the data were shown.
  EXPECT_EQ(Child<QLineEdit>(rows, kRowDescriptionEdit)->text(), "Velocity one");
  EXPECT_EQ(Child<QComboBox>(rows, kRowFileBox)->currentText(), "velocity.abr");
  EXPECT_EQ(Child<QLineEdit>(rows, kRowMeniscusEdit)->text(), "6");
  EXPECT_TRUE(Child<QLineEdit>(rows, kRowMeniscusEdit)->isReadOnly()) << "the run's own meniscus";
  EXPECT_EQ(Child<QLineEdit>(rows, kRowFitFromEdit)->text(), "6.01");
  // Index 2, the scan at 22 degrees, is the run's bad scan, so the average is 88 / 4 = 22 over the
  // other four.
  EXPECT_DOUBLE_EQ(c.avgTemperature[0], (20.0 + 21.0 + 23.0 + 24.0) / 4) << "the bad scan 3 left out";
  EXPECT_FALSE(c.fitType);
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text.rfind("WARNING: this run is not the same type", 0), 0u);

  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // mark the 15-point scan unusable
  // The files change places, so the type of fit has to be decided anew from the run that is now
  // first.
  FileSet(c, 0, equilibrium);
  FileSet(c, 1, fewPoints);
  screen->ShowControlData();
  EXPECT_TRUE(c.fitType) << "the first data set decides";
  // An equilibrium fit takes its own exit limit from the preferences, so the change of type
  // changes this field too.
  EXPECT_EQ(c.relStdDevToExit, thePreferences.relStdDevToExitEq);
  EXPECT_EQ(Child<QLineEdit>(rows, kRowDescriptionEdit + 1)->text(), "Short scan");
  ASSERT_TRUE(c.cellRun[1]);
  // Bad scans are kept by index: the fifth scan, cut to 15 points, is number 4.
  EXPECT_EQ(c.cellRun[1]->cellInfo.badScanSet.count(4), 1u);
  // The scan at 22 degrees was bad already and the one at 24 degrees has now been marked, which
  // leaves 20, 21 and 23.
  EXPECT_DOUBLE_EQ(c.avgTemperature[1], (20.0 + 21.0 + 23.0) / 3);
  EXPECT_TRUE(Child<QLineEdit>(rows, kRowYOffsetEdit)->isVisible()) << "equilibrium data show the y offset";
}

// Opens data set 1's scan menu under each value of the preference: 0 gives the dialog with check
// boxes, 1 the scan selection dialog. The first visit ends with OK and must change the run's
// selection and the record's bits alike; the second ends with Cancel and must change neither the
// run nor its first scan.
TEST_F(FitParamsDlgTest, ScansToFitAreChosenInTheDialogThePreferenceGives) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  c.numDataSets = 1;
  FileSet(c, 0, RunWrite(testruns::SingleWavelengthRun(), "velocity.abr", "Velocity"));
  screen->ShowControlData();
  ASSERT_TRUE(c.cellRun[0]);
  // The fifth scan has to be selected at the start, since the click below switches it off.
  ASSERT_TRUE(c.cellRun[0]->selectedScans.at(4));

  thePreferences.scanSelectChoice = 0;
  bool boxes = false;
  WhenShown<CFileSelectDlg>([&](CFileSelectDlg& dialog) {
    boxes = true;
    EXPECT_EQ(dialog.caption, "Choose the scans which are to be fitted");
    MouseClick(dialog.Field(), dialog.PositionCentre(5));  // scan number 5, the fifth scan
    Child<QPushButton>(dialog, 1)->click();
  });
  screen->ScanSelectMenu(0);
  EXPECT_TRUE(boxes);
  EXPECT_FALSE(c.cellRun[0]->selectedScans[4]);
  // The bits are rebuilt over the run's five scans, one bit for a scan, with bit 4 for the fifth
  // scan.
  ASSERT_EQ(c.scansToFit[0].bitCount, 5);
  EXPECT_EQ(c.scansToFit[0].words[0] & (1u << 4), 0u);

  thePreferences.scanSelectChoice = 1;
  bool grid = false;
  WhenShown<CScanSelectDlg>([&](CScanSelectDlg& dialog) {
    grid = true;
    // The selection in the dialog is changed directly and then rejected, so the run's own flag for
    // the first scan must still be set.
    dialog.selection->SelectedBitSet(0, false);
    dialog.reject();
  });
  screen->ScanSelectMenu(0);
  EXPECT_TRUE(grid);
  EXPECT_TRUE(c.cellRun[0]->selectedScans[0]) << "Cancel changes nothing";
}

// The same round trip as for a fit, on the two pages that replace the data rows: a simulation's
// settings first, then the start concentrations of the kinetic calculator. Each half compares the
// record after reading the screen with a copy taken after showing it.
TEST_F(FitParamsDlgTest, SimulationAndKineticCalculatorRecordsReadBackUnchanged) {
  {
    auto screen = Open();
    Choose(*screen, "Trimer");
    ControlFileRecord& c = screen->Record();
    c.simulation = true;
    c.runDescription[0] = "simulated run";
    c.simSettings.meniscus = 6.0, c.simSettings.base = 7.2, c.simSettings.speed = 40000;
    c.simSettings.totalScans = 50, c.simSettings.time0 = 120, c.simSettings.timeInterval = 60;
    c.simSettings.nOutputGridPts = 800, c.simSettings.outputGridError = 0.001;
    c.loadConc[0][0] = 0.7;
    screen->ShowControlData();
    // Set before the copy is taken, so both sides start with one data set and reading the
    // simulation page back has to keep it.
    c.numDataSets = 1;
    ControlScreenModel::CopyControlData(screen->Model(), screen->Model().StoredCopy());
    EXPECT_TRUE(screen->SimulationPage()->isVisible());
    EXPECT_EQ(Child<QPushButton>(*screen, CFitParamsDlg::kOkButton)->text(), "Store control file and simulate");
    Settle();
    Screenshot(*screen, "fit_params_simulation");
    screen->ScreenToControlData();
    EXPECT_EQ(ControlScreenModel::CompareControlData(screen->Model(), screen->Model().StoredCopy()), 0);
  }
  auto screen = Open(false, true);
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  // The second species gets no value here, so an untouched box between two filled ones is read
  // back as well.
  c.initConc[0] = 1e-5, c.initConc[2] = 2.5e-7;
  screen->ShowControlData();
  ControlScreenModel::CopyControlData(screen->Model(), screen->Model().StoredCopy());
  // Small numbers are shown in short form, without a sign-padded exponent such as e-05.
  EXPECT_EQ(Child<QLineEdit>(*screen->KineticsPage(), CFitKineticsDialog::kConcentrationEditFirst)->text(), "1e-5");
  screen->ScreenToControlData();
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen->Model(), screen->Model().StoredCopy()), 0);
}

// An extinction coefficient has a global value and one for each data set. Typing in the row's box
// must set them together and clear the best-fit marks of both, while a text set by the program
// must do neither.
TEST_F(FitParamsDlgTest, TypingAnExtinctionCoefficientReachesEveryDataSet) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  c.numDataSets = 2;
  c.molParCellFromFit[0].fill(true);
  c.molParFromFit[kRowExt][0] = true;
  screen->ShowControlData();
  QLineEdit* ext = Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowExt);
  // setText does not raise textEdited, so the handler for typing does not run.
  ext->setText("7");  // the program's own change: nothing happens
  EXPECT_NE(c.molParCell[0][5], 7.0);
  Type(ext, "3.5");
  EXPECT_EQ(c.molPar[kRowExt][0], 3.5);
  // The loop covers the whole table, although only two data sets are in use.
  for (int d = 0; d < kControlDataSets; ++d) {
    EXPECT_EQ(c.molParCell[0][d], 3.5) << d;
    EXPECT_FALSE(c.molParCellFromFit[0][d]) << d;
  }
  EXPECT_FALSE(c.molParFromFit[kRowExt][0]) << "typing clears the best-fit mark";
  // Values from a best fit are drawn in red, as the colour test shows, so black means that the box
  // was redrawn after its mark was cleared.
  EXPECT_EQ(ext->palette().color(QPalette::Text), QColor(0, 0, 0));
}

// Loading limits in molar units are the model's g/L limits divided by the molar mass, so a newly
// typed mass must move them. Limits that are in g/L do not depend on the mass.
TEST_F(FitParamsDlgTest, NewMolarMassRescalesMolarLoadingLimits) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  // Data set 5 alone keeps g/L. Its lower limit gets a value unlike the model's 0.01, so that any
  // rescaling or resetting would show.
  for (int d = 0; d < kControlDataSets; ++d) c.loadConcUnits[d][0] = d == 4 ? 0 : 1;
  c.loadConcLo[4][0] = 0.02;
  Type(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowM), "20000");
  // 0.01 / 20000 = 5e-7 for the lower limit, and 50 / 20000 = 2.5e-3 for the upper one.
  EXPECT_DOUBLE_EQ(c.loadConcLo[0][0], 0.01 / 20000);
  EXPECT_DOUBLE_EQ(c.loadConcHi[31][0], 50.0 / 20000);
  EXPECT_EQ(c.loadConcLo[4][0], 0.02) << "limits in g/L stay";
}

// The model's constraint says that (kf1 * kf2) / (kr1 * kr2) equals 1. After the user types one
// constant the screen works out another one: the empty one if exactly one is empty, the typed
// constant's partner if none is, and none at all if two are.
TEST_F(FitParamsDlgTest, TypingRateConstantsCompletesTheModelConstraint) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  QLineEdit* kf1 = Screen(*screen, CFitParamsDlg::kKfEditFirst);
  QLineEdit* kf2 = Screen(*screen, CFitParamsDlg::kKfEditFirst + 1);
  QLineEdit* kr1 = Screen(*screen, CFitParamsDlg::kKrEditFirst);
  QLineEdit* kr2 = Screen(*screen, CFitParamsDlg::kKrEditFirst + 1);
  // These three are set by the program, so no completion happens until kf1 is typed.
  kf2->setText("3");
  kr1->setText("4");
  kr2->clear();
  // 2 * 3 / (4 * kr2) = 1 gives kr2 = 6 / 4 = 1.5.
  Type(kf1, "2");
  EXPECT_EQ(kr2->text(), "1.5") << "the one open constant, after the \"/\"";
  EXPECT_TRUE(screen->ModelConstraintCheck());
  // Now 4 * 3 / (kr1 * 1.5) = 1, so kr1 goes from 4 to 12 / 1.5 = 8.
  Type(kf1, "4");
  EXPECT_EQ(kr1->text(), "8") << "all known: the edited constant's partner";

  kf2->clear();
  kr2->clear();
  Type(kf1, "5");
  EXPECT_EQ(kr2->text(), "") << "two open constants are left alone";
  // kf1 is 5 and kr1 still 8, so with both others at 1 the constraint has the value 5 / 8 = 0.625,
  // which the message quotes.
  kf2->setText("1");
  kr2->setText("1");
  EXPECT_FALSE(screen->ModelConstraintCheck());
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text.rfind("The model constraint\n(kf(0)*kf(1))/(kr(0)*kr(1))\nhas the value 0.625 ", 0), 0u);
}

// OK in the equations dialog refreshes the derived constants: a custom
// equation for kf(1) makes the first forward rate constant read-only, and the
// screen keeps the custom line. Cancel leaves both as they were.
TEST_F(FitParamsDlgTest, EquationsOkRefreshesWhichConstantsAreDerived) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  QLineEdit* kf1 = Screen(*screen, CFitParamsDlg::kKfEditFirst);
  ASSERT_FALSE(kf1->isReadOnly());
  // Cancel is tried first: it must leave nothing behind, so the OK turn starts from the same
  // state.
  for (const bool ok : {false, true}) {
    WhenShown<CEqnDlg>([ok](CEqnDlg& dialog) {
      QTextEdit* edit = Child<QTextEdit>(dialog, CEqnDlg::kEditor);
      QTextCursor cursor = edit->textCursor();
      // The new line is typed after whatever the editor already shows; at the start it would run
      // into the existing text.
      cursor.movePosition(QTextCursor::End);
      edit->setTextCursor(cursor);
      QTest::keyClicks(edit, "kf(1) = 2*kr(1)");
      Screenshot(dialog, "eqn_dlg_from_control_screen");
      ok ? ClickOk(dialog) : ClickCancel(dialog);
    });
    Child<QPushButton>(*screen, CFitParamsDlg::kEquationsButton)->click();
    EXPECT_EQ(kf1->isReadOnly(), ok);
    // Only the custom line is kept in the record, not the rest of the text that the dialog shows.
    EXPECT_EQ(screen->Record().eqnU, ok ? std::vector<std::string>{"kf(1) = 2*kr(1)"} : std::vector<std::string>{});
  }
  EXPECT_FALSE(Screen(*screen, CFitParamsDlg::kKfEditFirst + 1)->isReadOnly()) << "the second reaction's constant stays free";
}

// Tips are built from the current record and boxes, not from fixed texts. The test sets a few
// values, compares the tips for them, and finally sends a real tooltip event to see that Qt shows
// the same text.
TEST_F(FitParamsDlgTest, TipsDescribeWhatTheControlsShow) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  c.numDataSets = 3;
  c.molPar[kRowExt][0] = 1.5;
  // Only data set 2 has an extinction value of its own. Data sets 1 and 3 fall back to the global
  // 1.5, and the tip marks them with a star.
  c.molParCell[0].fill(NO_VALUE);
  c.molParCell[0][1] = 2.25;
  Screen(*screen, CFitParamsDlg::kKfEditFirst + 1)->setText("2");
  Screen(*screen, CFitParamsDlg::kKrEditFirst + 1)->setText("4");
  EXPECT_EQ(
      screen->TipText(CFitParamsDlg::kMolParEditFirst + 7 * kRowExt),
      "A\nCell  Extinction coeff\nall       1.5\n 1 *     1.5\n 2       2.25\n 3 *     1.5\n* From all-cells default");
  // The tip works from the boxes: 2 / 4 = 0.5. The 50 characters compared end just after that
  // value.
  EXPECT_EQ(screen->TipText(CFitParamsDlg::kKeqEditFirst + 1).substr(0, 50), "Equilibrium constant for rxn 2;\r\nKeq = kf/kr = 0.5");
  EXPECT_EQ(screen->TipText(CFitParamsDlg::kReactionLabelFirst + 1), "rxn 2:  #A + #B = #C");
  Type(Child<QLineEdit>(*screen, CFitParamsDlg::kSpeciesNameFirst + 1), "Dimer");
  EXPECT_EQ(c.speciesName[1], "Dimer");
  EXPECT_EQ(Child<QLabel>(*screen, CFitParamsDlg::kReactionLabelFirst + 1)->text(), "A + Dimer = A3") << "labels take the typed name";
  EXPECT_NE(screen->TipText(kModelCombo).find("\nModel Trimer, last stored "), std::string::npos);

  QLineEdit* box = Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowS + 2);
  // Sending the event directly avoids waiting for the mouse to rest on the box.
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(box, &help);
  // The box's object name is its id written as a number, which is how the tip is found again.
  EXPECT_EQ(QToolTip::text().toStdString(), screen->TipText(box->objectName().toInt()));
  EXPECT_EQ(QToolTip::text().left(8), "Limits: ");
}

// The background tells how a parameter is treated, the text colour where its value came from, and
// italics that it is fitted by its logarithm. Three boxes are put in different states to keep
// these apart.
TEST_F(FitParamsDlgTest, BoxesAreColouredByState) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  c.molParHeld[kRowM][0] = true, c.molParFromFit[kRowM][0] = true;
  c.molParHeld[kRowS][0] = false, c.molParLog[kRowS][0] = true;
  c.molPar[kRowS][0] = 4.0;  // an empty box is held by the store, so shows held
  screen->ShowControlData();
  c.KeqDerived[0] = true;  // as a relation of the model marks it
  // The flag was changed after the data were shown, so this one box has to be redrawn before its
  // colour can be read.
  screen->Redraw(ControlPage::kScreen, CFitParamsDlg::kKeqEditFirst);
  QLineEdit* mass = Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowM);
  QLineEdit* s = Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowS);
  EXPECT_EQ(mass->palette().color(QPalette::Base), QColor(160, 192, 255));
  // Red text marks a best-fit value, independently of the background, which says that the
  // parameter is held.
  EXPECT_EQ(mass->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(s->palette().color(QPalette::Base), QColor(224, 224, 224));
  EXPECT_TRUE(s->font().italic());
  EXPECT_EQ(Screen(*screen, CFitParamsDlg::kKeqEditFirst)->palette().color(QPalette::Base), QColor(255, 255, 192));
  // The legend shows the colours of fitted and held boxes.
  const auto background = [&](int id) { return Child<QWidget>(*screen, id)->palette().color(QPalette::Window); };
  EXPECT_EQ(ColorRefOf(background(CFitParamsDlg::kFitLegend)), static_cast<COLORREF>(*FixedBoxBackground(CFitParamsDlg::kFitLegend)));
  EXPECT_EQ(ColorRefOf(background(CFitParamsDlg::kConstantLegend)), static_cast<COLORREF>(*FixedBoxBackground(CFitParamsDlg::kConstantLegend)));
  EXPECT_NE(background(CFitParamsDlg::kFitLegend), background(CFitParamsDlg::kConstantLegend));
}

// The boxes show a window onto the record that starts at firstReaction and firstSpecies. What
// stands in them must be stored under the old start before the start moves; otherwise the 42 typed
// for reaction 1 would end up at reaction 3.
TEST_F(FitParamsDlgTest, ScrollingKeepsTypedValues) {
  auto screen = Open();
  Choose(*screen, "Chain");
  ControlFileRecord& c = screen->Record();
  auto* reactions = Child<QScrollBar>(*screen, CFitParamsDlg::kReactionScrollBar);
  auto* species = Child<QScrollBar>(*screen, CFitParamsDlg::kSpeciesScrollBar);
  ASSERT_TRUE(reactions->isEnabled());
  Screen(*screen, CFitParamsDlg::kKeqEditFirst)->setText("42");
  reactions->triggerAction(QAbstractSlider::SliderToMaximum);
  // Scrolled as far as it goes, the column of eight reactions starts at the third one.
  EXPECT_EQ(c.firstReaction, 2);
  EXPECT_EQ(c.Keq[0], 42.0);
  EXPECT_EQ(Child<QLabel>(*screen, CFitParamsDlg::kReactionLabelFirst)->text().toStdString(), screen->Model().ControlTextItemGet(2));
  // A page step back from 2 would pass the beginning, so it stops at 0 and the typed value is in
  // the first box again.
  reactions->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(c.firstReaction, 0);
  EXPECT_EQ(Screen(*screen, CFitParamsDlg::kKeqEditFirst)->text(), "42");

  Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowS + 1)->setText("3e-13");
  // One step moves the columns by one species, so the value typed in the second column must now
  // show in the first.
  species->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(c.firstSpecies, 1);
  EXPECT_EQ(c.molPar[kRowS][1], 3e-13);
  EXPECT_EQ(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowS)->text(), "3e-13") << "species 2 is now the first column";
}

// A file opened while the columns stand scrolled shows from its first
// species and reaction, and the screen reads it back as the file holds it.
TEST_F(FitParamsDlgTest, AFileOpenedOverScrolledColumnsReadsBackAsStored) {
  auto screen = Open();
  Choose(*screen, "Chain");
  ControlFileRecord& c = screen->Record();
  // Species s gets 1000 * (s + 1), so a value read back into the wrong column would be noticed at
  // once.
  for (size_t s = 0; s < 9; ++s) c.molPar[kRowM][s] = 1000.0 * static_cast<double>(s + 1);
  c.Keq[0] = 5.0, c.Keq[2] = 7.0;
  const std::string path = (dir_ / "chain.abc").string();
  c.controlFilePath = path;
  // The file is written before the columns are scrolled, so it holds the values in their proper
  // places.
  ASSERT_TRUE(ControlFileWrite(screen->Model(), path));
  Child<QScrollBar>(*screen, CFitParamsDlg::kSpeciesScrollBar)->triggerAction(QAbstractSlider::SliderToMaximum);
  Child<QScrollBar>(*screen, CFitParamsDlg::kReactionScrollBar)->triggerAction(QAbstractSlider::SliderToMaximum);
  // Makes sure that the columns really stand scrolled; otherwise the rest would pass without
  // testing anything.
  ASSERT_GT(c.firstSpecies, 0);
  ASSERT_GT(c.firstReaction, 0);

  ASSERT_TRUE(screen->ControlFileChoose(path, false));
  EXPECT_EQ(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowM)->text(), "1000") << "species A first";
  EXPECT_EQ(Screen(*screen, CFitParamsDlg::kKeqEditFirst)->text(), "5") << "reaction 1 first";
  // If the old scroll position were still used on reading back, the values would be shifted by as
  // many species as the columns were scrolled.
  for (size_t s = 0; s < 9; ++s) EXPECT_EQ(c.molPar[kRowM][s], 1000.0 * static_cast<double>(s + 1)) << s;
  EXPECT_EQ(c.Keq[0], 5.0);
  EXPECT_EQ(c.Keq[2], 7.0);
}

// The estimate is the time a species needs from meniscus to base, ln(base / meniscus) / (s * w *
// w), with w the rotor speed in radians per second. It is made for the species with the smallest s
// and renewed when an s value is typed.
TEST_F(FitParamsDlgTest, SimulationShowsTheTimeEstimate) {
  auto screen = Open();
  Choose(*screen, "Trimer");
  ControlFileRecord& c = screen->Record();
  c.simulation = true;
  c.simSettings.meniscus = 6.0, c.simSettings.base = 7.2, c.simSettings.speed = 40000;
  c.molPar[kRowS] = {};
  // A2 is the slowest with 4e-13 and remains so when A3 is typed as 5e-13 below, so the estimate
  // and the title must both be about A2.
  c.molPar[kRowS][0] = 8e-13, c.molPar[kRowS][1] = 4e-13, c.molPar[kRowS][2] = 6e-13;
  screen->ShowControlData();
  Type(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowS + 2), "5e-13");
  CFitSimulateDialog& page = *screen->SimulationPage();
  // 40000 rpm is w = 4188.79, so ln(7.2 / 6.0) / (4e-13 * w * w) = 0.18232 / 7.0184e-6, about
  // 25978 seconds.
  EXPECT_EQ(Child<QLineEdit>(page, CFitSimulateDialog::kBottomSecondsEdit)->text(), "25978");
  // 25978 seconds are 432 full minutes, that is 7 hours and 12 minutes; the remaining seconds are
  // cut off, not rounded up.
  EXPECT_EQ(Child<QLineEdit>(page, CFitSimulateDialog::kBottomTimeEdit)->text(), "7 hr 12 min");
  EXPECT_EQ(Child<QGroupBox>(page, CFitSimulateDialog::kTimeEstimateGroup)->title(),
            "Time for slowest species (A2) to reach");
  Child<QLineEdit>(page, CFitSimulateDialog::kMeniscusEdit)->setText("7.5");  // meniscus beyond the base
  // Setting the meniscus from the program is not enough; typing another s value makes the screen
  // work out the estimate again. With 7.5 beyond the base at 7.2 there is no time to show: the box
  // is empty and timeEstimate is -1.
  Type(Screen(*screen, CFitParamsDlg::kMolParEditFirst + 7 * kRowS + 2), "5.5e-13");
  EXPECT_EQ(Child<QLineEdit>(page, CFitSimulateDialog::kBottomSecondsEdit)->text(), "");
  EXPECT_EQ(page.timeEstimate, -1.0);
}

// The New button asks for a folder in a dialog, puts a placeholder name in it and selects that
// name in the box, ready to be typed over.
TEST_F(FitParamsDlgTest, NewPutsTheControlFileInTheChosenFolder) {
  // The folder must exist before the dialog opens, because its tree is searched for it below.
  std::filesystem::create_directories(dir_ / "Exp1");
  // CurrentDataDir is shared by the whole program, so it is saved here and put back as soon as the
  // click returns.
  const std::string savedData = CurrentDataDir;
  CurrentDataDir = dir_.path().string();
  auto screen = Open();
  WhenShown<CNewControlFileDlg>([](CNewControlFileDlg& dialog) {
    QTreeWidget* tree = dialog.Tree();
    tree->setCurrentItem(tree->findItems("Exp1", Qt::MatchExactly | Qt::MatchRecursive).front());
    ClickOk(dialog);
  });
  Child<QPushButton>(*screen, CFitParamsDlg::kNewButton)->click();
  CurrentDataDir = savedData;
  EXPECT_EQ(screen->Record().controlFilePath, (dir_ / "Exp1" / "New_Control_Filename").string());
  // The record holds the whole path, while the box shows the part below the data folder.
  EXPECT_EQ(Screen(*screen, CFitParamsDlg::kControlFileNameEdit)->text(), "Exp1/New_Control_Filename");
  // Only the name is selected, so that typing replaces it and leaves the folder in place.
  EXPECT_EQ(Screen(*screen, CFitParamsDlg::kControlFileNameEdit)->selectedText(), "New_Control_Filename");
}

// The model editor stays open beside the control screen and tells it by a signal that the model
// file has changed. The screen then reads the file again and fills its model list.
TEST_F(FitParamsDlgTest, ModelEditorStoresReachTheModelList) {
  auto screen = Open();
  auto* combo = Child<QComboBox>(*screen, kModelCombo);
  EXPECT_EQ(combo->count(), 2);
  Child<QPushButton>(*screen, CFitParamsDlg::kModelEditorButton)->click();
  Settle();
  // The editor is found as a child of the screen; the click has already returned, so it does not
  // block the screen as the modal dialogs do.
  auto* editor = screen->findChild<CModelEditorNewDlg*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  Child<QPushButton>(*screen, CFitParamsDlg::kModelEditorButton)->click();
  EXPECT_EQ(screen->findChildren<CModelEditorNewDlg*>().size(), 1) << "one editor, brought forward";

  ModelsWrite({DimerModelRecord("Added")});
  // A failed ASSERT inside ModelsWrite ends that function only, so the test has to look for it and
  // stop by itself.
  if (HasFatalFailure()) return;
  // Stands in for a store made in the editor, so the test need not work through the editor's own
  // boxes.
  Q_EMIT editor->modelFileChanged(1, 2);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentIndex(), -1) << "no model chosen until the data are shown again";
}

// Goes through the entry the main window uses instead of creating the screen itself, and checks
// both ways: the request decides which screen opens, and the outcome tells how it was left.
TEST_F(FitParamsDlgTest, MainWindowEntryOpensTheScreenAndReadsItsOutcome) {
  // Calling an empty function object would throw, so the test stops here if no entry is set.
  ASSERT_TRUE(TheMainWorkflows().controlScreen);
  bool shown = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    shown = true;
    EXPECT_TRUE(screen.windowTitle().startsWith("Kinetic calculations"));
    Child<QPushButton>(screen, CFitParamsDlg::kCancelButton)->click();
  });
  // The fit screen's appearance the preferences pages set goes with the outcome to the fit's start.
  std::strcpy(thePreferences.paramFmt, "%18.11E");
  // Set before the call, because the style in the outcome is taken from the preferences while the
  // entry runs; it is filled in even though the screen is cancelled.
  thePreferences.obsColor = 0x123456;
  ControlScreenRequest request;
  request.kineticCalculator = true;
  // Returns only after the handler above has clicked Cancel, so the outcome is complete when it is
  // checked.
  const ControlScreenOutcome outcome = TheMainWorkflows().controlScreen({nullptr, QRect(0, 0, 100, 100)}, request);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.exitAction, 0);
  EXPECT_STREQ(outcome.fitScreenStyle.paramFmt, "%18.11E");
  EXPECT_EQ(outcome.fitScreenStyle.obsColor, 0x123456);
}

}  // namespace
}  // namespace brunvel
