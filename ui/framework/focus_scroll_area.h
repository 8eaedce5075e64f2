// A scroll area that brings a field reached by Tab into view only when it is
// not wholly in view already, and then by no more than it takes: the field
// under the pointer stays where the user sees it (Qt's own keeps a 50-pixel
// margin, moving the view whenever the field is near an edge). A field Tab
// reaches from outside the area (from the window's other controls, or from
// another area) is brought into view as one reached from inside it.
#pragma once

#include <QScrollArea>

namespace brunvel {

class FocusScrollArea : public QScrollArea {
 public:
  explicit FocusScrollArea(QWidget* parent = nullptr);

 protected:
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brunvel
