// The error-estimation page: the method it opens with and the controls it
// enables, what leaving stores with its warnings, and the hidden developer
// button in the preferences.
#include "ui/control/error_est_params.h"

#include <memory>

#include "core/data/values/core_capacities.h"
#include "files/control/control_file_record.h"
#include "screens/control/control_screen_model.h"
#include "tests/ui/preferences/page_test_support.h"

namespace brunvel {
namespace {

using testing::Child;

// Tests drive a page shown on a sheet: they reach its controls by id, leave the page through
// OnKillActive, then read what landed in `data` and which messages MessageTexts collected. The
// messages add up over a test, so a later check counts on top of the earlier ones.
class ErrorEstPageTest : public testing::PageTest {
 protected:
  // The data is filled in before SheetShown, since the page's controls start from it. The noise
  // starts as NO_VALUE, so a test that needs one types it. Assigning `sheet_` destroys the sheet
  // of an earlier call, so pointers from that call must not be used after the next one.
  CErrorEstParams* Open(int32_t method, bool fstat, int32_t nSubsets, double confidence = 0.95) {
    auto* page = new CErrorEstParams;
    page->data.errEstMethod = method;
    page->data.fStatistics = fstat;
    page->data.nSubsets = nSubsets;
    page->data.confidenceLevel = confidence;
    page->data.noiseStdDev = NO_VALUE;
    sheet_ = testing::SheetShown(page);
    return page;
  }
  static bool Enabled(QWidget& page, int id) { return Child<QWidget>(page, id)->isEnabled(); }
  static QString Text(QWidget& page, int id) { return Child<QLineEdit>(page, id)->text(); }

