// The tab stops of the fit screen's header lines: the first column is wide
// enough for an iteration number or the words "Iter", "init" and "curr", each
// further column for one value such as " 8.88888888E+88".
#pragma once

#include <QFontMetrics>
#include <QList>

namespace brunvel {

inline constexpr int kFitScreenTabStops = 12;

// The twelve stops in pixels from the start of a line, measured in the font
// the lines are drawn in.
QList<qreal> FitScreenTabStops(const QFontMetrics& metrics);

}  // namespace brunvel
