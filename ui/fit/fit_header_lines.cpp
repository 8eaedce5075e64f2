/*
 * Shortens a header line to a given pixel width: the text is laid out and measured, then a
 * bisection finds how many characters can stay, half from the beginning and half from the end.
 */
#include "ui/fit/fit_header_lines.h"

#include <QTextLayout>

namespace brunvel {

qreal FitHeaderLineWidth(const QString& line, const QFont& font, const QTextOption& option) {
  QTextLayout layout(line, font);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine laid = layout.createLine();
  // Asking for as many columns as characters lays the whole text on one line, so the measured
  // width covers all of it.
  laid.setNumColumns(static_cast<int>(line.size()));
  layout.endLayout();
  return laid.naturalTextWidth();
}

QString FitHeaderLineShown(const QString& line, const QFont& font, const QTextOption& option, qreal room) {
  if (FitHeaderLineWidth(line, font, option) <= room) return line;
  const QString ellipsis(QChar(0x2026));
  const auto kept = [&line, &ellipsis](qsizetype characters) {
    const qsizetype tail = characters / 2;
    return line.left(characters - tail) + ellipsis + line.right(tail);
  };
  // The most characters kept whose line fits: fewer never make it wider.
  qsizetype fits = 0, wider = line.size();
  // With 10 characters and room for 6, the middles tried are 5, 7 and 6, and the loop ends with
  // `fits` at 6: three characters from each end.
  while (wider - fits > 1) {
    const qsizetype middle = (fits + wider) / 2;
    (FitHeaderLineWidth(kept(middle), font, option) <= room ? fits : wider) = middle;
  }
  return kept(fits);
}

}  // namespace brunvel
