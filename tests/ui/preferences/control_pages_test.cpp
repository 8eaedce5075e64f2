// The Control and Control extended preference pages: what they show of the
// preferences, what they store back and with which messages, the switching
// between the embedded sheets, and the round trip through the editor and the
// preferences file.
#include <QTabWidget>

#include "config/control_screen_preferences.h"
#include "config/preferences_file.h"
#include "tests/ui/preferences/page_test_support.h"
#include "ui/preferences/preference_control.h"
#include "ui/preferences/preference_control_ext.h"
#include "ui/preferences/preference_fitting.h"
#include "ui/preferences/preference_non_ideality.h"
#include "ui/preferences/preferences_edit.h"

namespace brunvel {
namespace {

using testing::Child;

// Most tests here fill the global preference set, let a page load it, and show the page in a
// sheet, which initialises its controls. They then change controls by id and call OnKillActive,
// which settles the entries, before Store writes the result into a copy of the set. The extended
// page passes the same steps on to the pages embedded in it, so its tests follow them one level
// deeper. The last test runs the whole editor instead and reads the preferences file back. The
// base fixture restores the global set afterwards, so the tests may change it freely.
class ControlPagesTest : public testing::PageTest {
 protected:
  // The base part must run first: it saves the preference set that TearDown puts back. If the
  // values below were assigned before it, they would be saved as the original and leak into later
  // tests.
  void SetUp() override {
    PageTest::SetUp();
    PreferenceSet& p = thePreferences;
    p.weightingChoice = 1;
    p.weightUseError = true;
    p.stdDevAbsorbanceScans = 0.002;
    p.stdDevInterferenceScans = 0.005;
    p.stdDevIntensityScans = 50.0;
    p.stdDevFluorescenceScans = 200.0;
    p.stdDevOtherScans = 1.0;
    p.concUnitsControl = 1;
    p.loadConcInputType = 3;
    // 999 is the stored form of the size that the page shows as "max", so this field tests a
    // conversion in both directions, while 1.5 below is shown as a plain number.
    p.controlScreenSizeX = 999.0f;
    p.controlScreenSizeY = 1.5f;
    p.controlScreenNSigDig = 7;
    p.recentControlFilesMax = 12;
    p.controlFileCopy = true;
    p.numberKCOutputFiles = true;
  }

  // Load comes before the sheet is shown because showing initialises the controls from what was
  // loaded. A test that needs other preferences must therefore set them before calling this. The
  // sheet owns the page, so the returned pointer is valid only while sheet_ holds that sheet.
  CPreferenceControl* OpenControl() {
    auto* page = new CPreferenceControl;
    page->Load(thePreferences);
    sheet_ = testing::SheetShown(page);
    return page;
  }
  static std::string Text(QWidget& page, int id) { return Child<QLineEdit>(page, id)->text().toStdString(); }
  static void TextPut(QWidget& page, int id, const char* text) { Child<QLineEdit>(page, id)->setText(text); }
  // QAbstractButton is the common base of check boxes and radio buttons, so one helper serves
  // both.
  static bool Checked(QWidget& page, int id) { return Child<QAbstractButton>(page, id)->isChecked(); }

