// Column widths of the running-fit windows' lists: the design's width where
// the heading and the texts fit in it, wider where they do not, so that a
// value or a heading never shows cut.
#pragma once

#include <span>

class QTreeView;

namespace brunvel {

// Each column (as many as widths holds) as wide as the largest of its design
// width, its heading and the texts it holds now.
void ColumnWidthsFitTexts(QTreeView& list, std::span<const int> widths);

}  // namespace brunvel
