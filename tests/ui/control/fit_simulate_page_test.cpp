// The simulation page on its own, over a control screen's engine: run types,
// the scan count from the run time, the component scroll bar, the
// multi-wavelength switch, the schedule from extinction files the test
// writes, the experiment information, colours by state and tips.
#include "ui/control/fit_simulate_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <fstream>

#include "config/preference_set.h"
#include "files/cell_info.h"
#include "screens/control/control_screen_model.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/colour_ref.h"
#include "ui/developer/mwl_schedule_dlg.h"
#include "ui/files/experiment_conditions_dialog.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/limits_dlg.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using testing::Child;

// Drives the simulation page through its real child widgets, found by numeric id, and checks both
// what they show and what reaches the record of the attached model. Text put in with setText
// stands for the screen filling a box, while Type sends keystrokes, and the page reacts to the two
// differently. The fixture counts the page's requests for new estimates and headers and logs its
// run type changes. A test that expects a dialog registers a callback before the click that opens
// it, and copies what it needs out of the dialog there. Tests that change the shared preferences
// or experiment database put them back.
class SimulatePageTest : public ::testing::Test {
 protected:
  // The model is attached before the page is shown, and the signals are connected last, so
  // whatever the page emits while it is being set up does not enter the counts.
  SimulatePageTest() : page_(nullptr) {
    page_.Attach(model_);
    page_.resize(900, 330);
    page_.show();
    QObject::connect(&page_, &CFitSimulateDialog::timeEstimateWanted, [this] { ++estimates_; });
    QObject::connect(&page_, &CFitSimulateDialog::loadConcHeadersWanted, [this] { ++headers_; });
    QObject::connect(&page_, &CFitSimulateDialog::runTypeChosen, [this](bool previous) { previous_.push_back(previous); });
  }
  QLineEdit* Edit(int id) { return Child<QLineEdit>(page_, id); }
  // Selecting everything first makes the keystrokes replace the old text. Each key emits
  // textEdited, which setText does not, so this is the way to act as the user.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // The Base role is the colour a line edit paints behind its text, where the page marks fixed,
  // held and fitted values.
  QColor Background(int id) { return Edit(id)->palette().color(QPalette::Base); }

  // Declared before page_, so the model is built first and outlives the page attached to it.
  ControlScreenModel model_;
  CFitSimulateDialog page_;
  int estimates_ = 0, headers_ = 0;
  // Holds the argument of each runTypeChosen in order. It matches fitType as it was before the
  // change: false when leaving velocity, true when leaving equilibrium.
  std::vector<bool> previous_;
};

// An equilibrium run has a single scan, so the count is forced to 1 and locked and the interval is
// emptied and disabled. Going back to velocity has to undo the locking and the colour as well as
// the type in the record.
TEST_F(SimulatePageTest, EquilibriumFixesOneScanAndVelocityFreesTheFieldsAgain) {
  ControlFileRecord& c = model_.record();
  // Both boxes start with other values, so the 1 and the empty text seen after the click must come
  // from the page.
  Edit(CFitSimulateDialog::kTotalScansEdit)->setText("50");
  Edit(CFitSimulateDialog::kScanIntervalEdit)->setText("60");
  Child<QRadioButton>(page_, CFitSimulateDialog::kEquilibriumRadio)->click();
  EXPECT_EQ(c.simSettings.type, 'E');
  EXPECT_TRUE(c.fitType);
  EXPECT_EQ(Edit(CFitSimulateDialog::kTotalScansEdit)->text(), "1");
  EXPECT_TRUE(Edit(CFitSimulateDialog::kTotalScansEdit)->isReadOnly());
  EXPECT_EQ(Edit(CFitSimulateDialog::kScanIntervalEdit)->text(), "");
  EXPECT_FALSE(Edit(CFitSimulateDialog::kScanIntervalEdit)->isEnabled());
  EXPECT_EQ(Background(CFitSimulateDialog::kTotalScansEdit), QColor(255, 255, 192)) << "read-only colour while fixed";
  EXPECT_EQ(estimates_, 1) << "the estimates are refreshed";
  testing::Screenshot(page_, "fit_simulate_page_equilibrium");

  Child<QRadioButton>(page_, CFitSimulateDialog::kVelocityRadio)->click();
  EXPECT_EQ(c.simSettings.type, 'V');
  EXPECT_FALSE(c.fitType);
  EXPECT_FALSE(Edit(CFitSimulateDialog::kTotalScansEdit)->isReadOnly());
  EXPECT_TRUE(Edit(CFitSimulateDialog::kScanIntervalEdit)->isEnabled());
  EXPECT_NE(Background(CFitSimulateDialog::kTotalScansEdit), QColor(255, 255, 192));
  EXPECT_EQ(previous_, (std::vector<bool>{false, true})) << "the screen is told the analysis type it left";
}

