// The "Minima" page: what it shows of the record, the dc/dt list and the
// schedule, its enabling, its refusals, what it stores back, and its place in
// the preferences' Outputs sheet.
#include "ui/control/fitting_outputs_minimum.h"

#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <cstring>

#include "core/fit/report/scan_pair_number.h"
#include "tests/ui/preferences/page_test_support.h"
#include "ui/control/fit_sheet_pages.h"
#include "ui/preferences/preference_control_ext.h"

namespace brunvel {
namespace {

using testing::Child;

// Loads the page from an output record, a control file path, a dc/dt list and a schedule of 16
// scan pair numbers, shows it in a sheet and works its boxes. A page is loaded before it is shown,
// and OnKillActive checks its texts before anything is stored back. The last test takes the same
// page through the preferences' Outputs sheet, where passing through unchanged must not alter the
// stored values.
class MinimaPageTest : public testing::PageTest {
 protected:
  // The returned pointer is for use while sheet_ lives, which holds the sheet showing the page. A
  // test that wants other record values must set them in record_ before calling this.
  CFittingOutputsMinimum* Open(const std::string& path = "/runs/run7.abc") {
    auto* page = new CFittingOutputsMinimum;
    // 0 stands for the first pair and -3 for the last; a positive number is an explicit pair
    // counted from zero.
    const int32_t list[] = {0, -3, 4};
    page->SettingsLoad(record_, path, 3, list, schedule_);
    sheet_ = testing::SheetShown(page);
    return page;
  }
  static QString Text(QWidget& page, int id) { return Child<QLineEdit>(page, id)->text(); }
  static bool Enabled(QWidget& page, int id) { return Child<QWidget>(page, id)->isEnabled(); }

