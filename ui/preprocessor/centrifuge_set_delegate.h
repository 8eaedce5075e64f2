// Draws the scan-set list of the preprocessor two lines an entry, in rows of
// alternating colours, in the order the entries were added.
#pragma once

#include <QStyledItemDelegate>

namespace brunvel {

class CentrifugeSetDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  static constexpr int kItemHeight = 32;  // two lines 16 pixels apart

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace brunvel