  std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(ErrorEstPageTest, FStatisticsSwitchOpensItsMethodAndLeavingStoresIt) {
  // The stored method is bootstrap, but the F-statistics switch is on, and the switch decides
  // which radio button is checked.
  CErrorEstParams* page = Open(kBootstrap, true, 5);
  EXPECT_TRUE(Child<QRadioButton>(*page, CErrorEstParams::kFStatisticsRadio)->isChecked());
  for (int id : {CErrorEstParams::kConfidenceEdit, CErrorEstParams::kMaxTriesEdit, CErrorEstParams::kConfidenceErrorEdit, CErrorEstParams::kMolarMassIncrementEdit, CErrorEstParams::kAux2IncrementEdit,
                 CErrorEstParams::kBrunvelFRadio, CErrorEstParams::kIncrementsGroup})
    EXPECT_TRUE(Enabled(*page, id)) << id;
  // The fits and noise boxes belong to the resampling methods, so they stay disabled even though
  // five fits were stored.
  for (int id : {CErrorEstParams::kAdditionalFitsEdit, CErrorEstParams::kNoiseEdit}) EXPECT_FALSE(Enabled(*page, id)) << id;
  testing::Screenshot(*sheet_, "error_est_params");
  // OnKillActive moves the controls into `data`, and true means the page may be left. Here it
  // turns the stored kBootstrap into kFStatistics, so the method and the switch agree afterwards.
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.errEstMethod, kFStatistics);
  EXPECT_TRUE(page->data.fStatistics);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ErrorEstPageTest, BootstrapOffersTenFitsForZeroAndKeepsAnEmptyBox) {
  // Zero fits is no usable count for bootstrap, so choosing the method fills the box with 10.
  CErrorEstParams* page = Open(kNoErrorEstimation, false, 0);
  Child<QRadioButton>(*page, CErrorEstParams::kBootstrapRadio)->click();
  EXPECT_EQ(Text(*page, CErrorEstParams::kAdditionalFitsEdit), "10");
  EXPECT_TRUE(Enabled(*page, CErrorEstParams::kAdditionalFitsEdit));
  EXPECT_FALSE(Enabled(*page, CErrorEstParams::kConfidenceEdit));

  // A count of -1 stands for an empty box. It is not replaced by 10 as zero is, and leaving with
  // the box still empty stores -1 again without holding the user back.
  CErrorEstParams* empty = Open(kNoErrorEstimation, false, -1);
  Child<QRadioButton>(*empty, CErrorEstParams::kBootstrapRadio)->click();
  EXPECT_EQ(Text(*empty, CErrorEstParams::kAdditionalFitsEdit), "");
  ASSERT_TRUE(empty->OnKillActive());
  EXPECT_EQ(empty->data.nSubsets, -1);
  EXPECT_EQ(empty->data.errEstMethod, kBootstrap);
}

TEST_F(ErrorEstPageTest, NoMethodClearsFitsAndNoiseWhateverTheBoxesShow) {
  // The page starts with 12 fits and gets a typed noise of 0.02. Choosing no method must discard
  // both on leaving, so `data` ends with 0 fits and NO_VALUE and no leftover of the earlier
  // method.
  CErrorEstParams* page = Open(kMonteCarlo, false, 12);
  Child<QLineEdit>(*page, CErrorEstParams::kNoiseEdit)->setText("0.02");
  Child<QRadioButton>(*page, CErrorEstParams::kNoErrorEstimationRadio)->click();
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.errEstMethod, kNoErrorEstimation);
  EXPECT_EQ(page->data.nSubsets, 0);
  EXPECT_EQ(page->data.noiseStdDev, NO_VALUE);
}

// The noise warning keeps the sheet open on the box it names (the sheet's OK
// does not close it), once: a typed noise then leaves, as does a second OK
// without one, told no more.
TEST_F(ErrorEstPageTest, WarningsForMonteCarloWithoutNoiseAndAClampedConfidence) {
  CErrorEstParams* page = Open(kMonteCarlo, false, 10);
  QLineEdit& noise = *Child<QLineEdit>(*page, CErrorEstParams::kNoiseEdit);
  // A noise of zero counts as no noise given, so OK raises the warning just as an empty box would.
  noise.setText("0");
  testing::ClickOk(*sheet_);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0].rfind("Warning: You requested Monte Carlo", 0), 0u);
  EXPECT_TRUE(sheet_->isVisible()) << "the warning closed the sheet";
  EXPECT_EQ(sheet_->focusWidget(), &noise);
  // The same page now leaves without a message: the count of two checked further down is made of
  // this page's first warning and the one of the next page.
  noise.setText("0.003");
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.noiseStdDev, 0.003);

  // The warning is remembered per page, so a fresh page warns again. Its first OnKillActive
  // returns false and its second returns true in silence, which brings the total to two messages.
  CErrorEstParams* stays = Open(kMonteCarlo, false, 10);
  EXPECT_FALSE(stays->OnKillActive());
  EXPECT_TRUE(stays->OnKillActive()) << "the user chose to go on without noise";
  ASSERT_EQ(MessageTexts().size(), 2u);

  // A confidence of 0.5 lies below the lower limit, so it is raised to 0.6827. Unlike the noise
  // warning this one does not hold the page: the first call returns true, and both the data and
  // the box show the new value.
  CErrorEstParams* fstat = Open(kFStatistics, true, 0, 0.5);
  ASSERT_TRUE(fstat->OnKillActive());
  ASSERT_EQ(MessageTexts().size(), 3u);
  EXPECT_EQ(MessageTexts()[2], "Confidence level must be from 0.6827 - 0.999; it has been changed to 0.6827");
  EXPECT_EQ(fstat->data.confidenceLevel, 0.6827);
  EXPECT_EQ(Text(*fstat, CErrorEstParams::kConfidenceEdit), "0.6827");
}

TEST_F(ErrorEstPageTest, TestGridButtonOnlyWithTheControlScreenInDeveloperMode) {
  thePreferences.developerMode = true;
  // Developer mode alone is not enough: a page without a `testGrid` callback, as in the
  // preferences, keeps the button hidden.
  CErrorEstParams* preferences = Open(kNoErrorEstimation, false, 0);
  EXPECT_FALSE(Child<QWidget>(*preferences, CErrorEstParams::kTestGridButton)->isVisible());

  auto* page = new CErrorEstParams;
  int shown = 0;
  // The sum tells the outcomes apart: one call with the typed 0.5 gives 1, a second call would
  // give 2, and a call with the stored 0.03 would give 100. The click must therefore read the box
  // first, without the page having been left.
  page->testGrid = [&shown](const ErrorEstPageData& data) { shown += data.increments[0].value == 0.5 ? 1 : 100; };
  page->data.increments[0].value = 0.03;
  sheet_ = testing::SheetShown(page);
  ASSERT_TRUE(Child<QWidget>(*page, CErrorEstParams::kTestGridButton)->isVisible());
  Child<QLineEdit>(*page, CErrorEstParams::kMolarMassIncrementEdit)->setText("0.5");
  Child<QPushButton>(*page, CErrorEstParams::kTestGridButton)->click();
  EXPECT_EQ(shown, 1);  // the page's own increments
}

