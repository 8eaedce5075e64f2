// The fit screen's mouse: clicks on STOP/CLOSE, panes, toggles and arrows,
// the manual refresh, tips and cursors, and the main window's resize and Close.
#include "ui/fit/fit_screen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

#include "screens/fit/fit_screen_layout.h"
#include "screens/fit/fit_status_rows.h"
#include "ui/fit/fit_screen_shared.h"
#include "ui/shell/main_menu.h"

namespace brunvel {

using namespace fit_screen;

QString CFitScreen::TipAt(QPoint point) const {
  if (stopButtonRect().contains(point)) return QString::fromUtf8(kStopTip);
  if (!statusRect().isEmpty() && statusRect().contains(point)) {
    return QString::fromStdString(StatusHoverText(StatusAlertHoverCode(status_), alertIntegers_, alertReals_));
  }
  // A header line shortened to its room shows whole in its row's tip.
  for (size_t n = 0; n < header_.size(); ++n)
    if (HeaderRow(n).contains(point) && HeaderShown(n) != QString::fromStdString(header_[n]))
      return QString::fromStdString(header_[n]);
  return {};
}

// A drag downwards over header lines or list rows, followed by any click,
// refreshes the screen once per line or row passed, as a post does: from the
// latest frame (which every status write reaches) while the job runs, from
// the core's buffers once it ended.
void CFitScreen::ManualRefresh() {
  if (!lastDown_) return;
  const int line = std::max(1, QFontMetrics(font()).height());
  const QPoint a = *lastDown_;
  const QPoint b = lastUp_;
  for (int k = (a.y() - layout_.headerTop) / line; k < (b.y() - layout_.headerTop) / line; ++k)
    StatusShow(engine_.Posted(k != 0), k, 0);
  for (int k = (a.y() - layout_.listTop) / line; k < (b.y() - layout_.listTop) / line; ++k)
    StatusShow(engine_.Posted(k != 0), k, 0);
}

void CFitScreen::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) lastUp_ = event->position().toPoint();
}

void CFitScreen::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton && stopButtonRect().contains(at)) {
    if (event->modifiers().testFlag(Qt::ShiftModifier))
      ImageSave();
    else
      main_.Print();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  ManualRefresh();
  lastDown_ = at;
  lastUp_ = at;
  const std::vector<PixelRect> panes = PaneRects(layout_.plotArea, panesShown());
  const auto pane = std::find_if(panes.begin(), panes.end(), [at](const PixelRect& p) {
    return at.x() >= p.left && at.x() < p.right && at.y() >= p.top && at.y() < p.bottom;
  });
  if (stopButtonRect().contains(at)) {
    StopOrClose();
  } else if (pane != panes.end()) {
    PaneClick(static_cast<int>(pane - panes.begin()), at);
  } else if (PlotsReady() && togglesRect().contains(at)) {
    const int flag = (at.y() - layout_.toggleRect.top) / std::max(1, layout_.toggleRect.bottom - layout_.toggleRect.top);
    if (flag >= 0 && flag < 3) plotFlags_[static_cast<size_t>(flag)] = !plotFlags_[static_cast<size_t>(flag)];
    update();
  } else if (PlotsReady() && ArrowsShown() && arrowsRect().contains(at)) {
    const bool forward = at.y() < arrowsRect().center().y();
    const int next = PageStep(firstRun_, forward, engine_.plots()->runCount, panesShown());
    if (next < 0) {
      QApplication::beep();
    } else {
      firstRun_ = next;
      update();
    }
  }
}

// The selected pane flips a kinetic curve whose legend bullet is hit; another
// pane becomes the selected one.
void CFitScreen::PaneClick(int pane, QPoint at) {
  if (pane == selectedPane_) {
    for (size_t curve = 0; curve < legendBoxes_.size() && curve < curveVisible_.size(); ++curve) {
      if (!legendBoxes_[curve].contains(at)) continue;
      curveVisible_[curve] = curveVisible_[curve] != 0 ? 0 : 1;
      update();
      return;
    }
    return;
  }
  if (CWavelengthPlotSelectDlg* current = wavelengths_.Dialog(selectedRun())) {
    current->hide();
    wavelengths_.Show(firstRun_ + pane);
  }
  selectedPane_ = pane;
  update();
}

// The arrow over the panes, the class cursor over the status box, the
// buttons, toggles, arrows and list, the text beam elsewhere.
void CFitScreen::CursorPlace(QPoint at) {
  if (noCursorChanges_) return;
  const PixelRect& plot = layout_.plotArea;
  const bool overPlot = at.x() >= plot.left && at.x() < plot.right && at.y() >= plot.top && at.y() < plot.bottom;
  const bool overControl = (!statusRect().isEmpty() && statusRect().contains(at)) || stopButtonRect().contains(at) ||
                           togglesRect().contains(at) || (ArrowsShown() && arrowsRect().contains(at)) ||
                           toolbar_->geometry().contains(at) || list_->geometry().contains(at);
  if (overControl)
    unsetCursor();
  else if (overPlot)
    setCursor(Qt::ArrowCursor);
  else
    setCursor(Qt::IBeamCursor);
}

// The tip of the part under the pointer, shown for 10 s; after an image was
// saved the STOP tip tells of it once.
void CFitScreen::TipShow(QPoint at, QPoint global) {
  QString tip = TipAt(at);
  if (savedTipText_ && !tip.isEmpty() && stopButtonRect().contains(at)) {
    tip = *savedTipText_;
    savedTipText_.reset();
  }
  if (tip.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(global, tip, this, {}, kTipShownMs);
}

// The tips come at once when the pointer enters the STOP button or the alert.
void CFitScreen::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  CursorPlace(at);
  const bool onTip = stopButtonRect().contains(at) || (!statusRect().isEmpty() && statusRect().contains(at));
  if (onTip && !tipArea_.contains(at)) TipShow(at, event->globalPosition().toPoint());
  tipArea_ = !onTip ? QRect() : stopButtonRect().contains(at) ? stopButtonRect() : statusRect();
}

void CFitScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPlace();
}

bool CFitScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &main_ && event->type() == QEvent::Resize && isVisible()) setGeometry(main_.rect());
  // The system menu's Close on the fit face acts as a click on STOP/CLOSE.
  if (watched == &main_ && event->type() == QEvent::Close && isVisible()) {
    event->ignore();
    StopOrClose();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace brunvel
