// The plotting control of every screen: the owner sets ranges and styles, draws
// axes, plots arrays and annotations; the control keeps only pixels in three
// layers, a per-pixel map of which point owns each pixel, and its settings.
#pragma once

#include <QFont>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/controls/plot/layer_raster.h"

class CToolTipCtrlEx;
class QMenu;

// One annotation text of a plot.
struct PlotAnnotation {
  QString text;                  // a text containing CR LF is drawn word-wrapped in a rectangle
  const QFont* font = nullptr;   // null = the plot's font
  COLORREF textColour = 0;
  COLORREF backColour = 0xFFFFFF;
  int alignment = 0;             // 0x10 x horizontal + vertical: 1 left/top, 2 centre, 3 right/bottom
  int x = 0, y = 0;              // offsets from the aligned position, pixels
  int identifier = -1;           // negative identifiers cannot be removed by identifier

  // Equal for storing: everything but the identifier.
  bool SameLook(const PlotAnnotation& other) const;
};

class CPlotWindow : public QWidget {
  Q_OBJECT

 public:
  // Pen styles of the line primitives.
  static constexpr int PS_SOLID = brunvel::plot::kPenSolid;
  static constexpr int PS_DASH = brunvel::plot::kPenDash;
  static constexpr int PS_DOT = brunvel::plot::kPenDot;
  static constexpr int PS_DASHDOT = brunvel::plot::kPenDashDot;
  static constexpr int PS_DASHDOTDOT = brunvel::plot::kPenDashDotDot;
  static constexpr int PS_NULL = brunvel::plot::kPenNull;
  // Mouse key flags carried by the right-click signal.
  static constexpr int MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10;
  static constexpr int kMaxAnnotations = 20;

  // Called on every move of a cursor line with the owner, the cursor value and
  // cursorCallbackArg; fills results: two values for the owner, then the new half
  // width of that cursor line.
  using CursorCallback = void (*)(QWidget* owner, double value, int argument, int results[3]);

  struct ZoomDest {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct ZoomSource {
    int left = 0, top = 0, right = 0, bottom = 0;
  };

  explicit CPlotWindow(QWidget* parent = nullptr);
  ~CPlotWindow() override;

  // Life cycle and set-up.
  void Attach(QWidget* dialog, int plotIdentifier, unsigned click, unsigned dragEnd, unsigned rightClick);
  void GeometrySet(const QFont& font, int plotIdentifier, unsigned click, unsigned dragEnd, unsigned rightClick);
  int ColoursSet(COLORREF background, COLORREF extra, COLORREF frame, COLORREF zoomBackground);
  void InvalidateCtrl();
  void LayersClear();
  void DataClear(bool keepAnnotations);
  void BuffersRelease();
  void ResourcesRelease();

  // Ranges, scales and axes.
  void RangeSet(const std::array<double, 6>& range);  // x min, x max, (ignored) x 2, y min, y max
  void AutoScale(int n, const double* x, const double* y, bool reset, double margin);
  void ScaleCompute(float xStep, float yStep);
  void XAxisDraw(double labelScale, int labelInterval, int ignored, int decadePhase);
  void YAxisDraw(double labelScale, int labelInterval, int ignored, int significantDigits);
  void OriginLinesDraw();
  int VerticalLineDraw(int x, COLORREF colour, int penWidth, int penStyle, int length, const QString& upperLabel,
                       const QString& lowerLabel, std::array<int, 2>& lastLabel);
  int HorizontalLineDraw(int y, COLORREF colour, int penWidth, int penStyle, int length, const QString& leftLabel,
                         const QString& rightLabel);
  int FrameRectDraw(int x, int y, int w, int h, int penWidth, COLORREF colour);
  int GridRectFill(int x, int y, int w, int h, COLORREF colour);
  int CrossedRectDraw(int x, int y, int w, int h, int penWidth, COLORREF penColour, COLORREF fillColour);
  int PixelGridDraw(int x0, int x1, int dx, int y0, int y1, int dy, int cells, COLORREF rowDotColour, int ignored1,
                    int ignored2, COLORREF columnDotColour);

