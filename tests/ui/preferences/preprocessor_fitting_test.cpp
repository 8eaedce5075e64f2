// The Preprocessor and Fitting pages: corrections with their messages, the
// radio and symbol conversions, and what leaving the page stores.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "ui/preferences/preference_fitting.h"
#include "ui/preferences/preferences_preprocessor.h"
#include "tests/ui/preferences/page_test_support.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

using testing::Child;

// Exercises two preference pages through their controls and compares what they show, correct and
// store. A test sets fields of the shared thePreferences, then calls Open, which loads them into a
// new page and shows it in a sheet. OnKillActive takes the typed values into the page's
// settings(), correcting or refusing them with a message, and Store then copies the result to the
// preferences. Values must therefore be set before Open, and OnKillActive must come before Store.
// Some checks bypass the controls and call the pages' conversion and step functions directly.
class PreprocessorPageTest : public testing::PageTest {
 protected:
  // Loads before showing, so the controls come up with the values the test has set. The page
  // pointer is for use while sheet_ holds the sheet it is shown in.
  CPreferences_Preprocessor* Open() {
    auto* page = new CPreferences_Preprocessor;
    page->Load(thePreferences);
    sheet_ = testing::SheetShown(page);
    return page;
  }
  std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(PreprocessorPageTest, TolerancesAndScansToPlotAreCorrectedWithTheirMessages) {
  PreferenceSet& p = thePreferences;
  // A tolerance of 0 means different things in these two fields: the wavelength switch comes up on
  // with "0" in its box, the speed switch off with a blank box.
  p.sameWavelengthTolerance = 0.0;
  p.speedTolerance = 0;
  p.plotInitMax = 30;
  // No rescale choice matches 5, so the page shows "never", and 0 is stored at the end although no
  // rescale radio was touched.
  p.rescaleAfterScanSelect = 5;
  p.apprEqPlotWhich = 3;
  CPreferences_Preprocessor* page = Open();
  testing::Screenshot(*sheet_, "preferences_preprocessor");
  EXPECT_TRUE(Child<QCheckBox>(*page, CPreferences_Preprocessor::kWavelengthSwitchCheck)->isChecked());
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferences_Preprocessor::kWavelengthToleranceEdit)->text(), "0");
  EXPECT_FALSE(Child<QCheckBox>(*page, CPreferences_Preprocessor::kSpeedSwitchCheck)->isChecked());
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferences_Preprocessor::kSpeedToleranceEdit)->text(), "");
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferences_Preprocessor::kRescaleNeverRadio)->isChecked());

  struct Case {
    const char* wavelength;
    const char* speed;
    const char* scans;
    double wavelengthStored;
    int speedStored;
    int scansStored;
    // Number of messages this one attempt to leave the page adds.
    size_t messages;
  };
  // Limits are inclusive: 10, 1000, 9801 and 1 are kept. In the second row 10.5 becomes 1.0, speed
  // 0 becomes 100 and scans 0 becomes 30, hence three messages. A blank wavelength counts as 0 and
  // is in range, while a blank speed is corrected to 100. "12a" is replaced by 30, not read as 12.
  const Case cases[] = {{"10", "1000", "9801", 10.0, 1000, 9801, 0},
                        {"10.5", "0", "0", 1.0, 100, 30, 3},
                        {"", "", "12a", 0.0, 100, 30, 2},
                        {"-1", "1001", "1", 1.0, 100, 1, 2}};
  // The page opened with this switch off, and leaving it off stores -1 whatever the box says, as
  // checked further down.
  Child<QCheckBox>(*page, CPreferences_Preprocessor::kSpeedSwitchCheck)->setChecked(true);
  // The answerer keeps the messages of all cases, so each case is judged by the growth since the
  // last one.
  size_t before = 0;
  for (const Case& c : cases) {
    Child<QLineEdit>(*page, CPreferences_Preprocessor::kWavelengthToleranceEdit)->setText(c.wavelength);
    Child<QLineEdit>(*page, CPreferences_Preprocessor::kSpeedToleranceEdit)->setText(c.speed);
    Child<QLineEdit>(*page, CPreferences_Preprocessor::kScansToPlotEdit)->setText(c.scans);
    // Still true after a correction: these fields are put right and the page may be left.
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(page->settings().sameWavelengthTolerance, c.wavelengthStored) << c.wavelength;
    EXPECT_EQ(page->settings().speedTolerance, c.speedStored) << c.speed;
    EXPECT_EQ(page->settings().plotInitMax, c.scansStored) << c.scans;
    EXPECT_EQ(answerer_.messages().size() - before, c.messages) << c.wavelength;
    before = answerer_.messages().size();
  }
  // The three messages of the second case, then two each from the third and fourth. Within one
  // case the order is wavelength, speed, scans.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                "The wavelength tolerance must be in the range 0 - 10 nm\n\nIt has been set to 1.0 nm",
                                "The speed tolerance must be in the range 1 - 1000 RPM\n\nIt has been set to 100 RPM",
                                "The default number of scans to plot in the preprocessor must be in the range 1 - "
                                "9801\n\nIt has been set to 30",
                                "The speed tolerance must be in the range 1 - 1000 RPM\n\nIt has been set to 100 RPM",
                                "The default number of scans to plot in the preprocessor must be in the range 1 - "
                                "9801\n\nIt has been set to 30",
                                "The wavelength tolerance must be in the range 0 - 10 nm\n\nIt has been set to 1.0 nm",
                                "The speed tolerance must be in the range 1 - 1000 RPM\n\nIt has been set to 100 RPM"}));
  for (const PromptRequest& request : answerer_.messages()) EXPECT_EQ(request.icon, PromptIcon::Warning);

  Child<QCheckBox>(*page, CPreferences_Preprocessor::kWavelengthSwitchCheck)
      ->click();  // off: the tolerance controls go grey and -1 is stored
  EXPECT_FALSE(Child<QLineEdit>(*page, CPreferences_Preprocessor::kWavelengthToleranceEdit)->isEnabled());
  Child<QCheckBox>(*page, CPreferences_Preprocessor::kSpeedSwitchCheck)->setChecked(false);
  Child<QCheckBox>(*page, CPreferences_Preprocessor::kApproachShowRmsdCheck)->setChecked(false);
  Child<QCheckBox>(*page, CPreferences_Preprocessor::kApproachShowAngleCheck)->setChecked(false);
  Child<QCheckBox>(*page, CPreferences_Preprocessor::kWarnAbrFormatChangeCheck)->setChecked(false);
  Child<QLineEdit>(*page, CPreferences_Preprocessor::kCompressionLevelEdit)->setText("99");
  page->OnKillActive();
  page->Store(p);
  // -1 marks the check as switched off. It differs from 0.0, which is a check that is on with no
  // tolerance.
  EXPECT_EQ(p.sameWavelengthTolerance, -1.0);
  EXPECT_EQ(p.speedTolerance, -1);
  // It was loaded as 3, and clearing both approach boxes brings it to 0.
  EXPECT_EQ(p.apprEqPlotWhich, 0);
  EXPECT_EQ(p.rescaleAfterScanSelect, 0);
  // The box asks whether to warn and the field says not to, so a cleared box is stored as true.
  EXPECT_TRUE(p.noWarnAbrFormatChange);
  EXPECT_EQ(p.compressionRunFilesLevel, 99);
}

