// Two-line entries of the preprocessor's scan-set list.
#include "ui/preprocessor/centrifuge_set_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>

#include "files/preprocessor/experiment_file_lists.h"
#include "ui/controls/combo_box_file.h"

namespace brunvel {

void CentrifugeSetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const bool enabled = (option.state & QStyle::State_Enabled) != 0;
  const QPalette& palette = option.palette;
  // Odd item numbers white, even ones yellow (numbered from 0).
  QColor background = index.row() % 2 == 1 ? QColor(255, 255, 255) : QColor(255, 255, 0);
  if (!enabled) background = palette.color(QPalette::Button);
  if (selected) background = palette.color(QPalette::Highlight);
  painter->save();
  painter->fillRect(option.rect, background);

  const QString text = index.data(Qt::DisplayRole).toString();
  std::pair<std::string, std::string> lines{text.toStdString(), {}};
  if (const auto* combo = dynamic_cast<const CComboBoxFile*>(parent())) {
    if (const CFileInfo* set = combo->ItemRecord(index.row())) lines = CentrifugeSetItemText(text.toStdString(), *set);
  }
  painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
  const QFontMetrics metrics(option.font);
  const QPoint corner = option.rect.topLeft();
  painter->drawText(corner + QPoint(2, metrics.ascent()), QString::fromStdString(lines.first));
  if (!lines.second.empty())
    painter->drawText(corner + QPoint(2, 16 + metrics.ascent()), QString::fromStdString(lines.second));
  painter->restore();
}

QSize CentrifugeSetDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(kItemHeight);
  return size;
}

}  // namespace brunvel