// The count is the run time left after the first scan divided by the interval. It is worked out
// when a time is typed, and left alone when the interval or the run time cannot give a count.
TEST_F(SimulatePageTest, TypedScanTimesSetTheScanCountFromTheRunTime) {
  page_.timeEstimate = 3600.0;
  // Filled without keystrokes, so 7 stands as the count the user had until the first scan time is
  // typed.
  Edit(CFitSimulateDialog::kTotalScansEdit)->setText("7");
  Edit(CFitSimulateDialog::kScanIntervalEdit)->setText("60");
  // The keystrokes pass through 6 and 60 before reaching 600, yet the note below must still give 7
  // as the old count and not a value from halfway.
  Type(Edit(CFitSimulateDialog::kFirstScanEdit), "600");
  EXPECT_EQ(Edit(CFitSimulateDialog::kTotalScansEdit)->text(), "50") << "(3600 - 600) / 60";
  // The page says that it changed the count the user had, and why.
  const auto* note = page_.findChild<QLabel*>(QString::number(CFitSimulateDialog::kTotalScansNote));
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->isHidden());
  EXPECT_EQ(note->text().toStdString(),
            "Total scans changed from 7 to 50: the scans from the first scan until the slowest species reaches the "
            "bottom (3600 sec).");
  // Dividing by a zero interval has no usable result, so the count from before has to stay.
  Type(Edit(CFitSimulateDialog::kScanIntervalEdit), "0");
  EXPECT_EQ(Edit(CFitSimulateDialog::kTotalScansEdit)->text(), "50") << "a zero interval leaves the count";
  // clear() is not typing, so it is the first scan time typed next that makes the page look at the
  // empty interval.
  Edit(CFitSimulateDialog::kScanIntervalEdit)->clear();
  Type(Edit(CFitSimulateDialog::kFirstScanEdit), "0");
  EXPECT_EQ(Edit(CFitSimulateDialog::kTotalScansEdit)->text(), "50") << "no interval leaves the count";
  // A negative estimate means that no run time is known. The interval is valid again here, so the
  // missing run time alone must hold the count back.
  page_.timeEstimate = -1.0;
  Edit(CFitSimulateDialog::kScanIntervalEdit)->setText("10");
  Type(Edit(CFitSimulateDialog::kMeniscusEdit), "6.1");
  EXPECT_EQ(Edit(CFitSimulateDialog::kTotalScansEdit)->text(), "50") << "no run time, no count";
  // Type has filled four boxes by now, some with several keystrokes, so this is a lower bound and
  // not an exact number.
  EXPECT_GE(estimates_, 4) << "every typed time or geometry refreshes the estimate";
  Edit(CFitSimulateDialog::kFirstScanEdit)->setText("100");
  EXPECT_EQ(Edit(CFitSimulateDialog::kTotalScansEdit)->text(), "50") << "the screen's own filling changes nothing";
  Type(Edit(CFitSimulateDialog::kTotalScansEdit), "30");
  EXPECT_TRUE(note->isHidden()) << "a count typed by the user is the user's";
}

