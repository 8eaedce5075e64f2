// Dialog units of a dialog template in pixels of the dialog's font: a
// horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace brunvel {

// The base units of a font: its average letter width, measured over the 52
// letters and rounded, and its height.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};

inline DialogBaseUnits DialogBaseUnitsOf(const QFontMetrics& metrics) {
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

inline QRect DialogUnitsRect(const QFont& font, int x, int y, int width, int height) {
  const DialogBaseUnits base = DialogBaseUnitsOf(QFontMetrics(font));
  return QRect(x * base.x / 4, y * base.y / 8, width * base.x / 4, height * base.y / 8);
}

}  // namespace brunvel
