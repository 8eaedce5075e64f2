// Column widths of the running-fit windows' lists.
#include "ui/fit/list_column_widths.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace brunvel {

void ColumnWidthsFitTexts(QTreeView& list, std::span<const int> widths) {
  // The tree view keeps its texts' width to itself; the item view tells it.
  const QAbstractItemView& texts = list;
  for (size_t c = 0; c < widths.size(); ++c) {
    const int column = static_cast<int>(c);
    list.setColumnWidth(column, std::max({widths[c], list.header()->sectionSizeHint(column),
                                          texts.sizeHintForColumn(column)}));
  }
}

}  // namespace brunvel