// Four boxes show the components from firstComponent on, so box n holds component firstComponent +
// n. With six components the highest start is 6 - 4 = 2.
TEST_F(SimulatePageTest, ComponentScrollKeepsTypedValuesAndStopsAtTheLastFour) {
  ControlFileRecord& c = model_.record();
  model_.currentModel().componentCount = 6;
  // The values run from 0.1 to 0.6, so the text of a box tells which component it shows.
  for (int k = 0; k < 6; ++k) c.loadConc[0][static_cast<size_t>(k)] = 0.1 * (k + 1);
  // Component index 2 is the held one. It sits in the third box at first and in the second after
  // one step, and the held colour must move with it.
  c.loadConcHeld[0][2] = true;
  page_.CopyCompVariablesToScreen(0);
  EXPECT_EQ(Background(kLoadConcEditId + 2), QColor(160, 192, 255)) << "held";
  EXPECT_EQ(Background(kLoadConcEditId + 1), QColor(224, 224, 224)) << "fitted";
  // Nothing has stored this 9 yet. The page must read its boxes back into the record before it
  // refills them for the new position, or the value would be lost in the scroll.
  Edit(kLoadConcEditId)->setText("9");
  QScrollBar* bar = page_.ComponentBar();
  // triggerAction takes the path of a click on the bar's arrow, including its actionTriggered
  // signal.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(c.loadConc[0][0], 9.0);
  EXPECT_EQ(c.firstComponent, 1);
  EXPECT_EQ(Edit(kLoadConcEditId)->text(), "0.2");
  EXPECT_EQ(Background(kLoadConcEditId + 1), QColor(160, 192, 255)) << "colours follow the component";
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(c.firstComponent, 2);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(c.firstComponent, 2) << "components 3..6 are the last four";
  // The single step and the jump to the end each ask for new headers; the step past the end moves
  // nothing and asks for none.
  EXPECT_EQ(headers_, 2);

  // No page method is called after these two writes, so the limit has to follow the model's count
  // at the moment the bar acts: 4 - 4 = 0 leaves no room to move.
  model_.currentModel().componentCount = 4;
  c.firstComponent = 0;
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(c.firstComponent, 0) << "four components never scroll";
}

// Ticking the box must change the optics, the enabled controls and the stored cell data together,
// and unticking it must return the format to 0 in both the combo box and the cell.
TEST_F(SimulatePageTest, MultiWavelengthForcesAbsorbanceAndUncheckingGoesBackToNotMwl) {
  ControlFileRecord& c = model_.record();
  // The format and the multi-wavelength flag are kept in the cell's scan data, so the first cell
  // needs an object to receive them.
  c.cellRun[0] = std::make_shared<CellScanData2>();
  auto* format = Child<QComboBox>(page_, CFitSimulateDialog::kScanFormatCombo);
  EXPECT_EQ(format->count(), 3);
  EXPECT_EQ(format->itemText(0), "not MWL (0)");
  // Starting from optics 0 makes the forced change to 1 visible.
  page_.OpticsSet(0);
  // The entry is found by its stored format number and not by its position. It is chosen before
  // the box is ticked, and ticking must keep it.
  format->setCurrentIndex(format->findData(4));
  auto* check = Child<QCheckBox>(page_, CFitSimulateDialog::kMultiWavelengthCheck);
  check->click();
  EXPECT_EQ(page_.Optics(), 1);
  EXPECT_FALSE(Child<QRadioButton>(page_, CFitSimulateDialog::kInterferenceRadio)->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(page_, CFitSimulateDialog::kExtCoeffsButton)->isEnabled());
  EXPECT_EQ(format->currentData().toInt(), 4);
  EXPECT_EQ(c.cellRun[0]->mwlFormat, 4);
  EXPECT_TRUE(c.cellRun[0]->cellInfo.flags & kCellMultiWavelength);
  check->click();
  EXPECT_EQ(format->currentData().toInt(), 0);
  EXPECT_TRUE(Child<QRadioButton>(page_, CFitSimulateDialog::kInterferenceRadio)->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(page_, CFitSimulateDialog::kNoiseSpectrumButton)->isEnabled());
  EXPECT_FALSE(format->isEnabled());
  EXPECT_EQ(c.cellRun[0]->mwlFormat, 0);
  EXPECT_FALSE(c.cellRun[0]->cellInfo.flags & kCellMultiWavelength);
}

