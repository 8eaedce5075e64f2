// The dc/dt and WDA preference page: the grid-size checks and the clamp, the
// log-scale/log10 rule, the radius grid (snapping, the over-200 message, marks
// carried over to a new grid, plotted only when computed) and values reaching
// the preference set only through Store.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>

#include <algorithm>

#include "tests/ui/preferences/page_test_support.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/preferences/page_controls.h"
#include "ui/preferences/preference_dcdt.h"

namespace brunvel {
namespace {

using testing::Child;

class DcdtPageTest : public testing::PageTest {
 protected:
  CPreferenceDcdt* Open() {
    PlotOptionsBlock& o = thePreferences.plotOptions;
    o.WDARadius0 = 6.0;
    o.WDARadius1 = 6.5;
    o.WDARadiusInc = 0.1;  // 6.0 .. 6.5: six radii
    o.computeBits[0].assign(6, false);
    o.plotBits[0].assign(6, false);
    o.computeBits[0][2] = o.plotBits[0][2] = true;  // 6.2 computed and plotted
    o.computeBits[0][3] = true;                     // 6.3 computed
    o.nDcdtSGridPoints = 500;
    o.nDcdtRGridPoints = 800;
    o.nPlateauIterations = 5;
    auto* page = new CPreferenceDcdt;
    page->Load(thePreferences);
    sheet_ = testing::SheetShown(page);
    return page;
  }
  static void GridType(CPreferenceDcdt* page, const char* r0, const char* r1, const char* d) {
    Child<QLineEdit>(*page, CPreferenceDcdt::kRadiusFromEdit)->setText(r0);
    Child<QLineEdit>(*page, CPreferenceDcdt::kRadiusToEdit)->setText(r1);
    Child<QLineEdit>(*page, CPreferenceDcdt::kRadiusIncrementEdit)->setText(d);
  }
  std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(DcdtPageTest, GridSizesAreCheckedAndIterationsClamped) {
  CPreferenceDcdt* page = Open();
  struct Case {
    const char *s, *r, *iterations;
    bool accepted;
    int iterationsStored;
  };
  for (const Case c : {Case{"99", "800", "5", false, 0}, Case{"1001", "800", "5", false, 0},
                       Case{"100", "3200", "150", true, 99}, Case{"1000", "3201", "5", false, 0},
                       Case{"1000", "100", "-4", true, 0}, Case{"", "800", "5", false, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.s << " " << c.r << " " << c.iterations);
    const size_t before = answerer_.messages().size();
    Child<QLineEdit>(*page, CPreferenceDcdt::kSStarGridPointsEdit)->setText(c.s);
    Child<QLineEdit>(*page, CPreferenceDcdt::kRadialGridPointsEdit)->setText(c.r);
    Child<QLineEdit>(*page, CPreferenceDcdt::kPlateauIterationsEdit)->setText(c.iterations);
    EXPECT_EQ(page->OnKillActive(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(answerer_.messages().size(), before);
      EXPECT_EQ(page->settings().nPlateauIterations, c.iterationsStored);
    } else {
      ASSERT_EQ(answerer_.messages().size(), before + 1);
      EXPECT_TRUE(answerer_.messages().back().text == "The number of points in the s* grid must be 100 - 1000" ||
                  answerer_.messages().back().text == "The number of points in the radial grid must be 100 - 3200");
    }
  }
  // Nothing reaches the preferences before Store.
  EXPECT_EQ(thePreferences.plotOptions.nDcdtSGridPoints, 500);
  page->Store(thePreferences);
  EXPECT_EQ(thePreferences.plotOptions.nDcdtSGridPoints, 1000);
}

// The averaging window and the spacing reach divisions and indices: a
// negative window, smoothing outside 0-100 % or a spacing outside 0.001 -
// 1000 S (but 0, the automatic one) is refused.
TEST_F(DcdtPageTest, AveragingWindowSmoothingAndSpacingAreChecked) {
  CPreferenceDcdt* page = Open();
  struct Case {
    int id;
    const char* text;
  };
  for (const Case c :
       {Case{CPreferenceDcdt::kAverageMinusEdit, "-1"}, Case{CPreferenceDcdt::kAveragePlusEdit, "1001"},
        Case{CPreferenceDcdt::kSmoothingPercentEdit, "101"}, Case{CPreferenceDcdt::kSStarStepEdit, "-0.5"},
        Case{CPreferenceDcdt::kSStarStepEdit, "5000"}, Case{CPreferenceDcdt::kSStarStepEdit, "1e-307"}}) {
    SCOPED_TRACE(c.id);
    const std::string kept = Child<QLineEdit>(*page, c.id)->text().toStdString();
    Child<QLineEdit>(*page, c.id)->setText(c.text);
    const size_t before = answerer_.messages().size();
    EXPECT_FALSE(page->OnKillActive());
    EXPECT_EQ(answerer_.messages().size(), before + 1);
    if (c.id == CPreferenceDcdt::kSStarStepEdit && !answerer_.messages().empty())
      EXPECT_EQ(answerer_.messages().back().text, "The s* spacing must be 0.001 - 1000 S (0: chosen automatically)");
    Child<QLineEdit>(*page, c.id)->setText(QString::fromStdString(kept));
  }
  EXPECT_TRUE(page->OnKillActive());
  for (const char* ds : {"0", "0.001", "1000"}) {
    Child<QLineEdit>(*page, CPreferenceDcdt::kSStarStepEdit)->setText(ds);
    EXPECT_TRUE(page->OnKillActive()) << ds;
  }
}

// "max s*" is the grid's points times its spacing; the smoothing window is
// the percent of the dc/dt grid's points, or of the WDA grid's 1,001 points
// made odd.
TEST_F(DcdtPageTest, MaxSStarAndTheSmoothingWindowFollowTheirSettings) {
  CPreferenceDcdt* page = Open();
  auto* maxS = Child<QLineEdit>(*page, CPreferenceDcdt::kMaxSStarEdit);
  auto* window = Child<QLineEdit>(*page, CPreferenceDcdt::kSmoothingScansEdit);
  Child<QRadioButton>(*page, CPreferenceDcdt::kDcdtRadio)->click();
  struct Case {
    const char *points, *ds, *percent;
    bool wide;
    const char *maxText, *windowText;
  };
  for (const Case c : {Case{"500", "0.01", "2", false, "5", "10"}, Case{"1000", "0.025", "2.5", false, "25", "25"},
                       Case{"1000", "0.025", "2", true, "25", "21"}, Case{"500", "", "", false, "", ""}}) {
    SCOPED_TRACE(::testing::Message() << c.points << " " << c.ds << " " << c.percent << " " << c.wide);
    Child<QRadioButton>(*page, c.wide ? CPreferenceDcdt::kWideDistributionRadio : CPreferenceDcdt::kDcdtRadio)->click();
    Child<QLineEdit>(*page, CPreferenceDcdt::kSStarGridPointsEdit)->setText(c.points);
    Child<QLineEdit>(*page, CPreferenceDcdt::kSStarStepEdit)->setText(c.ds);
    Child<QLineEdit>(*page, CPreferenceDcdt::kSmoothingPercentEdit)->setText(c.percent);
    EXPECT_EQ(maxS->text().toStdString(), c.maxText);
    EXPECT_EQ(window->text().toStdString(), c.windowText);
  }
  const auto labels = page->findChildren<QLabel*>();
  const auto windowLabel =
      std::find_if(labels.begin(), labels.end(), [window](const QLabel* label) { return label->buddy() == window; });
  ASSERT_NE(windowLabel, labels.end());
  EXPECT_EQ((*windowLabel)->text().toStdString(), "Scans/Pts");
}

// "max s*" and the smoothing window are the page's own sums: typing there
// changes nothing, and their backgrounds are not the white of the boxes that
// take typing (the smoothing window's is the set's colour of read-only cells).
TEST_F(DcdtPageTest, FilledBoxesTakeNoTypingAndDoNotLookTypeable) {
  CPreferenceDcdt* page = Open();
  auto* ds = Child<QLineEdit>(*page, CPreferenceDcdt::kSStarStepEdit);
  auto* maxS = Child<QLineEdit>(*page, CPreferenceDcdt::kMaxSStarEdit);
  auto* window = Child<QLineEdit>(*page, CPreferenceDcdt::kSmoothingScansEdit);
  Child<QLineEdit>(*page, CPreferenceDcdt::kSStarGridPointsEdit)->setText("1000");
  ds->setText("0.01");
  ASSERT_EQ(maxS->text().toStdString(), "10");
  maxS->setFocus();
  QTest::keyClicks(maxS, "20");
  QTest::keyClick(maxS, Qt::Key_Tab);
  EXPECT_EQ(maxS->text().toStdString(), "10");
  // A pixel inside the box, right of its short text.
  const auto background = [](QLineEdit* box) {
    const QImage face = box->grab().toImage();
    return face.pixelColor(face.width() * 9 / 10, face.height() / 2);
  };
  const QColor typeable = background(ds);
  EXPECT_NE(background(maxS), typeable);
  EXPECT_NE(background(window), typeable);
  EXPECT_EQ(background(window), QColorOf(pages::ReadOnlyBackColour()));
}

TEST_F(DcdtPageTest, LogScaledAxisForcesBase10) {
  CPreferenceDcdt* page = Open();
  auto* scaled = Child<QCheckBox>(*page, CPreferenceDcdt::kLogScaleCheck);
  auto* base10 = Child<QCheckBox>(*page, CPreferenceDcdt::kLogBase10Check);
  base10->setChecked(false);
  scaled->click();
  EXPECT_TRUE(base10->isChecked());
  EXPECT_FALSE(base10->isEnabled());
  scaled->click();
  EXPECT_TRUE(base10->isChecked());
  EXPECT_TRUE(base10->isEnabled());
}

TEST_F(DcdtPageTest, RadiusGridSnapsCarriesMarksOverAndRefusesMoreThan200) {
  CPreferenceDcdt* page = Open();
  CWavelengthPlotSelectDlg* panel = page->RadiiPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->radiusCount, 6);
  testing::Screenshot(*sheet_, "preferences_dcdt");
  testing::Screenshot(*panel, "preferences_dcdt_radii");

  // 5.95 .. 6.55 by 0.05 snaps to 5.95 .. 6.55 (13 radii); 6.2 and 6.3 keep their marks.
  GridType(page, "5.95", "6.55", "0.05");
  ASSERT_EQ(panel->radiusCount, 13);
  EXPECT_TRUE(panel->computeFlags[5]);  // 6.20
  EXPECT_EQ(panel->plotFlags[5], 1);
  EXPECT_TRUE(panel->computeFlags[7]);  // 6.30
  EXPECT_EQ(panel->plotFlags[7], 0);
  EXPECT_FALSE(panel->computeFlags[6]);

  // A radius marked plotted but not computed is stored as neither.
  panel->plotFlags[6] = 1;
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_FALSE(panel->isVisible());
  const PlotOptionsBlock& o = page->settings();
  EXPECT_DOUBLE_EQ(o.WDARadius0, 5.95);
  EXPECT_DOUBLE_EQ(o.WDARadius1, 6.55);
  EXPECT_DOUBLE_EQ(o.WDARadiusInc, 0.05);
  EXPECT_TRUE(o.plotBits[0][5]);
  EXPECT_FALSE(o.plotBits[0][6]);
  EXPECT_FALSE(o.computeBits[0][6]);
  EXPECT_TRUE(o.computeBits[0][7]);

  // Every change of a field is a new grid: 5.0 .. 6.55 by 0.01 is taken; 7.0
  // then makes 201 radii: the message, and the grid stays.
  Child<QLineEdit>(*page, CPreferenceDcdt::kRadiusIncrementEdit)->setText("0.01");
  Child<QLineEdit>(*page, CPreferenceDcdt::kRadiusFromEdit)->setText("5.0");
  ASSERT_EQ(panel->radiusCount, 156);
  const size_t before = answerer_.messages().size();
  Child<QLineEdit>(*page, CPreferenceDcdt::kRadiusToEdit)->setText("7.0");
  ASSERT_EQ(answerer_.messages().size(), before + 1);
  EXPECT_EQ(answerer_.messages().back().text, "You have specified 201 radial points, but the maximum is 200");
  EXPECT_EQ(panel->radiusCount, 156);
}

}  // namespace
}  // namespace brunvel