  // Data, markers, hit map and annotations.
  int DataPlot(int n, const double* x, const double* y, const double* xError, const double* yError, COLORREF colour,
               int markerType, int secondMarkerType, int every, int id1, int id2, bool connect);
  int PixelsPlot(int n, QPoint* points, COLORREF colour, int markerType, int id1, int id2, bool connect,
                 int indexOffset);
  int PixelDataPlot(int n, const QPoint* points, const double* xError, const double* yError, COLORREF colour,
                    COLORREF errorColour, int markerType, int secondMarkerType, int every, int id1, int id2,
                    bool connect);
  // Mirroring changes the points in place.
  int MarkersDraw(int n, QPoint* points, const int* xErrorPixels, const int* yErrorPixels, COLORREF colour,
                  COLORREF errorColour, int markerType, int stride, int id1, int id2, bool connect, int indexOffset);
  void HitMapLineMark(const QPoint* points, int n, std::int64_t base);
  int PixelRowDraw(int n, int y, const COLORREF* colours);
  int PointLabelsSet(bool on, int firstNumber, int fontHeightTenths, const QString& faceName);
  int AnnotationAdd(PlotAnnotation annotation);
  bool AnnotationRemove(int identifier);
  void AnnotationReplace(PlotAnnotation annotation);
  int AnnotationDraw(const PlotAnnotation& annotation);
  void AnnotationsRedraw();
  void AnnotationsClear();
  // The hit-map entry of pixel (x, y): -1 for none or outside.
  std::int64_t HitAt(int x, int y) const;

  // Mouse, zoom, conversions and menu toggles.
  void OnLButtonDown(int keyFlags, QPoint point);
  void OnLButtonUp(int keyFlags, QPoint point);
  void OnMouseMove(int keyFlags, QPoint point);
  int OnMouseLeave();
  void OnRButtonDown(int keyFlags, QPoint point);
  CToolTipCtrlEx* ToolTipEnable(int style, int initialDelay, int autoPopDelay, int ignored, const QFont* font,
                                int maxTipWidth);
  int ZoomDraw();
  bool PixelInside(int x, int y) const;
  int ScreenToPixelX(int x) const;
  int ScreenToPixelY(int y) const;
  int DataToScreenX(double x) const;
  int DataToScreenY(double y) const;
  int DataToPixelX(double x) const;
  int DataToPixelY(double y) const;
  double ScreenToDataX(int x) const;
  double ScreenToDataY(int y) const;
  // Menu items are the menu's actions whose data() holds the item's command number.
  void XAxisLineToggle(QMenu* menu, unsigned item);
  void YAxisLineToggle(QMenu* menu, unsigned item);
  void XGridLinesToggle(QMenu* menu, unsigned first, unsigned last, unsigned item);
  void XTicksToggle(QMenu* menu, unsigned first, unsigned last, unsigned item);
  void YGridLinesToggle(QMenu* menu, unsigned first, unsigned last, unsigned item);
  void YTicksToggle(QMenu* menu, unsigned first, unsigned last, unsigned item);
  void OriginLinesSet(QMenu* menu, unsigned xItem, unsigned yItem, int xLine, int yLine);
  void AxisStylesSet(QMenu* menu, unsigned xItem, unsigned yItem, int xStyle, int yStyle,
                     const std::array<unsigned, 2>& xRange, const std::array<unsigned, 2>& yRange);
  static int PlotAxisStyleNormalise(int code);
  // Sets the text of an edit box (or any widget with a text property) to the
  // value with six decimals, or to an empty text.
  static void WindowTextSetNumber(double value, QWidget* window, bool blank);

  // Layers, read by owners and tests.
  const QImage& GridLayer() const { return bmGrid; }
  const QImage& DataLayer() const { return bmData; }
  const QImage& ZoomLayer() const { return bmZoom; }
  // The window as paint shows it: the grid layer with the data (or zoom) layer
  // keyed over it.
  QImage ComposedImage() const;

