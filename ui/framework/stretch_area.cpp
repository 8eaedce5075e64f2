// Controls placed by design, stretched to the width of their part of the window.
#include "ui/framework/stretch_area.h"

#include <cmath>

namespace brunvel {

StretchArea::StretchArea(QWidget* parent, QSize design, int fixedLeft)
    : QWidget(parent), design_(design), fixedLeft_(fixedLeft) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Reads design_ and fixedLeft_, which the initialiser list has already set.
  setMinimumSize(minimumSizeHint());
}

void StretchArea::Place(QWidget* child, const QRect& design, bool stretch) {
  items_.push_back({child, design, stretch});
  child->setGeometry(design);
}

QSize StretchArea::minimumSizeHint() const {
  // A design width of 800 with a fixed column of 200 gives 200 + 600 / 2 = 500.
  return QSize(fixedLeft_ + (design_.width() - fixedLeft_) / 2, design_.height());
}

void StretchArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

void StretchArea::Arrange() {
  // A change of height alone moves nothing; the initial -1 lets the first resize through.
  if (width() == arrangedWidth_) return;
  arrangedWidth_ = width();
  // The design must be wider than fixedLeft_, or this divides by zero. With 800 and 200, a width
  // of 1100 gives scale 1.5.
  const double scale = static_cast<double>(width() - fixedLeft_) / (design_.width() - fixedLeft_);
  const auto along = [&](double x) { return fixedLeft_ + (x - fixedLeft_) * scale; };
  for (const Item& item : items_) {
    if (item.child == nullptr) continue;
    // Starting from the design place each time keeps rounding from adding up.
    QRect at = item.design;
    if (item.stretch) {
      at.moveLeft(static_cast<int>(std::lround(along(at.left()))));
      at.setWidth(static_cast<int>(std::lround(at.width() * scale)));
    } else if (at.left() >= fixedLeft_) {
      // At scale 1.5, a control 100 wide at 400 has its centre moved from 450 to 575, so its left
      // becomes 525.
      const double centre = at.left() + at.width() / 2.0;
      at.moveLeft(static_cast<int>(std::lround(along(centre) - at.width() / 2.0)));
    }
    item.child->setGeometry(at);
  }
  if (arranged_) arranged_();
}

}  // namespace brunvel
