// A small drawn control with two families of use: samples of how curves will
// look (line samples with labels, marker samples, an error-bar sample), and a
// clickable grid of intersections, each standing for one entry of its owner's
// data (a whole unit, split into ten tenths in the grid with tenths), whose
// every change is reported to the owner as a list of changes.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/colour_ref.h"

// One list item, row header or column header.
struct SwatchItem {
  int32_t size = 0;           // pen width; marker diameter in mode 1 (zero or negative: hollow)
  int32_t lineExtension = 0;  // grid modes: added to the length of this header's line
  COLORREF colour = 0;
  int32_t penStyle = 0;       // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  int32_t reserved = 0;
  COLORREF secondColour = 0;  // kept for the owner; not drawn
  std::string label;          // at most 23 characters are shown
  int32_t alignment = 1;      // mode 1 marker position: 0 left, 1 centre, 2 right
};

// One change of the grid, packed as the owner reads it:
// word 1: bits 0-12 the entry index (cell x 10 + tenth), bits 13-22 the
//         selection bits of that entry before the change (the ten bits of the
//         whole cell in the grid with tenths, one bit otherwise);
// word 2: bits 0-9 the selection bits after, bits 10-17 the state before,
//         bits 18-25 the state after (both 0 unless a state was cycled).
struct SwatchChange {
  uint32_t word1 = 0;
  uint32_t word2 = 0;

  static SwatchChange Encode(int entry, uint32_t bitsBefore, uint32_t bitsAfter, uint32_t stateBefore,
                             uint32_t stateAfter);
  int entry() const { return static_cast<int>(word1 & 0x1FFF); }
  uint32_t bitsBefore() const { return (word1 >> 13) & 0x3FF; }
  uint32_t bitsAfter() const { return word2 & 0x3FF; }
  uint32_t stateBefore() const { return (word2 >> 10) & 0xFF; }
  uint32_t stateAfter() const { return (word2 >> 18) & 0xFF; }
};

struct SwatchChangeList {
  int32_t count = 0;
  std::vector<SwatchChange> changes;  // room for one change per cell of the grid
};

class CSwatch : public QWidget {
  Q_OBJECT

 public:
  enum Mode : int32_t {
    kLineSamples = 0,
    kMarkerSamples = 1,
    kErrorBarSample = 2,
    kGrid = 3,
    kGridWithTenths = 4,
    kGridWithStates = 5,
  };
  // The identifier the change notification carries.
  static constexpr int kChangeNotificationId = 25000;
  // Entry indices are 13 bits wide: cells x 10 must stay below 8192.
  static constexpr int kMaxGridCells = 819;

  explicit CSwatch(QWidget* parent = nullptr);

  // Grid modes: allocates the grid arrays for rowCount x columnCount cells
  // (refused with 1, and nothing allocated, when the grid has no cell or more
  // than kMaxGridCells); other modes: n new list items. Returns 0. The mode
  // must be set first.
  int ItemsInit(int n);

  // The entry under a point of the grid or of the open magnifier; -1 for none.
  int HitTest(QPoint point, bool inMagnifier) const;
  // Toggles (or, in mode 5 with the left button, cycles the state of) entry e;
  // false when nothing was available to change.
  bool IntersectionToggle(int entry, bool leftButton, bool inMagnifier, SwatchChange& change);

  bool BitGet(const std::vector<uint32_t>& bits, int entry) const;
  void BitSet(std::vector<uint32_t>& bits, int entry, bool on);

  bool ownerLayout = false;
  int32_t mode = kLineSamples;
  bool labelsShown = false;
  COLORREF backgroundColour = 0xFFFFFF;
  int32_t itemsPerColumn = 0;
  int32_t columnWidth = 0;
  QRect clientRect;
  QRect gridExtent;
  int32_t xMargin = 0;
  int32_t firstY = 0;
  int32_t lastY = 0;
  int32_t lineLength = 0;
  int32_t itemSpacing = 0;
  int32_t xOffset = 0;
  int32_t yOffset = 0;
  int32_t shownItemCount = 2;
  int32_t gridRadius = 0;
  int32_t magnifierRadius = 0;
  std::vector<COLORREF> colourPalette;  // selected colours of modes 3 and 4, by data index
  std::vector<int32_t> dataIndexMap;    // entry to the owner's data index, -1 for none
  std::vector<uint16_t> entryValues;    // by data index, in tenths of a unit
  int32_t columnCount = 1;
  int32_t rowCount = 1;
  int32_t rowLineStartX = 0;
  int32_t firstRowY = 0;
  int32_t firstColumnX = 0;
  int32_t columnLineStartY = 0;
  int32_t magnifierOriginY = 0;
  int32_t magnifierOriginX = 0;
  std::array<std::vector<int32_t>, 2> rowExtensions;
  std::array<std::vector<int32_t>, 2> columnExtensions;
  int32_t rowPitch = 10;
  int32_t columnPitch = 10;
  int32_t magnifierRowPitch = 0;
  int32_t magnifierColumnPitch = 0;
  SwatchChangeList changeList;
  bool disabled = false;
  bool singleClick = false;
  bool swallowNextButtonUp = false;
  bool dragging = false;
  bool firstDragMove = true;
  QPoint dragStart;
  QPoint dragEnd;
  int32_t entryCount = 0;
  int32_t wordCount = 0;
  std::vector<uint32_t> availableBits;
  std::vector<uint32_t> selectedBits;
  std::vector<uint8_t> states;
  int32_t stateCount = 2;
  std::array<COLORREF, 4> stateColours{};
  std::vector<SwatchItem> columnHeaders;
  std::vector<SwatchItem> rowHeaders;
  int32_t magnifierCell = -1;  // entry of the first tenth shown in the magnifier; -1 closed
  QRect magnifierRect;
  QRect exitRect;
  int32_t itemCount = 0;
  std::vector<SwatchItem> items;
  QFont labelFont;
  QFont smallFont;
  float displayScale = 1.0f;  // the display scale factor; sizes the magnifier

 Q_SIGNALS:
  // After every click or drag that changed at least one intersection.
  void changed(int id, const SwatchChangeList& changes);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool SelectionButton(Qt::MouseButton button) const;
  void ListLayout();
  void ClickAtCursor(QPoint point, bool leftButton);
  void MagnifierOpen(QPoint point);
  QPoint IntersectionAt(int entry, bool inMagnifier) const;
  COLORREF IntersectionColour(int entry, bool wholeCell) const;
  uint32_t CellBits(const std::vector<uint32_t>& bits, int cell) const;
  void Report(const SwatchChange& change);
  int Scaled(int k) const;

  void ListDraw(QPainter& painter);
  void GridDraw(QPainter& painter);
  void MissingIntersectionsErase(QPainter& painter, bool inMagnifier);
  void IntersectionDraw(QPainter& painter, int entry, bool inMagnifier, bool hollow);
  void MagnifierDraw(QPainter& painter);
};
