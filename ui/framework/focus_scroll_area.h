// A scroll area that brings a field reached by Tab into view only when it is
// not wholly in view already, and then by no more than it takes: the field
// under the pointer stays where the user sees it (Qt's own keeps a 50-pixel
// margin, moving the view whenever the field is near an edge).
#pragma once

#include <QScrollArea>

namespace brunvel {

class FocusScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  bool focusNextPrevChild(bool next) override;
};

}  // namespace brunvel
