// Draws the scan-set list of the preprocessor two lines an entry, in rows of
// alternating colours, in the order the entries were added; the closed box
// shows the chosen entry the same way.
#pragma once

#include <QStyledItemDelegate>

#include "ui/controls/combo_box_file.h"

namespace brunvel {

class CentrifugeSetDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  static constexpr int kItemHeight = 32;  // two lines 16 pixels apart

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The scan-set list (control 1021): its entries and its closed box in two lines.
class CentrifugeSetCombo : public CComboBoxFile {
 public:
  explicit CentrifugeSetCombo(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace brunvel
