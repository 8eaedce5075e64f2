// The wavelength plot selection dialog's layout: the items taken from the run
// or the radii, the grid configured from the model, and the dialog sized
// around it. Every size derives from the rectangles recorded at
// initialisation, so repeated layouts do not drift; every move can be traced.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fmt/format.h>

#include <algorithm>

#include "files/cell_scan_data.h"
#include "platform/trace.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/plot/plot_colour_table.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {

namespace {

// Turns the run's wavelengths or the radii into items of the model, and the arranged model into a
// configured grid in a dialog of matching size. WavelengthGridLayout fills the model and
// WavelengthGridDraw, which must follow it, sizes the instructions, arranges the items in rows and
// columns, moves the windows and lets GridConfigure copy geometry, labels and choices into the
// swatch. Rows are anchored to the bottom edge only after the dialog has its new height.
// ChoicesDraw repeats just the last step. Moves go through MoveWindowShow, which keeps each
// registered window's last rectangle for the trace.
constexpr COLORREF kGridLineColour = 0xC0C0C0;
constexpr COLORREF kComputedColour = 0x00FF00;  // green
// A COLORREF keeps red in its low byte and blue in its high one, so this is blue although it would
// read as red in RRGGBB order.
constexpr COLORREF kPlottedColour = 0xFF0000;   // blue

const char* const kWavelengthInstructions =
    " Intersection at N represents all wavelengths N <= w < N+1 nm.\n"
    " Click on an intersection to toggle, or drag around multiple intersections.\n"
    " Right-click on an intersection to access non-integer wavelengths.\n"
    " No intersection means the corresponding wavelength was not in the data.";

// Trace codes of the moves.
enum MoveCode {
  // The number appears after "from" in the trace line and tells which step moved the window.
  kDialogForInstructions = 1,
  kInstructionBox = 2,
  kDialogTwentyColumns = 3,
  kDialogTwentyFiveColumns = 4,
  kGridPlaced = 5,
  kDialogRadiusMode = 6,
  kGridRadiusMode = 7,
  kDialogWavelengthMode = 8,
  kBottomAnchored = 9,
};

// Adds width and height itself because QRect::right() and bottom() lie one pixel short of the
// edge: a rectangle at (10, 20) of 100 x 50 prints as "(10, 20) - (110, 70)  100 x 50".
std::string RectText(const QRect& r) {
  return fmt::format("({}, {}) - ({}, {})  {} x {}", r.x(), r.y(), r.x() + r.width(), r.y() + r.height(), r.width(),
                     r.height());
}

void MessageShow(const std::string& text) {
  PromptRequest request;
  request.text = text;
  request.icon = PromptIcon::Warning;
  PromptService::Show(request);
}

}  // namespace

// Changes only the model; the window shows the new items after WavelengthGridDraw. Without a run,
// wavelength mode gets empty lists and a count of 0.
void CWavelengthPlotSelectDlg::WavelengthGridLayout() {
  if (radiusMode_) {
    const auto n = static_cast<size_t>(std::clamp(radiusCount, 0, kMaxGridRadii));
    model_.RadiusItemsSet(std::span<const double>(radii.data(), n));
    return;
  }
  std::vector<uint16_t> wavelengths;
  std::vector<int32_t> columns;
  int32_t count = 0;
  if (run != nullptr) {
    run->WavelengthsGet(-1, wavelengths);
    // Keeps columns parallel to wavelengths, entry by entry. Each listed wavelength must have a
    // column, as at() throws for one that has none.
    for (uint16_t wavelength : wavelengths) columns.push_back(run->wavelengthColumns.at(wavelength));
    count = run->WavelengthCount();
  }
  model_.WavelengthItemsSet(std::move(wavelengths), std::move(columns), count);
}

