// The texts a widget draws when it paints: the widget is rendered onto a
// device whose paint engine keeps every text item and draws nothing else, so
// a test can ask what the user reads without comparing pixels.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace brunvel::testing {

QStringList DrawnTexts(QWidget& widget);

// A text item drawn and the box it takes (the widget's pixels: from its
// start to its advance, from its font's ascent above the baseline to its
// descent below).
struct DrawnText {
  QString text;
  QRectF box;
};
std::vector<DrawnText> DrawnTextBoxes(QWidget& widget);

}  // namespace brunvel::testing
