// The gradient progress bar's painting.
#include "ui/fit/gradient_progress_ctrl.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brunvel {

// Paints a progress bar whose gradient is laid out over the full width but shown only as far as
// the position reaches. The setters store values and request a repaint; paintEvent turns the
// position into a filled width in pixels, GradientDraw paints the bands and the rest, and the text
// goes on top. Until SetColours is called, both gradient ends are the palette's highlight colour.
CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent) : QWidget(parent) {
  start_ = end_ = palette().color(QPalette::Highlight);
  background_ = palette().color(QPalette::Button);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted; nothing to erase
}

void CGradientProgressCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  update();
}

void CGradientProgressCtrl::SetPos(int position) {
  position_ = position;
  update();
}

void CGradientProgressCtrl::SetText(const QString& text) {
  text_ = text.left(kTextCapacity);
  update();
}

void CGradientProgressCtrl::SetColours(QColor start, QColor end, QColor background, QColor text) {
  start_ = start;
  end_ = end;
  background_ = background;
  textColour_ = text;
  update();
}

void CGradientProgressCtrl::GradientDraw(QPainter& painter, const QRect& rect, int filledWidth) const {
  const int dR = end_.red() - start_.red();
  const int dG = end_.green() - start_.green();
  const int dB = end_.blue() - start_.blue();
  // One band per unit of the channel that changes most: from (0, 0, 0) to (100, 50, 0) there are
  // 100 bands, with steps of 1 and 0.5. The final 1 prevents a division by zero when both colours
  // are equal.
  const int bands = std::max({std::abs(dR), std::abs(dG), std::abs(dB), 1});
  const float width = static_cast<float>(rect.width()) / static_cast<float>(bands);
  const float stepR = static_cast<float>(dR) / static_cast<float>(bands);
  const float stepG = static_cast<float>(dG) / static_cast<float>(bands);
  const float stepB = static_cast<float>(dB) / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    // Both edges truncate the same product, so a band starts where the previous one ended: at 2.5
    // pixels per band the edges are 0, 2, 5, 7.
    const int left = static_cast<int>(static_cast<float>(i) * width);
    const int right = static_cast<int>(static_cast<float>(i + 1) * width);
    const auto channel = [i](int start, float step) {
      return static_cast<int>(static_cast<float>(start) + static_cast<float>(i) * step) & 0xFF;
    };
    const QColor colour(channel(start_.red(), stepR), channel(start_.green(), stepG), channel(start_.blue(), stepB));
    // A QRect built from two points includes its bottom-right point, hence the - 1.
    painter.fillRect(QRect(QPoint(rect.left() + left, rect.top()), QPoint(rect.left() + right - 1, rect.bottom())),
                     colour);
    // The band that passes filledWidth is painted whole before the background starts. At full
    // width no edge passes it, and every band is painted.
    if (right > filledWidth) {
      painter.fillRect(QRect(QPoint(rect.left() + right, rect.top()), rect.bottomRight()), background_);
      return;
    }
  }
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect client = rect();
  // Outside the range the bar is blank, without gradient or text.
  if (position_ < lower_ || position_ > upper_) {
    painter.fillRect(client, palette().color(QPalette::Button));
    return;
  }
  // Position 50 with an upper limit of 200 gives 0.25, or 75 pixels of a 300-pixel bar; an upper
  // limit of 0 gives 0 instead of a division by zero.
  const float fraction = upper_ == 0 ? 0.0f : static_cast<float>(position_) / static_cast<float>(upper_);
  const int filled = static_cast<int>(fraction * static_cast<float>(client.width()));
  GradientDraw(painter, client, filled);
  if (!text_.isEmpty()) {
    painter.setPen(textColour_);
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text_);
  }
}

}  // namespace brunvel
