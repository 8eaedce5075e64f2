// A property grid: a two-column tree of groups and rows ("Field name",
// "Field value") with a description line below that shows the description of
// the current row.
#pragma once

#include <QWidget>

#include "screens/preprocessor/property_list.h"

class QLabel;
class QTreeWidget;

namespace brunvel {

class PropertyGrid : public QWidget {
 public:
  explicit PropertyGrid(QWidget* parent = nullptr);

  // Replaces every entry by those of `list`, every group collapsed.
  void Show(const PropertyList& list);

  QTreeWidget* tree() const { return tree_; }
  QLabel* descriptionLine() const { return description_; }

 private:
  QTreeWidget* tree_;
  QLabel* description_;
};

}  // namespace brunvel
