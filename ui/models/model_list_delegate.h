// Draws the model editor's list of models: a model's name in bold, its
// alternate names ("alternate (name)") in the regular face, on one line.
#pragma once

#include <QStyledItemDelegate>

class ModelListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