QSize CWavelengthPlotSelectDlg::WavelengthGridDraw() {
  const GridPixels pixels = GridPixelsFor(scale_);
  InstructionsSet();
  if (radiusMode_) {
    LegendConfigure(calcLegend_, kComputedColour, pixels);
    LegendConfigure(plotLegend_, kPlottedColour, pixels);
  }
  // Leaves before anything is arranged, so grid and dialog keep their former size and contents;
  // only the instructions have been renewed.
  if (model_.itemCount > 0 && model_.ItemsMissing()) {
    MessageShow(
        "Wavelengths are missing from this .abr file.\n\nYou will not be able to select wavelengths, and WDA plot "
        "will be incorrect.");
    model_.CountToItems();
    return QSize(0, 0);
  }
  model_.Arrange(CSwatch::kMaxGridCells);
  if (model_.RowsCut()) {
    // The first value past the last cell, in hundredths of a cm for radii and whole nm for
    // wavelengths. Starting at 580 with 20 rows of 10 columns it is 780, shown as 7.80 cm; the
    // two-digit padding makes 705 read 7.05.
    const int end = model_.firstRow + model_.rows * model_.columns;
    MessageShow(radiusMode_ ? fmt::format("The radii span more than the selection grid can show.\n\nOnly radii below "
                                          "{}.{:02} cm can be chosen.",
                                          end / 100, end % 100)
                            : fmt::format("The wavelengths of this run span more than the selection grid can show."
                                          "\n\nOnly wavelengths below {} nm can be selected.",
                                          end));
  }
  const int p = pixels.pitch;
  const int rows = model_.rows;
  const int columns = model_.columns;
  // Both widths come from the initial rectangle, so drawing again does not widen the dialog
  // further: an initial 400 becomes 460 each time. Any other value leaves the width alone.
  if (model_.width == WavelengthGridModel::Width::Initial) {
    MoveWindowShow(this, QRect(geometry().topLeft(), initialRect_.size()), kDialogTwentyColumns);
  } else if (model_.width == WavelengthGridModel::Width::Widened) {
    MoveWindowShow(this, QRect(geometry().topLeft(), QSize(initialRect_.width() * 23 / 20, height())),
                   kDialogTwentyFiveColumns);
  }
  // Uses the width just set. Taking the left margin off twice leaves an equal one on the right,
  // and the height allows two pitches beyond the rows.
  MoveWindowShow(grid_, QRect(cornerRect_.topLeft(), QSize(width() - Scaled(2) * cornerRect_.x(), (rows + 2) * p)),
                 kGridPlaced);
  grid_->show();

  if (radiusMode_) {
    const int gridWidth = columns * p + 70;
    const int gridHeight = rows * p + 40;
    QRect dialog = geometry();
    // Never narrows the dialog, which InstructionsSet may have widened for its text.
    dialog.setWidth(std::max(dialog.width(), Scaled(40) + gridWidth));
    // Replaces the design's stretch from the grid's top to the marker below it by the real grid
    // height. With an initial height of 700, a stretch of 470 and a grid of 440 the dialog becomes
    // 670 high.
    dialog.setHeight(initialRect_.height() - (belowRect_.y() - cornerRect_.y()) + gridHeight);
    MoveWindowShow(this, dialog, kDialogRadiusMode);
    // The box already has the size InstructionsSet gave it, so the grid moves down under a longer
    // text; this overrides the placement made above for both modes.
    const QRect box = instructions_->geometry();
    MoveWindowShow(grid_, QRect(box.x(), box.y() + box.height() + Scaled(15), gridWidth, gridHeight), kGridRadiusMode);
    for (QWidget* control : std::initializer_list<QWidget*>{calcCaption_, calcLegend_, clearAllCalc_, selectAllCalc_}) {
      ControlBottomAnchor(control, calcRowDistance_);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{plotCaption_, plotLegend_, selectAllPlot_, runLabel_, allRuns_}) {
      ControlBottomAnchor(control, plotRowDistance_);
    }
  } else {
    QRect dialog = geometry();
    // Takes the heights of both marker boxes out of the design and puts the rows in: 700 - 465 -
    // 26 + 22 * 20 gives 649 for 20 rows at a pitch of 20.
    dialog.setHeight(initialRect_.height() - cornerRect_.height() - belowRect_.height() + (rows + 2) * p);
    // Only the corner is used, but the rectangle needs a positive width and height, or it counts
    // as empty and the dialog stays where it is.
    if (!fixedPosition.isEmpty()) dialog.moveTopLeft(fixedPosition.topLeft());
    MoveWindowShow(this, dialog, kDialogWavelengthMode);
  }
  // The positions depend only on the dialog's height, so anchoring selectAllPlot_ a second time in
  // radius mode does not shift it.
  for (QWidget* control : std::initializer_list<QWidget*>{oneAtATime_, animate_, clearAllPlot_, selectAllPlot_}) {
    ControlBottomAnchor(control, plotRowDistance_);
  }
  GridConfigure(pixels);
  grid_->repaint();
  size_ = size();
  return size_;
}

