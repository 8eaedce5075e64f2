// The limit summary window's list.
#include "ui/control/limit_summary_dlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "screens/control/limit_summary.h"
#include "screens/control/limits_placement.h"
#include "ui/controls/keyboard_list.h"

namespace brunvel {

// Builds the window and fills the list once; later changes on the control screen appear only when
// LimitListFill runs again. As a tool window it stays above its owner.
FittingParams_LimitSummary::FittingParams_LimitSummary(const ControlScreenModel& screen, QWidget* owner)
    : QDialog(owner, Qt::Tool), screen_(screen) {
  setObjectName("357");
  setWindowTitle("Limits for the parameters being fit");
  list_ = new CListCtrlKeyboard(this);
  list_->setObjectName(QString::number(kLimitList));
  list_->verticalHeader()->hide();
  // Rows stay in the order LimitSummaryRows gives. With sorting on, the table could move a row
  // while its cells are still being set.
  list_->setSortingEnabled(false);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(list_);
  resize(560, 300);
  LimitListFill();
}

// Rebuilds the whole list, so it can be called repeatedly. clear() drops the header items too,
// which is why the captions are set again each time.
void FittingParams_LimitSummary::LimitListFill() {
  list_->clear();
  list_->setRowCount(0);
  const int columns = static_cast<int>(std::size(kLimitSummaryColumns));
  list_->setColumnCount(columns);
  for (int k = 0; k < columns; ++k) {
    list_->setHorizontalHeaderItem(k, new QTableWidgetItem(kLimitSummaryColumns[k].caption));
    list_->setColumnWidth(k, kLimitSummaryColumns[k].width);
  }
  const std::vector<LimitSummaryRow> rows = LimitSummaryRows(screen_);
  list_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const LimitSummaryRow& row = rows[static_cast<size_t>(r)];
    // The order must match kLimitSummaryColumns, and that table may not have more than these six
    // columns, because the loop below indexes this array by column number.
    const std::string* texts[] = {&row.parameter, &row.runOrReaction, &row.species, &row.low, &row.high, &row.unit};
    for (int k = 0; k < columns; ++k) list_->setItem(r, k, new QTableWidgetItem(QString::fromStdString(*texts[k])));
  }
  list_->ColumnsAutoSize();
}

namespace {

// QRect's right() and bottom() name the last pixel inside, while the result's edges lie one past
// it. A rectangle at left 10 with width 100 has right() 109 and gives 110, so right minus left is
// the width.
WindowRect FrameRectOf(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

}  // namespace

void FittingParams_LimitSummary::PlaceClearOf(const QWidget& controlScreen,
                                              const std::vector<const QWidget*>& commands) {
  // The window system frames this window as it framed the screen.
  const QMargins frame(controlScreen.geometry().left() - controlScreen.frameGeometry().left(),
                       controlScreen.geometry().top() - controlScreen.frameGeometry().top(),
                       controlScreen.frameGeometry().right() - controlScreen.geometry().right(),
                       controlScreen.frameGeometry().bottom() - controlScreen.geometry().bottom());
  ScreenButtons buttons;
  for (const QPushButton* button : controlScreen.findChildren<QPushButton*>()) {
    // Only the part of a button that can be seen counts. One that is scrolled away or clipped
    // entirely has an empty region and is skipped. The region is in the button's own coordinates,
    // so its corner is mapped to the desktop below.
    const QRect shown = button->visibleRegion().boundingRect();
    if (!button->isVisible() || shown.isEmpty()) continue;
    const bool command = std::find(commands.begin(), commands.end(), button) != commands.end();
    (command ? buttons.commands : buttons.others)
        .push_back(FrameRectOf(QRect(button->mapToGlobal(shown.topLeft()), shown.size())));
  }
  // size() leaves out the frame, but the placement needs the outer size. With margins of 8 left,
  // right and bottom and 31 on top, 560 by 300 becomes 576 by 339.
  const QSize size = this->size().grownBy(frame);
  const ScreenPoint corner = SummaryPlaceClearOf(size.width(), size.height(),
                                                 FrameRectOf(controlScreen.screen()->availableGeometry()),
                                                 FrameRectOf(controlScreen.frameGeometry()), buttons);
  move(corner.x, corner.y);  // a window's place is that of its frame
}

}  // namespace brunvel
