// Windows fitted to the screen's available area as they show: shrunk where
// their layout allows, scrolled with OK and Cancel kept in sight where it does
// not, hand-placed controls scrolled the same way, a frame off the area moved
// onto it, a window that grows later fitted again, and a window that fits
// left alone. The windows are sized from the screen, so the tests hold on any.
#include "ui/framework/window_fit.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <vector>

#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/flow_layout.h"

namespace brunvel {
namespace {

using namespace testing;

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

bool WhollyInSight(QWidget& widget) { return widget.visibleRegion().boundingRect() == widget.rect(); }

// A dialog of rows that together stand taller than the screen, OK and Cancel below.
struct TallDialog {
  TallDialog() {
    auto* layout = new QVBoxLayout(&dialog);
    const int rows = Area().height() / 20 + 10;
    for (int i = 0; i < rows; ++i) {
      auto* row = new QLabel(QString("Row %1").arg(i), &dialog);
      row->setMinimumHeight(24);
      layout->addWidget(row);
      last = row;
    }
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
  }
  QDialog dialog;
  QLabel* last = nullptr;
  QDialogButtonBox* buttons = nullptr;
};

void ExpectOnArea(const QWidget& window) {
  EXPECT_TRUE(Area().contains(window.frameGeometry()))
      << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.frameGeometry().width() << "x"
      << window.frameGeometry().height();
}

TEST(WindowFitTest, RowsTallerThanTheScreenScrollWithOkAndCancelInSight) {
  TallDialog tall;
  tall.dialog.show();
  Settle();
  ExpectOnArea(tall.dialog);
  for (QAbstractButton* button : tall.buttons->buttons())
    EXPECT_TRUE(WhollyInSight(*button)) << button->text().toStdString();
  auto* scroll = tall.dialog.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FALSE(WhollyInSight(*tall.last));
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  Settle();
  EXPECT_TRUE(WhollyInSight(*tall.last)) << "the last row is reached by scrolling";
  Screenshot(tall.dialog, "window_fit_tall_rows");
}

TEST(WindowFitTest, AWindowThatCanShrinkIsShrunkWithoutScrolling) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QTextEdit(&dialog));
  layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok, &dialog));
  dialog.resize(Area().size() + QSize(300, 200));
  dialog.show();
  Settle();
  ExpectOnArea(dialog);
  EXPECT_EQ(dialog.findChild<QScrollArea*>(), nullptr);
}

TEST(WindowFitTest, HandPlacedControlsScrollAndTheLowOkAndCancelStayInSight) {
  QDialog dialog;
  const QSize design = Area().size() + QSize(200, 300);
  dialog.setFixedSize(design);
  auto* topRight = new QLabel("far corner", &dialog);
  topRight->setGeometry(design.width() - 100, 10, 90, 20);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setObjectName("1");
  ok->setGeometry(10, design.height() - 40, 80, 28);
  auto* cancel = new QPushButton("Cancel", &dialog);
  cancel->setObjectName("2");
  cancel->setGeometry(100, design.height() - 40, 80, 28);
  dialog.show();
  Settle();
  ExpectOnArea(dialog);
  EXPECT_TRUE(WhollyInSight(*ok));
  EXPECT_TRUE(WhollyInSight(*cancel));
  EXPECT_EQ(cancel->pos() - ok->pos(), QPoint(90, 0)) << "the buttons keep their places in the row";
  auto* scroll = dialog.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(topRight->pos(), QPoint(design.width() - 100, 10)) << "controls keep their places in the content";
  scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
  Settle();
  EXPECT_TRUE(WhollyInSight(*topRight));
  Screenshot(dialog, "window_fit_hand_placed");
}

// A hand-placed window that shows a part taller than the screen (a help text)
// and hides it again: scrolled down only while the part shows, whole and
// without a scroll bar once it is hidden again.
TEST(WindowFitTest, AHandPlacedWindowShowingATallPartScrollsDownOnlyAndIsWholeOnceItIsHidden) {
  QDialog dialog;
  const QSize shortDesign(300, 120);
  const QSize tallDesign(300, Area().height() + 200);
  auto* run = new QPushButton("Run", &dialog);
  run->setGeometry(10, 10, 80, 28);
  auto* part = new QLabel("help", &dialog);
  part->setGeometry(10, 130, 280, tallDesign.height() - 140);
  part->hide();
  dialog.resize(shortDesign);
  dialog.show();
  Settle();
  for (int round = 0; round < 2; ++round) {
    part->show();
    WindowDesignResize(dialog, tallDesign);
    Settle();
    ExpectOnArea(dialog);
    for (const std::string& sideways : SidewaysScrolling(dialog)) ADD_FAILURE() << "round " << round << ": " << sideways;
    EXPECT_TRUE(WhollyInSight(*run)) << "round " << round;
    part->hide();
    WindowDesignResize(dialog, shortDesign);
    Settle();
    ExpectOnArea(dialog);
    EXPECT_TRUE(SidewaysScrolling(dialog).empty()) << "round " << round;
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "round " << round << ": the short window still scrolls";
    EXPECT_TRUE(WhollyInSight(*run)) << "round " << round;
  }
}

TEST(WindowFitTest, AFrameOffTheAreaIsMovedOntoItWithItsTitleBar) {
  const QSize size(300, 200);
  const QRect area = Area();
  // The client area at the corner (the frame sticks out above and left), and
  // a window hanging over the bottom right.
  for (const QPoint at : {area.topLeft(), area.bottomRight() - QPoint(100, 50)}) {
    QWidget window;
    window.show();
    Settle();
    window.setGeometry(QRect(at, size));
    Settle();
    WindowPlaceFit(window);
    Settle();
    ExpectOnArea(window);
    EXPECT_EQ(window.size(), size);
  }
}

