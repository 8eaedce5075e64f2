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
#include "ui/fitting/self_assoc_prop_page.h"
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

std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(double value) { return fmt::format("{}", value); }
std::string Text(float value) { return fmt::format("{}", value); }
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(char value) { return std::string(1, value); }
std::string Text(const std::string& value) { return value; }
std::string Coefficient(const FRACTION& value) { return fmt::format("{}/{}", value.NUMERATOR, value.DENOMINATOR); }

// A field of the preferences, or of a record they are built on (the fit-screen style).
template <class T, class Holder>
  requires std::is_base_of_v<Holder, P>
Read Of(T Holder::*member) {
  return [member](const PreferenceSet& p) { return Text(static_cast<const Holder&>(p).*member); };
}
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
  int id;
  // An edit's text; "on" or "off" for a check box; "pick" clicks a radio or
  // latching button; "#n" chooses a combo box's item n; "up" or "down"
  // clicks that arrow of an up-down pair; "press x y" presses the mouse on a
  // control drawn by the page.
  std::string input;
  Read read;
  std::string stored;
};

struct PageFields {
  std::string name;
  std::function<QWidget*(CPropertySheet&)> show;  // shows the page and returns the widget holding its fields
  std::vector<Field> fields;
};

template <class Page>
std::function<QWidget*(CPropertySheet&)> Shown() {
  return [](CPropertySheet& sheet) -> QWidget* {
    for (int i = 0; i < sheet.PageCount(); ++i) {
      if (auto* page = dynamic_cast<Page*>(sheet.Page(i))) {
        EXPECT_TRUE(sheet.SetActivePage(i)) << "the page shown before refused to be left";
        return page;
      }
    }
    ADD_FAILURE() << "the sheet lacks a page";
    return nullptr;
  };
}

// The Fitting and Simulating pages lie on tabs of the Control extended page.
template <class Page>
QWidget* ExtendedTabShown(CPropertySheet& sheet) {
  auto* extended = static_cast<CPreferenceControlExt*>(Shown<CPreferenceControlExt>()(sheet));
  auto* page = extended->findChild<Page*>();
  extended->advancedSheet()->setCurrentWidget(page);
  return page;
}

void Enter(QWidget& page, const Field& field) {
  const QString name = QString::number(field.id);
  if (auto* edit = page.findChild<QLineEdit*>(name)) {
    edit->setText(QString::fromStdString(field.input));
  } else if (auto* combo = page.findChild<QComboBox*>(name)) {
    combo->setCurrentIndex(std::stoi(field.input.substr(1)));
  } else if (auto* button = page.findChild<QAbstractButton*>(name); button != nullptr && field.input != "pick") {
    button->setChecked(field.input == "on");
  } else if (button != nullptr) {
    button->click();
  } else if (auto* arrows = page.findChild<pages::UpDownButtons*>(name)) {
    const QList<QAbstractButton*> buttons = arrows->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    buttons[field.input == "up" ? 0 : 1]->click();
  } else if (field.input.rfind("press ", 0) == 0) {
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(field.input.c_str(), "press %d %d", &x, &y), 2);
    testing::MousePress(Child<QWidget>(page, field.id), QPoint(x, y));
  } else {
    ADD_FAILURE() << "no control " << field.id;
  }
}

