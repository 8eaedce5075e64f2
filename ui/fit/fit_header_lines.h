// The fit screen's header lines as drawn in the room beside STOP and the
// plot toggles: a line too long for it (a long control file path, the
// simulation's progress on a small or scaled screen) keeps its beginning and
// its end, joined by an ellipsis, so that the file's name and the latest
// figures stay in sight; the whole line is the tip of its row.
#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>

namespace brunvel {

// The width of the line laid out with the header's options (tab stops).
qreal FitHeaderLineWidth(const QString& line, const QFont& font, const QTextOption& option);

// The line as drawn within `room` pixels: itself when it fits, else its
// beginning and end around an ellipsis, as long as fits.
QString FitHeaderLineShown(const QString& line, const QFont& font, const QTextOption& option, qreal room);

}  // namespace brunvel