TEST(WindowFitTest, AShownWindowThatGrowsPastTheScreenIsFittedAgain) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* grown = new QLabel("plot", &dialog);
  layout->addWidget(grown);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  dialog.show();
  Settle();
  grown->setMinimumHeight(Area().height() + 100);  // a file loaded: the plot wants more room
  // The refit is queued behind the layout's own resize: wait for it, however busy the machine.
  SettleUntil([&] { return Area().contains(dialog.frameGeometry()); });
  ExpectOnArea(dialog);
  for (QAbstractButton* button : buttons->buttons()) EXPECT_TRUE(WhollyInSight(*button));
}

// A row that wraps, as wide on one line as five sixths of the screen: Qt
// alone would open the window at two thirds of the screen's width with the
// row wrapped; fitted, it opens with the row on one line.
TEST(WindowFitTest, AWindowOfRowsThatWrapOpensWithItsRowsOnOneLine) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* row = new FlowLayout;
  std::vector<QPushButton*> buttons;
  for (int i = 0; i < 5; ++i) {
    buttons.push_back(new QPushButton(QString("Button %1").arg(i), &dialog));
    buttons.back()->setFixedWidth(Area().width() / 6);
    row->addWidget(buttons.back());
  }
  layout->addLayout(row);
  layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog));
  dialog.show();
  Settle();
  ExpectOnArea(dialog);
  EXPECT_GT(dialog.width(), Area().width() * 2 / 3);
  for (QPushButton* button : buttons) EXPECT_EQ(button->y(), buttons.front()->y()) << "the row wrapped";
}

// A control that would like five sixths of the screen's width and makes do
// with little.
class WideWish : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return {Area().width() * 5 / 6, 40}; }
  QSize minimumSizeHint() const override { return {100, 40}; }
};

// Only rows that wrap open as wide as they are on one line: a window of box
// layouts alone opens at the two thirds of the screen's width Qt gives it.
TEST(WindowFitTest, AWindowWithoutRowsThatWrapOpensAtQtsOwnWidth) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new WideWish(&dialog));
  layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog));
  dialog.show();
  Settle();
  ExpectOnArea(dialog);
  EXPECT_LE(dialog.width(), Area().width() * 2 / 3);
}

TEST(WindowFitTest, AWindowThatFitsIsLeftAlone) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("one row", &dialog));
  layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok, &dialog));
  dialog.setGeometry(QRect(Area().center(), QSize(200, 100)));
  dialog.show();
  Settle();
  EXPECT_EQ(dialog.geometry(), QRect(Area().center(), QSize(200, 100)));
  EXPECT_EQ(dialog.findChild<QScrollArea*>(), nullptr);
}

// An owner as tall as the screen with a plot of half its height, and two
// companions with no room beside it: the first (a quarter of the screen tall)
// takes a strip at the foot; the second, taller, shares that strip, and
// placing it again at its own size, as a screen does after each step, never
// shrinks the owner further. The strip is never more than a third of the
// screen, the plot in sight whole.
TEST(WindowFitTest, CompanionsWithNoRoomBesideTheOwnerShareOneStripAtTheFoot) {
  QDialog owner;
  auto* layout = new QVBoxLayout(&owner);
  auto* plot = new QLabel("plot", &owner);
  plot->setMinimumHeight(Area().height() / 2);
  layout->addWidget(new QTextEdit(&owner));
  layout->addWidget(plot);
  layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &owner));
  owner.resize(Area().size());
  owner.show();
  Settle();
  QDialog first, second;
  for (QDialog* companion : {&first, &second}) {
    auto* rows = new QVBoxLayout(companion);
    rows->addWidget(new QTextEdit(companion));
    rows->addWidget(new QPushButton("Replot", companion));
  }
  first.resize(Area().width() / 2, Area().height() / 4);
  first.show();
  WindowPlaceOffOwner(first, owner);
  Settle();
  const QRect ownerPlaced = owner.geometry();
  second.resize(Area().width() / 2, Area().height() * 3 / 5);
  second.show();
  WindowPlaceOffOwner(second, owner, {&first});
  Settle();
  EXPECT_EQ(owner.geometry(), ownerPlaced) << "the owner shrank for the second companion";
  second.resize(Area().width() / 2, Area().height() * 3 / 5);
  WindowPlaceOffOwner(second, owner, {&first});
  Settle();
  EXPECT_EQ(owner.geometry(), ownerPlaced) << "the owner shrank when the companion was placed again";
  const int stripTop = Area().bottom() + 1 - Area().height() / 3;
  for (QDialog* companion : {&first, &second}) {
    ExpectOnArea(*companion);
    EXPECT_GE(companion->frameGeometry().top(), stripTop) << "the strip takes more than a third of the screen";
    EXPECT_FALSE(companion->frameGeometry().intersects(owner.frameGeometry()));
  }
  EXPECT_FALSE(first.frameGeometry().intersects(second.frameGeometry()));
  if (auto* scroll = owner.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
    scroll->ensureWidgetVisible(plot, 0, 0);
    Settle();
  }
  EXPECT_TRUE(WhollyInSight(*plot)) << "the plot is in sight whole, scrolled to where the owner scrolls";
  Screenshot(owner, "window_fit_owner_beside_companions");
}

}  // namespace
}  // namespace brunvel