TEST_F(PreprocessorPageTest, SymbolCellsAndClicks) {
  using Picker = PreprocessorSymbolPicker;
  // Values 0 and 4 sit in the cell of the same number, and negative ones at 5 - value, so -1 is in
  // cell 6 and -4 in cell 9. Values without a cell of their own, such as 100, 5 or -7, share cell
  // 5.
  const std::pair<int, int> valueCells[] = {{0, 0}, {4, 4}, {100, 5}, {5, 5}, {-1, 6}, {-4, 9}, {-7, 5}};
  for (auto [value, cell] : valueCells) EXPECT_EQ(Picker::CellOfValue(value), cell) << value;
  // Cell 5 gives back 100, so the two conversions are not exact opposites: a stored 5 shows in
  // cell 5, and choosing that cell yields 100.
  const std::pair<int, int> cellValues[] = {{0, 0}, {4, 4}, {5, 100}, {6, -1}, {9, -4}};
  for (auto [cell, value] : cellValues) EXPECT_EQ(Picker::ValueOfCell(cell), value) << cell;
  struct Click {
    int x, y, cell;
  };
  // Cell 0 covers x 2 to 17 and reaches down to y 20; x 1, x 18 and y 21 already miss it. -1 means
  // that no cell was hit.
  for (const Click& c : {Click{2, 5, 0}, Click{17, 20, 0}, Click{18, 10, -1}, Click{10, 21, -1}, Click{104, 30, 9},
                         Click{1, 10, -1}, Click{127, 30, -1}, Click{30, 45, -1}})
    EXPECT_EQ(Picker::CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;

  thePreferences.preprocPlotPointSize = -7;
  CPreferences_Preprocessor* page = Open();
  auto* picker = Child<Picker>(*page, CPreferences_Preprocessor::kSymbolPicker);
  EXPECT_EQ(picker->cell(), 5);
  // This point lies in cell 9, which stands for -4. The new value is in settings() at once,
  // without leaving the page.
  testing::MousePress(picker, QPoint(108, 28));
  EXPECT_EQ(page->settings().preprocPlotPointSize, -4);
}

class FittingPageTest : public testing::PageTest {
 protected:
  // A second call replaces sheet_, so a page pointer from an earlier call must not be used after
  // it.
  CPreferenceFitting* Open() {
    auto* page = new CPreferenceFitting;
    page->Load(thePreferences);
    sheet_ = testing::SheetShown(page);
    return page;
  }
  std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(FittingPageTest, ChoicesFormatsAndPerturbationRoundTrip) {
  PreferenceSet& p = thePreferences;
  // Several of these values match no choice on the page. The test follows how they are shown and
  // what replaces them: minimize 3 ends as 1, simplexInitMethod 7 as 1, fitMethod 5 as 0 and
  // gridTypeX 7 as 0, while gridTypeY 2 is kept.
  p.minimize = 3;
  p.simplexInitMethod = 7;
  p.fitMethod = 5;
  p.cellNumPos = 123;
  p.fitStatPos = 12;
  p.gridTypeX = 7;
  p.gridTypeY = 2;
  // This format states no number of digits, so the page falls back to 9 significant figures.
  std::strcpy(p.paramFmt, "%g");
  p.perturbFractChg = 0.05;
  p.perturbMin = 2;
  p.perturbMax = 4;
  p.relStdSSQEq = 1e-7;
  CPreferenceFitting* page = Open();
  testing::Screenshot(*sheet_, "preference_fitting");
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceFitting::kStandardDeviationRadio)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceFitting::kSimplexDiagonalRadio)->isChecked());
  // Neither method is ticked for the unknown fitMethod 5, yet leaving the page stores 0.
  EXPECT_FALSE(Child<QRadioButton>(*page, CPreferenceFitting::kSimplexRadio)->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(*page, CPreferenceFitting::kLevenbergMarquardtRadio)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceFitting::kCellNumberBottomLeftRadio)
                  ->isChecked());  // cell number: units digit 3, lower left
  EXPECT_TRUE(Child<QRadioButton>(*page, CPreferenceFitting::kFitStatisticTopRightRadio)
                  ->isChecked());  // fit statistic: units digit 2, upper right
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferenceFitting::kSignificantFiguresEdit)->text(), "9");
  EXPECT_EQ(Child<QLineEdit>(*page, CPreferenceFitting::kSsqChangeEquilibriumEdit)->text(), "1e-7");
  EXPECT_TRUE(Child<QCheckBox>(*page, CPreferenceFitting::kPerturbStopCheck)->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(*page, CPreferenceFitting::kPerturbFractionEdit)->isEnabled());

  Child<QRadioButton>(*page, CPreferenceFitting::kCellNumberBottomRightRadio)
      ->setChecked(true);  // cell number lower right
  Child<QLineEdit>(*page, CPreferenceFitting::kSignificantFiguresEdit)->setText("12");
  Child<QLineEdit>(*page, CPreferenceFitting::kPerturbMinEdit)->setText("-2");
  Child<QLineEdit>(*page, CPreferenceFitting::kPerturbMaxEdit)->setText("");
  Child<QLineEdit>(*page, CPreferenceFitting::kPerturbFractionEdit)->setText("2.5");
  Child<QLineEdit>(*page, CPreferenceFitting::kMaxIterationsEdit)->setText("");
  ASSERT_TRUE(page->OnKillActive());
  page->Store(p);
  EXPECT_EQ(p.minimize, 1);
  EXPECT_EQ(p.simplexInitMethod, 1);
  EXPECT_EQ(p.fitMethod, 0);
  // The units digit holds the position and the tens digit is carried over: 123 with lower right,
  // digit 5, gives 25. The hundreds digit is dropped.
  EXPECT_EQ(p.cellNumPos, 25);
  EXPECT_EQ(p.fitStatPos, 12);
  EXPECT_EQ(p.gridTypeX, 0);
  EXPECT_EQ(p.gridTypeY, 2);
  // Twelve significant figures are one digit before the point and 11 after it, and the width is
  // the figures plus 6, so 18.
  EXPECT_STREQ(p.paramFmt, "%18.11E");
  // The typed -2 is raised to 0, the blank maximum counts as 0, and the fraction 2.5 is cut to
  // 1.0.
  EXPECT_EQ(p.perturbMin, 0);
  EXPECT_EQ(p.perturbMax, 0);
  EXPECT_EQ(p.perturbFractChg, 1.0);
  // A blank iterations box is stored as -1.
  EXPECT_EQ(p.maxIterations, -1);
  EXPECT_EQ(p.relStdSSQEq, 1e-7);

  Child<QLineEdit>(*page, CPreferenceFitting::kPerturbMinEdit)->setText("5");
  Child<QLineEdit>(*page, CPreferenceFitting::kPerturbMaxEdit)->setText("3");
  Child<QLineEdit>(*page, CPreferenceFitting::kPerturbFractionEdit)->setText("0");
  page->OnKillActive();
  // The maximum may not lie below the minimum, so 3 is raised to 5. The fraction 0 is raised to
  // 0.01, the low end of its range.
  EXPECT_EQ(page->settings().perturbMax, 5);
  EXPECT_EQ(page->settings().perturbFractChg, 0.01);

  // Left unchecked, the box opens unchecked again.
  Child<QCheckBox>(*page, CPreferenceFitting::kPerturbStopCheck)->click();
  EXPECT_FALSE(Child<QLineEdit>(*page, CPreferenceFitting::kPerturbFractionEdit)->isEnabled());
  page->OnKillActive();
  page->Store(p);
  // DBL_MAX stands for the cleared box; the reopened page recognises it and opens with the box
  // clear and the fraction greyed.
  EXPECT_EQ(p.perturbFractChg, DBL_MAX);
  CPreferenceFitting* reopened = Open();
  EXPECT_FALSE(Child<QCheckBox>(*reopened, CPreferenceFitting::kPerturbStopCheck)->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(*reopened, CPreferenceFitting::kPerturbFractionEdit)->isEnabled());
  EXPECT_STREQ(p.paramFmt, "%18.11E");
  // Read back from the format: 11 decimals plus the digit before the point.
  EXPECT_EQ(Child<QLineEdit>(*reopened, CPreferenceFitting::kSignificantFiguresEdit)->text(), "12");
}