std::vector<PageFields> Pages() {
  return {
      {"General",
       Shown<CPreferenceGeneral>(),
       {{3138, "Zed", Of(&P::owner), "Zed"},
        {3139, "42", Of(&P::key), "42"},
        {3267, "12345678", Of(&P::databaseKey), "12345678"},
        {3003, "/data/runs//", Of(&P::defPathData), "/data/runs"},
        {3004, "/data/models", Of(&P::defPathModel), "/data/models"},
        {3068, "pick", Of(&P::imageFormat), "1"}}},
      {"Preprocessor",
       Shown<CPreferences_Preprocessor>(),
       {{3329, "off", Of(&P::preprocessorInstructions), "false"},
        {3330, "off", Of(&P::stepsInPreprocessor), "false"},
        {3331, "off", Of(&P::showAttentionBoxes), "false"},
        {3332, "on", Of(&P::exptTreeDisable), "true"},
        {3307, "on", Of(&P::experimentInfoOldFiles), "true"},
        {3308, "on", Of(&P::experimentInfoNewFiles), "true"},
        {3309, "off", Of(&P::noWarnAbrFormatChange), "true"},
        {3582, "2.5", Of(&P::sameWavelengthTolerance), "2.5"},
        {3585, "on", Of(&P::speedTolerance), "500"},
        {3586, "500", Of(&P::speedTolerance), "500"},
        {3005, "45", Of(&P::plotInitMax), "45"},
        {6056, "off", Of(&P::showScanSummary), "false"},
        {6070, "on", Of(&P::compressRunFiles), "true"},
        {5523, "5", Of(&P::compressionRunFilesLevel), "5"},
        {6073, "pick", Of(&P::nameAbrChoice), "2"},
        {4830, "off", Of(&P::showNumberOfScans), "false"},
        {4826, "off", Of(&P::showAxisX), "false"},
        {4827, "pick", Of(&P::showScaleX), "1"},
        {4829, "on", Of(&P::showAxisY), "true"},
        {3071, "pick", Of(&P::showScaleY), "0"},
        {6035, "pick", Of(&P::scanSelectChoice), "0"},
        {6109, "pick", Of(&P::rescaleAfterScanSelect), "0"},
        {6058, "on", Of(&P::apprEqPlotWhich), "3"},
        {6059, "off", Of(&P::showAppEqWindow), "false"},
        {4834, "press 108 28", Of(&P::preprocPlotPointSize), "-4"}}},
      {"dc/dt and WDA",
       Shown<CPreferenceDcdt>(),
       {{3202, "500", OfDcdt(&O::nDcdtSGridPoints), "500"},
        {3104, "800", OfDcdt(&O::nDcdtRGridPoints), "800"},
        {3105, "150", OfDcdt(&O::nPlateauIterations), "99"},
        {2969, "pick", OfDcdt(&O::dcdtDoWide), "false"},
        {3702, "pick", OfDcdt(&O::dcdtPlotShow), "3"},
        {3705, "pick", OfDcdt(&O::gPlotShow), "3"},
        {3706, "pick", OfDcdt(&O::WDAPlotShow), "1"},
        {3203, "off", OfDcdt(&O::dcdtDoInterpolation), "false"},
        {3205, "off", OfDcdt(&O::dcdtLogScaleX), "false"},
        {3204, "off", OfDcdt(&O::dcdtLogBase10), "false"},
        {5743, "off", OfDcdt(&O::dcdtUseUnsmoothed), "false"},
        {4824, "7", OfDcdt(&O::avgPointsMinus), "7"},
        {4825, "8", OfDcdt(&O::avgPointsPlus), "8"},
        {2971, "3.5", OfDcdt(&O::dcdtSmoothingPercent), "3.5"},
        {2967, "0.02", OfDcdt(&O::dcdtSSpacing), "0.02"},
        {5552, "/reports", OfDcdt(&O::dcdtReportDir), "/reports"},
        {5551, "on", OfDcdt(&O::dcdtCopyReports), "true"},
        {5523, "1", OfDcdt(&O::dumpDcdtData), "1"},
        {5606, "on", [](const PreferenceSet& p) { return Text(p.plotOptions.plotErrorBars[2]); }, "true"},
        {5630, "6", OfDcdt(&O::WDARadius0), "6"}}},
      {"Quorbin",
       Shown<CPreferenceQuorbin>(),
       {{3164, "pick", Of(&P::QuorbinButtons12), "110011"},
        {3176, "pick", Of(&P::QuorbinButtons3), "110"},
        {3188, "off", Of(&P::QuorbinErrorBars), "false"},
        {3170, "pick", Of(&P::QuorbinLog), "true"},
        {3156, "pick", Of(&P::QuorbinFitDegree), "3"},
        {3172, "0.5", Of(&P::QuorbinMin), "0.5"},
        {3173, "7", Of(&P::QuorbinMax), "7"},
        {3190, "", Of(&P::QuorbinNPoints), "-1"},
        {3191, "0.25", Of(&P::QuorbinRange), "0.25"}}},
      {"Control",
       Shown<CPreferenceControl>(),
       {{3191, "pick", Of(&P::weightingChoice), "0"},
        {3195, "off", Of(&P::weightUseError), "false"},
        {3213, "0.003", Of(&P::stdDevAbsorbanceScans), "0.003"},
        {3214, "0.006", Of(&P::stdDevInterferenceScans), "0.006"},
        {3215, "60", Of(&P::stdDevIntensityScans), "60"},
        {3216, "250", Of(&P::stdDevFluorescenceScans), "250"},
        {3217, "2", Of(&P::stdDevOtherScans), "2"},
        {5523, "7", Of(&P::controlScreenNSigDig), "7"},
        {3705, "off", Of(&P::controlFileCopy), "false"},
        {6665, "on", Of(&P::showOnlyValidInLastList), "true"},
        {6674, "on", Of(&P::missingModelLookup), "true"},
        {6673, "on", Of(&P::numberKCOutputFiles), "true"},
        {3587, "pick", Of(&P::concUnitsControl), "1"},
        {3589, "pick", Of(&P::loadConcInputType), "3"},
        {3008, "5000", Of(&P::recentControlFilesMax), "999"},
        {6014, "2", Of(&P::controlScreenSizeX), "2"},
        {6015, "1.5", Of(&P::controlScreenSizeY), "1.5"}}},
      {"Fitting",
       ExtendedTabShown<CPreferenceFitting>,
       {{3349, "pick", Of(&P::fitMethod), "1"},
        {1046, "pick", Of(&P::minimize), "1"},
        {2943, "pick", Of(&P::simplexInitMethod), "2"},
        {3069, "pick", Of(&P::gridTypeX), "2"},
        {3678, "pick", Of(&P::gridTypeY), "0"},
        {4830, "pick", Of(&P::cellNumPos), "5"},
        {4832, "pick", Of(&P::fitStatPos), "2"},
        {3020, "0.001", Of(&P::relStdDevToExit), "0.001"},
        {3021, "0.002", Of(&P::relStdDevToExitEq), "0.002"},
        {3022, "0.003", Of(&P::relStdSSQ), "0.003"},
        {3023, "0.004", Of(&P::relStdSSQEq), "0.004"},
        {3024, "0.005", Of(&P::relParToExit), "0.005"},
        {3025, "0.006", Of(&P::relParToExitEq), "0.006"},
        {3026, "0.007", Of(&P::orthogToExit), "0.007"},
        {3027, "0.008", Of(&P::orthogToExitEq), "0.008"},
        {3028, "0.009", Of(&P::relErrorInFunc), "0.009"},
        {3029, "0.01", Of(&P::relErrorInFuncEq), "0.01"},
        {3030, "50", Of(&P::LMStepBound), "50"},
        {3031, "25", Of(&P::LMStepBoundEq), "25"},
        {3350, "off", Of(&P::LMScale), "false"},
        {3351, "off", Of(&P::LMScaleEq), "false"},
        {1059, "500", Of(&P::maxIterations), "500"},
        {3214, "2", Of(&P::perturbMin), "2"},
        {3104, "1", Of(&P::perturbMax), "2"},
        {3216, "0.2", Of(&P::perturbFractChg), "0.2"},
        {4410, "on", Of(&P::perturbAll), "true"},
        {3220, "6", Of(&P::maxRunsToPlot), "6"},
        {3000, "off", Of(&P::maximizeFitWindow), "false"},
        {3219, "off", Of(&P::labelPlots), "false"},
        {3224, "off", Of(&P::showCellNumPlots), "false"},
        {5902, "off", Of(&P::showCellStatPlots), "false"},
        {5523, "12", [](const PreferenceSet& p) { return std::string(p.paramFmt); }, "%18.11E"},
        {3358, "down", Of(&P::calc1Width), "3"},
        {3365, "up", Of(&P::fitExpScreenPointSize), "2"}}},
      {"Simulating",
       ExtendedTabShown<CPreferenceSimulating>,
       {{3605, "off", Of(&P::simulationWritesAbr), "false"},
        {3604, "off", Of(&P::simulationWritesScans), "false"},
        {3606, "off", Of(&P::simulationWritesControl), "false"},
        {3421, "pick", Of(&P::simulationAbrExists), "2"},
        {6116, "pick", OfSimulation(&S::type), "E"},
        {1399, "pick", OfSimulation(&S::optics), "1"},
        {5523, "6.1", OfSimulation(&S::meniscus), "6.1"},
        {1393, "45", OfSimulation(&S::totalScans), "45"},
        {3023, "0.1", OfSimulation(&S::signalLimit0), "0.1"},
        {5568, "on", OfSimulation(&S::multiWavelength), "true"}}},
      {"Indefinite self-association",
       Shown<CSelfAssocPropPage>(),
       {{3047, "250", Of(&P::maxNMers), "250"},
        {3061, "pick", Of(&P::polyMeth), "3"},
        {3050, "1", [](const PreferenceSet& p) { return Coefficient(p.expCoeffsS[0]); }, "1/4"},
        {3051, "4", [](const PreferenceSet& p) { return Coefficient(p.expCoeffsS[0]); }, "1/4"}}},
      {"Compressibility",
       Shown<Preferences_Compressibility>(),
       {{5678, "pick", Of(&P::ComprChoiceSV), "2"}, {5526, "5e-11", Of(&P::ComprValueSV), "5e-11"}}},
      {"Developers",
       Shown<Preferences_Developers>(),
       {{6200, "on", [](const PreferenceSet& p) { return Text(p.debugOutputFiles[3].enabled); }, "true"},
        {6608, "#1", [](const PreferenceSet& p) { return Text(p.debugOutputFiles[3].numbering); }, "1"},
        {6300, "7", [](const PreferenceSet& p) { return Text(p.debugOutputFiles[3].params[0].intValue); }, "7"},
        {6350, "0.25", [](const PreferenceSet& p) { return Text(p.debugOutputFiles[3].params[1].doubleValue); },
         "0.25"}}},
  };
}

