// The plot window's life cycle: geometry and colours, the three layer images and
// the hit map, and paint, which keys the data (or zoom) layer over the grid layer.
#include "ui/controls/plot/plot_window.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "ui/controls/tool_tip_ctrl_ex.h"

using brunvel::plot::RectFill;
using brunvel::plot::RgbOf;

CPlotWindow::CPlotWindow(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

CPlotWindow::~CPlotWindow() { ResourcesRelease(); }

void CPlotWindow::Attach(QWidget* dialog, int plotIdentifier, unsigned click, unsigned dragEnd, unsigned rightClick) {
  owner = dialog;
  GeometrySet(dialog != nullptr ? dialog->font() : font(), plotIdentifier, click, dragEnd, rightClick);
}

void CPlotWindow::GeometrySet(const QFont& font, int plotIdentifier, unsigned click, unsigned dragEnd,
                              unsigned rightClick) {
  if (!plotFontSet) {
    plotFont = font;
    plotFontSet = true;
  }
  windowRect = geometry();
  clientRect = rect();
  height = windowRect.height();
  width = windowRect.width();
  zoomDest.width = width;
  zoomDest.height = height;
  zoomCentreX = width / 2;
  zoomCentreY = height / 2;
  plotId = plotIdentifier;
  clickMessage = click;
  dragEndMessage = dragEnd;
  rightClickMessage = rightClick;
}

int CPlotWindow::ColoursSet(COLORREF background, COLORREF extra, COLORREF frame, COLORREF zoomBackground) {
  backColour = background;
  extraColour = extra;
  frameColour = frame;
  zoomBackColour = zoomBackground;
  framePen = QPen(QColor(RgbOf(frameColour)), 0, Qt::SolidLine);
  return 0;
}

void CPlotWindow::InvalidateCtrl() {
  const QRgb back = RgbOf(backColour);
  // A window a layout has resized since the layers were made gets layers of its new size.
  if (!bmGrid.isNull() && bmGrid.size() != QSize(width, height)) BuffersRelease();
  if (bmGrid.isNull()) bmGrid = QImage(width, height, QImage::Format_RGB32);
  RectFill(bmGrid, clientRect, back);
  if (bmData.isNull()) {
    bmData = QImage(width, height, QImage::Format_RGB32);
    bmZoom = QImage(width, height, QImage::Format_RGB32);
    hitWidth_ = std::max(width, 0);
    hitHeight_ = std::max(height, 0);
    hitMap.assign(static_cast<std::size_t>(hitWidth_) * static_cast<std::size_t>(hitHeight_), -1);
  }
  if (bmMem.isNull()) bmMem = QImage(width, height, QImage::Format_RGB32);
  bmData.fill(back);
  bmZoom.fill(back);
  std::fill(hitMap.begin(), hitMap.end(), -1);
  zoomFactor = 1;
  zoomCentreX = width / 2;
  zoomCentreY = height / 2;
  annotationCount = 0;
  update(clientRect);
}

void CPlotWindow::LayersClear() {
  const QRgb back = RgbOf(backColour);
  bmData.fill(back);
  bmZoom.fill(back);
  GridErase();
}

void CPlotWindow::GridErase() {
  if (!bmGrid.isNull()) bmGrid.fill(RgbOf(backColour));
  firstXLabel_ = {};
}

void CPlotWindow::DataClear(bool keepAnnotations) {
  const QRgb back = RgbOf(backColour);
  bmData.fill(back);
  bmZoom.fill(back);
  std::fill(hitMap.begin(), hitMap.end(), -1);
  zoomFactor = 1;
  zoomCentreX = width / 2;
  zoomCentreY = height / 2;
  if (!keepAnnotations) annotationCount = 0;
}

void CPlotWindow::BuffersRelease() {
  bmGrid = QImage();
  bmData = QImage();
  bmZoom = QImage();
  bmMem = QImage();
  hitMap.clear();
  hitMap.shrink_to_fit();
  hitWidth_ = hitHeight_ = 0;
}

void CPlotWindow::ResourcesRelease() {
  BuffersRelease();
  plotFont = QFont();
  plotFontSet = false;
  labelFont = QFont();
}

void CPlotWindow::HitSet(int x, int y, std::int64_t value) {
  if (x < 0 || y < 0 || x >= width || y >= height || x >= hitWidth_ || y >= hitHeight_) return;
  hitMap[static_cast<std::size_t>(x) * static_cast<std::size_t>(hitHeight_) + static_cast<std::size_t>(y)] = value;
}

std::int64_t CPlotWindow::HitAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= hitWidth_ || y >= hitHeight_) return -1;
  return hitMap[static_cast<std::size_t>(x) * static_cast<std::size_t>(hitHeight_) + static_cast<std::size_t>(y)];
}

// Text cells are filled with the background first, as an opaque text output does.
void CPlotWindow::TextDraw(QImage& layer, QPoint topLeft, const QString& text, const QFont& font, COLORREF textColour,
                           COLORREF background) {
  if (layer.isNull() || text.isEmpty()) return;
  QPainter painter(&layer);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QRect cell(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height()));
  painter.fillRect(cell, QColor(RgbOf(background)));
  painter.setPen(QColor(RgbOf(textColour)));
  painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// Pixels of the key colour in the source layer let the grid layer show through.
static void KeyedCopy(QImage& target, const QImage& grid, const QImage& source, QRgb key, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* gridRow = reinterpret_cast<const QRgb*>(grid.constScanLine(y));
    const QRgb* sourceRow = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    QRgb* targetRow = reinterpret_cast<QRgb*>(target.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x)
      targetRow[x] = sourceRow[x] == key ? gridRow[x] : sourceRow[x];
  }
}

QImage CPlotWindow::ComposedImage() const {
  if (!HasLayers() || bmGrid.isNull()) return QImage();
  QImage composed(width, height, QImage::Format_RGB32);
  const bool zoomed = zoomFactor != 1;
  KeyedCopy(composed, bmGrid, zoomed ? bmZoom : bmData, zoomed ? 0xFFFFFFFFu : RgbOf(backColour),
            composed.rect());
  return composed;
}

void CPlotWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Whatever the layers do not cover (the window grew after they were made) shows the background.
  painter.fillRect(event->rect(), QColor::fromRgb(RgbOf(backColour)));
  const QRect area = event->rect().intersected(bmMem.rect()).intersected(bmGrid.rect());
  if (area.isEmpty() || !HasLayers()) return;
  const bool zoomed = zoomFactor != 1;
  if (!paintSuspended)
    KeyedCopy(bmMem, bmGrid, zoomed ? bmZoom : bmData, zoomed ? 0xFFFFFFFFu : RgbOf(backColour), area);
  painter.drawImage(area.topLeft(), bmMem, area);
}