// The dialog is offered one entry for each selected wavelength. Entries carried over from the old
// schedule keep their times, and those for wavelengths no longer selected are dropped.
TEST_F(SimulatePageTest, ScheduleOffersTheSelectedWavelengthsAndKeepsACarriedOverEntry) {
  testing::TempDir dir;
  const std::string path = (dir / "A.txt").string();
  {
    // The inner block closes the stream, so the file is complete on disk before the page reads it.
    // The step of 0.5 is exact in binary, so the loop does reach 282.0.
    std::ofstream out(path);
    for (double w = 280.0; w <= 282.0; w += 0.5) out << w << " 1.0\n";
  }
  ControlFileRecord& c = model_.record();
  model_.currentModel().speciesCount = 1;
  c.extCoeffPath[0][0] = path;
  c.wavelengthsToFit[0] = {{0x5u}, 3};  // 280 and 282 nm of 280, 281, 282
  // The values are order, wavelength in tenths of a nanometre, scan time and wait time. 2820 is
  // selected and survives; 2810 is not selected and must vanish.
  c.simSettings.schedule = {{{0, 2820, 4.0, 1.0}}, {{1, 2810, 3.0, 0.5}}};
  Edit(CFitSimulateDialog::kScanIntervalEdit)->setText("120");
  std::vector<MwlScheduleEntry> offered;
  float interval = 0.0f;
  testing::WhenShown<MWLScheduleDlg>([&](MWLScheduleDlg& dialog) {
    offered = dialog.schedule;
    interval = dialog.timeBetweenScans;
    testing::Screenshot(dialog, "fit_simulate_page_schedule");
    testing::ClickOk(dialog);
  });
  Child<QPushButton>(page_, CFitSimulateDialog::kMwlScheduleButton)->click();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].wavelength, 2800);
  EXPECT_EQ(offered[1].wavelength, 2820);
  EXPECT_EQ(offered[1].order, 1) << "282 nm keeps its times and moves one place back for the new, shorter 280 nm";
  EXPECT_EQ(offered[1].scanTime, 4.0f);
  EXPECT_EQ(offered[1].waitTime, 1.0f);
  EXPECT_EQ(offered[0].order, 0);
  EXPECT_EQ(offered[0].scanTime, 0.0f);
  EXPECT_EQ(interval, 120.0f);
  ASSERT_EQ(c.simSettings.schedule.size(), 2u) << "OK stores the dialog's list";
  // The stored entry keeps the same layout as the one set above, so index 1 is the wavelength and
  // index 2 the scan time.
  EXPECT_EQ(c.simSettings.schedule[1].values[1], 2820.0);
  EXPECT_EQ(c.simSettings.schedule[1].values[2], 4.0);
}

// The button opens the conditions dialog on the simulation settings. Accepting it writes changed
// fields back, leaves the pH as it was and turns an emptied field into NO_VALUE.
TEST_F(SimulatePageTest, ExperimentInformationEditsTheSimulatedSolution) {
  // A database of the standard fields, loaded as at start-up; put back afterwards.
  testing::TempDir dir;
  const ExperimentDatabase savedDatabase = theExperimentDatabase;
  const bool savedLoaded = thePreferences.experimentDatabaseLoaded;
  ExperimentDatabase database;
  database.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database.experimentFields));
  database.experimentDatabasePath = (dir / "ExperimentDatabase.txt").string();
  // The write is asserted before the shared database is replaced, so a failure that ends the test
  // here leaves the shared state untouched.
  ASSERT_EQ(ExperimentDatabaseWrite(database, database.experimentDatabasePath), 0);
  theExperimentDatabase = database;
  thePreferences.experimentDatabaseLoaded = true;

  SimSettings& sim = model_.record().simSettings;
  sim.pH = 7.0;
  sim.temperature = 20.0;
  sim.psv = 0.73;
  QString shownTemperature;
  testing::WhenShown<CExperimentConditionsDlg>([&](CExperimentConditionsDlg& dialog) {
    shownTemperature = Child<QLineEdit>(dialog, CExperimentConditionsDlg::kTemperatureEdit)->text();
    Child<QLineEdit>(dialog, CExperimentConditionsDlg::kTemperatureEdit)->setText("4");
    Child<QLineEdit>(dialog, CExperimentConditionsDlg::kPartialSpecificVolumeEdit)->clear();
    testing::Screenshot(dialog, "fit_simulate_page_experiment_info");
    dialog.OnOK();
  });
  // The count is taken just before the click, so the later check sees only the refresh caused by
  // the dialog.
  const int estimates = estimates_;
  Child<QPushButton>(page_, CFitSimulateDialog::kExperimentInfoButton)->click();
  theExperimentDatabase = savedDatabase;
  thePreferences.experimentDatabaseLoaded = savedLoaded;

  EXPECT_EQ(shownTemperature, "20");
  EXPECT_EQ(sim.temperature, 4.0);
  EXPECT_EQ(sim.pH, 7.0);
  EXPECT_EQ(sim.psv, NO_VALUE) << "a cleared partial specific volume is unknown";
  EXPECT_EQ(estimates_, estimates + 1) << "the time to the base depends on the temperature";
}

