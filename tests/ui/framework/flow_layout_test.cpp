// A row of controls that wraps: one line where the window is wide enough,
// lines that keep every control within the window's width where it is not,
// a caption with its box on one line, and a control after a stretch at the
// right edge of its line.
#include "ui/framework/flow_layout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

struct Row {
  Row() {
    auto* outer = new QVBoxLayout(&window);
    auto* row = new FlowLayout;
    for (const char* text : {"Plot", "Scale", "Temperature", "Skip", "Experiment information"})
      buttons.push_back(new QPushButton(text, &window));
    for (QPushButton* button : buttons) row->addWidget(button);
    caption = new QLabel("Deleted scan points", &window);
    box = new QLineEdit(&window);
    box->setMaximumWidth(80);
    row->addTogether({caption, box});
    hidden = new QPushButton("hd", &window);
    hidden->hide();
    help = new QPushButton("Help", &window);
    row->addStretch();
    row->addWidget(hidden);
    row->addWidget(help);
    outer->addLayout(row);
    outer->addStretch();
  }
  // Every shown control, the caption and the box included.
  std::vector<QWidget*> Shown() const {
    std::vector<QWidget*> shown(buttons.begin(), buttons.end());
    shown.insert(shown.end(), {caption, box, help});
    return shown;
  }

  QWidget window;
  std::vector<QPushButton*> buttons;
  QLabel* caption = nullptr;
  QLineEdit* box = nullptr;
  QPushButton* hidden = nullptr;
  QPushButton* help = nullptr;
};

TEST(FlowLayout, WideEnoughTheRowIsOneLineWithHelpAtTheRight) {
  Row row;
  row.window.resize(row.window.sizeHint().width() + 200, row.window.sizeHint().height());
  row.window.show();
  testing::SettleUntil([&] { return row.help->isVisible(); });
  const int middle = row.help->y() + row.help->height() / 2;
  for (QWidget* control : row.Shown()) EXPECT_NEAR(control->y() + control->height() / 2, middle, 1);
  const int right = row.window.width() - 1 - row.window.layout()->contentsMargins().right();
  EXPECT_EQ(row.help->geometry().right(), right);
  EXPECT_GT(row.help->x(), row.box->geometry().right() + 100) << "the stretch takes the room left";
}

TEST(FlowLayout, NarrowTheRowWrapsWithinTheWidthAndKeepsACaptionWithItsBox) {
  Row row;
  const int oneLine = row.window.sizeHint().width();
  for (const int width : {oneLine * 2 / 3, oneLine / 2, oneLine / 3}) {
    SCOPED_TRACE(width);
    row.window.resize(width, row.window.heightForWidth(width));
    row.window.show();
    testing::SettleUntil([&] { return row.help->isVisible(); });
    row.window.layout()->activate();
    std::vector<QWidget*> shown = row.Shown();
    for (QWidget* control : shown) {
      EXPECT_GE(control->x(), 0) << control->metaObject()->className();
      EXPECT_LE(control->geometry().right(), row.window.width() - 1) << control->metaObject()->className();
      EXPECT_LE(control->geometry().bottom(), row.window.height() - 1) << "a line below the window";
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry())) << i << " and " << j;
    EXPECT_NEAR(row.caption->y() + row.caption->height() / 2, row.box->y() + row.box->height() / 2, 1)
        << "the caption left its box";
    EXPECT_GT(row.help->y(), row.buttons.front()->y()) << "one line at " << width << " pixels";
    EXPECT_EQ(row.help->geometry().right(), row.window.width() - 1 - row.window.layout()->contentsMargins().right())
        << "Help left the right edge";
  }
  // Wrapped, the row asks for the height of its lines.
  EXPECT_GT(row.window.heightForWidth(oneLine / 3), row.window.heightForWidth(oneLine));
  EXPECT_LT(row.window.minimumSizeHint().width(), oneLine / 3);
}

// Columns of unequal height: side by side they start level at the line's top
// and take its height; narrower than both, the second stands below the first.
TEST(FlowLayout, ColumnsStartLevelSideBySideAndStackWhereNarrow) {
  QWidget window;
  auto* row = new FlowLayout(&window);
  std::vector<QWidget*> columns;
  for (int rows : {2, 6}) {
    auto* column = new QWidget(&window);
    auto* layout = new QVBoxLayout(column);
    for (int k = 0; k < rows; ++k) layout->addWidget(new QLineEdit(column));
    layout->addStretch();
    row->addColumn(column);
    columns.push_back(column);
  }
  const int oneLine = window.sizeHint().width();
  window.resize(oneLine, window.heightForWidth(oneLine));
  window.show();
  testing::SettleUntil([&] { return columns[1]->isVisible(); });
  window.layout()->activate();
  EXPECT_EQ(columns[0]->y(), columns[1]->y());
  EXPECT_EQ(columns[0]->height(), columns[1]->height());
  EXPECT_LT(columns[0]->x(), columns[1]->x());
  const int narrow = columns[0]->width() + 10;
  window.resize(narrow, window.heightForWidth(narrow));
  window.layout()->activate();
  EXPECT_EQ(columns[0]->x(), columns[1]->x());
  EXPECT_GT(columns[1]->y(), columns[0]->geometry().bottom());
}

}  // namespace
}  // namespace brunvel
