// Samples, selection grid, magnifier and mouse handling of the colour swatch.
#include "ui/controls/colour_swatch.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using brunvel::QColorOf;

constexpr int kTenths = 10;
const QColor kMagnifierFill(255, 255, 210);
const QColor kExitFill(0, 255, 0);

Qt::PenStyle QtPenStyle(int32_t style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

QPen ItemPen(const SwatchItem& item) {
  QPen pen(QColorOf(item.colour), std::max(1, item.size), QtPenStyle(item.penStyle), Qt::FlatCap);
  return pen;
}

QString Label(const SwatchItem& item) { return QString::fromStdString(item.label.substr(0, 23)); }

// Snaps an offset from the first line to the nearer line (a tie goes to the
// earlier one); -1 when that line lies farther than the radius or outside.
int Snap(int offset, int pitch, int radius, int lines) {
  if (pitch <= 0) return -1;
  int line = offset >= 0 ? offset / pitch : -((-offset + pitch - 1) / pitch);
  const int g = offset - line * pitch;
  int distance = g;
  if (pitch - g < g) {
    ++line;
    distance = pitch - g;
  }
  if (distance > radius || line < 0 || line >= lines) return -1;
  return line;
}

}  // namespace

SwatchChange SwatchChange::Encode(int entry, uint32_t bitsBefore, uint32_t bitsAfter, uint32_t stateBefore,
                                  uint32_t stateAfter) {
  SwatchChange change;
  change.word1 = (static_cast<uint32_t>(entry) & 0x1FFF) | ((bitsBefore & 0x3FF) << 13);
  change.word2 = (bitsAfter & 0x3FF) | ((stateBefore & 0xFF) << 10) | ((stateAfter & 0xFF) << 18);
  return change;
}

CSwatch::CSwatch(QWidget* parent)
    : QWidget(parent),
      labelFont(QStringLiteral("Microsoft Sans Serif"), 8),
      smallFont(QStringLiteral("Microsoft Sans Serif"), 6) {
  stateColours[1] = 0x0000FF;
}

int CSwatch::ItemsInit(int n) {
  if (mode >= kGrid) {
    rowExtensions = {};
    columnExtensions = {};
    availableBits.clear();
    selectedBits.clear();
    states.clear();
    rowHeaders.clear();
    columnHeaders.clear();
    changeList = {};
    entryCount = 0;
    wordCount = 0;
    magnifierCell = -1;
    const long long cells = static_cast<long long>(rowCount) * columnCount;
    if (rowCount < 1 || columnCount < 1 || cells > kMaxGridCells) return 1;
    for (auto& extension : rowExtensions) extension.assign(static_cast<size_t>(rowCount), 0);
    for (auto& extension : columnExtensions) extension.assign(static_cast<size_t>(columnCount), 0);
    entryCount = static_cast<int32_t>(cells) * kTenths;
    wordCount = (entryCount + 31) / 32;
    availableBits.assign(static_cast<size_t>(wordCount), 0);
    selectedBits.assign(static_cast<size_t>(wordCount), 0);
    states.assign(static_cast<size_t>(entryCount), 0);
    SwatchItem header;
    header.alignment = 1;
    header.secondColour = backgroundColour;
    rowHeaders.assign(static_cast<size_t>(rowCount), header);
    columnHeaders.assign(static_cast<size_t>(columnCount), header);
    changeList.changes.reserve(static_cast<size_t>(cells));
    stateCount = 2;
    stateColours[1] = 0x0000FF;
    dragging = false;
    swallowNextButtonUp = false;
    firstDragMove = true;
    return 0;
  }
  SwatchItem item;
  item.size = 1;
  item.colour = 0x0000FF;
  item.secondColour = backgroundColour;
  items.assign(static_cast<size_t>(std::max(0, n)), item);
  itemCount = static_cast<int32_t>(items.size());
  return 0;
}

