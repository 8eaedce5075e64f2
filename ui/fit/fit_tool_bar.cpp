// The fit toolbar's commands and tips.
#include "ui/fit/fit_tool_bar.h"

#include <QAction>

#include "ui/fit/fit_tool_bar_pictures.h"

namespace brunvel {

namespace {

// Builds the toolbar from a fixed table whose order is the button order. The constructor picks one
// of two picture sizes from the display scale and names each action after its command number,
// which is the key Command later searches by.
struct ToolCommand {
  int id;
  const char* text;  // the string-table text: the tip follows the line break
};

constexpr ToolCommand kCommands[] = {
    {CFitToolBar::kInputData, "I prompt\nShow information on the data being fitted"},
    {CFitToolBar::kClaverie, "\nShow what Brunvel is doing currently"},
    {CFitToolBar::kFStatistics, "\nShow the progress of F-statistics"},
    {CFitToolBar::kResiduals, "\nShow residuals graphically"},
    {CFitToolBar::kPlotAppearance, "Ticks or grid\nChange the ticks or grid"},
    {CFitToolBar::kWavelength, "For multi-wavelength data, select which wavelength is to be plotted."},
};

QString TipOf(const char* text) {
  const QString whole = QString::fromUtf8(text);
  const int lineBreak = whole.indexOf('\n');
  // "Ticks or grid\nChange the ticks or grid" gives the part after the break; the wavelength text
  // has no break, so it is kept whole.
  return lineBreak < 0 ? whole : whole.mid(lineBreak + 1);
}

}  // namespace

CFitToolBar::CFitToolBar(QWidget* parent, double displayScale) : QToolBar(parent), large_(displayScale > 1.0) {
  setObjectName(large_ ? "365" : "224");
  const QSize size = large_ ? QSize(33, 34) : QSize(16, 15);
  setIconSize(size);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setMovable(false);
  for (const ToolCommand& command : kCommands) {
    QAction* action = addAction(FitToolPicture(command.id, size), TipOf(command.text));
    action->setObjectName(QString::number(command.id));
    action->setToolTip(TipOf(command.text));
  }
  if (large_) {
    // The large set's last button has no command: it stays inert.
    QAction* inert = addAction(FitToolPicture(kInert, size), QString());
    // Only the large bar has this action, so Command(kInert) gives null on the small one.
    inert->setObjectName(QString::number(kInert));
    inert->setEnabled(false);
  }
}

// addAction makes the bar the parent of its actions, which is why findChild reaches them.
QAction* CFitToolBar::Command(int id) const { return findChild<QAction*>(QString::number(id)); }

}  // namespace brunvel
