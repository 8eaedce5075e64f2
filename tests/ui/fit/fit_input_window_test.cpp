// The fit input window's tip: the whole text of the cell under the pointer
// for the first 32 rows, nothing from row 32 on, and no tracking once closed.
#include "ui/fit/fit_input_window.h"

#include <gtest/gtest.h>

#include <QToolTip>
#include <QTreeWidget>

#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

TEST(FitInputWindow, TipsShowWholeCellsOfTheFirst32Rows) {
  CFitInputWindow window(nullptr);
  EXPECT_EQ(window.windowTitle(), "Input data being fit / Output files produced");
  std::array<std::string, kMaxRuns> names;
  std::array<std::string, kMaxRuns> descriptions;
  names[0] = "run01  Last modified 2026-3-4  09:15:00";
  descriptions[0] = "BSA 0.5 mg/mL, 40000 rpm, a description far longer than its column";
  names[31] = "run32";
  window.FullTextsSet(names, descriptions);
  QTreeWidget& list = *window.list();
  for (int i = 0; i < 34; ++i) {
    auto* item = new QTreeWidgetItem(&list);
    item->setText(0, QString("file %1").arg(i + 1));
    item->setText(1, "short");
  }
  const struct {
    int row, column;
    std::string tip;
  } cells[] = {{0, 0, names[0]}, {0, 1, descriptions[0]}, {31, 0, "run32"}, {32, 0, ""}, {33, 1, ""}, {0, 2, "???"}};
  for (const auto& c : cells) EXPECT_EQ(window.TipText(c.row, c.column), c.tip) << c.row << "," << c.column;

  window.show();
  testing::Settle();
  QWidget* viewport = list.viewport();
  const QPoint cell = list.visualItemRect(list.topLevelItem(0)).center() + QPoint(list.columnWidth(0), 0);
  testing::MouseMove(viewport, cell);
  EXPECT_TRUE(window.tracking());
  EXPECT_EQ(window.tipPosition(), viewport->mapToGlobal(cell) + QPoint(12, -20));
  EXPECT_EQ(QToolTip::text().toStdString(), descriptions[0]);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(list.selectedItems().isEmpty());  // hovering selects nothing

  // Row 33 exists in the list, but the main window keeps no whole text for it.
  list.scrollToItem(list.topLevelItem(32));
  testing::Settle();
  testing::MouseMove(viewport, list.visualItemRect(list.topLevelItem(32)).center());
  testing::SettleUntil([] { return !QToolTip::isVisible(); });  // a shown tip fades out
  EXPECT_FALSE(QToolTip::isVisible());

  window.reject();  // the close box
  EXPECT_FALSE(window.tracking());
  EXPECT_FALSE(window.isVisible());
  testing::SettleUntil([] { return !QToolTip::isVisible(); });
  EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
}  // namespace brunvel
