// The font of the fit screen's axis labels: the interface font grown with the
// display scale, and a little more on scaled displays, where small labels
// would be hard to read.
#pragma once

#include <QFont>

namespace brunvel {

QFont AxisLabelFont(const QFont& base, double displayScale);

}  // namespace brunvel