// Reads the mask or the flags afresh but keeps the model's rows, columns and slots, so it is valid
// only while the items are those of the last draw.
void CWavelengthPlotSelectDlg::ChoicesDraw() {
  GridConfigure(GridPixelsFor(scale_));
  grid_->repaint();
}

// Radius mode sizes the box to its text, widening the dialog when the box
// would reach past its right edge.
void CWavelengthPlotSelectDlg::InstructionsSet() {
  if (!radiusMode_) {
    // The fixed text wraps inside the box as the template placed it; no window is moved in this
    // mode.
    instructions_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    instructions_->setPlainText(QString::fromLatin1(kWavelengthInstructions));
    return;
  }
  std::string text = instructionText1.substr(0, 300) + "\n" + instructionText2.substr(0, 300);
  if (!instructionText3.empty()) text += "\n" + instructionText3.substr(0, 300);
  // Three parts of 300 characters and two line breaks make 902, so the last two characters are
  // cut.
  text.resize(std::min<size_t>(text.size(), 900));
  const QString shown = QString::fromStdString(text);
  // Without wrapping each line of text takes exactly one line of the box, which the measuring
  // below relies on.
  instructions_->setLineWrapMode(QPlainTextEdit::NoWrap);
  instructions_->setPlainText(shown);

  const QFontMetrics metrics(instructions_->font());
  int widest = 0;
  int height = 0;
  for (const QString& line : shown.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
    height += metrics.lineSpacing();
  }
  const int border = 2 * instructions_->frameWidth();
  QRect box = instructions_->geometry();
  // Two lines, the widest 500 pixels, with a line spacing of 13 and a frame of 1 give a box of 504
  // x 36.
  box.setSize(QSize(widest + border + 2, height + border + 8));
  MoveWindowShow(instructions_, box, kInstructionBox);
  if (box.x() + box.width() > width()) {
    QRect dialog = geometry();
    // Leaves 25 pixels to the right of the box: one at x = 10 that is 504 wide asks for a dialog
    // of 539.
    dialog.setWidth(box.x() + box.width() + 25);
    MoveWindowShow(this, dialog, kDialogForInstructions);
  }
}

void CWavelengthPlotSelectDlg::GridConfigure(const GridPixels& pixels) {
  const int rows = model_.rows;
  const int columns = model_.columns;
  grid_->mode = !radiusMode_ ? CSwatch::kGridWithTenths : threeState ? CSwatch::kGridWithStates : CSwatch::kGrid;
  grid_->ownerLayout = true;
  grid_->displayScale = static_cast<float>(scale_);
  grid_->rowCount = rows;
  grid_->columnCount = columns;
  grid_->firstColumnX = pixels.firstX;
  grid_->firstRowY = pixels.firstY;
  grid_->rowPitch = grid_->columnPitch = pixels.pitch;
  grid_->rowLineStartX = pixels.rowLineX;
  grid_->columnLineStartY = pixels.columnLineY;
  grid_->gridRadius = pixels.radius;
  grid_->magnifierRadius = pixels.popupRadius;
  grid_->magnifierRowPitch = grid_->magnifierColumnPitch = pixels.popupPitch;
  grid_->colourPalette.assign(PlotColourTable.colours.begin(), PlotColourTable.colours.end());
  grid_->dataIndexMap = model_.slotToItem;
  grid_->entryValues = model_.items;
  // The code below indexes the swatch's arrays by row, column and slot, so it must come after a
  // successful ItemsInit. From here on bits are only set, not cleared.
  if (grid_->ItemsInit(0) != 0) return;  // rows are capped to what the grid holds
  grid_->stateColours = stateColours;

  // Every line reaches lineReach beyond its first and last intersection.
  const auto header = [&](const std::string& label) {
    SwatchItem item;
    item.size = pixels.lineWidth;
    item.colour = kGridLineColour;
    item.label = label;
    return item;
  };
  for (int r = 0; r < rows; ++r) {
    grid_->rowExtensions[0][static_cast<size_t>(r)] = pixels.firstX - pixels.rowLineX;
    // Measured from the first intersection: 20 columns at a pitch of 20 with a reach of 10 give 19
    // * 20 + 10 = 390. The columns follow the same rule with rows and columns exchanged.
    grid_->rowExtensions[1][static_cast<size_t>(r)] = (columns - 1) * pixels.pitch + pixels.lineReach;
    grid_->rowHeaders[static_cast<size_t>(r)] = header(model_.RowLabel(r));
  }
  for (int c = 0; c < columns; ++c) {
    grid_->columnExtensions[0][static_cast<size_t>(c)] = pixels.firstY - pixels.columnLineY;
    grid_->columnExtensions[1][static_cast<size_t>(c)] = (rows - 1) * pixels.pitch + pixels.lineReach;
    grid_->columnHeaders[static_cast<size_t>(c)] = header(model_.ColumnLabel(c));
  }
  for (int32_t slot : model_.itemToSlot) {
    // An item with a negative slot has no intersection and is passed over.
    if (slot >= 0) grid_->BitSet(grid_->availableBits, slot, true);
  }
  if (!radiusMode_) {
    if (run == nullptr) return;
    for (int slot : model_.InitialSlots(Mask())) grid_->BitSet(grid_->selectedBits, slot, true);
    return;
  }
  const auto n = static_cast<size_t>(std::clamp(radiusCount, 0, kMaxGridRadii));
  for (const auto& [slot, state] : model_.InitialSlotStates(std::span<const double>(radii.data(), n), computeFlags,
                                                            std::span<const uint8_t>(plotFlags.data(), n))) {
    // Each point the model returns is selected; whether it is plotted shows in its state, which is
    // stored only when the grid works with states.
    grid_->BitSet(grid_->selectedBits, slot, true);
    if (grid_->mode == CSwatch::kGridWithStates) grid_->states[static_cast<size_t>(slot)] = state;
  }
}