  // Keeps the shown page alive for the whole test. It is destroyed with the fixture object, after
  // TearDown but before the base fixture's members.
  std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(ControlPagesTest, ControlPageShowsThePreferences) {
  CPreferenceControl* page = OpenControl();
  EXPECT_TRUE(Checked(*page, CPreferenceControl::kWeightByType));
  EXPECT_TRUE(Checked(*page, CPreferenceControl::kUseScanErrorsCheck));
  EXPECT_FALSE(Child<QWidget>(*page, CPreferenceControl::kWeightPlateau)->isEnabled());
  EXPECT_EQ(Text(*page, CPreferenceControl::kAbsorbanceStdDevEdit), "0.002");
  EXPECT_EQ(Text(*page, CPreferenceControl::kIntensityStdDevEdit), "50");
  EXPECT_TRUE(Checked(*page, CPreferenceControl::kMolPerL));
  EXPECT_TRUE(Checked(*page, CPreferenceControl::kRatioInput));
  EXPECT_EQ(Text(*page, CPreferenceControl::kSizeX), "max");
  EXPECT_EQ(Text(*page, CPreferenceControl::kSizeY), "1.5");
  EXPECT_EQ(Text(*page, CPreferenceControl::kSignificantFigures), "7");
  EXPECT_EQ(Text(*page, CPreferenceControl::kRecentEdit), "12");
  EXPECT_TRUE(Checked(*page, CPreferenceControl::kNumberedCopyCheck));
  EXPECT_TRUE(Checked(*page, CPreferenceControl::kNumberKineticsOutputCheck));
  EXPECT_FALSE(Checked(*page, CPreferenceControl::kMissingModelLookupCheck));
  testing::Screenshot(*sheet_, "preference_control");

  // Leaving an untouched page must raise no message, and the values must survive the trip through
  // text: 999 is shown as "max" and is stored as 999 again.
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_TRUE(MessageTexts().empty());
  PreferenceSet stored = thePreferences;
  page->Store(stored);
  EXPECT_EQ(stored.controlScreenSizeX, 999.0f);
  EXPECT_EQ(stored.controlScreenNSigDig, 7);
  EXPECT_EQ(stored.weightingChoice, 1);
  EXPECT_EQ(stored.concUnitsControl, 1);
  EXPECT_EQ(stored.loadConcInputType, 3);
}

// None of these three numbers has a button of its own. Weighting 3 falls back to a checked "No
// weighting", whereas units 2 and input type 1 leave both of their radio buttons unchecked. Store
// writes 0 in all three cases, so merely visiting the page changes such values.
TEST_F(ControlPagesTest, ValuesItCannotShowAreStoredAsItsDefaults) {
  thePreferences.weightingChoice = 3;
  thePreferences.concUnitsControl = 2;
  thePreferences.loadConcInputType = 1;
  CPreferenceControl* page = OpenControl();
  EXPECT_TRUE(Checked(*page, CPreferenceControl::kNoWeighting)) << "\"No weighting\"";
  EXPECT_FALSE(Checked(*page, CPreferenceControl::kMolPerL));
  EXPECT_FALSE(Checked(*page, CPreferenceControl::kGPerL));
  EXPECT_FALSE(Checked(*page, CPreferenceControl::kRatioInput));
  EXPECT_FALSE(Checked(*page, CPreferenceControl::kAbsoluteInput));
  ASSERT_TRUE(page->OnKillActive());
  PreferenceSet stored = thePreferences;
  page->Store(stored);
  EXPECT_EQ(stored.weightingChoice, 0);
  EXPECT_EQ(stored.concUnitsControl, 0);
  EXPECT_EQ(stored.loadConcInputType, 0);
}

// Six entries are changed but only three messages appear. "MAX" is accepted in capitals as 999,
// and 5000 recent files become 999 without a message. The size 5.5 becomes 1, not the earlier 1.5,
// and 24 significant figures become 9, not the earlier 7, so a refused entry does not bring back
// the loaded value.
TEST_F(ControlPagesTest, UnusableEntriesAreReplacedWithTheirMessages) {
  CPreferenceControl* page = OpenControl();
  TextPut(*page, CPreferenceControl::kIntensityStdDevEdit, "");
  TextPut(*page, CPreferenceControl::kOtherStdDevEdit, "-2");
  TextPut(*page, CPreferenceControl::kSizeX, "MAX");
  TextPut(*page, CPreferenceControl::kSizeY, "5.5");
  TextPut(*page, CPreferenceControl::kSignificantFigures, "24");
  TextPut(*page, CPreferenceControl::kRecentEdit, "5000");
  EXPECT_TRUE(page->OnKillActive()) << "the page can always be left";
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kStdDevBlankMessage, kScreenSizeMessage,
                                                      kSignificantFiguresMessage}));
  PreferenceSet stored = thePreferences;
  page->Store(stored);
  // The blank deviation becomes 1/3000, which has no exact binary form, so this comparison allows
  // for rounding; the other expected values are compared exactly.
  EXPECT_DOUBLE_EQ(stored.stdDevIntensityScans, 1.0 / 3000.0);
  EXPECT_EQ(stored.stdDevOtherScans, 1.0);
  EXPECT_EQ(stored.stdDevAbsorbanceScans, 0.002) << "the others keep their values";
  EXPECT_EQ(stored.stdDevFluorescenceScans, 200.0);
  EXPECT_EQ(stored.controlScreenSizeX, 999.0f);
  EXPECT_EQ(stored.controlScreenSizeY, 1.0f);
  EXPECT_EQ(stored.controlScreenNSigDig, 9);
  EXPECT_EQ(stored.recentControlFilesMax, 999);
}