// One component of species A whose molar mass, 50000 g/mol, is the model's parameter.
void OneComponentOfMass(ControlScreenModel& model) {
  ModelRecord& m = model.currentModel();
  m.speciesCount = 1;
  m.componentCount = 1;
  m.speciesNames[0] = "A";
  m.velocityParams.paramCount = 1;
  m.velocityParams.types[0] = 4;
  m.velocityParams.scales[0] = 1.0;
  ControlFileRecord& c = model.record();
  c.speciesName[0] = "A";
  c.component[0] = 0;
  // Points the mass at the single parameter declared above, whose value is the 50000 set below.
  // Without a mass, mol/L and g/L could not be converted into each other.
  c.paramRowM = 0;
  c.molPar[0][0] = 50000.0;
}

// A click with Shift held opens the limits of the component under the mouse. Index 1 is the second
// component, which the caption counts from one.
TEST_F(SimulatePageTest, ShiftClickEditsTheLimitsOfALoadingConcentration) {
  ControlFileRecord& c = model_.record();
  c.loadConcType[0][1] = 3;
  c.loadConcUnits[0][1] = 1;
  c.loadConcLo[0][1] = 0.5;
  c.loadConcHi[0][1] = 2.0;
  // A level of 0 means that none has been set, so the dialog must open with F-statistics unticked.
  c.loadConcFStatConfLev[0][1] = 0.0;
  model_.currentModel().componentCount = 2;
  const double savedLevel = thePreferences.confidenceLevel;
  thePreferences.confidenceLevel = 0.9;
  QString caption, minimum;
  // Starts as true so that the false expected below can only have been read from the dialog.
  bool fStatistics = true;
  testing::WhenShown<CLimitsDlg>([&](CLimitsDlg& dialog) {
    caption = Child<QLabel>(dialog, CLimitsDlg::kCaption)->text();
    minimum = Child<QLineEdit>(dialog, CLimitsDlg::kMinimumEdit)->text();
    fStatistics = Child<QCheckBox>(dialog, CLimitsDlg::kFStatisticsCheck)->isChecked();
    Child<QLineEdit>(dialog, CLimitsDlg::kMaximumEdit)->clear();
    Child<QCheckBox>(dialog, CLimitsDlg::kFStatisticsCheck)->click();
    testing::ClickOk(dialog);
  });
  testing::MouseClick(Edit(kLoadConcEditId + 1), QPoint(5, 5), Qt::LeftButton);  // no Shift: nothing opens
  QTest::mouseClick(Edit(kLoadConcEditId + 1), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
  EXPECT_EQ(caption, "Load conc ratio (mol/L) of component 2");
  EXPECT_EQ(minimum, "0.5");
  EXPECT_FALSE(fStatistics) << "no level of its own";
  EXPECT_EQ(c.loadConcLo[0][1], 0.5);
  EXPECT_EQ(c.loadConcHi[0][1], NO_VALUE) << "an emptied limit";
  EXPECT_EQ(c.loadConcFStatConfLev[0][1], 0.9) << "F-statistics switched on at the preference's level";
  thePreferences.confidenceLevel = savedLevel;
}

// The lower right corner of a header is a square that switches units. The amount of substance
// stays the same, so the number is converted: 1e-5 mol/L times 50000 g/mol gives 0.5 g/L.
TEST_F(SimulatePageTest, UnitsSquareOfAHeaderKeepsTheAmountAndTheTipShowsIt) {
  OneComponentOfMass(model_);
  ControlFileRecord& c = model_.record();
  c.loadConcUnits[0][0] = 1;
  c.loadConc[0][0] = 1e-5;
  // The record was written directly, so the page has to be refilled before its header and box show
  // these values.
  page_.CopyCompVariablesToScreen(0);
  auto* header = Child<QPushButton>(page_, kLoadConcHeadingId);
  testing::MouseClick(header, QPoint(header->width() - 3, header->height() - 3));
  EXPECT_EQ(c.loadConcUnits[0][0], 0) << "mol/L became g/L";
  EXPECT_NEAR(c.loadConc[0][0], 0.5, 1e-12) << "1e-5 mol/L of 50000 g/mol";
  EXPECT_EQ(Edit(kLoadConcEditId)->text(), "0.5");
  EXPECT_EQ(headers_, 1);
  // The middle of the top edge lies outside the square, so the units must stay as the first click
  // left them.
  testing::MouseClick(header, QPoint(header->width() / 2, 3));
  EXPECT_EQ(c.loadConcUnits[0][0], 0) << "the button's body changes nothing on this page";

  // Sending the help event directly asks for the tip at once, without waiting for the mouse to
  // hover.
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), Edit(kLoadConcEditId)->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(Edit(kLoadConcEditId), &help);
  EXPECT_TRUE(QToolTip::text().startsWith("1e-5 mol/L = 0.5 g/L")) << QToolTip::text().toStdString();
}

