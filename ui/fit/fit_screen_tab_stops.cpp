// Tab stops of the fit screen's header.
#include "ui/fit/fit_screen_tab_stops.h"

#include <algorithm>

namespace brunvel {

// Measures sample texts in the given font: the widest iteration-column text sets the first stop,
// and stop k lies k value columns further right, each a pixel wider than its sample.
QList<qreal> FitScreenTabStops(const QFontMetrics& metrics) {
  const auto width = [&metrics](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
  int stop = std::max({width("8888") + 1, width("Iter"), width("init"), width("curr"), width("99999")});
  const int column = width(" 8.88888888E+88") + 1;
  QList<qreal> stops;
  for (int k = 0; k < kFitScreenTabStops; ++k, stop += column) stops.append(stop);
  return stops;
}

}  // namespace brunvel
