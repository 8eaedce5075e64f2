// The confirmation balloon: layout of title and text, the pointer on the
// right side at 60 % of the height (20 pixels long, 12 wide at its base,
// slanted 50 degrees downwards), and the closing timer.
#include "ui/controls/balloon_help.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace brunvel {

namespace {

constexpr int kMargin = 8;
constexpr double kPointerLength = 20.0;
constexpr double kPointerBase = 12.0;
constexpr double kPointerSlant = 50.0 * std::numbers::pi / 180.0;
constexpr double kPointerHeightFraction = 0.6;

QFont TitleFont(const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  return bold;
}

}  // namespace

CBalloonHelp::CBalloonHelp(QWidget* parent, int timeoutMs) : QWidget(parent) {
  setObjectName("balloon");
  timer_.setSingleShot(true);
  timer_.setInterval(timeoutMs);
  connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
  hide();
}

void CBalloonHelp::TitleSet(const QString& title) {
  title_ = title;
  Relayout();
}

void CBalloonHelp::TextSet(const QString& text) {
  text_ = text;
  Relayout();
}

void CBalloonHelp::Relayout() {
  const QFontMetrics titleMetrics(TitleFont(font()));
  const QFontMetrics textMetrics(font());
  const QRect textBox = textMetrics.boundingRect(QRect(0, 0, 600, 400), Qt::TextWordWrap, text_);
  const int width = std::max(titleMetrics.horizontalAdvance(title_), textBox.width()) + 2 * kMargin;
  const int height = titleMetrics.height() + textBox.height() + 3 * kMargin;
  body_ = QSize(width, height);
  const QPoint tip = PointerTip();
  resize(std::max(body_.width(), tip.x() + 1), std::max(body_.height(), tip.y() + 1));
}

QRect CBalloonHelp::BodyRect() const { return QRect(QPoint(0, 0), body_); }

QPoint CBalloonHelp::PointerTip() const {
  const double baseY = kPointerHeightFraction * body_.height();
  return QPoint(static_cast<int>(std::lround(body_.width() + kPointerLength * std::cos(kPointerSlant))),
                static_cast<int>(std::lround(baseY + kPointerLength * std::sin(kPointerSlant))));
}

void CBalloonHelp::ShowAt(QPoint anchor) {
  Relayout();
  move(anchor - PointerTip());
  raise();
  show();
  timer_.start();
}

void CBalloonHelp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF body = QRectF(BodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double baseY = kPointerHeightFraction * body_.height();
  QPainterPath outline;
  outline.addRoundedRect(body, 6, 6);
  QPainterPath pointer;
  pointer.moveTo(body.right() - 1, baseY - kPointerBase / 2);
  pointer.lineTo(PointerTip());
  pointer.lineTo(body.right() - 1, baseY + kPointerBase / 2);
  pointer.closeSubpath();
  outline = outline.united(pointer);
  painter.setPen(QPen(QColor(0, 0, 0), 1));
  painter.setBrush(QColor(255, 255, 225));
  painter.drawPath(outline);
  painter.setPen(QColor(0, 0, 0));
  painter.setFont(TitleFont(font()));
  const QFontMetrics titleMetrics(painter.font());
  painter.drawText(QRect(kMargin, kMargin, body_.width() - 2 * kMargin, titleMetrics.height()), Qt::AlignLeft, title_);
  painter.setFont(font());
  painter.drawText(QRect(kMargin, 2 * kMargin + titleMetrics.height(), body_.width() - 2 * kMargin,
                         body_.height() - 3 * kMargin - titleMetrics.height()),
                   Qt::TextWordWrap, text_);
}

}  // namespace brunvel
