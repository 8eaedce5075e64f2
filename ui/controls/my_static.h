// A static text that lays out a list of text parts at fixed steps: the scan
// selection grid's headers, and the upward y-axis labels beside plots.
#pragma once

#include <QChar>
#include <QFont>
#include <QFrame>
#include <QString>

#include "ui/controls/colour_ref.h"

class CMyStatic : public QFrame {
  Q_OBJECT

 public:
  explicit CMyStatic(QWidget* parent = nullptr);

  // Replaces the parts and repaints at once.
  void TextSet(const QString& newText);

  bool alignTop = false;            // parts at the top of their rectangle instead of the bottom
  const QFont* textFont = nullptr;  // set by the owner before the control is painted; null = the widget's font
  // The owner's font is turned a quarter turn counter-clockwise, so the text
  // reads upwards (a font carries no turn of its own here).
  bool textUpward = false;
  QString text;                     // the parts, separated by `separator`
  int partStepX = 0, partStepY = 0; // offset from one part's rectangle to the next
  QChar separator = QChar(u'\t');
  COLORREF textColour = 0;
  COLORREF backColour = 0xFFFFFF;   // background and text background

 protected:
  void paintEvent(QPaintEvent* event) override;
};