  // Settings and state; "owner" marks the fields the owning screen writes.
  int plotId = 0;
  unsigned clickMessage = 0, dragEndMessage = 0, rightClickMessage = 0;
  bool useScratchBitmap = true;
  COLORREF backColour = 0xFFFFFF, extraColour = 0, frameColour = 0, zoomBackColour = 0xFFFFFF;
  int height = 0, width = 0;
  int markerPenWidth = 1, errorPenWidth = 1;  // owner
  QRect windowRect, clientRect;
  QPen framePen;  // for the owner
  std::vector<std::int64_t> hitMap;  // column by column: pixel (x, y) at x * height + y
  bool dragging = false, toolTipActive = false, mouseTracked = false;
  // owner: while set, paint shows the last composed image without composing the layers again
  bool paintSuspended = false;
  CToolTipCtrlEx* toolTip = nullptr;  // created by ToolTipEnable, a child of the control
  QPoint pressPoint, releasePoint, mousePoint;
  double mouseDataX = 0, mouseDataY = 0;
  bool firstDragMove = false;
  QPoint lastCursorPoint;
  COLORREF vCursorBrush = 0, hCursorBrush = 0;  // inverting patterns of the cursor lines during a drag
  double xScale = 1, xOffset = 0, yScale = -1, yOffset = 0;
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  int xAxisLine = 1, yAxisLine = 1;
  COLORREF xAxisLineColour = 0, yAxisLineColour = 0;
  int xAxisStyle = 1, yAxisStyle = 1;  // owner: 0 none, 1 tick marks, 2 grid lines
  std::array<double, 2> xFirstTick{}, xLastTick{}, xTickStep{};
  std::array<double, 2> yFirstTick{}, yLastTick{}, yTickStep{};
  std::array<int, 2> xTickExponent{}, yTickExponent{};
  int tickLength = 10, labelTickLength = 16;  // owner
  bool leftLabels = true, rightLabels = false, upperLabels = true, lowerLabels = false;  // owner
  COLORREF xGridColour = 0xC0C0C0, xLabelGridColour = 0xC0C0C0, yGridColour = 0xC0C0C0,
           yLabelGridColour = 0xC0C0C0;  // owner
  COLORREF xTickColour = 0, yTickColour = 0;  // owner
  int zoomCentreX = 0, zoomCentreY = 0;
  bool xLogAxis = false;                       // owner: x values are decimal logarithms
  bool xMirrored = false, yMirrored = false;   // owner
  bool pointLabels = false;
  int pointLabelCounter = 0;
  QFont plotFont;
  bool plotFontSet = false;
  QFont labelFont;
  int labelFontSize = -1;
  QString labelFontFace;
  int annotationCount = 0;
  std::array<PlotAnnotation, kMaxAnnotations> annotations;
  int zoomFactor = 1;
  ZoomDest zoomDest;
  ZoomSource zoomSource;
  // Drags (owner): an armed drag replaces the next click.
  bool dragArmed = false;
  int vCursorMode = 0, hCursorMode = 0;  // 0 none, 1 follows the mouse, 2 as 1 and the press line stays
  bool rubberBand = false;
  const COLORREF* bandBrush = nullptr;      // null = halftone
  const COLORREF* lastBandBrush = nullptr;  // null = halftone
  int vCursorHalfWidth = 1, hCursorHalfWidth = 1;
  std::array<int, 2> vCursorResult{}, hCursorResult{};
  COLORREF vCursorColour = 0x00FFFF, hCursorColour = 0x00FFFF;  // as shown over white
  QWidget* vCursorWindow = nullptr;
  QWidget* vPressWindow = nullptr;
  QWidget* hCursorWindow = nullptr;
  QWidget* hPressWindow = nullptr;
  double vCursorScale = 1, vCursorOffset = 0, hCursorScale = 1, hCursorOffset = 0;
  QWidget* owner = nullptr;
  CursorCallback vCursorCallback = nullptr, hCursorCallback = nullptr;
  int cursorCallbackArg = 0;

 Q_SIGNALS:
  // The owner's messages, delivered after the event that caused them (queued):
  // a click: wParam = plotId x 2, lParam = (x << 16) | y of the press point.
  void clicked(unsigned message, int wParam, int lParam);
  // The end of an armed drag; the owner reads pressPoint and releasePoint.
  void dragEnded(unsigned message, CPlotWindow* plot);
  // A right-button press with its mouse key flags (MK_*).
  void rightClicked(unsigned message, CPlotWindow* plot, int keyFlags);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool HasLayers() const { return !bmData.isNull(); }
  // The grid layer emptied: its labels go with it.
  void GridErase();
  void HitSet(int x, int y, std::int64_t value);
  void TextDraw(QImage& layer, QPoint topLeft, const QString& text, const QFont& font, COLORREF textColour,
                COLORREF background);
  void CursorLineMove(bool vertical, QPoint point, QRegion& dirty);
  void RubberBandMove(QPoint point, QRegion& dirty);
  static int KeyFlagsOf(const QMouseEvent* event);

  QImage bmGrid, bmData, bmZoom, bmMem;
  int hitWidth_ = 0, hitHeight_ = 0;  // the size the hit map was made for
  // The first x label drawn on each side (upper, lower) since the x axis was
  // last drawn: a y label on its rows that would run into it is left out.
  std::array<QRect, 2> firstXLabel_{};
};
