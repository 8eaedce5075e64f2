// A part of a window whose controls are placed by hand at their design places
// (plots with their labels) and that widens or narrows with the window: a
// column at its left keeps its controls' places and widths; beyond it the
// stretching controls (the plots) share the width in the design's
// proportions and every other control keeps its width, its centre moving
// with them. The height is the design's: a window shorter than that scrolls.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <vector>

namespace brunvel {

class StretchArea : public QWidget {
 public:
  // design: the area's size as designed; fixedLeft: the width of the column
  // at its left whose controls keep their places and widths.
  StretchArea(QWidget* parent, QSize design, int fixedLeft);

  // A child at its design place in the area, stretching or not.
  void Place(QWidget* child, const QRect& design, bool stretch);

  // Called after the children moved to a new width.
  void OnArranged(std::function<void()> arranged) { arranged_ = std::move(arranged); }

  QSize sizeHint() const override { return design_; }
  // The stretching part down to half its design width; the design's height.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Item {
    QPointer<QWidget> child;
    QRect design;
    bool stretch = false;
  };
  void Arrange();

  QSize design_;
  int fixedLeft_ = 0;
  std::vector<Item> items_;
  int arrangedWidth_ = -1;
  std::function<void()> arranged_;
};

}  // namespace brunvel
