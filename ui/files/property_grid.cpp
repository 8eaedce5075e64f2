// The property grid on a tree widget.
#include "ui/files/property_grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace brunvel {

namespace {
// Flattens a PropertyList into tree items and keeps the label under the tree in step with the
// current row. Show stores each description on column 0 of its item, and the handler connected in
// the constructor reads it back through the same role, so the list is not needed once Show
// returns.
constexpr int kDescriptionRole = Qt::UserRole;
}

PropertyGrid::PropertyGrid(QWidget* parent)
    : QWidget(parent), tree_(new QTreeWidget(this)), description_(new QLabel(this)) {
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({"Field name", "Field value"});
  tree_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  tree_->setUniformRowHeights(true);
  description_->setWordWrap(true);
  description_->setFrameShape(QFrame::StyledPanel);
  description_->setMinimumHeight(description_->fontMetrics().height() * 3);
  description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_, 1);
  layout->addWidget(description_);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    const QString name = item == nullptr ? QString() : item->text(0);
    const QString text = item == nullptr ? QString() : item->data(0, kDescriptionRole).toString();
    description_->setText(text.isEmpty() ? name : "<b>" + name.toHtmlEscaped() + "</b><br>" + text.toHtmlEscaped());
  });
}

void PropertyGrid::Show(const PropertyList& list) {
  tree_->clear();
  description_->clear();
  // Holds the item of each entry at the entry's own index, so entry.parent can look it up. A
  // parent must therefore come before its children in the list.
  std::vector<QTreeWidgetItem*> items;
  items.reserve(list.entries().size());
  for (const PropertyEntry& entry : list.entries()) {
    const QStringList texts{QString::fromStdString(entry.name), QString::fromStdString(entry.value.DisplayText())};
    QTreeWidgetItem* item = entry.parent < 0 ? new QTreeWidgetItem(tree_, texts)
                                             : new QTreeWidgetItem(items[static_cast<size_t>(entry.parent)], texts);
    item->setData(0, kDescriptionRole, QString::fromStdString(entry.description));
    if (entry.group) {
      QFont font = item->font(0);
      font.setBold(true);
      item->setFont(0, font);
      // Spanning is a setting of the view, so it works only because the item's constructor has
      // already put it into the tree.
      item->setFirstColumnSpanned(true);
    }
    items.push_back(item);
  }
  tree_->collapseAll();
  // A 600-pixel tree gives 240; a 400-pixel one would give 160 and gets 200.
  tree_->setColumnWidth(0, std::max(tree_->width() * 2 / 5, 200));
}

}  // namespace brunvel