TEST_F(ErrorEstPageTest, PreferencesRoundTripKeepsTheIncrementsFlags) {
  PreferenceSet& p = thePreferences;
  p.FIncMb = {0.01, true};
  p.FIncM = {0.03, false};
  p.errEstMethod = kMonteCarlo;
  p.FStatistics = false;
  p.nSubsets = 7;
  // This page is never shown, so Load and Store are tested on the page's data alone, without
  // controls in between.
  CErrorEstParams page;
  page.Load(p);
  PreferenceSet stored = p;
  // The copy's increment is cleared so that 0.01 and its absolute flag can come back only through
  // Store.
  stored.FIncMb = {};
  page.Store(stored);
  EXPECT_TRUE(stored.FIncMb.absolute);
  EXPECT_EQ(stored.FIncMb.value, 0.01);
  EXPECT_EQ(stored.errEstMethod, kMonteCarlo);
  EXPECT_EQ(stored.nSubsets, 7);
}

// The noise box the preferences enable for Monte Carlo keeps its value for
// the session, and a reset control record starts with it.
TEST_F(ErrorEstPageTest, PreferencesNoiseIsKeptAndResetRecordsStartWithIt) {
  thePreferences.errEstMethod = kMonteCarlo;
  thePreferences.monteCarloStdDev = NO_VALUE;
  auto* page = new CErrorEstParams;
  // Load comes before the sheet is shown so that the boxes start from the preferences; a noise of
  // NO_VALUE appears as an empty box.
  page->Load(thePreferences);
  sheet_ = testing::SheetShown(page);
  EXPECT_EQ(Text(*page, CErrorEstParams::kNoiseEdit), "");
  ASSERT_TRUE(Enabled(*page, CErrorEstParams::kNoiseEdit));
  Child<QLineEdit>(*page, CErrorEstParams::kNoiseEdit)->setText("0.004");
  // Two steps carry the typed noise: OnKillActive takes it from the box into `data`, and Store
  // takes it from there into the preferences. Store without the first step would not see 0.004.
  ASSERT_TRUE(page->OnKillActive());
  page->Store(thePreferences);
  EXPECT_EQ(thePreferences.monteCarloStdDev, 0.004);

  // A second page and a reset record both read the noise from the preferences, which shows that it
  // does not live in the first page.
  auto again = std::make_unique<CErrorEstParams>();
  again->Load(thePreferences);
  EXPECT_EQ(again->data.noiseStdDev, 0.004);
  ControlScreenModel screen(thePreferences);
  screen.ControlDataReset();
  EXPECT_EQ(screen.record().monteCarloStdDev, 0.004);
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

TEST_F(ErrorEstPageTest, OtherConfidenceLevelsTakeTheNewOneOnlyOnYes) {
  for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
    // Of the levels set here, 0.9 differs from the record's 0.95 and is counted; 0.95 matches.
    // Levels left at 0.0 and the one at NO_VALUE are not counted, so the question speaks of 1
    // variable.
    auto record = std::make_unique<ControlFileRecord>();
    record->confidenceLevel = 0.95;
    record->KeqFStatConfLev[0] = 0.9;
    record->KeqFStatConfLev[1] = 0.95;
    record->yOffsetFStatConfLev[31] = NO_VALUE;
    // The answer is queued before the call because the question is asked and answered inside it.
    answerer_.nextMessageAnswer(answer);
    // Messages from the first round remain in the list, so each round compares with the count just
    // before its own question.
    const size_t before = MessageTexts().size();
    ConfidenceLevelsOffer(*record);
    ASSERT_EQ(MessageTexts().size(), before + 1);
    EXPECT_EQ(MessageTexts().back().rfind("WARNING: there are 1 variables", 0), 0u);
    // Yes turns 0.9 into 0.95 and No leaves it. In both rounds the zero and NO_VALUE entries keep
    // their values, so an unset level never gains one.
    EXPECT_EQ(record->KeqFStatConfLev[0], answer == PromptAnswer::Yes ? 0.95 : 0.9);
    EXPECT_EQ(record->KeqFStatConfLev[2], 0.0);
    EXPECT_EQ(record->yOffsetFStatConfLev[31], NO_VALUE);
  }
  auto none = std::make_unique<ControlFileRecord>();
  none->confidenceLevel = 0.95;
  const size_t before = MessageTexts().size();
  ConfidenceLevelsOffer(*none);
  EXPECT_EQ(MessageTexts().size(), before);  // nothing to offer, no question
}

}  // namespace
}  // namespace brunvel