// An output page as the fit-output pages register; it keeps its value in a
// word of the record that those pages leave alone.
class FakeOutputPage : public CPreferencePage {
 public:
  FakeOutputPage() : CPreferencePage("Fake") {}
  // Any nonzero word loads as true, but Store writes only 1 or 0.
  void Load(const PreferenceSet& set) override { produce = set.reportOutput.KIND != 0; }
  void Store(PreferenceSet& set) const override { set.reportOutput.KIND = produce ? 1 : 0; }
  void OnInitDialog() override { ++initialised; }
  // Setting produce here makes the call visible in the stored record: a word that was 0 becomes 1
  // only if the host page passed on both the leaving and the Store.
  bool OnKillActive() override {
    ++left;
    produce = true;
    return true;
  }
  bool produce = false;
  int initialised = 0;
  int left = 0;
};

TEST_F(ControlPagesTest, ExtendedPageHostsTheAdvancedSheet) {
  thePreferences.sRatioDefaultLimit = 0.25;
  thePreferences.DRatioDefaultLimit = 4.0;
  thePreferences.maxIterations = 77;
  auto* page = new CPreferenceControlExt;
  page->Load(thePreferences);
  sheet_ = testing::SheetShown(page);
  QTabWidget* advanced = page->advancedSheet();
  ASSERT_EQ(advanced->count(), 6);
  EXPECT_EQ(advanced->tabText(0), "Error estimation control");
  EXPECT_EQ(advanced->tabText(1), "Claverie control");
  EXPECT_EQ(advanced->tabText(2), "Kinetics/equilibrium control");
  EXPECT_EQ(advanced->tabText(3), "Fitting");
  EXPECT_EQ(advanced->tabText(4), "Simulating");
  EXPECT_EQ(advanced->tabText(5), "Non-ideality");
  EXPECT_TRUE(advanced->isVisible());
  EXPECT_FALSE(page->outputsSheet()->isVisible());
  EXPECT_TRUE(Child<QWidget>(*page, CPreferenceControlExt::kOutputsButton)->isEnabled())
      << "the fit-output pages are registered at start-up";
  testing::Screenshot(*sheet_, "preference_control_extended");

  // The Non-ideality tab is opened before its page is looked up and changed; Fitting and
  // Simulating stay unopened for the last check.
  advanced->setCurrentIndex(5);
  auto* limits = page->findChild<CPreferenceNonIdeality*>();
  ASSERT_NE(limits, nullptr);
  // With no species of its own to list, the page gets a single default row, and the two default
  // limits of the set travel through index 0 of its arrays.
  EXPECT_EQ(limits->speciesNames, std::vector<std::string>{CPreferenceControlExt::kDefaultSpeciesName});
  EXPECT_EQ(limits->minSRatio[0], 0.25);
  limits->maxDRatio[0] = 8.0;
  // Leaving the page reads the limits back from the grid, so the new 8.0 must be put into the
  // cells first; otherwise the old 4.0 there would replace it.
  limits->GridFill();
  EXPECT_TRUE(page->OnKillActive());
  EXPECT_FALSE(advanced->isVisible());
  PreferenceSet stored = thePreferences;
  page->Store(stored);
  EXPECT_EQ(stored.DRatioDefaultLimit, 8.0);
  EXPECT_EQ(stored.sRatioDefaultLimit, 0.25);
  EXPECT_EQ(stored.maxIterations, 77) << "the unopened Fitting and Simulating pages keep the rest";
}

