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

class PreprocessorPageTest : public testing::PageTest {
 protected:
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
  p.sameWavelengthTolerance = 0.0;
  p.speedTolerance = 0;
  p.plotInitMax = 30;
  p.rescaleAfterScanSelect = 5;
  p.apprEqPlotWhich = 3;
  CPreferences_Preprocessor* page = Open();
  testing::Screenshot(*sheet_, "preferences_preprocessor");
  EXPECT_TRUE(Child<QCheckBox>(*page, 3581)->isChecked());
  EXPECT_EQ(Child<QLineEdit>(*page, 3582)->text(), "0");
  EXPECT_FALSE(Child<QCheckBox>(*page, 3585)->isChecked());
  EXPECT_EQ(Child<QLineEdit>(*page, 3586)->text(), "");
  EXPECT_TRUE(Child<QRadioButton>(*page, 6109)->isChecked());

  struct Case {
    const char* wavelength;
    const char* speed;
    const char* scans;
    double wavelengthStored;
    int speedStored;
    int scansStored;
    size_t messages;
  };
  const Case cases[] = {{"10", "1000", "9801", 10.0, 1000, 9801, 0},
                        {"10.5", "0", "0", 1.0, 100, 30, 3},
                        {"", "", "12a", 0.0, 100, 30, 2},
                        {"-1", "1001", "1", 1.0, 100, 1, 2}};
  Child<QCheckBox>(*page, 3585)->setChecked(true);
  size_t before = 0;
  for (const Case& c : cases) {
    Child<QLineEdit>(*page, 3582)->setText(c.wavelength);
    Child<QLineEdit>(*page, 3586)->setText(c.speed);
    Child<QLineEdit>(*page, 3005)->setText(c.scans);
    EXPECT_TRUE(page->OnKillActive());
    EXPECT_EQ(page->settings().sameWavelengthTolerance, c.wavelengthStored) << c.wavelength;
    EXPECT_EQ(page->settings().speedTolerance, c.speedStored) << c.speed;
    EXPECT_EQ(page->settings().plotInitMax, c.scansStored) << c.scans;
    EXPECT_EQ(answerer_.messages().size() - before, c.messages) << c.wavelength;
    before = answerer_.messages().size();
  }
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

  Child<QCheckBox>(*page, 3581)->click();  // off: the tolerance controls go grey and -1 is stored
  EXPECT_FALSE(Child<QLineEdit>(*page, 3582)->isEnabled());
  Child<QCheckBox>(*page, 3585)->setChecked(false);
  Child<QCheckBox>(*page, 6057)->setChecked(false);
  Child<QCheckBox>(*page, 6058)->setChecked(false);
  Child<QCheckBox>(*page, 3309)->setChecked(false);
  Child<QLineEdit>(*page, 5523)->setText("99");
  page->OnKillActive();
  page->Store(p);
  EXPECT_EQ(p.sameWavelengthTolerance, -1.0);
  EXPECT_EQ(p.speedTolerance, -1);
  EXPECT_EQ(p.apprEqPlotWhich, 0);
  EXPECT_EQ(p.rescaleAfterScanSelect, 0);
  EXPECT_TRUE(p.noWarnAbrFormatChange);
  EXPECT_EQ(p.compressionRunFilesLevel, 99);
}