class PreferencePagesRoundTripTest : public testing::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    PreferenceDefaultsSet(PreferencesTable);
    PreferenceSet& p = thePreferences;
    p.preferencesDirectory = dir_.path().string();
    p.key = 0;
    p.preferenceUserCount = 1;
    p.preferenceUserIndex = 0;
    p.preferenceUsers[0] = {"alice", Path("Preferences.txt"), false};
    for (DebugOutputFile& record : p.debugOutputFiles) record = DebugOutputFile();
    DebugOutputFile& used = p.debugOutputFiles[3];
    used.description = "Approach equilibrium calculation details";
    used.baseFileName = "AppEq_Detail";
    used.params[0] = DebugOutputParam{"Scan freq", 1, 3, 0.0};
    used.params[1] = DebugOutputParam{"Fraction", 2, 0, 0.5};
    ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
  }

  // Opens the editor, shows each page and changes its fields, then ends with OK or Cancel.
  void EditAndEnd(bool ok) {
    // The Developers page is in the sheet in developer mode.
    thePreferences.developerMode = true;
    WhenShown<CPropertySheet>([ok](CPropertySheet& sheet) {
      for (const PageFields& page : Pages()) {
        SCOPED_TRACE(page.name);
        QWidget* shown = page.show(sheet);
        ASSERT_NE(shown, nullptr);
        for (const Field& field : page.fields) Enter(*shown, field);
      }
      ok ? testing::ClickOk(sheet) : testing::ClickCancel(sheet);
    });
    PreferencesEdit(*profile_);
  }
};

TEST_F(PreferencePagesRoundTripTest, OkStoresEveryFieldAndCancelNone) {
  const PreferenceSet before = thePreferences;
  EditAndEnd(false);
  for (const PageFields& page : Pages())
    for (const Field& field : page.fields)
      EXPECT_EQ(field.read(thePreferences), field.read(before)) << page.name << " " << field.id;

  EditAndEnd(true);
  for (const PageFields& page : Pages()) {
    for (const Field& field : page.fields) {
      EXPECT_NE(field.read(before), field.stored) << page.name << " " << field.id << ": the change shows nothing";
      EXPECT_EQ(field.read(thePreferences), field.stored) << page.name << " " << field.id;
    }
  }
  EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
}

}  // namespace
}  // namespace brunvel
