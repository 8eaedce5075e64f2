// The fit toolbar's commands, tips and pictures.
#include "ui/fitting/fit_tool_bar.h"

#include <QAction>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace brunvel {

namespace {

struct ToolCommand {
  int id;
  const char* text;  // the string-table text: the tip follows the line break
  const char* glyph;
};

// Rows are added to the toolbar in this order, so reordering them moves the buttons; each id also
// becomes the name its action is found by.
constexpr ToolCommand kCommands[] = {
    {CFitToolBar::kInputData, "I prompt\nShow information on the data being fitted", "i"},
    {CFitToolBar::kClaverie, "\nShow what Brunvel is doing currently", "C"},
    {CFitToolBar::kFStatistics, "\nShow the progress of F-statistics", "F"},
    {CFitToolBar::kResiduals, "\nShow residuals graphically", "R"},
    {CFitToolBar::kPlotAppearance, "Ticks or grid\nChange the ticks or grid", "#"},
    {CFitToolBar::kWavelength, "For multi-wavelength data, select which wavelength is to be plotted.", "\xCE\xBB"},
};

// Cuts at the first line break: "Ticks or grid\nChange the ticks or grid" gives "Change the ticks
// or grid", while a text without a break, such as the wavelength one, is returned whole.
QString TipOf(const char* text) {
  const QString whole = QString::fromUtf8(text);
  const int lineBreak = whole.indexOf('\n');
  return lineBreak < 0 ? whole : whole.mid(lineBreak + 1);
}

// A picture: the glyph on a framed tile in the button's size.
QIcon Picture(const char* glyph, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(0, 0, 128));
  painter.setBrush(QColor(224, 232, 255));
  // The half-pixel inset centres the one-pixel outline on pixel centres, so no edge is cut off by
  // the pixmap.
  painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 2, 2);
  QFont font = painter.font();
  font.setBold(true);
  // Integer arithmetic: a height of 15 gives 11 pixels, 34 gives 25.
  font.setPixelSize(size.height() * 3 / 4);
  painter.setFont(font);
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QString::fromUtf8(glyph));
  return QIcon(pixmap);
}

}  // namespace

// The size set is fixed at construction; a scale of exactly 1.0 still takes the small one.
CFitToolBar::CFitToolBar(QWidget* parent, double displayScale) : QToolBar(parent), large_(displayScale > 1.0) {
  setObjectName(large_ ? "365" : "224");
  const QSize size = large_ ? QSize(33, 34) : QSize(16, 15);
  setIconSize(size);
  setMovable(false);
  for (const ToolCommand& command : kCommands) {
    QAction* action = addAction(Picture(command.glyph, size), TipOf(command.text));
    // Command() looks the action up by this decimal name, so both must format the id alike.
    action->setObjectName(QString::number(command.id));
    action->setToolTip(TipOf(command.text));
  }
  if (large_) {
    // The large set's last button has no command: it stays inert.
    QAction* inert = addAction(Picture("", size), QString());
    inert->setObjectName(QString::number(kInert));
    inert->setEnabled(false);
  }
}

// Returns null for an id that has no action, as for kInert on the small set.
QAction* CFitToolBar::Command(int id) const { return findChild<QAction*>(QString::number(id)); }

}  // namespace brunvel