TEST_F(PreprocessorPageTest, SymbolCellsAndClicks) {
  using Picker = PreprocessorSymbolPicker;
  const std::pair<int, int> valueCells[] = {{0, 0}, {4, 4}, {100, 5}, {5, 5}, {-1, 6}, {-4, 9}, {-7, 5}};
  for (auto [value, cell] : valueCells) EXPECT_EQ(Picker::CellOfValue(value), cell) << value;
  const std::pair<int, int> cellValues[] = {{0, 0}, {4, 4}, {5, 100}, {6, -1}, {9, -4}};
  for (auto [cell, value] : cellValues) EXPECT_EQ(Picker::ValueOfCell(cell), value) << cell;
  struct Click {
    int x, y, cell;
  };
  for (const Click& c : {Click{2, 5, 0}, Click{17, 20, 0}, Click{18, 10, -1}, Click{10, 21, -1}, Click{104, 30, 9},
                         Click{1, 10, -1}, Click{127, 30, -1}, Click{30, 45, -1}})
    EXPECT_EQ(Picker::CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;

  thePreferences.preprocPlotPointSize = -7;
  CPreferences_Preprocessor* page = Open();
  auto* picker = Child<Picker>(*page, 4834);
  EXPECT_EQ(picker->cell(), 5);
  testing::MousePress(picker, QPoint(108, 28));
  EXPECT_EQ(page->settings().preprocPlotPointSize, -4);
}

class FittingPageTest : public testing::PageTest {
 protected:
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
  p.minimize = 3;
  p.simplexInitMethod = 7;
  p.fitMethod = 5;
  p.cellNumPos = 123;
  p.fitStatPos = 12;
  p.gridTypeX = 7;
  p.gridTypeY = 2;
  std::strcpy(p.paramFmt, "%g");
  p.perturbFractChg = 0.05;
  p.perturbMin = 2;
  p.perturbMax = 4;
  p.relStdSSQEq = 1e-7;
  CPreferenceFitting* page = Open();
  testing::Screenshot(*sheet_, "preference_fitting");
  EXPECT_TRUE(Child<QRadioButton>(*page, 1046)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(*page, 2942)->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(*page, 3349)->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(*page, 3068)->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(*page, 4829)->isChecked());  // cell number: units digit 3, lower left
  EXPECT_TRUE(Child<QRadioButton>(*page, 4832)->isChecked());  // fit statistic: units digit 2, upper right
  EXPECT_EQ(Child<QLineEdit>(*page, 5523)->text(), "9");
  EXPECT_EQ(Child<QLineEdit>(*page, 3023)->text(), "1e-7");
  EXPECT_TRUE(Child<QCheckBox>(*page, 3217)->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(*page, 3216)->isEnabled());

  Child<QRadioButton>(*page, 4830)->setChecked(true);  // cell number lower right
  Child<QLineEdit>(*page, 5523)->setText("12");
  Child<QLineEdit>(*page, 3214)->setText("-2");
  Child<QLineEdit>(*page, 3104)->setText("");
  Child<QLineEdit>(*page, 3216)->setText("2.5");
  Child<QLineEdit>(*page, 1059)->setText("");
  ASSERT_TRUE(page->OnKillActive());
  page->Store(p);
  EXPECT_EQ(p.minimize, 1);
  EXPECT_EQ(p.simplexInitMethod, 1);
  EXPECT_EQ(p.fitMethod, 0);
  EXPECT_EQ(p.cellNumPos, 25);
  EXPECT_EQ(p.fitStatPos, 12);
  EXPECT_EQ(p.gridTypeX, 0);
  EXPECT_EQ(p.gridTypeY, 2);
  EXPECT_STREQ(p.paramFmt, "%18.11E");
  EXPECT_EQ(p.perturbMin, 0);
  EXPECT_EQ(p.perturbMax, 0);
  EXPECT_EQ(p.perturbFractChg, 1.0);
  EXPECT_EQ(p.maxIterations, -1);
  EXPECT_EQ(p.relStdSSQEq, 1e-7);

  Child<QLineEdit>(*page, 3214)->setText("5");
  Child<QLineEdit>(*page, 3104)->setText("3");
  Child<QLineEdit>(*page, 3216)->setText("0");
  page->OnKillActive();
  EXPECT_EQ(page->settings().perturbMax, 5);
  EXPECT_EQ(page->settings().perturbFractChg, 0.01);

  // Left unchecked, the box opens unchecked again.
  Child<QCheckBox>(*page, 3217)->click();
  EXPECT_FALSE(Child<QLineEdit>(*page, 3216)->isEnabled());
  page->OnKillActive();
  page->Store(p);
  EXPECT_EQ(p.perturbFractChg, DBL_MAX);
  CPreferenceFitting* reopened = Open();
  EXPECT_FALSE(Child<QCheckBox>(*reopened, 3217)->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(*reopened, 3216)->isEnabled());
  EXPECT_STREQ(p.paramFmt, "%18.11E");
  EXPECT_EQ(Child<QLineEdit>(*reopened, 5523)->text(), "12");
}

TEST_F(FittingPageTest, SignificantFiguresMustBeAWholeNumberInRange) {
  CPreferenceFitting* page = Open();
  for (const char* text : {"nine", "2", "24"}) {
    Child<QLineEdit>(*page, 5523)->setText(text);
    EXPECT_FALSE(page->OnKillActive()) << text;
  }
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Enter an integer.", "Enter an integer between 3 and 23.",
                                                      "Enter an integer between 3 and 23."}));
  Child<QLineEdit>(*page, 5523)->setText("23");
  EXPECT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->paramFmt, "%29.22E");
}

TEST_F(FittingPageTest, WidthsAndPointSizesStepWithinTheirLimits) {
  thePreferences.calc0Width = 20;
  thePreferences.fitExpScreenPointSize = 1;
  thePreferences.fitResidScreenPointSize = -16;
  CPreferenceFitting* page = Open();
  EXPECT_FALSE(page->LineWidthStep(0, +1));
  EXPECT_EQ(page->settings().calc0Width, 20);
  EXPECT_TRUE(page->LineWidthStep(0, -1));
  EXPECT_EQ(page->settings().calc0Width, 19);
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
  for (const auto& c : cases) {
    page->settings().fitResidScreenPointSize = c.size;
    EXPECT_EQ(page->PointSizeStep(1, c.step), c.taken) << c.size << " + " << c.step;
    EXPECT_EQ(page->settings().fitResidScreenPointSize, c.next) << c.size << " + " << c.step;
  }
  EXPECT_EQ(CPreferenceFitting::PositionCodeSet(123, 2), 23);
  EXPECT_EQ(CPreferenceFitting::PositionCodeSet(7, -1), 0);
}

}  // namespace
}  // namespace brunvel
