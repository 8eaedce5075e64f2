// The model list's item drawing.
#include "ui/models/model_list_delegate.h"

#include <QPainter>

void ModelListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  painter->save();
  painter->fillRect(option.rect, selected ? option.palette.highlight() : QBrush(Qt::white));
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(10);
  // Item data 10 x list index + alternate: a multiple of ten is a model's name.
  font.setBold(index.data(Qt::UserRole).toInt() % 10 == 0);
  painter->setFont(font);
  painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
  painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}