TEST_F(ControlPagesTest, OutputsSheetIsChosenByItsButton) {
  FakeOutputPage* made = nullptr;
  // Before the program's own output pages, which are registered at start-up.
  CPreferenceControlExt::PageRegister(CPreferenceControlExt::Sheet::kOutputs, -1, [&made] {
    made = new FakeOutputPage;
    return made;
  });
  auto* page = new CPreferenceControlExt;
  page->Load(thePreferences);
  auto sheet = std::make_unique<CPropertySheet>("User preferences");
  sheet->AddPage(new CPreferenceControl);
  sheet->AddPage(page);
  sheet->show();
  ASSERT_TRUE(sheet->SetActivePage(1));
  auto* outputs = Child<QRadioButton>(*page, CPreferenceControlExt::kOutputsButton);
  ASSERT_TRUE(outputs->isEnabled());
  outputs->click();
  EXPECT_TRUE(page->outputsSheet()->isVisible());
  EXPECT_FALSE(page->advancedSheet()->isVisible());
  EXPECT_EQ(made->initialised, 1);
  // Switching to the other page must reach the embedded page as well, hence left is 1. Coming back
  // shows the same sheet again without a second initialisation.
  ASSERT_TRUE(sheet->SetActivePage(0));
  EXPECT_EQ(made->left, 1);
  ASSERT_TRUE(sheet->SetActivePage(1));
  EXPECT_TRUE(page->outputsSheet()->isVisible()) << "the radio button decides";
  EXPECT_EQ(made->initialised, 1);
  PreferenceSet stored = thePreferences;
  page->Store(stored);
  EXPECT_EQ(stored.reportOutput.KIND, 1);
}

TEST_F(ControlPagesTest, EditorRoundTripThroughThePreferencesFile) {
  PreferenceSet& p = thePreferences;
  p.preferenceUserCount = 1;
  p.preferenceUserIndex = 0;
  // The user's preferences file lies in the test's temporary folder, so the editor writes there
  // and PreferenceFileRead below finds it for user 0.
  p.preferenceUsers[0] = {"alice", Path("Preferences.txt"), false};
  p.defPathData = p.actualPathData = Path("data");
  p.defPathModel = p.actPathModel = Path("models");
  // The callback has to be set up before PreferencesEdit, which shows the sheet and returns only
  // once it is closed. It plays the user: it opens the page, edits three controls and clicks OK.
  testing::WhenShown<CPropertySheet>([](CPropertySheet& sheet) {
    int control = -1;
    for (int i = 0; i < sheet.PageCount(); ++i)
      if (sheet.Page(i)->caption() == "Control") control = i;
    ASSERT_EQ(control, 4) << "after General, Preprocessor, dc/dt and WDA, and Quorbin";
    EXPECT_EQ(sheet.Page(2)->caption(), "dc/dt and WDA");
    EXPECT_EQ(sheet.Page(5)->caption(), "Control extended");
    ASSERT_TRUE(sheet.SetActivePage(control));
    QWidget& page = *sheet.Page(control);
    Child<QLineEdit>(page, CPreferenceControl::kSizeY)->setText("2");
    Child<QRadioButton>(page, CPreferenceControl::kGPerL)->setChecked(true);
    Child<QLineEdit>(page, CPreferenceControl::kFluorescenceStdDevEdit)->setText("150");
    testing::ClickOk(sheet);
  });
  PreferencesEdit(*profile_);
  EXPECT_EQ(p.controlScreenSizeY, 2.0f);
  EXPECT_EQ(p.concUnitsControl, 0);
  EXPECT_EQ(p.stdDevFluorescenceScans, 150.0);

  // The values in memory are spoilt so that the checks below can pass only if the file supplies
  // them. Width was not edited in the sheet, yet it must return from 1 to 999, which shows that
  // untouched values are written too.
  p.controlScreenSizeY = 1.0f;
  p.stdDevFluorescenceScans = 1.0;
  p.controlScreenSizeX = 1.0f;
  std::string data, model;
  ASSERT_TRUE(PreferenceFileRead(0, dir_.path().string(), data, model, *profile_));
  EXPECT_EQ(p.controlScreenSizeY, 2.0f);
  EXPECT_EQ(p.controlScreenSizeX, 999.0f);
  EXPECT_EQ(p.stdDevFluorescenceScans, 150.0);
  EXPECT_EQ(p.concUnitsControl, 0);
}

}  // namespace
}  // namespace brunvel