// The browse button splits the typed path into folder and file name to start the save dialog, and
// puts the chosen path back into the box.
TEST_F(SimulatePageTest, OutputFileIsChosenInASaveDialogFromTheTypedPath) {
  testing::ScriptedAnswerer answerer;
  PromptService::SetAnswerer(&answerer);
  Edit(CFitSimulateDialog::kOutputFileEdit)->setText("/data/run7/sim.abr");
  answerer.nextFileAnswer("/data/run8/other.abr");
  Child<QToolButton>(page_, "6078browse")->click();
  // An empty answer plays the part of Cancel, after which the path chosen the first time must
  // remain.
  answerer.nextFileAnswer(std::nullopt);
  Child<QToolButton>(page_, "6078browse")->click();
  // The answerer is a local object, so it is taken out of the service before the ASSERT below,
  // which may leave the test early.
  PromptService::SetAnswerer(nullptr);
  ASSERT_EQ(answerer.fileDialogs().size(), 2u);
  EXPECT_EQ(answerer.fileDialogs()[0].kind, FileDialogKind::Save);
  EXPECT_EQ(answerer.fileDialogs()[0].directory, "/data/run7");
  EXPECT_EQ(answerer.fileDialogs()[0].fileName, "sim.abr");
  EXPECT_EQ(Edit(CFitSimulateDialog::kOutputFileEdit)->text(), "/data/run8/other.abr") << "Cancel keeps the chosen path";
  EXPECT_EQ(Edit(CFitSimulateDialog::kOutputFileEdit)->placeholderText(), "[default]");
}

// Fixed controls have their own tip, which may quote the record, as with the 600 grid points here.
// The scan count box shows the current date and time instead.
TEST_F(SimulatePageTest, TipsOfTheFixedControlsAndTheDateElsewhere) {
  model_.record().ptsMenToBase = 600;
  const auto tip = [this](int id) {
    QWidget* control = Child<QWidget>(page_, id);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control, &help);
    return QToolTip::text().toStdString();
  };
  EXPECT_EQ(tip(CFitSimulateDialog::kOutputGridPointsEdit),
            "The scans will be simulated on a grid of 600 points,\nbut will be interpolated on output to a grid of "
            "this many.");
  EXPECT_EQ(Background(CFitSimulateDialog::kBottomSecondsEdit), QColor(255, 255, 192));
  const std::string date = tip(CFitSimulateDialog::kTotalScansEdit);
  // The moment changes from run to run, so only the shape is checked. In English even "Friday May
  // 01 2020  00:00:00" has 28 characters, and the double blank stands between date and time.
  EXPECT_GE(date.size(), 20u);
  EXPECT_NE(date.find("  "), std::string::npos) << "\"%A %B %d %Y  %H:%M:%S\": " << date;
  testing::Screenshot(page_, "fit_simulate_page");
}

}  // namespace
}  // namespace brunvel
