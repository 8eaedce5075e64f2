// The small display controls: the tabbed label, the progress bar with its
// text, the group box with its own colours and the tool tip window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <algorithm>

#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/my_group_box.h"
#include "ui/controls/my_static.h"
#include "ui/controls/text_progress_ctrl.h"
#include "ui/controls/tool_tip_ctrl_ex.h"

namespace {

bool Dark(QRgb pixel) { return qRed(pixel) < 80 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }

// Columns of the image holding a pixel darker than mid grey.
std::vector<int> InkColumns(const QImage& image) {
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) {
        columns.push_back(x);
        break;
      }
  return columns;
}

TEST(MyStaticTest, PartsAreLaidOutAtTheirSteps) {
  CMyStatic label;
  label.resize(200, 30);
  label.partStepX = 50;
  label.TextSet("A\tB");
  const std::vector<int> columns = InkColumns(label.grab().toImage());
  ASSERT_FALSE(columns.empty());
  const int aWidth = QFontMetrics(label.font()).horizontalAdvance("A");
  EXPECT_LE(columns.front(), 2);
  EXPECT_TRUE(std::all_of(columns.begin(), columns.end(), [&](int x) { return x <= aWidth + 1 || (x >= 50 && x <= 50 + aWidth + 1); }));
  EXPECT_GE(columns.back(), 50);
  brunvel::testing::Screenshot(label, "my_static");
  label.TextSet("");
  EXPECT_TRUE(InkColumns(label.grab().toImage()).empty());
}

// Turned a quarter turn, the parts start at the bottom (the turned left) and
// sit against the right edge (the turned bottom), or the left with alignTop.
TEST(MyStaticTest, UpwardTextReadsUpFromTheBottom) {
  CMyStatic label;
  QFont font = label.font();
  font.setPixelSize(20);
  const int lineHeight = QFontMetrics(font).height();
  label.textFont = &font;
  label.textUpward = true;
  label.resize(lineHeight + 12, 200);
  label.TextSet("Angle, deg");
  QRect ink = brunvel::testing::InkBounds(label.grab().toImage());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.height(), 2 * ink.width());
  EXPECT_GE(ink.bottom(), 200 - 4);
  EXPECT_GE(ink.left(), 12);
  brunvel::testing::Screenshot(label, "my_static_upward");
  label.alignTop = true;
  ink = brunvel::testing::InkBounds(label.grab().toImage());
  EXPECT_LT(ink.right(), lineHeight);
  EXPECT_GE(ink.bottom(), 200 - 4);
}

TEST(TextProgressCtrlTest, PositionsAreClampedAndStepsWrap) {
  CTextProgressCtrl bar;
  EXPECT_EQ(bar.SetPos(150), 0);
  EXPECT_EQ(bar.GetPos(), 100);
  bar.SetPos(-5);
  EXPECT_EQ(bar.GetPos(), 0);
  bar.SetPos(95);
  EXPECT_EQ(bar.StepIt(), 95);
  EXPECT_EQ(bar.GetPos(), 5);
  bar.SetStep(-10);
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 95);
  EXPECT_EQ(bar.SetRange(10, 60), (100 << 16) | 0);
  EXPECT_EQ(bar.GetRange(true), 10);
  int lo = 0, hi = 0;
  EXPECT_EQ(bar.GetRange(false, &lo, &hi), 60);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 60);
  bar.SetRange32(0, 100);
  bar.SetMarquee(true, 1000);
  EXPECT_EQ(bar.showPercent, 0);
  bar.SetPos(150);
  EXPECT_EQ(bar.GetPos(), 120);
}

TEST(TextProgressCtrlTest, MarqueeRunsToItsLimitAndBack) {
  CTextProgressCtrl bar;
  bar.SetRange32(0, 10);
  bar.SetMarqueeSize(20);  // limit 12
  bar.SetMarquee(true, 1000);
  std::vector<int> seen;
  for (int k = 0; k < 30; ++k) {
    bar.MarqueeStep();
    seen.push_back(bar.GetPos());
  }
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 12);
  EXPECT_EQ(seen[11], 12);
  EXPECT_EQ(seen[12], 11);
  EXPECT_EQ(seen[23], 0);
  EXPECT_EQ(seen[24], 1);
  bar.SetMarquee(false, 0);
  EXPECT_EQ(bar.Style() & CTextProgressCtrl::PBS_MARQUEE, 0);
}

TEST(TextProgressCtrlTest, DefaultColoursResolveToTheSystemOnes) {
  CTextProgressCtrl bar;
  EXPECT_EQ(bar.GetBarColor(), brunvel::ColorRefOf(bar.palette().color(QPalette::Highlight)));
  EXPECT_EQ(bar.SetBarColor(0x0000FF), CTextProgressCtrl::CLR_DEFAULT);
  EXPECT_EQ(bar.GetBarColor(), 0x0000FFu);
  EXPECT_EQ(bar.SetShowPercent(0), 1);
  EXPECT_EQ(bar.SetTextAlign(2), 1);
  EXPECT_EQ(bar.SetMarqueeSize(30), 30);
}