bool CSwatch::BitGet(const std::vector<uint32_t>& bits, int entry) const {
  if (entry < 0 || entry >= entryCount) return false;
  return (bits[static_cast<size_t>(entry / 32)] >> (entry % 32)) & 1u;
}

void CSwatch::BitSet(std::vector<uint32_t>& bits, int entry, bool on) {
  if (entry < 0 || entry >= entryCount) return;
  const uint32_t mask = 1u << (entry % 32);
  uint32_t& word = bits[static_cast<size_t>(entry / 32)];
  word = on ? (word | mask) : (word & ~mask);
}

uint32_t CSwatch::CellBits(const std::vector<uint32_t>& bits, int cell) const {
  uint32_t result = 0;
  for (int tenth = 0; tenth < kTenths; ++tenth) {
    if (BitGet(bits, cell * kTenths + tenth)) result |= 1u << tenth;
  }
  return result;
}

int CSwatch::Scaled(int k) const { return static_cast<int>(std::lround(k * static_cast<double>(displayScale))); }

// ---- layout and painting ----

void CSwatch::ListLayout() {
  const int h = clientRect.height();
  const int w = clientRect.width();
  if (labelsShown) {
    firstY = 10;
    xMargin = 6;
    columnWidth = 120;
    lastY = h * 19 / 20;
    lineLength = 40;
    itemsPerColumn = 8;
    itemSpacing = (lastY - 10) / 7;
  } else {
    xMargin = 6;
    firstY = h * 3 / 10;
    lastY = h * 7 / 10;
    lineLength = w - 12;
    itemsPerColumn = shownItemCount;
    itemSpacing = shownItemCount >= 2 ? (lastY - firstY) / (shownItemCount - 1) : 0;
  }
}

void CSwatch::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const bool firstTime = clientRect.isEmpty();
  clientRect = rect();
  if (firstTime && !ownerLayout) ListLayout();
  painter.fillRect(clientRect, QColorOf(backgroundColour));
  if (mode >= kGrid) {
    GridDraw(painter);
  } else {
    ListDraw(painter);
  }
  if (dragging) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(dragStart, dragEnd).normalized());
  }
}

void CSwatch::ListDraw(QPainter& painter) {
  const int count = std::min<int>(shownItemCount, itemCount);
  painter.setFont(labelFont);
  for (int i = 0; i < count; ++i) {
    const SwatchItem& item = items[static_cast<size_t>(i)];
    if (mode == kLineSamples) {
      const int perColumn = std::max(1, itemsPerColumn);
      const int x = (i / perColumn) * columnWidth + xMargin;
      const int y = (i % perColumn) * itemSpacing + firstY;
      painter.setPen(ItemPen(item));
      painter.drawLine(x, y, x + lineLength, y);
      if (labelsShown) {
        painter.setPen(QColorOf(item.colour));
        painter.drawText(QPoint(x + lineLength + 8, y - 7 + painter.fontMetrics().ascent()), Label(item));
      }
    } else if (mode == kMarkerSamples) {
      const int d = std::abs(item.size);
      const int r = (d + 1) / 2;
      const int x = item.alignment == 0 ? r : item.alignment == 2 ? clientRect.width() - (d - r) : clientRect.width() / 2;
      const int y = i * itemSpacing + yOffset + firstY;
      const QColor colour = QColorOf(item.colour);
      if (d > 1) {
        painter.setPen(QPen(colour, 1));
        painter.setBrush(item.size > 0 ? colour : QColorOf(backgroundColour));
        painter.drawEllipse(QRect(QPoint(xOffset + x - r, y - r), QPoint(xOffset + x + d - r - 1, y + d - r - 1)));
        painter.setBrush(Qt::NoBrush);
      } else {
        painter.setPen(colour);
        painter.drawPoint(xOffset + x, y);
      }
      const QString label = Label(item);
      if (!label.isEmpty()) {
        const int width = painter.fontMetrics().horizontalAdvance(label);
        const int left = item.alignment == 2 ? xOffset + x - r - 1 - width : xOffset + x + d - r + 1;
        painter.setPen(colour);
        painter.drawText(QPoint(left, y - r + painter.fontMetrics().ascent()), label);
      }
    } else if (mode == kErrorBarSample) {
      const int cx = clientRect.width() / 2;
      const int cy = clientRect.height() / 2;
      const int half = clientRect.height() / 2 - 3;
      painter.setPen(ItemPen(item));
      painter.drawLine(cx, cy + half, cx, cy - half);
      painter.drawLine(cx - 5, cy + half, cx + 5, cy + half);
      painter.drawLine(cx - 5, cy - half, cx + 5, cy - half);
    }
  }
}