TEST_F(FittingPageTest, SignificantFiguresMustBeAWholeNumberInRange) {
  CPreferenceFitting* page = Open();
  // One text that is no number, then the nearest values outside 3 to 23. Unlike the corrected
  // fields, these are refused and the page may not be left.
  for (const char* text : {"nine", "2", "24"}) {
    Child<QLineEdit>(*page, CPreferenceFitting::kSignificantFiguresEdit)->setText(text);
    EXPECT_FALSE(page->OnKillActive()) << text;
  }
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Enter an integer.", "Enter an integer between 3 and 23.",
                                                      "Enter an integer between 3 and 23."}));
  Child<QLineEdit>(*page, CPreferenceFitting::kSignificantFiguresEdit)->setText("23");
  EXPECT_TRUE(page->OnKillActive());
  // 23 figures give 22 decimals and a width of 29. The format is read from the page itself, so no
  // Store is needed.
  EXPECT_EQ(page->paramFmt, "%29.22E");
}

TEST_F(FittingPageTest, WidthsAndPointSizesStepWithinTheirLimits) {
  thePreferences.calc0Width = 20;
  thePreferences.fitExpScreenPointSize = 1;
  thePreferences.fitResidScreenPointSize = -16;
  CPreferenceFitting* page = Open();
  // A step past the limit returns false and leaves the width at 20.
  EXPECT_FALSE(page->LineWidthStep(0, +1));
  EXPECT_EQ(page->settings().calc0Width, 20);
  EXPECT_TRUE(page->LineWidthStep(0, -1));
  EXPECT_EQ(page->settings().calc0Width, 19);
  // One step down from 1 lands on -2, and one step up from there returns to 1.
  EXPECT_TRUE(page->PointSizeStep(0, -1));
  EXPECT_EQ(page->settings().fitExpScreenPointSize, -2);
  EXPECT_TRUE(page->PointSizeStep(0, +1));
  EXPECT_EQ(page->settings().fitExpScreenPointSize, 1);
  EXPECT_FALSE(page->PointSizeStep(1, -1));
  EXPECT_EQ(page->settings().fitResidScreenPointSize, -16);
  // The page passes over 0 and -1, also from a stored 0 or -1, and keeps a
  // size that would leave -16..16.
  const struct {
    int size, step, next;
    bool taken;
  } cases[] = {{2, -1, 1, true},  {1, -1, -2, true},  {0, -1, -2, true},  {-1, -1, -2, true},
               {-2, -1, -3, true}, {-2, 1, 1, true},  {-1, 1, 1, true},   {0, 1, 1, true},
               {1, 1, 2, true},    {15, 1, 16, true}, {16, 1, 16, false}, {-15, -1, -16, true},
               {-16, -1, -16, false}};
  // Writing the size into settings() directly starts each case afresh, whatever the step before it
  // left. Index 1 is the residuals size, index 0 the experimental one.
  for (const auto& c : cases) {
    page->settings().fitResidScreenPointSize = c.size;
    EXPECT_EQ(page->PointSizeStep(1, c.step), c.taken) << c.size << " + " << c.step;
    EXPECT_EQ(page->settings().fitResidScreenPointSize, c.next) << c.size << " + " << c.step;
  }
  // Position 2 becomes units digit 3 and the tens digit 2 stays, so 123 gives 23. Position -1
  // means no choice: digit 0, and as 7 has no tens digit the result is 0.
  EXPECT_EQ(CPreferenceFitting::PositionCodeSet(123, 2), 23);
  EXPECT_EQ(CPreferenceFitting::PositionCodeSet(7, -1), 0);
}

}  // namespace
}  // namespace brunvel
