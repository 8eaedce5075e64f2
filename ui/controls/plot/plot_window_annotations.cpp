// Annotation texts of the plot window: up to 20 kept for redrawing, each drawn on
// the grid layer aligned to the window's edges or centre and moved by its offsets.
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "ui/controls/plot/plot_window.h"

using namespace brunvel::plot;

bool PlotAnnotation::SameLook(const PlotAnnotation& other) const {
  return text == other.text && font == other.font && textColour == other.textColour &&
         backColour == other.backColour && alignment == other.alignment && x == other.x && y == other.y;
}

int CPlotWindow::AnnotationAdd(PlotAnnotation annotation) {
  const auto stored = annotations.begin() + annotationCount;
  const bool known = std::any_of(annotations.begin(), stored,
                                 [&](const PlotAnnotation& a) { return a.SameLook(annotation); });
  if (annotationCount < kMaxAnnotations && !known) annotations[annotationCount++] = annotation;
  return AnnotationDraw(annotation);
}

bool CPlotWindow::AnnotationRemove(int identifier) {
  if (identifier < 0) return false;
  const auto stored = annotations.begin() + annotationCount;
  const auto found = std::find_if(annotations.begin(), stored,
                                  [&](const PlotAnnotation& a) { return a.identifier == identifier; });
  if (found == stored) return false;
  std::move(found + 1, stored, found);
  annotations[--annotationCount] = PlotAnnotation{};
  return true;
}

void CPlotWindow::AnnotationReplace(PlotAnnotation annotation) {
  if (annotation.identifier >= 0) AnnotationRemove(annotation.identifier);
  AnnotationAdd(std::move(annotation));
}

// Alignment 0x10 x horizontal + vertical: 2 centres in the window, 3 puts the text
// against the right (bottom) edge; 0x11 and unknown codes use the offsets alone.
// A text with CR LF is measured by its widest line and drawn word-wrapped.
int CPlotWindow::AnnotationDraw(const PlotAnnotation& annotation) {
  if (bmGrid.isNull()) return 0;
  const QFont& font = annotation.font != nullptr ? *annotation.font : plotFont;
  const QFontMetrics metrics(font);
  const bool multiLine = annotation.text.contains(QStringLiteral("\r\n"));
  int textWidth = 0, textHeight = metrics.height();
  if (multiLine) {
    for (const QString& line : annotation.text.split(QStringLiteral("\r\n")))
      if (metrics.horizontalAdvance(line) > textWidth) textWidth = metrics.horizontalAdvance(line);
  } else {
    textWidth = metrics.horizontalAdvance(annotation.text);
  }
  int x = annotation.x, y = annotation.y;
  static constexpr int kAligned[] = {0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x32, 0x33};
  if (std::find(std::begin(kAligned), std::end(kAligned), annotation.alignment) != std::end(kAligned)) {
    const int vertical = annotation.alignment & 0xF, horizontal = annotation.alignment >> 4;
    if (vertical == 2) y += (height - textHeight) / 2;
    if (vertical == 3) y += height - textHeight;
    if (horizontal == 2) x += (width - textWidth) / 2;
    if (horizontal == 3) x += width - textWidth;
  }
  if (!multiLine) {
    TextDraw(bmGrid, QPoint(x, y), annotation.text, font, annotation.textColour, annotation.backColour);
    return 0;
  }
  QString text = annotation.text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QRect box = metrics.boundingRect(QRect(x, y, textWidth, textHeight), Qt::TextWordWrap, text);
  QPainter painter(&bmGrid);
  painter.setFont(font);
  painter.fillRect(box, QColor(RgbOf(annotation.backColour)));
  painter.setPen(QColor(RgbOf(annotation.textColour)));
  painter.drawText(box, Qt::TextWordWrap, text);
  return 0;
}

void CPlotWindow::AnnotationsRedraw() {
  if (bmGrid.isNull()) return;
  GridErase();
  for (int k = 0; k < annotationCount; ++k) AnnotationDraw(annotations[k]);
}

void CPlotWindow::AnnotationsClear() {
  annotationCount = 0;
  GridErase();
}
