// The texts a widget draws when it paints: the widget is rendered onto a
// device whose paint engine keeps every text item and draws nothing else, so
// a test can ask what the user reads without comparing pixels.
#pragma once

#include <QStringList>

class QWidget;

namespace brunvel::testing {

QStringList DrawnTexts(QWidget& widget);

}  // namespace brunvel::testing