void CSwatch::GridDraw(QPainter& painter) {
  if (entryCount == 0) return;
  painter.setFont(labelFont);
  const QFontMetrics metrics = painter.fontMetrics();
  int lastRowEnd = rowLineStartX;
  int lastColumnEnd = columnLineStartY;
  for (int row = 0; row < rowCount; ++row) {
    const SwatchItem& header = rowHeaders[static_cast<size_t>(row)];
    const int y = firstRowY + row * rowPitch;
    const int length = rowExtensions[0][row] + rowExtensions[1][row] + header.lineExtension;
    painter.setPen(ItemPen(header));
    painter.drawLine(rowLineStartX, y, rowLineStartX + length, y);
    painter.setPen(Qt::black);
    const QString label = Label(header);
    painter.drawText(QRect(0, y - metrics.height() / 2, rowLineStartX - 5, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
    lastRowEnd = rowLineStartX + length;
  }
  for (int column = 0; column < columnCount; ++column) {
    const SwatchItem& header = columnHeaders[static_cast<size_t>(column)];
    const int x = firstColumnX + column * columnPitch;
    const int length = columnExtensions[0][column] + columnExtensions[1][column] + header.lineExtension;
    painter.setPen(ItemPen(header));
    painter.drawLine(x, columnLineStartY, x, columnLineStartY + length);
    painter.setPen(Qt::black);
    const QString label = Label(header);
    const int width = metrics.horizontalAdvance(label);
    painter.drawText(QPoint(x - width / 2, columnLineStartY - 5 - metrics.descent()), label);
    lastColumnEnd = columnLineStartY + length;
  }
  gridExtent = QRect(QPoint(rowLineStartX, columnLineStartY), QPoint(lastRowEnd, lastColumnEnd));

  MissingIntersectionsErase(painter, false);
  const int cells = rowCount * columnCount;
  for (int cell = 0; cell < cells; ++cell) {
    const uint32_t selected = CellBits(selectedBits, cell);
    if (mode == kGridWithTenths) {
      if (selected == 0) continue;
      IntersectionDraw(painter, cell * kTenths, false, selected != CellBits(availableBits, cell));
    } else if (BitGet(selectedBits, cell * kTenths)) {
      IntersectionDraw(painter, cell * kTenths, false, false);
    }
  }
  if (mode == kGridWithTenths && magnifierCell >= 0) MagnifierDraw(painter);
}

QPoint CSwatch::IntersectionAt(int entry, bool inMagnifier) const {
  if (inMagnifier) {
    const int tenth = entry % kTenths;
    return QPoint(magnifierOriginX + (tenth % 5) * magnifierColumnPitch,
                  magnifierOriginY + (tenth / 5) * magnifierRowPitch);
  }
  const int cell = entry / kTenths;
  return QPoint(firstColumnX + (cell % columnCount) * columnPitch, firstRowY + (cell / columnCount) * rowPitch);
}

COLORREF CSwatch::IntersectionColour(int entry, bool wholeCell) const {
  if (mode == kGridWithStates) return stateColours[std::min<size_t>(states[static_cast<size_t>(entry)], 3)];
  if (colourPalette.empty()) return 0;
  // A whole cell takes the data index of its first tenth that has one.
  const int last = wholeCell ? entry + kTenths : entry + 1;
  for (int e = entry; e < last && e < static_cast<int>(dataIndexMap.size()); ++e) {
    const int index = dataIndexMap[static_cast<size_t>(e)];
    if (index >= 0) return colourPalette[static_cast<size_t>(index) % colourPalette.size()];
  }
  return colourPalette.front();
}

// A missing entry shows as a gap where the lines would cross.
void CSwatch::MissingIntersectionsErase(QPainter& painter, bool inMagnifier) {
  const int radius = inMagnifier ? magnifierRadius : gridRadius;
  const QColor fill = inMagnifier ? kMagnifierFill : QColorOf(backgroundColour);
  if (inMagnifier) {
    for (int tenth = 0; tenth < kTenths; ++tenth) {
      const int entry = magnifierCell + tenth;
      if (BitGet(availableBits, entry)) continue;
      const QPoint at = IntersectionAt(entry, true);
      painter.fillRect(QRect(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius), fill);
    }
    return;
  }
  for (int cell = 0; cell < rowCount * columnCount; ++cell) {
    if (CellBits(availableBits, cell) != 0) continue;
    const QPoint at = IntersectionAt(cell * kTenths, false);
    painter.fillRect(QRect(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius), fill);
  }
}

void CSwatch::IntersectionDraw(QPainter& painter, int entry, bool inMagnifier, bool hollow) {
  const int radius = inMagnifier ? magnifierRadius : gridRadius;
  const QColor colour = QColorOf(IntersectionColour(entry, !inMagnifier && mode == kGridWithTenths));
  painter.setPen(QPen(colour, 3));
  painter.setBrush(hollow ? QColorOf(backgroundColour) : colour);
  painter.drawEllipse(IntersectionAt(entry, inMagnifier), radius, radius);
  painter.setBrush(Qt::NoBrush);
}

// The ten tenths of one cell, in two rows of five, centred on the cell.
void CSwatch::MagnifierDraw(QPainter& painter) {
  const int m = Scaled(2), a = Scaled(5), c = Scaled(35), g = Scaled(9);
  const int width = c + 2 * m + 4 * magnifierColumnPitch + a;
  const int height = magnifierRowPitch + 2 * m + 2 * g + 2 * a;
  const QPoint centre = IntersectionAt(magnifierCell, false);
  magnifierRect = QRect(centre.x() - width / 2, centre.y() - height / 2, width, height);
  magnifierOriginX = magnifierRect.left() + m + c;
  magnifierOriginY = magnifierRect.top() + m + g + a;

  painter.fillRect(magnifierRect, kMagnifierFill);
  painter.setPen(QPen(Qt::black, Scaled(1)));
  painter.drawRect(magnifierRect.adjusted(0, 0, -1, -1));

  painter.setFont(smallFont);
  const QFontMetrics small = painter.fontMetrics();
  const int exitHeight = std::max(small.height(), Scaled(10));
  exitRect = QRect(magnifierRect.left(), magnifierRect.bottom() + 1 - exitHeight, Scaled(20), exitHeight);
  painter.fillRect(exitRect, kExitFill);
  painter.setPen(Qt::black);
  painter.drawText(exitRect.adjusted(Scaled(3), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Exit"));

  const QPen linePen = rowHeaders.empty() ? QPen(Qt::black) : ItemPen(rowHeaders.front());
  const int right = magnifierOriginX + 4 * magnifierColumnPitch;
  painter.setPen(linePen);
  for (int row = 0; row < 2; ++row) {
    const int y = magnifierOriginY + row * magnifierRowPitch;
    painter.drawLine(magnifierOriginX - a, y, right + a, y);
  }
  for (int tick = 0; tick < 5; ++tick) {
    const int x = magnifierOriginX + tick * magnifierColumnPitch;
    painter.setPen(linePen);
    painter.drawLine(x, magnifierOriginY - a, x, magnifierOriginY + magnifierRowPitch + a);
    painter.setPen(Qt::black);
    const QString above = QString::number(tick);
    const QString below = QString::number(tick + 5);
    painter.drawText(QPoint(x - small.horizontalAdvance(above) / 2, magnifierOriginY - a - small.descent()), above);
    painter.drawText(QPoint(x - small.horizontalAdvance(below) / 2,
                            magnifierOriginY + magnifierRowPitch + a + small.ascent()),
                     below);
  }

  for (int tenth = 0; tenth < kTenths; ++tenth) {
    const int entry = magnifierCell + tenth;
    const int index = entry < static_cast<int>(dataIndexMap.size()) ? dataIndexMap[static_cast<size_t>(entry)] : -1;
    if (index < 0 || index >= static_cast<int>(entryValues.size())) continue;
    painter.setFont(labelFont);
    painter.drawText(QRect(magnifierRect.left() + m, magnifierOriginY, c, magnifierRowPitch),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1.x").arg(entryValues[static_cast<size_t>(index)] / 10));
    break;
  }

  MissingIntersectionsErase(painter, true);
  for (int tenth = 0; tenth < kTenths; ++tenth) {
    if (BitGet(selectedBits, magnifierCell + tenth)) IntersectionDraw(painter, magnifierCell + tenth, true, false);
  }
}

// ---- hit test and toggling ----

int CSwatch::HitTest(QPoint point, bool inMagnifier) const {
  const QRect area = inMagnifier ? magnifierRect : gridExtent;
  if (!area.contains(point)) return -1;
  if (inMagnifier) {
    const int column = Snap(point.x() - magnifierOriginX, magnifierColumnPitch, magnifierRadius, 5);
    const int row = Snap(point.y() - magnifierOriginY, magnifierRowPitch, magnifierRadius, 2);
    if (column < 0 || row < 0 || magnifierCell < 0) return -1;
    return magnifierCell + row * 5 + column;
  }
  const int column = Snap(point.x() - firstColumnX, columnPitch, gridRadius, columnCount);
  const int row = Snap(point.y() - firstRowY, rowPitch, gridRadius, rowCount);
  if (column < 0 || row < 0) return -1;
  return (row * columnCount + column) * kTenths;
}

bool CSwatch::IntersectionToggle(int entry, bool leftButton, bool inMagnifier, SwatchChange& change) {
  if (entry < 0 || entry >= entryCount) return false;
  if (mode == kGridWithTenths) {
    const int cell = entry / kTenths;
    const uint32_t available = CellBits(availableBits, cell);
    const uint32_t before = CellBits(selectedBits, cell);
    uint32_t after = before;
    if (inMagnifier) {
      const uint32_t tenth = 1u << (entry % kTenths);
      if ((available & tenth) == 0) return false;
      after = before ^ tenth;
    } else {
      if (available == 0) return false;
      const bool partial = before != 0 && before != available;
      after = (partial || before == 0) ? available : 0;
    }
    for (int tenth = 0; tenth < kTenths; ++tenth) BitSet(selectedBits, cell * kTenths + tenth, (after >> tenth) & 1u);
    change = SwatchChange::Encode(entry, before, after, 0, 0);
  } else {
    if (!BitGet(availableBits, entry)) return false;
    const uint32_t state = states[static_cast<size_t>(entry)];
    if (mode == kGridWithStates && static_cast<int>(state) >= stateCount) return false;
    const uint32_t before = BitGet(selectedBits, entry) ? 1 : 0;
    if (mode == kGridWithStates && leftButton) {
      if (before == 0) return false;  // only a selected entry cycles its state
      const uint32_t next = (state + 1) % static_cast<uint32_t>(stateCount);
      states[static_cast<size_t>(entry)] = static_cast<uint8_t>(next);
      change = SwatchChange::Encode(entry, before, before, state, next);
    } else {
      BitSet(selectedBits, entry, before == 0);
      change = SwatchChange::Encode(entry, before, before ^ 1u, 0, 0);
    }
  }
  update();
  return true;
}

void CSwatch::Report(const SwatchChange& change) {
  changeList.count = 1;
  changeList.changes.assign(1, change);
  Q_EMIT changed(kChangeNotificationId, changeList);
}

// ---- mouse ----

// The button that selects: the left one, and in mode 5 also the right one
// (left cycles the state there, right toggles the selection).
bool CSwatch::SelectionButton(Qt::MouseButton button) const {
  return button == Qt::LeftButton || (mode == kGridWithStates && button == Qt::RightButton);
}

void CSwatch::ClickAtCursor(QPoint point, bool leftButton) {
  const bool magnifierOpen = magnifierCell >= 0;
  if (magnifierOpen && exitRect.contains(point)) {
    const QRect closed = magnifierRect;
    magnifierCell = -1;
    update(closed);
    return;
  }
  SwatchChange change;
  const int entry = HitTest(point, magnifierOpen);
  if (entry >= 0 && IntersectionToggle(entry, leftButton, magnifierOpen, change)) Report(change);
}

void CSwatch::MagnifierOpen(QPoint point) {
  const int entry = HitTest(point, false);
  if (entry < 0 || CellBits(availableBits, entry / kTenths) == 0) return;
  magnifierCell = entry;
  update();
}

void CSwatch::mousePressEvent(QMouseEvent* event) {
  if (disabled || mode < kGrid) return;
  const QPoint point = event->position().toPoint();
  if (SelectionButton(event->button())) {
    dragStart = dragEnd = point;
    if (magnifierCell < 0 && !singleClick) {
      dragging = true;
      firstDragMove = true;
    } else {
      swallowNextButtonUp = true;
      ClickAtCursor(point, event->button() == Qt::LeftButton);
    }
  } else if (event->button() == Qt::RightButton && mode == kGridWithTenths && magnifierCell < 0) {
    MagnifierOpen(point);
  }
}

void CSwatch::mouseMoveEvent(QMouseEvent* event) {
  if (disabled || !dragging) return;
  const QPoint point = event->position().toPoint();
  if (!rect().contains(point)) return;
  const QRect previous = firstDragMove ? QRect() : QRect(dragStart, dragEnd).normalized();
  firstDragMove = false;
  dragEnd = point;
  update(previous.united(QRect(dragStart, dragEnd).normalized()).adjusted(-2, -2, 2, 2));
}

void CSwatch::mouseReleaseEvent(QMouseEvent* event) {
  if (disabled || !SelectionButton(event->button())) return;
  if (swallowNextButtonUp) {
    swallowNextButtonUp = false;
    return;
  }
  if (!dragging) return;
  const bool leftButton = event->button() == Qt::LeftButton;
  const QRect dragged = QRect(dragStart, dragEnd).normalized();
  if (dragStart != dragEnd) {
    changeList.count = 0;
    changeList.changes.clear();
    for (int row = 0; row < rowCount; ++row) {
      const int y = firstRowY + row * rowPitch;
      if (y < dragged.top() || y > dragged.bottom()) continue;
      for (int column = 0; column < columnCount; ++column) {
        const int x = firstColumnX + column * columnPitch;
        if (x < dragged.left() || x > dragged.right()) continue;
        SwatchChange change;
        if (IntersectionToggle((row * columnCount + column) * kTenths, leftButton, false, change)) {
          changeList.changes.push_back(change);
          ++changeList.count;
        }
      }
    }
    if (changeList.count > 0) Q_EMIT changed(kChangeNotificationId, changeList);
  } else if (magnifierCell < 0 && gridExtent.contains(dragStart)) {
    SwatchChange change;
    const int entry = HitTest(dragStart, false);
    if (entry >= 0 && IntersectionToggle(entry, leftButton, false, change)) Report(change);
  }
  dragging = false;
  update(dragged.adjusted(-2, -2, 2, 2));
}