  OUTPUTSWITCHTYPE record_{};
  // Forms such as N-3 are kept as encoded integers, while plain pair numbers stand for themselves.
  // The position in the array is also the offset of the box from kScheduleFirst.
  std::array<int32_t, 16> schedule_{ScanPairNumberParse("N"), ScanPairNumberParse("N-3"), 1, 2,
                                    ScanPairNumberParse("N/2"), 0, 0, 0,
                                    ScanPairNumberParse("2N/3+1"), 0, 0, 0,
                                    3, 4, 5, 0};
  std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(MinimaPageTest, ShowsTheRecordTheDcdtListAndTheSchedule) {
  record_.NUMBERSEQ = 0;
  CFittingOutputsMinimum* page = Open();
  EXPECT_TRUE(Child<QCheckBox>(*page, CFittingOutputsMinimum::kIncludeDcdtCheck)->isChecked());
  // The 0 and -3 in the list tick First and Last. The code for the middle pair, -2, is absent, so
  // that box stays clear.
  EXPECT_TRUE(Child<QCheckBox>(*page, CFittingOutputsMinimum::kFirstPairCheck)->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(*page, CFittingOutputsMinimum::kLastPairCheck)->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(*page, CFittingOutputsMinimum::kMiddlePairCheck)->isChecked());
  // The list holds 4, counted from zero, and the box counts from one, so it shows 5.
  EXPECT_EQ(Text(*page, CFittingOutputsMinimum::kExplicitPairFirst), "5");
  EXPECT_EQ(Text(*page, CFittingOutputsMinimum::kExplicitPairFirst + 1), "");
  EXPECT_EQ(Text(*page, CFittingOutputsMinimum::kScheduleFirst), "N");
  EXPECT_EQ(Text(*page, CFittingOutputsMinimum::kScheduleFirst + 1), "N-3");
  EXPECT_EQ(Text(*page, CFittingOutputsMinimum::kScheduleFirst + 4), "N/2");
  EXPECT_EQ(Text(*page, CFittingOutputsMinimum::kScheduleFirst + 8), "2N/3+1");
  EXPECT_EQ(Text(*page, CFittingOutputsMinimum::kScheduleFirst + 5), "0");
  // The loaded schedule goes with the "Selected" choice, so its boxes are open and those of the
  // other choices are closed.
  EXPECT_TRUE(Child<QRadioButton>(*page, CFittingOutputsMinimum::kSelectedRadio)->isChecked());
  EXPECT_TRUE(Enabled(*page, CFittingOutputsMinimum::kScheduleFirst));
  EXPECT_FALSE(Enabled(*page, CFittingOutputsMinimum::kEveryNthEdit));
  EXPECT_FALSE(Enabled(*page, CFittingOutputsMinimum::kGramUnitsRadio));
  // The example name is built from the path without its folder and extension: /runs/run7.abc gives
  // run7.
  EXPECT_EQ(Child<QTextEdit>(*page, CFittingOutputsMinimum::kExampleText)->toPlainText(), "run7_rr.min");
  testing::Screenshot(*sheet_, "fitting_outputs_minimum");

  Child<QCheckBox>(*page, CFittingOutputsMinimum::kNumberSequentiallyCheck)->click();
  EXPECT_EQ(Child<QTextEdit>(*page, CFittingOutputsMinimum::kExampleText)->toPlainText(), "run7_rrMinnnn.txt");
}

// The brief form closes the pair choices and their boxes whatever is selected. Without it, the
// selected radio button alone decides which boxes are open.
TEST_F(MinimaPageTest, BriefFormAndTheChoicesEnableTheirBoxes) {
  CFittingOutputsMinimum* page = Open();
  Child<QCheckBox>(*page, CFittingOutputsMinimum::kBriefFormCheck)->click();
  for (int id :
       std::initializer_list<int>{CFittingOutputsMinimum::kAllPairsRadio, CFittingOutputsMinimum::kEveryNthRadio, CFittingOutputsMinimum::kUniformRadio, CFittingOutputsMinimum::kSelectedRadio, CFittingOutputsMinimum::kScheduleFirst,
                                  CFittingOutputsMinimum::kScheduleFirst + 11, CFittingOutputsMinimum::kEveryNthEdit, CFittingOutputsMinimum::kUniformCountEdit, CFittingOutputsMinimum::kUniformLabel})
    EXPECT_FALSE(Enabled(*page, id)) << id;
  // The selection must survive the brief form, so unticking it reopens the schedule and not the
  // boxes of another choice.
  Child<QCheckBox>(*page, CFittingOutputsMinimum::kBriefFormCheck)->click();  // back to the state of "Selected"
  EXPECT_TRUE(Enabled(*page, CFittingOutputsMinimum::kScheduleFirst));
  EXPECT_FALSE(Enabled(*page, CFittingOutputsMinimum::kUniformCountEdit));

  Child<QRadioButton>(*page, CFittingOutputsMinimum::kUniformRadio)->click();
  EXPECT_TRUE(Enabled(*page, CFittingOutputsMinimum::kUniformCountEdit));
  EXPECT_FALSE(Enabled(*page, CFittingOutputsMinimum::kScheduleFirst));
  Child<QRadioButton>(*page, CFittingOutputsMinimum::kAllPairsRadio)->click();
  EXPECT_FALSE(Enabled(*page, CFittingOutputsMinimum::kUniformCountEdit));
  EXPECT_EQ(Text(*page, CFittingOutputsMinimum::kScheduleFirst), "");  // "All" empties the schedule
}

// OnKillActive refuses to leave the page while a text cannot be read, and its message names the
// box. Once the text is corrected, SettingsStore returns the page's values.
TEST_F(MinimaPageTest, RefusesAnUnusableTextNamingItsBoxThenStoresTheCorrectedPage) {
  CFittingOutputsMinimum* page = Open();
  // The divisor is missing, so this cannot be read as a scan pair number.
  Child<QLineEdit>(*page, CFittingOutputsMinimum::kScheduleFirst + 6)->setText("N/");
  EXPECT_FALSE(page->OnKillActive());
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_NE(MessageTexts()[0].find("Mid Show"), std::string::npos);

  // Blanks around and inside the expression are accepted and must give the same number as "N/4".
  Child<QLineEdit>(*page, CFittingOutputsMinimum::kScheduleFirst + 6)->setText(" N / 4 ");
  Child<QLineEdit>(*page, CFittingOutputsMinimum::kScheduleFirst)->clear();
  Child<QCheckBox>(*page, CFittingOutputsMinimum::kMiddlePairCheck)->click();  // Middle
  ASSERT_TRUE(page->OnKillActive());
  // The targets start out zeroed and apart from the fixture's members, so the expected nonzero
  // values can only come from the page.
  OUTPUTSWITCHTYPE record{};
  int32_t count = 0;
  int32_t list[kMinimumDcdtCapacity] = {};
  std::array<int32_t, 16> schedule{};
  page->SettingsStore(record, count, list, schedule);
  EXPECT_EQ(schedule[6], ScanPairNumberParse("N/4"));
  // An emptied box is stored as 0, the value of an unused place, while the untouched N/2 comes
  // back exactly as loaded.
  EXPECT_EQ(schedule[0], 0);
  EXPECT_EQ(schedule[4], schedule_[4]);
  ASSERT_EQ(count, 4);
  // The ticked pairs come first, in the order first, middle, last, followed by the explicit pair,
  // which 5 on screen turns back into 4.
  EXPECT_EQ((std::array<int32_t, 4>{list[0], list[1], list[2], list[3]}), (std::array<int32_t, 4>{0, -2, -3, 4}));
}

// Nothing is edited here: the values go into the preferences control, through the Minima tab and
// out again, and must come back the same.
TEST_F(MinimaPageTest, PreferencesOutputsSheetHoldsThePageAndKeepsUnchangedValues) {
  InstallFitSheetPages();
  PreferenceSet& p = thePreferences;
  p.minOutput = OUTPUTSWITCHTYPE{};
  // These nonzero values make the comparison at the end fail if the page stored a blank record.
  p.minOutput.KIND = 2;
  p.minOutput.PRODUCE = 1;
  p.minOutput.PRODUCE2 = 1;
  std::copy(schedule_.begin(), schedule_.end(), std::begin(p.minScanPairPrint));
  // A copy, taken after the values are set, while p refers to the shared preferences themselves.
  const PreferenceSet before = p;

  auto* ext = new CPreferenceControlExt;
  ext->Load(p);
  sheet_ = testing::SheetShown(ext);
  Child<QRadioButton>(*ext, CPreferenceControlExt::kOutputsButton)->click();
  QTabWidget* outputs = ext->outputsSheet();
  // Stays -1 if there is no such tab, which the assertion catches before the index is used. The
  // tab is found by its title, so its position does not matter.
  int minima = -1;
  for (int i = 0; i < outputs->count(); ++i)
    if (outputs->tabText(i) == "Minima") minima = i;
  ASSERT_GE(minima, 0);
  outputs->setCurrentIndex(minima);
  // The preferences belong to no particular control file, so a placeholder takes the place of the
  // file name.
  EXPECT_EQ(Child<QTextEdit>(*outputs->widget(minima), CFittingOutputsMinimum::kExampleText)->toPlainText(), "<control file name>_rr.min");
  testing::Screenshot(*sheet_, "preferences_outputs_minima");
  // The sheet must accept its pages before Store is called, as with the single page above.
  ASSERT_TRUE(ext->OnKillActive());
  PreferenceSet after = before;
  ext->Store(after);
  // Compares the whole record byte by byte, so a change in a field the page does not show would be
  // noticed too.
  EXPECT_EQ(std::memcmp(&after.minOutput, &before.minOutput, sizeof(OUTPUTSWITCHTYPE)), 0);
  EXPECT_TRUE(std::equal(std::begin(after.minScanPairPrint), std::end(after.minScanPairPrint), schedule_.begin()));
}

}  // namespace
}  // namespace brunvel
