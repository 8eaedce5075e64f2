// Mouse work on the plot window: clicks, right clicks and armed drags reported to
// the owner, cursor lines and rubber bands inverted on the grid layer, the
// tracking tool tip, the zoom view and the conversions between data, unzoomed
// pixel and window coordinates.
//
// Window x = z * (pixel x) + width/2 - z * zoomCentreX, pixel x = x * xScale + xOffset
// (z = zoomFactor; y alike), so the unzoomed pixel zoomCentre shows at the centre.
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/data/text/number_text.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/controls/window_text.h"

using namespace brunvel::plot;

int CPlotWindow::KeyFlagsOf(const QMouseEvent* event) {
  int flags = 0;
  const Qt::MouseButtons buttons = event->buttons() | event->button();
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

void CPlotWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    OnLButtonDown(KeyFlagsOf(event), point);
  else if (event->button() == Qt::RightButton)
    OnRButtonDown(KeyFlagsOf(event), point);
  else
    QWidget::mousePressEvent(event);
}

void CPlotWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    OnLButtonUp(KeyFlagsOf(event), event->position().toPoint());
  else
    QWidget::mouseReleaseEvent(event);
}

void CPlotWindow::mouseMoveEvent(QMouseEvent* event) { OnMouseMove(KeyFlagsOf(event), event->position().toPoint()); }

void CPlotWindow::leaveEvent(QEvent* event) {
  OnMouseLeave();
  QWidget::leaveEvent(event);
}

void CPlotWindow::OnLButtonDown(int /*keyFlags*/, QPoint point) {
  if (!dragArmed) {
    if (clickMessage != 0) {
      const unsigned message = clickMessage;
      const int wParam = plotId * 2, lParam = (point.x() << 16) | (point.y() & 0xFFFF);
      QMetaObject::invokeMethod(
          this, [this, message, wParam, lParam] { Q_EMIT clicked(message, wParam, lParam); }, Qt::QueuedConnection);
    }
    return;
  }
  dragging = true;
  if (!rubberBand) {
    vCursorBrush = vCursorColour ^ 0xFFFFFF;
    hCursorBrush = hCursorColour ^ 0xFFFFFF;
  }
  pressPoint = point;
  firstDragMove = true;
  if (!rubberBand) {
    const int px = xMirrored ? width - point.x() : point.x();
    const int py = yMirrored ? height - point.y() : point.y();
    if (vCursorMode == 2 && vPressWindow != nullptr)
      WindowTextSetNumber(px * vCursorScale + vCursorOffset, vPressWindow, false);
    if (hCursorMode == 2 && hPressWindow != nullptr)
      WindowTextSetNumber(py * hCursorScale + hCursorOffset, hPressWindow, false);
  }
  OnMouseMove(MK_LBUTTON, point);
}

// The band runs from the press point to the pointer, right column and bottom row
// left out; its frame is inverted, so drawing the last one again erases it.
void CPlotWindow::RubberBandMove(QPoint point, QRegion& dirty) {
  auto bandTo = [this](QPoint corner) {
    return QRect(std::min(pressPoint.x(), corner.x()), std::min(pressPoint.y(), corner.y()),
                 std::abs(pressPoint.x() - corner.x()), std::abs(pressPoint.y() - corner.y()));
  };
  const QRect band = bandTo(point), previous = bandTo(lastCursorPoint);
  if (!firstDragMove) FrameInvert(bmGrid, previous, lastBandBrush ? RgbOf(*lastBandBrush) : 0xFFFFFF, !lastBandBrush);
  FrameInvert(bmGrid, band, bandBrush ? RgbOf(*bandBrush) : 0xFFFFFF, !bandBrush);
  dirty += (firstDragMove ? band : band.united(previous)).adjusted(0, 0, 1, 1);
}

// A cursor line is a strip of 2 x half width + 1 columns (rows) inverted with the
// line's pattern; inverting it again restores the pixels.
void CPlotWindow::CursorLineMove(bool vertical, QPoint point, QRegion& dirty) {
  const int mode = vertical ? vCursorMode : hCursorMode;
  const int now = vertical ? point.x() : point.y();
  const int last = vertical ? lastCursorPoint.x() : lastCursorPoint.y();
  const int press = vertical ? pressPoint.x() : pressPoint.y();
  if (mode == 0 || now == last) return;
  int& halfWidth = vertical ? vCursorHalfWidth : hCursorHalfWidth;
  const QRgb pattern = RgbOf(vertical ? vCursorBrush : hCursorBrush);
  auto strip = [&](int at) {
    return vertical ? QRect(QPoint(at - halfWidth, 0), QPoint(at + halfWidth, height - 1))
                    : QRect(QPoint(0, at - halfWidth), QPoint(width - 1, at + halfWidth));
  };
  const QRect old = strip(last);
  if (!firstDragMove && !(mode == 2 && last == press)) RectInvert(bmGrid, old, pattern);
  const double value = now * (vertical ? vCursorScale : hCursorScale) + (vertical ? vCursorOffset : hCursorOffset);
  CursorCallback callback = vertical ? vCursorCallback : hCursorCallback;
  if (callback != nullptr) {
    int results[3] = {0, 0, halfWidth};
    callback(owner, value, cursorCallbackArg, results);
    std::array<int, 2>& stored = vertical ? vCursorResult : hCursorResult;
    stored = {results[0], results[1]};
    halfWidth = results[2];
  }
  const QRect fresh = strip(now);
  RectInvert(bmGrid, fresh, pattern);
  dirty += old.united(fresh);
  if (QWidget* window = vertical ? vCursorWindow : hCursorWindow) WindowTextSetNumber(value, window, false);
}

