// Every field of the preference pages through the editor as a user meets it:
// the sheet opens, each page is shown and each field changed, and OK leaves
// the typed values in the preferences (mended where the page mends them),
// while Cancel after the same changes leaves every one of them as it was.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTabWidget>

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "config/preferences_file.h"
#include "tests/ui/preferences/page_test_support.h"
#include "ui/control/self_assoc_prop_page.h"
#include "ui/preferences/page_controls.h"
#include "ui/preferences/preference_control.h"
#include "ui/preferences/preference_control_ext.h"
#include "ui/preferences/preference_dcdt.h"
#include "ui/preferences/preference_fitting.h"
#include "ui/preferences/preference_general.h"
#include "ui/preferences/preference_quorbin.h"
#include "ui/preferences/preference_simulating.h"
#include "ui/preferences/preferences_compressibility.h"
#include "ui/preferences/preferences_developers.h"
#include "ui/preferences/preferences_edit.h"
#include "ui/preferences/preferences_preprocessor.h"

namespace brunvel {
namespace {

using testing::Child;
using testing::WhenShown;
using P = PreferenceValues;
using O = PlotOptionsBlock;
using S = SimulationSettings;
using Read = std::function<std::string(const PreferenceSet&)>;

// These overloads bring every field type the table reads to one string form, so a row can give the
// expected value as a literal. The argument's exact type picks the overload: a bool reads "true"
// rather than "1", and a char such as the simulation type reads "E" rather than its character
// code.
std::string Text(int32_t value) { return std::to_string(value); }
// The empty format gives the shortest decimal that reads back as the same number, so 0.003 becomes
// "0.003", 60.0 becomes "60" and 5e-11 stays "5e-11". std::to_string would pad to six decimals and
// turn 5e-11 into zero.
std::string Text(double value) { return fmt::format("{}", value); }
// A float needs its own overload: widened to double, 0.1f would print the digits of its rounding
// error instead of "0.1".
std::string Text(float value) { return fmt::format("{}", value); }
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(char value) { return std::string(1, value); }
std::string Text(const std::string& value) { return value; }
// Numerator and denominator are read together, so the two edits of one fraction share an expected
// value: 1 typed in the first and 4 in the second make "1/4" for both rows.
std::string Coefficient(const FRACTION& value) { return fmt::format("{}/{}", value.NUMERATOR, value.DENOMINATOR); }

// A field of the preferences, or of a record they are built on (the fit-screen style).
template <class T, class Holder>
  requires std::is_base_of_v<Holder, P>
Read Of(T Holder::*member) {
  // A pointer written as &P::member has the type of the class that declares the member, which may
  // be a base of P. Holder is deduced as that class, and the cast brings the whole set to it
  // before the member is read. The closure keeps just the member pointer, so the same reader works
  // on the live preferences and on a saved copy.
  return [member](const PreferenceSet& p) { return Text(static_cast<const Holder&>(p).*member); };
}
// The dc/dt page edits a block nested in the preferences, which a pointer to a member of P can't
// reach. This reader goes through plotOptions first, and the simulation reader below goes through
// simDefaults in the same way.
template <class T>
Read OfDcdt(T O::*member) {
  return [member](const PreferenceSet& p) { return Text(p.plotOptions.*member); };
}
template <class T>
Read OfSimulation(T S::*member) {
  return [member](const PreferenceSet& p) { return Text(p.simDefaults.*member); };
}

// One field: what the user does to its control and what the preferences then hold.
struct Field {
  // Doubles as the Qt object name of the control, written in decimal. Enter looks it up below the
  // page's own widget, because the same number can occur on another page.
  int id;
  // An edit's text; "on" or "off" for a check box; "pick" clicks a radio or
  // latching button; "#n" chooses a combo box's item n; "up" or "down"
  // clicks that arrow of an up-down pair; "press x y" presses the mouse on a
  // control drawn by the page.
  std::string input;
  // Applied after the sheet has ended, to the preferences and to the copy taken before the edits,
  // never to the controls.
  Read read;
  std::string stored;
};

// The rows of one page are entered in the order listed, and their results are read after the whole
// sheet is done. A row therefore has to state the value left by all rows together, not the one
// right after its own input.
struct PageFields {
  // Appears in the trace and in the failure messages, since an id alone doesn't tell which page a
  // row belongs to.
  std::string name;
  std::function<QWidget*(CPropertySheet&)> show;  // shows the page and returns the widget holding its fields
  std::vector<Field> fields;
};

// Finds the page by its class rather than by its position, so adding or reordering pages in the
// sheet doesn't disturb the table. The result is a function and not a page, because the table is
// built without a sheet at hand.
template <class Page>
std::function<QWidget*(CPropertySheet&)> Shown() {
  return [](CPropertySheet& sheet) -> QWidget* {
    for (int i = 0; i < sheet.PageCount(); ++i) {
      if (auto* page = dynamic_cast<Page*>(sheet.Page(i))) {
        // Activating a page means leaving the one shown before, which may refuse when a value
        // typed there is out of its range. A failure here therefore points at the previous page of
        // the table, not at the one being opened.
        EXPECT_TRUE(sheet.SetActivePage(i)) << "the page shown before refused to be left";
        return page;
      }
    }
    // ADD_FAILURE records the failure but doesn't leave the function, so a null return follows for
    // the caller to check.
    ADD_FAILURE() << "the sheet lacks a page";
    return nullptr;
  };
}

// The Fitting and Simulating pages lie on tabs of the Control extended page.
template <class Page>
QWidget* ExtendedTabShown(CPropertySheet& sheet) {
  // Shown returns a plain QWidget pointer, but it found the page by a dynamic_cast to this very
  // class, so the static_cast back is valid.
  auto* extended = static_cast<CPreferenceControlExt*>(Shown<CPreferenceControlExt>()(sheet));
  // The inner page is no page of the outer sheet, so the loop in Shown would not meet it.
  // findChild searches all descendants by type and reaches it inside the tab widget.
  auto* page = extended->findChild<Page*>();
  extended->advancedSheet()->setCurrentWidget(page);
  return page;
}

// Decides what to do from the kind of control that carries the id, and just then reads the input
// in the form this kind expects. The mouse press comes last: it serves controls that are neither
// edit, combo box, button nor arrow pair. The function returns void because the ASSERT macros in
// it need that, and such an assertion ends the entry of this one field, not the whole test.
void Enter(QWidget& page, const Field& field) {
  const QString name = QString::number(field.id);
  if (auto* edit = page.findChild<QLineEdit*>(name)) {
    // Replaces the whole text, so what the edit held before doesn't mix with the input. An empty
    // input empties the edit, which the minimum points row of the Quorbin page relies on.
    edit->setText(QString::fromStdString(field.input));
  } else if (auto* combo = page.findChild<QComboBox*>(name)) {
    // Drops the leading "#" and takes the rest as a zero-based index: "#1" selects the second
    // item.
    combo->setCurrentIndex(std::stoi(field.input.substr(1)));
  } else if (auto* button = page.findChild<QAbstractButton*>(name); button != nullptr && field.input != "pick") {
    // Sets a state instead of flipping it, so the result doesn't depend on how the box stood. In
    // this branch any input other than "on" clears the box.
    button->setChecked(field.input == "on");
  } else if (button != nullptr) {
    // A click selects a radio button but flips a latching button, so for a latch the outcome
    // depends on its starting state. The row for the sixth curve button of the Quorbin page
    // expects "110011", with the last flag set.
    button->click();
  } else if (auto* arrows = page.findChild<pages::UpDownButtons*>(name)) {
    const QList<QAbstractButton*> buttons = arrows->findChildren<QAbstractButton*>();
    // The index below relies on there being exactly two child buttons, with the up arrow first and
    // the down arrow second.
    ASSERT_EQ(buttons.size(), 2);
    buttons[field.input == "up" ? 0 : 1]->click();
  } else if (field.input.rfind("press ", 0) == 0) {
    int x = 0, y = 0;
    // sscanf returns the number of values it converted, so 2 means that both coordinates were
    // read: "press 108 28" gives x = 108 and y = 28.
    ASSERT_EQ(std::sscanf(field.input.c_str(), "press %d %d", &x, &y), 2);
    testing::MousePress(Child<QWidget>(page, field.id), QPoint(x, y));
  } else {
    ADD_FAILURE() << "no control " << field.id;
  }
}

// Builds the table afresh on each call, so the callback that edits and the loops that compare each
// work on their own copy. The copies agree because nothing in the table depends on the preferences
// or on a sheet. A new field needs a row here with an input that leaves a value different from the
// one set up by the fixture.
std::vector<PageFields> Pages() {
  // In most rows the stored text equals the input, but some pages change it. Trailing slashes go
  // ("/data/runs//" becomes "/data/runs"), 150 plateau iterations become 99, 5000 recent files
  // become 999, and an empty minimum of points becomes -1. A perturbation maximum of 1 is raised
  // to the minimum of 2 typed just before it. The format change warning is stored inverted, so
  // "off" gives "true". Twelve significant figures give "%18.11E", one digit before the point and
  // eleven after it. The speed switch expects 500 because the edit below it supplies that number.
  return {
      {"General",
       Shown<CPreferenceGeneral>(),
       {{CPreferenceGeneral::kOwnerEdit, "Zed", Of(&P::owner), "Zed"},
        {CPreferenceGeneral::kKeyEdit, "42", Of(&P::key), "42"},
        {CPreferenceGeneral::kDatabaseKeyEdit, "12345678", Of(&P::databaseKey), "12345678"},
        {CPreferenceGeneral::kDataDirectoryEdit, "/data/runs//", Of(&P::defPathData), "/data/runs"},
        {CPreferenceGeneral::kModelDirectoryEdit, "/data/models", Of(&P::defPathModel), "/data/models"},
        {CPreferenceGeneral::kJpegRadio, "pick", Of(&P::imageFormat), "1"}}},
      {"Preprocessor",
       Shown<CPreferences_Preprocessor>(),
       {{CPreferences_Preprocessor::kInstructionsCheck, "off", Of(&P::preprocessorInstructions), "false"},
        {CPreferences_Preprocessor::kStepsInOrderCheck, "off", Of(&P::stepsInPreprocessor), "false"},
        {CPreferences_Preprocessor::kAttentionBoxesCheck, "off", Of(&P::showAttentionBoxes), "false"},
        {CPreferences_Preprocessor::kExperimentTreeDisableCheck, "on", Of(&P::exptTreeDisable), "true"},
        {CPreferences_Preprocessor::kExperimentInfoOldFilesCheck, "on", Of(&P::experimentInfoOldFiles), "true"},
        {CPreferences_Preprocessor::kExperimentInfoNewFilesCheck, "on", Of(&P::experimentInfoNewFiles), "true"},
        {CPreferences_Preprocessor::kWarnAbrFormatChangeCheck, "off", Of(&P::noWarnAbrFormatChange), "true"},
        {CPreferences_Preprocessor::kWavelengthToleranceEdit, "2.5", Of(&P::sameWavelengthTolerance), "2.5"},
        {CPreferences_Preprocessor::kSpeedSwitchCheck, "on", Of(&P::speedTolerance), "500"},
        {CPreferences_Preprocessor::kSpeedToleranceEdit, "500", Of(&P::speedTolerance), "500"},
        {CPreferences_Preprocessor::kScansToPlotEdit, "45", Of(&P::plotInitMax), "45"},
        {CPreferences_Preprocessor::kScanSummaryCheck, "off", Of(&P::showScanSummary), "false"},
        {CPreferences_Preprocessor::kCompressRunFilesCheck, "on", Of(&P::compressRunFiles), "true"},
        {CPreferences_Preprocessor::kCompressionLevelEdit, "5", Of(&P::compressionRunFilesLevel), "5"},
        {CPreferences_Preprocessor::kAbrNameNoPrefixRadio, "pick", Of(&P::nameAbrChoice), "2"},
        {CPreferences_Preprocessor::kShowNumberOfScansCheck, "off", Of(&P::showNumberOfScans), "false"},
        {CPreferences_Preprocessor::kShowXAxisCheck, "off", Of(&P::showAxisX), "false"},
        {CPreferences_Preprocessor::kXTicksRadio, "pick", Of(&P::showScaleX), "1"},
        {CPreferences_Preprocessor::kShowYAxisCheck, "on", Of(&P::showAxisY), "true"},
        {CPreferences_Preprocessor::kYNoScaleRadio, "pick", Of(&P::showScaleY), "0"},
        {CPreferences_Preprocessor::kScanSelectCheckBoxesRadio, "pick", Of(&P::scanSelectChoice), "0"},
        {CPreferences_Preprocessor::kRescaleNeverRadio, "pick", Of(&P::rescaleAfterScanSelect), "0"},
        {CPreferences_Preprocessor::kApproachShowAngleCheck, "on", Of(&P::apprEqPlotWhich), "3"},
        {CPreferences_Preprocessor::kApproachAlwaysShowCheck, "off", Of(&P::showAppEqWindow), "false"},
        {CPreferences_Preprocessor::kSymbolPicker, "press 108 28", Of(&P::preprocPlotPointSize), "-4"}}},
      {"dc/dt and WDA",
       Shown<CPreferenceDcdt>(),
       {{CPreferenceDcdt::kSStarGridPointsEdit, "500", OfDcdt(&O::nDcdtSGridPoints), "500"},
        {CPreferenceDcdt::kRadialGridPointsEdit, "800", OfDcdt(&O::nDcdtRGridPoints), "800"},
        {CPreferenceDcdt::kPlateauIterationsEdit, "150", OfDcdt(&O::nPlateauIterations), "99"},
        {CPreferenceDcdt::kDcdtRadio, "pick", OfDcdt(&O::dcdtDoWide), "false"},
        {CPreferenceDcdt::kDcdtPlotShowFirst + 2, "pick", OfDcdt(&O::dcdtPlotShow), "3"},
        {CPreferenceDcdt::kGPlotShowFirst + 2, "pick", OfDcdt(&O::gPlotShow), "3"},
        {CPreferenceDcdt::kWdaPlotShowFirst, "pick", OfDcdt(&O::WDAPlotShow), "1"},
        {CPreferenceDcdt::kInterpolationCheck, "off", OfDcdt(&O::dcdtDoInterpolation), "false"},
        {CPreferenceDcdt::kLogScaleCheck, "off", OfDcdt(&O::dcdtLogScaleX), "false"},
        {CPreferenceDcdt::kLogBase10Check, "off", OfDcdt(&O::dcdtLogBase10), "false"},
        {CPreferenceDcdt::kUnsmoothedErrorsCheck, "off", OfDcdt(&O::dcdtUseUnsmoothed), "false"},
        {CPreferenceDcdt::kAverageMinusEdit, "7", OfDcdt(&O::avgPointsMinus), "7"},
        {CPreferenceDcdt::kAveragePlusEdit, "8", OfDcdt(&O::avgPointsPlus), "8"},
        {CPreferenceDcdt::kSmoothingPercentEdit, "3.5", OfDcdt(&O::dcdtSmoothingPercent), "3.5"},
        {CPreferenceDcdt::kSStarStepEdit, "0.02", OfDcdt(&O::dcdtSSpacing), "0.02"},
        {CPreferenceDcdt::kReportDirEdit, "/reports", OfDcdt(&O::dcdtReportDir), "/reports"},
        {CPreferenceDcdt::kCopyReportsCheck, "on", OfDcdt(&O::dcdtCopyReports), "true"},
        {CPreferenceDcdt::kDumpEdit, "1", OfDcdt(&O::dumpDcdtData), "1"},
        {CPreferenceDcdt::kErrorBarsCheckFirst + 2, "on",
         [](const PreferenceSet& p) { return Text(p.plotOptions.plotErrorBars[2]); }, "true"},
        {CPreferenceDcdt::kRadiusFromEdit, "6", OfDcdt(&O::WDARadius0), "6"}}},
      {"Quorbin",
       Shown<CPreferenceQuorbin>(),
       {{CPreferenceQuorbin::kPlot12CurveButtonFirst + 5, "pick", Of(&P::QuorbinButtons12), "110011"},
        {CPreferenceQuorbin::kPlot3CurveButtonFirst, "pick", Of(&P::QuorbinButtons3), "110"},
        {CPreferenceQuorbin::kErrorBarsCheck, "off", Of(&P::QuorbinErrorBars), "false"},
        {CPreferenceQuorbin::kLogRadio, "pick", Of(&P::QuorbinLog), "true"},
        {CPreferenceQuorbin::kCubicsRadio, "pick", Of(&P::QuorbinFitDegree), "3"},
        {CPreferenceQuorbin::kSigmaMinEdit, "0.5", Of(&P::QuorbinMin), "0.5"},
        {CPreferenceQuorbin::kSigmaMaxEdit, "7", Of(&P::QuorbinMax), "7"},
        {CPreferenceQuorbin::kMinimumPointsEdit, "", Of(&P::QuorbinNPoints), "-1"},
        {CPreferenceQuorbin::kMinimumRangeEdit, "0.25", Of(&P::QuorbinRange), "0.25"}}},
      {"Control",
       Shown<CPreferenceControl>(),
       {{CPreferenceControl::kNoWeighting, "pick", Of(&P::weightingChoice), "0"},
        {CPreferenceControl::kUseScanErrorsCheck, "off", Of(&P::weightUseError), "false"},
        {CPreferenceControl::kAbsorbanceStdDevEdit, "0.003", Of(&P::stdDevAbsorbanceScans), "0.003"},
        {CPreferenceControl::kInterferenceStdDevEdit, "0.006", Of(&P::stdDevInterferenceScans), "0.006"},
        {CPreferenceControl::kIntensityStdDevEdit, "60", Of(&P::stdDevIntensityScans), "60"},
        {CPreferenceControl::kFluorescenceStdDevEdit, "250", Of(&P::stdDevFluorescenceScans), "250"},
        {CPreferenceControl::kOtherStdDevEdit, "2", Of(&P::stdDevOtherScans), "2"},
        {CPreferenceControl::kSignificantFigures, "7", Of(&P::controlScreenNSigDig), "7"},
        {CPreferenceControl::kNumberedCopyCheck, "off", Of(&P::controlFileCopy), "false"},
        {CPreferenceControl::kValidOnlyInLastListCheck, "on", Of(&P::showOnlyValidInLastList), "true"},
        {CPreferenceControl::kMissingModelLookupCheck, "on", Of(&P::missingModelLookup), "true"},
        {CPreferenceControl::kNumberKineticsOutputCheck, "on", Of(&P::numberKCOutputFiles), "true"},
        {CPreferenceControl::kMolPerL, "pick", Of(&P::concUnitsControl), "1"},
        {CPreferenceControl::kRatioInput, "pick", Of(&P::loadConcInputType), "3"},
        {CPreferenceControl::kRecentEdit, "5000", Of(&P::recentControlFilesMax), "999"},
        {CPreferenceControl::kSizeX, "2", Of(&P::controlScreenSizeX), "2"},
        {CPreferenceControl::kSizeY, "1.5", Of(&P::controlScreenSizeY), "1.5"}}},
      {"Fitting",
       ExtendedTabShown<CPreferenceFitting>,
       {{CPreferenceFitting::kSimplexRadio, "pick", Of(&P::fitMethod), "1"},
        {CPreferenceFitting::kStandardDeviationRadio, "pick", Of(&P::minimize), "1"},
        {CPreferenceFitting::kSimplexAlternatingRadio, "pick", Of(&P::simplexInitMethod), "2"},
        {CPreferenceFitting::kRadiusGridRadio, "pick", Of(&P::gridTypeX), "2"},
        {CPreferenceFitting::kDataNeitherRadio, "pick", Of(&P::gridTypeY), "0"},
        {CPreferenceFitting::kCellNumberBottomRightRadio, "pick", Of(&P::cellNumPos), "5"},
        {CPreferenceFitting::kFitStatisticTopRightRadio, "pick", Of(&P::fitStatPos), "2"},
        {CPreferenceFitting::kSimplexSpreadVelocityEdit, "0.001", Of(&P::relStdDevToExit), "0.001"},
        {CPreferenceFitting::kSimplexSpreadEquilibriumEdit, "0.002", Of(&P::relStdDevToExitEq), "0.002"},
        {CPreferenceFitting::kSsqChangeVelocityEdit, "0.003", Of(&P::relStdSSQ), "0.003"},
        {CPreferenceFitting::kSsqChangeEquilibriumEdit, "0.004", Of(&P::relStdSSQEq), "0.004"},
        {CPreferenceFitting::kParameterChangeVelocityEdit, "0.005", Of(&P::relParToExit), "0.005"},
        {CPreferenceFitting::kParameterChangeEquilibriumEdit, "0.006", Of(&P::relParToExitEq), "0.006"},
        {CPreferenceFitting::kOrthogonalityVelocityEdit, "0.007", Of(&P::orthogToExit), "0.007"},
        {CPreferenceFitting::kOrthogonalityEquilibriumEdit, "0.008", Of(&P::orthogToExitEq), "0.008"},
        {CPreferenceFitting::kFunctionErrorVelocityEdit, "0.009", Of(&P::relErrorInFunc), "0.009"},
        {CPreferenceFitting::kFunctionErrorEquilibriumEdit, "0.01", Of(&P::relErrorInFuncEq), "0.01"},
        {CPreferenceFitting::kStepBoundVelocityEdit, "50", Of(&P::LMStepBound), "50"},
        {CPreferenceFitting::kStepBoundEquilibriumEdit, "25", Of(&P::LMStepBoundEq), "25"},
        {CPreferenceFitting::kLmScaleVelocityCheck, "off", Of(&P::LMScale), "false"},
        {CPreferenceFitting::kLmScaleEquilibriumCheck, "off", Of(&P::LMScaleEq), "false"},
        {CPreferenceFitting::kMaxIterationsEdit, "500", Of(&P::maxIterations), "500"},
        {CPreferenceFitting::kPerturbMinEdit, "2", Of(&P::perturbMin), "2"},
        {CPreferenceFitting::kPerturbMaxEdit, "1", Of(&P::perturbMax), "2"},
        {CPreferenceFitting::kPerturbFractionEdit, "0.2", Of(&P::perturbFractChg), "0.2"},
        {CPreferenceFitting::kPerturbAllCheck, "on", Of(&P::perturbAll), "true"},
        {CPreferenceFitting::kMaxRunsToPlotEdit, "6", Of(&P::maxRunsToPlot), "6"},
        {CPreferenceFitting::kMaximizeFitWindowCheck, "off", Of(&P::maximizeFitWindow), "false"},
        {CPreferenceFitting::kLabelPlotsCheck, "off", Of(&P::labelPlots), "false"},
        {CPreferenceFitting::kNumberPlotsCheck, "off", Of(&P::showCellNumPlots), "false"},
        {CPreferenceFitting::kCellStatisticsCheck, "off", Of(&P::showCellStatPlots), "false"},
        {CPreferenceFitting::kSignificantFiguresEdit, "12",
         [](const PreferenceSet& p) { return std::string(p.paramFmt); }, "%18.11E"},
        {CPreferenceFitting::kCurve1WidthSpin, "down", Of(&P::calc1Width), "3"},
        {CPreferenceFitting::kDataSizeSpin, "up", Of(&P::fitExpScreenPointSize), "2"}}},
      {"Simulating",
       ExtendedTabShown<CPreferenceSimulating>,
       {{CPreferenceSimulating::kWriteAbrCheck, "off", Of(&P::simulationWritesAbr), "false"},
        {CPreferenceSimulating::kWriteScanFilesCheck, "off", Of(&P::simulationWritesScans), "false"},
        {CPreferenceSimulating::kWriteControlFileCheck, "off", Of(&P::simulationWritesControl), "false"},
        {CPreferenceSimulating::kOverwriteRadio, "pick", Of(&P::simulationAbrExists), "2"},
        {CPreferenceSimulating::kEquilibriumRadio, "pick", OfSimulation(&S::type), "E"},
        {CPreferenceSimulating::kAbsorbanceRadio, "pick", OfSimulation(&S::optics), "1"},
        {CPreferenceSimulating::kMeniscusEdit, "6.1", OfSimulation(&S::meniscus), "6.1"},
        {CPreferenceSimulating::kTotalScansEdit, "45", OfSimulation(&S::totalScans), "45"},
        {CPreferenceSimulating::kSignalLimit0Edit, "0.1", OfSimulation(&S::signalLimit0), "0.1"},
        {CPreferenceSimulating::kMultiwavelengthCheck, "on", OfSimulation(&S::multiWavelength), "true"}}},
      {"Indefinite self-association",
       Shown<CSelfAssocPropPage>(),
       {{3047, "250", Of(&P::maxNMers), "250"},
        {3061, "pick", Of(&P::polyMeth), "3"},
        {3050, "1", [](const PreferenceSet& p) { return Coefficient(p.expCoeffsS[0]); }, "1/4"},
        {3051, "4", [](const PreferenceSet& p) { return Coefficient(p.expCoeffsS[0]); }, "1/4"}}},
      {"Compressibility",
       Shown<Preferences_Compressibility>(),
       {{Preferences_Compressibility::kOwnValueRadioFirst + 3, "pick", Of(&P::ComprChoiceSV), "2"},
        {Preferences_Compressibility::kValueEditFirst + 3, "5e-11", Of(&P::ComprValueSV), "5e-11"}}},
      {"Developers",
       Shown<Preferences_Developers>(),
       {{Preferences_Developers::kEnabledCheckFirst, "on",
         [](const PreferenceSet& p) { return Text(p.debugOutputFiles[3].enabled); }, "true"},
        {Preferences_Developers::kNumberingComboFirst, "#1",
         [](const PreferenceSet& p) { return Text(p.debugOutputFiles[3].numbering); }, "1"},
        {Preferences_Developers::kParameterEditFirst, "7",
         [](const PreferenceSet& p) { return Text(p.debugOutputFiles[3].params[0].intValue); }, "7"},
        {Preferences_Developers::kParameterEditFirst + Preferences_Developers::kParameterIdStep, "0.25",
         [](const PreferenceSet& p) { return Text(p.debugOutputFiles[3].params[1].doubleValue); }, "0.25"}}},
  };
}

// Gives the test a known start: table defaults, one user whose file lies in the test's own
// directory, and one filled debug record for the Developers page to show.
class PreferencePagesRoundTripTest : public testing::PageTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the directory, the profile and the Path helper used below
    // are inherited from it.
    PageTest::SetUp();
    // The defaults are the values that each row of the table has to move away from. The
    // assignments below follow this call so that it can't replace them.
    PreferenceDefaultsSet(PreferencesTable);
    PreferenceSet& p = thePreferences;
    p.preferencesDirectory = dir_.path().string();
    p.key = 0;
    // The index has to name an entry below the count, so a single user goes with index 0 and the
    // first slot of the array.
    p.preferenceUserCount = 1;
    p.preferenceUserIndex = 0;
    p.preferenceUsers[0] = {"alice", Path("Preferences.txt"), false};
    // Emptying all records first leaves record 3 as the one with a description. The first row of
    // controls on the Developers page then belongs to it, which is why the table reads
    // debugOutputFiles[3] for the controls whose ids end in First.
    for (DebugOutputFile& record : p.debugOutputFiles) record = DebugOutputFile();
    DebugOutputFile& used = p.debugOutputFiles[3];
    used.description = "Approach equilibrium calculation details";
    used.baseFileName = "AppEq_Detail";
    // The two parameters start at the integer 3 and the fraction 0.5. The table types 7 and 0.25
    // into them, so both changes can be seen.
    used.params[0] = DebugOutputParam{"Scan freq", 1, 3, 0.0};
    used.params[1] = DebugOutputParam{"Fraction", 2, 0, 0.5};
    // Puts the starting values on disk as the user's file before an editor opens. A fatal failure
    // in SetUp makes the framework skip the test body, so the test can't go on without that file.
    ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
  }

