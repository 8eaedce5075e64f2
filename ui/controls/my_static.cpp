// Parts of the text are drawn one per rectangle, each rectangle the client area
// moved on by (partStepX, partStepY) from the last. Upward text is laid out
// the same way on the client area turned a quarter turn, so that its left
// edge is the control's bottom and its bottom edge the control's right.
#include "ui/controls/my_static.h"

#include <QPainter>

CMyStatic::CMyStatic(QWidget* parent) : QFrame(parent) {}

void CMyStatic::TextSet(const QString& newText) {
  text = newText;
  repaint();
}

void CMyStatic::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), brunvel::QColorOf(backColour));
  QRect part = rect();
  if (textUpward) {
    painter.translate(0, height());
    painter.rotate(-90);
    part = part.transposed();
  }
  painter.setFont(textFont != nullptr ? *textFont : font());
  painter.setPen(brunvel::QColorOf(textColour));
  // The text ends with one separator more, so that the last part is taken as well.
  const QStringList parts = (text + separator).split(separator);
  for (qsizetype k = 0; k + 1 < parts.size(); ++k) {
    painter.drawText(part, Qt::TextSingleLine | Qt::AlignLeft | (alignTop ? Qt::AlignTop : Qt::AlignBottom), parts[k]);
    part.translate(partStepX, partStepY);
  }
}