void CPlotWindow::OnMouseMove(int /*keyFlags*/, QPoint point) {
  if (dragging) {
    QRegion dirty;
    if (rubberBand) {
      RubberBandMove(point, dirty);
    } else {
      CursorLineMove(true, point, dirty);
      CursorLineMove(false, point, dirty);
    }
    lastCursorPoint = point;
    firstDragMove = false;
    repaint(dirty);
    return;
  }
  if (!toolTipActive || toolTip == nullptr) return;
  toolTip->TrackActivate(this, true);
  mouseTracked = true;
  mousePoint = point;
  mouseDataX = ScreenToDataX(point.x());
  mouseDataY = ScreenToDataY(point.y());
  toolTip->TrackPosition(mapToGlobal(point) + QPoint(12, -20));
}

int CPlotWindow::OnMouseLeave() {
  if (toolTip != nullptr) toolTip->TrackActivate(this, false);
  mouseTracked = false;
  return 0;
}

void CPlotWindow::OnLButtonUp(int /*keyFlags*/, QPoint point) {
  releasePoint = point;
  if (!dragArmed) return;
  dragging = false;
  if (dragEndMessage != 0) {
    const unsigned message = dragEndMessage;
    QMetaObject::invokeMethod(
        this, [this, message] { Q_EMIT dragEnded(message, this); }, Qt::QueuedConnection);
  }
  dragArmed = false;
}

void CPlotWindow::OnRButtonDown(int keyFlags, QPoint /*point*/) {
  const unsigned message = rightClickMessage;
  QMetaObject::invokeMethod(
      this, [this, message, keyFlags] { Q_EMIT rightClicked(message, this, keyFlags); }, Qt::QueuedConnection);
}

// The style of the platform's tool tip (first argument) has no counterpart here.
CToolTipCtrlEx* CPlotWindow::ToolTipEnable(int /*style*/, int initialDelay, int autoPopDelay, int /*ignored*/,
                                           const QFont* font, int maxTipWidth) {
  if (toolTip != nullptr) return toolTip;
  toolTip = new CToolTipCtrlEx(this);
  toolTip->SetDelayTime(initialDelay, autoPopDelay);
  if (font != nullptr) toolTip->SetTipFont(*font);
  if (maxTipWidth >= 0) toolTip->SetMaxTipWidth(maxTipWidth);
  toolTip->WindowToolAdd(this, CToolTipCtrlEx::TextCallback(), true);
  setMouseTracking(true);
  toolTipActive = true;
  mouseTracked = false;
  return toolTip;
}

int CPlotWindow::ZoomDraw() {
  if (bmZoom.isNull()) return 0;
  bmZoom.fill(RgbOf(zoomBackColour));
  const QRect source(QPoint(zoomSource.left, zoomSource.top), QPoint(zoomSource.right - 1, zoomSource.bottom - 1));
  const QRect target(zoomDest.x, zoomDest.y, zoomDest.width, zoomDest.height);
  QPainter painter(&bmZoom);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(target, bmData, source);
  return 0;
}

bool CPlotWindow::PixelInside(int x, int y) const {
  if (zoomFactor == 1) return x >= 0 && x < width && y >= 0 && y < height;
  return x >= zoomSource.left && x < zoomSource.right && y >= zoomSource.top && y < zoomSource.bottom;
}

int CPlotWindow::ScreenToPixelX(int x) const {
  const double z = zoomFactor;
  return RoundedPixel(x / z - (width * 0.5) / z + zoomCentreX);
}

int CPlotWindow::ScreenToPixelY(int y) const {
  const double z = zoomFactor;
  return RoundedPixel(y / z - (height * 0.5) / z + zoomCentreY);
}

int CPlotWindow::DataToScreenX(double x) const {
  const double z = zoomFactor;
  return RoundedPixel(z * xScale * x + z * xOffset + width / 2 - z * zoomCentreX);
}

int CPlotWindow::DataToScreenY(double y) const {
  const double z = zoomFactor;
  return RoundedPixel(z * yScale * y + z * yOffset + height / 2 - z * zoomCentreY);
}

int CPlotWindow::DataToPixelX(double x) const { return RoundedPixel(x * xScale + xOffset); }

int CPlotWindow::DataToPixelY(double y) const { return RoundedPixel(y * yScale + yOffset); }

double CPlotWindow::ScreenToDataX(int x) const {
  if (xMirrored) x = width - x;
  const double z = zoomFactor;
  return (z * zoomCentreX + x - width / 2) / (z * xScale) - xOffset / xScale;
}

double CPlotWindow::ScreenToDataY(int y) const {
  if (yMirrored) y = height - y;
  const double z = zoomFactor;
  return (z * zoomCentreY + y - height / 2) / (z * yScale) - yOffset / yScale;
}

void CPlotWindow::WindowTextSetNumber(double value, QWidget* window, bool blank) {
  if (window == nullptr) return;
  std::string text = blank ? std::string() : brunvel::FormatNumberC(value, brunvel::NumberStyle::Fixed, 6);
  WindowTextGet(false, *window, text);
}