  // Opens the editor, shows each page and changes its fields, then ends with OK or Cancel.
  void EditAndEnd(bool ok) {
    // The Developers page is in the sheet in developer mode.
    thePreferences.developerMode = true;
    // The callback has to be registered before the editor is started, because PreferencesEdit
    // returns only when the sheet has ended. The flag is captured by value, while the sheet exists
    // just for the length of that call.
    WhenShown<CPropertySheet>([ok](CPropertySheet& sheet) {
      for (const PageFields& page : Pages()) {
        // Adds the page name to failures raised inside the helpers, which know a control's id at
        // best.
        SCOPED_TRACE(page.name);
        QWidget* shown = page.show(sheet);
        // Stops before a null page is dereferenced; the lookup has already recorded what was not
        // found.
        ASSERT_NE(shown, nullptr);
        for (const Field& field : page.fields) Enter(*shown, field);
      }
      // One click ends the edits of all pages at once. The pages before the last have by then been
      // left, so their values were checked on the way, and the last page is checked by OK itself.
      ok ? testing::ClickOk(sheet) : testing::ClickCancel(sheet);
    });
    PreferencesEdit(*profile_);
  }
};

// The cancelled pass comes first because it must leave the preferences as they were, which makes
// one saved copy the reference for both passes. The key, for example, reads "0" before, "0" after
// Cancel with 42 typed, and "42" after OK.
TEST_F(PreferencePagesRoundTripTest, OkStoresEveryFieldAndCancelNone) {
  // A full copy rather than a reference: both passes work on the global set, and the comparison
  // needs its values from before the first sheet.
  const PreferenceSet before = thePreferences;
  EditAndEnd(false);
  // Compares through the readers of the table, field by field, so a difference is reported with
  // its page and id. Preferences without a row, such as the developer mode switched on for the
  // sheet, are not compared.
  for (const PageFields& page : Pages())
    for (const Field& field : page.fields)
      EXPECT_EQ(field.read(thePreferences), field.read(before)) << page.name << " " << field.id;

  // Types the same inputs again from the same start, so the way the sheet ends is all that differs
  // between the passes.
  EditAndEnd(true);
  for (const PageFields& page : Pages()) {
    for (const Field& field : page.fields) {
      // Guards the table itself. If a row expected the value the field already had, the next check
      // would pass even with a page that stores nothing.
      EXPECT_NE(field.read(before), field.stored) << page.name << " " << field.id << ": the change shows nothing";
      EXPECT_EQ(field.read(thePreferences), field.stored) << page.name << " " << field.id;
    }
  }
  // Corrections such as 150 to 99 have to happen silently. The text after << is evaluated just
  // when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

}  // namespace
}  // namespace brunvel