TEST(TextProgressCtrlTest, TextChangesColourWhereTheBarEndCrossesIt) {
  CTextProgressCtrl bar;
  bar.resize(202, 24);
  bar.setWindowTitle("Loading ");
  bar.SetBarColor(0x0000FF);     // red
  bar.SetBkColor(0xFFFFFF);      // white
  bar.SetTextColour(0x000000);   // black over the empty part
  bar.SetTextOnBarColour(0xFFFFFF);
  bar.SetPos(50);
  const QImage image = bar.grab().toImage();
  brunvel::testing::Screenshot(image, "text_progress_ctrl");
  const QString text = "Loading 50%";
  const int textWidth = QFontMetrics(bar.font()).horizontalAdvance(text);
  ASSERT_GT(textWidth, 40);
  bool darkOnBar = false, darkOffBar = false, lightOnBar = false;
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 200; ++x) {
      const QRgb p = image.pixel(x, y);
      if (x < 101) {
        darkOnBar |= Dark(p);
        lightOnBar |= qGreen(p) > 200;
      } else {
        darkOffBar |= Dark(p);
      }
    }
  EXPECT_FALSE(darkOnBar);
  EXPECT_TRUE(lightOnBar);  // white text over the red half
  EXPECT_TRUE(darkOffBar);  // black text over the empty half
  EXPECT_EQ(image.pixel(5, 12), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(196, 12), qRgb(255, 255, 255));
}

TEST(MyGroupBoxTest, DisabledBoxIsDrawnInItsDisabledColours) {
  MyGroupBox box("Scans");
  box.resize(160, 80);
  box.captionBackColour = 0xFFFFFF;
  auto darkest = [](const QImage& image, const QRect& area) {
    int value = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) value = std::min(value, qGray(image.pixel(x, y)));
    return value;
  };
  const int captionHeight = QFontMetrics(box.fontSlots[2].font).height();
  const QRect captionArea(20, 0, 120, captionHeight);
  QImage image = box.grab().toImage();
  brunvel::testing::Screenshot(image, "my_group_box");
  EXPECT_EQ(image.pixel(0, 60), qRgb(0, 0, 255));
  EXPECT_LT(darkest(image, captionArea), 40);
  box.setEnabled(false);
  image = box.grab().toImage();
  EXPECT_EQ(image.pixel(0, 60), qRgb(0xD2, 0xE9, 0xFF));
  EXPECT_EQ(image.pixel(159, 60), qRgb(0xD2, 0xE9, 0xFF));
  EXPECT_NEAR(darkest(image, captionArea), 0x80, 12);
}

TEST(ToolTipCtrlExTest, WindowsAreAddedOnceAndTrackingTipsShowWhereTheyArePut) {
  QWidget window;
  CToolTipCtrlEx tip;
  EXPECT_FALSE(tip.WindowToolAdd(nullptr, "x", true));
  EXPECT_TRUE(tip.WindowToolAdd(&window, "fixed", true));
  EXPECT_FALSE(tip.WindowToolAdd(&window, "again", true));
  tip.TrackActivate(&window, true);
  tip.TrackPosition(QPoint(40, 50));
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.text(), "fixed");
  brunvel::testing::Screenshot(tip, "tool_tip_ctrl_ex");
  EXPECT_EQ(tip.pos(), QPoint(40, 50));
  tip.TrackActivate(&window, false);
  EXPECT_FALSE(tip.isVisible());
}

TEST(ToolTipCtrlExTest, RestingOnAWindowShowsItsTextUntilTheMouseLeaves) {
  QWidget window;
  window.resize(100, 100);
  CToolTipCtrlEx tip;
  tip.SetDelayTime(0, 10000);
  int asked = 0;
  QObject::connect(&tip, &CToolTipCtrlEx::textNeeded, [&](QWidget* tool, QString* text) {
    EXPECT_EQ(tool, &window);
    *text = "scan 3";
    ++asked;
  });
  ASSERT_TRUE(tip.WindowToolAdd(&window, CToolTipCtrlEx::TextCallback(), false));
  brunvel::testing::MouseMove(&window, QPoint(10, 10));
  EXPECT_FALSE(tip.isVisible());  // not before the initial delay
  QCoreApplication::processEvents();
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.text(), "scan 3");
  EXPECT_EQ(asked, 1);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&window, &leave);
  EXPECT_FALSE(tip.isVisible());
}

}  // namespace