// A legend is one selected intersection at the control's centre, never clicked.
void CWavelengthPlotSelectDlg::LegendConfigure(CSwatch* legend, COLORREF colour, const GridPixels& pixels) {
  legend->mode = CSwatch::kGrid;
  legend->ownerLayout = true;
  legend->rowCount = legend->columnCount = 1;
  // The centre is taken from the control's present size. Anchoring the legend later changes its
  // place but not its size, so the centre holds.
  legend->firstColumnX = legend->rowLineStartX = legend->width() / 2;
  legend->firstRowY = legend->columnLineStartY = legend->height() / 2;
  legend->gridRadius = pixels.radius;
  legend->colourPalette = {colour};
  legend->dataIndexMap.clear();
  legend->ItemsInit(0);
  // Painting the headers in the background colour hides the two grid lines and leaves only the
  // coloured point. It follows ItemsInit, as it walks the header lists that call prepares.
  for (SwatchItem& header : legend->rowHeaders) header.colour = legend->backgroundColour;
  for (SwatchItem& header : legend->columnHeaders) header.colour = legend->backgroundColour;
  legend->BitSet(legend->availableBits, 0, true);
  legend->BitSet(legend->selectedBits, 0, true);
  legend->disabled = true;
  legend->update();
}

void CWavelengthPlotSelectDlg::Register(QWidget* window, const char* name) {
  // The present geometry becomes the "Prev" of the window's first traced move. Registering a
  // window again replaces its entry.
  names_[window] = {name, window->geometry()};
}

void CWavelengthPlotSelectDlg::MoveWindowShow(QWidget* window, const QRect& rect, int code) {
  window->setGeometry(rect);
  // Read back because Qt keeps a widget within its minimum and maximum size, so the result may
  // differ from the rectangle asked for.
  const QRect actual = window->geometry();
  const auto named = names_.find(window);
  if (TraceEnabled()) {
    const bool registered = named != names_.end();
    TraceLine(fmt::format("MoveWindowShow: {} (objectName = {}) from {} Prev {}  MoveTo {}  Actual {}",
                          registered ? named->second.name : "Unregistered window", window->objectName().toStdString(),
                          code, registered ? RectText(named->second.lastRect) : "n/a", RectText(rect),
                          RectText(actual)));
  }
  // Updated even while tracing is off, so the previous rectangle is right if tracing starts later.
  if (named != names_.end()) named->second.lastRect = actual;
}

// The control keeps its row's distance above the dialog's bottom edge.
void CWavelengthPlotSelectDlg::ControlBottomAnchor(QWidget* control, int distance) {
  const QRect r = control->geometry();
  // The inverse of the distance taken in OnInitDialog: a height of 649, a margin of 7 and a
  // distance of 43 put the lower edge at 599, so a control 23 high starts at 576.
  const int bottom = height() - Scaled(7) - distance;
  MoveWindowShow(control, QRect(r.x(), bottom - r.height(), r.width(), r.height()), kBottomAnchored);
}

}  // namespace brunvel
