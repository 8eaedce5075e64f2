// The scan selection grid: boxes painted on one canvas, selection by click,
// bad marks by right click or a pasted list, OK writing the selected words.
#include "ui/preprocessor/scan_select_dlg.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "screens/fit/fit_screen_layout.h"
#include "ui/controls/my_static.h"
#include "ui/preprocessor/scan_select_asst.h"

namespace brunvel {

namespace {

// Unselected and selected colour of speed set k (pair k mod 8).
const QColor kSetColours[8][2] = {
    {{192, 192, 255}, {0, 0, 255}},     {{192, 255, 192}, {0, 255, 0}},   {{255, 213, 170}, {230, 115, 0}},
    {{206, 157, 255}, {128, 0, 255}},   {{164, 225, 255}, {0, 128, 192}}, {{204, 153, 153}, {128, 64, 0}},
    {{255, 255, 157}, {225, 225, 0}},   {{224, 224, 224}, {128, 128, 128}},
};

}  // namespace

// The grid surface: paints the dialog's boxes and passes clicks and tip
// requests back to it.
class ScanGridCanvas : public QWidget {
 public:
  // The canvas holds no grid state. It reads layout_, model_ and boxes_ straight from its owner,
  // which names it a friend, so whoever changes those must call update() on the canvas.
  explicit ScanGridCanvas(CScanSelectDlg* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QString::number(CScanSelectDlg::kScanGrid));
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override;
  // BoxAt gives -1 for a point outside the grid, and both handlers ignore that value, so no check
  // is needed here.
  void mousePressEvent(QMouseEvent* event) override {
    const int box = owner_->BoxAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) owner_->BoxClicked(box);
    if (event->button() == Qt::RightButton) owner_->BadMarkToggleAt(box);
  }
  // An empty tip hides one that may still be showing for the previous box. Returning true marks
  // the request as handled.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const QString tip = owner_->TipAt(help->pos());
      if (tip.isEmpty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), tip, this);
      }
      return true;
    }
    return QWidget::event(event);
  }

 private:
  CScanSelectDlg* owner_;
};

void ScanGridCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ScanGridLayout& l = owner_->layout_;
  const int size = l.boxSize;
  painter.fillRect(rect(), Qt::white);
  const ScanSelectModel& model = owner_->model_;
  const QColor face = palette().color(QPalette::Button);
  // Grid lines first; an empty box is painted over its neighbouring lines.
  painter.setPen(QColor(128, 128, 128));
  // The loop includes the far edge, so there is one line more than there are columns. With 20
  // boxes of 12 pixels the lines stand at 0, 12 and so on up to 240, which is why Setup makes the
  // canvas one pixel larger than the boxes.
  for (int x = 0; x <= l.perRow * size; x += size) painter.drawLine(x, 0, x, l.rows * size);
  for (int y = 0; y <= l.rows * size; y += size) painter.drawLine(0, y, l.perRow * size, y);
  for (int b = 0; b < static_cast<int>(owner_->boxes_.size()); ++b) {
    const CScanSelectDlg::Box& box = owner_->boxes_[static_cast<size_t>(b)];
    // The added 1 steps past the grid line, and the filled area is size - 1 wide, so the lines
    // stay visible. With 20 boxes a row and a size of 12, box 45 is column 5, row 2, and is filled
    // from (61, 25) over 11 by 11 pixels.
    const int x = (b % l.perRow) * size + 1, y = (b / l.perRow) * size + 1;
    if (!box.exists) {
      painter.fillRect(x - 1, y - 1, size + 1, size + 1, face);
      continue;
    }
    // When all sets are active, each box counts as active. Black and white replace the set colours
    // only if activeSetOnly is also true; boxes of other sets keep their own pair. The pairs
    // repeat after eight sets, so set 8 is coloured like set 0.
    const bool active = model.ActiveSet() == ScanSelection::kAllSets || box.set == model.ActiveSet();
    const bool black = active && owner_->activeSetOnly;
    const QColor selectedColour = black ? QColor(0, 0, 0) : kSetColours[box.set % 8][1];
    const QColor unselectedColour = black ? QColor(255, 255, 255) : kSetColours[box.set % 8][0];
    const QRect r(x, y, size - 1, size - 1);
    // A bad box that is not selected is white whatever its set. A selected one keeps its selected
    // colour under the cross, since a bad mark does not clear the selection.
    if (box.bad) {
      painter.fillRect(r, box.selected ? selectedColour : QColor(255, 255, 255));
      const QColor cross = box.justToggled && owner_->pinkCross != 0 ? QColor(255, 128, 255) : QColor(255, 0, 0);
      painter.setPen(QPen(cross, ScaledPixels(2, owner_->scale)));
      painter.drawLine(r.topLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomLeft());
    } else {
      painter.fillRect(r, box.selected ? selectedColour : unselectedColour);
    }
  }
  painter.setPen(Qt::black);
  // A one-pixel outline covers one pixel more than the size given to drawRect, so the 1 is taken
  // off to keep the right and bottom edges inside the widget.
  painter.drawRect(0, 0, width() - 1, height() - 1);
}

// Builds the controls with placeholder texts only. Sizes, headers, caption and instructions depend
// on the caller's fields, which are set after construction, so Setup fills them in.
CScanSelectDlg::CScanSelectDlg(QWidget* parent)
    : ScanSelectClass(parent),
      canvas_(new ScanGridCanvas(this)),
      instructions_(new QLabel("INSTRUCTIONS GO HERE", this)),
      columnHeader_(new CMyStatic(this)),
      rowHeader_(new CMyStatic(this)),
      badList_(new QLineEdit(this)),
      copyPlot_(new QPushButton("Copy from Preprocessor's list of scans chosen to plot", this)),
      ok_(new QPushButton("OK", this)) {
  setObjectName("236");
  setWindowTitle("Caption goes here");
  instructions_->setObjectName(QString::number(kInstructionsLabel));
  instructions_->setWordWrap(true);
  instructions_->setAutoFillBackground(true);
  QPalette notes = instructions_->palette();
  notes.setColor(QPalette::Window, QColor(224, 255, 224));
  instructions_->setPalette(notes);
  columnHeader_->setObjectName(QString::number(kColumnHeader));
  rowHeader_->setObjectName(QString::number(kRowHeader));
  rowHeader_->alignTop = true;  // the rows' numbers stack downwards from the first row
  for (CMyStatic* header : {columnHeader_, rowHeader_}) {
    // The headers are given the address of headerFont_, not a copy, so Setup can change the font
    // in place for each layout.
    header->textFont = &headerFont_;
    header->textColour = 0xFF0000;  // blue
    header->backColour = ColorRefOf(palette().button().color());
  }
  badList_->setObjectName(QString::number(kBadScansEdit));
  copyPlot_->setObjectName(QString::number(kCopyPlotListButton));
  // In a dialog, a focused button with autoDefault on is the one Enter presses. Turning it off
  // here and on Cancel leaves OK as the default button.
  copyPlot_->setAutoDefault(false);
  ok_->setObjectName("1");
  ok_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("2");
  cancel->setAutoDefault(false);
  auto* badLabel = new QLabel(
      "Paste bad scan numbers, separated by whitespace. \"-\" removes all bad scan marks.", this);
  badLabel->setObjectName(QString::number(kBadScansLabel));
  badLabel->setWordWrap(true);

  auto* gridArea = new QGridLayout;
  gridArea->setSpacing(0);
  gridArea->addWidget(columnHeader_, 0, 1);
  gridArea->addWidget(rowHeader_, 1, 0);
  gridArea->addWidget(canvas_, 1, 1, Qt::AlignLeft | Qt::AlignTop);
  gridArea->setRowStretch(2, 1);
  gridArea->setColumnStretch(2, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(instructions_);
  side->addWidget(assistant_);
  side->addWidget(copyPlot_);
  side->addWidget(badLabel);
  side->addWidget(badList_);
  side->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  side->addLayout(buttons);
  auto* top = new QHBoxLayout(this);
  top->addLayout(gridArea, 1);
  top->addLayout(side);

  connect(ok_, &QPushButton::clicked, this, &CScanSelectDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CScanSelectDlg::reject);
  connect(copyPlot_, &QPushButton::clicked, this, [this] { OnCopyPlotList(); });
  // badListText_ follows each edit, so the growth in length shows how the text arrived. From an
  // empty field, typing "1" gives 1 > 1, which is false and waits, while pasting "12 15" gives 5 >
  // 1 and is read at once. A leading "-" is read at once even when typed.
  connect(badList_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // A paste arrives as more than one character at once; typing waits for Enter.
    const bool pasted = text.size() > badListText_.size() + 1;
    badListText_ = text;
    if (pasted || text.startsWith('-')) BadListRead();
  });
  badList_->installEventFilter(this);
}

bool CScanSelectDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == badList_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // textEdited does not report text set by code, so the field is copied again here before the
      // list is read.
      badListText_ = badList_->text();
      BadListRead();
      return true;  // Enter reads the list; it does not close the dialog
    }
  }
  return ScanSelectClass::eventFilter(watched, event);
}

// Prepares the dialog from the caller's fields. The order matters: the layout sizes boxes_ and the
// canvas, the model must be built and its box map sized before BoxesFill assigns scans to boxes,
// and the assistant comes last because it reads the finished model.
bool CScanSelectDlg::Setup() {
  ScanSelection& s = *selection;
  setWindowTitle(caption);
  QString text = instructions;
  if (s.setCount > 1) {
    text += "\n\nColors are different speeds.";
    if (activeSetOnly) text += " Black is the currently active speed set.";
  }
  instructions_->setText(text);

  layout_ = GridLayoutCompute(s.scanCount, s.largestScanNumber, scale);
  // Each box starts as not existing, so the numbers that no scan carries remain gaps in the grid.
  boxes_.assign(static_cast<size_t>(layout_.boxCount), Box{});
  canvas_->setFixedSize(layout_.perRow * layout_.boxSize + 1, layout_.rows * layout_.boxSize + 1);
  // Each header item stands over (or beside) its column (or row) of boxes.
  columnHeader_->partStepX = layout_.boxSize;
  rowHeader_->partStepY = layout_.boxSize;
  headerFont_ = layout_.numberedHeaders ? QFont("Tahoma") : QFont("MS Sans Serif", 9);
  headerFont_.setBold(true);
  // The layout gives the font size in tenths of a point, so 85 means 8.5. The size has to be set
  // before the metrics below are taken, since the header sizes come from them.
  if (layout_.numberedHeaders) headerFont_.setPointSizeF(layout_.headerFont / 10.0);
  QString columns, rows;
  for (const std::string& item : GridColumnHeaderItems(layout_)) columns += QString::fromStdString(item);
  for (const std::string& item : GridRowHeaderItems(layout_)) rows += QString::fromStdString(item);
  const QFontMetrics metrics(headerFont_);
  const int columnHeaderWidth = layout_.numberedHeaders ? canvas_->width() : metrics.horizontalAdvance(columns);
  columnHeader_->setFixedSize(columnHeaderWidth, metrics.height());
  // The width leaves room for a row number of five digits and a space.
  rowHeader_->setFixedSize(metrics.horizontalAdvance("00000 "), canvas_->height());
  columnHeader_->TextSet(columns);
  rowHeader_->TextSet(rows);
  rowHeader_->setVisible(layout_.numberedHeaders);

  model_.ModelBuild(s);
  model_.BoxMapSize(layout_.boxCount);
  // A first scan numbered 0 ends the setup before initialised_ is set, and DoModal then returns
  // Rejected without opening the window.
  if (s.firstNumber[0] == 0) {
    CoreMessageShow(PromptIcon::None,
                    "Because this data contains a scan numbered 0, you cannot use the grid for scan selection.\n\n"
                    "Hold the Shift key down while clicking 'Select scans to be plotted' to use checkboxes, or change "
                    "Preferences / Preprocessor / For selecting scans to plot.");
    return false;
  }
  copyPlot_->setVisible(!plotListToCopy.empty());
  BoxesFill();
  // This has to be true before the dialog is used, because OnFieldChange ignores the fields until
  // then. FieldsSet below still causes no re-selection, as it keeps its own flag off while it
  // fills them.
  initialised_ = true;
  assistant_->ControlsArrange(s.equilibrium, s.activeSet == ScanSelection::kAllSets);
  assistant_->FieldsSet(0);
  assistant_->setTitle(s.activeSet == ScanSelection::kAllSets
                           ? QString("Change scans for all speeds")
                           : QString("Change scans for %1 RPM").arg(model_.Speed(s.activeSet)));
  canvas_->update();
  return true;
}

// The selection must be set beforehand; a null one is answered with Rejected. Setup runs on each
// call, so the boxes are built afresh from the selection every time.
int CScanSelectDlg::DoModal() {
  if (selection == nullptr || !Setup()) return QDialog::Rejected;
  return exec();
}

// Copies each scan's state from the selection into its box and records the scan and box pairing in
// the model. It also runs after OnCopyPlotList, where it overwrites selected flags the user has
// clicked but not yet confirmed.
void CScanSelectDlg::BoxesFill() {
  const ScanSelection& s = *selection;
  const int count = model_.ScanCount();
  for (int i = 0; i < count; ++i) {
    const int number = model_.ScanNumberOf(i);
    const int b = GridBoxOfScan(s.setsNumberedFromOne, i, number, layout_.boxCount);
    if (b < 0) continue;  // a number outside the grid has no box
    Box& box = boxes_[static_cast<size_t>(b)];
    box.exists = true;
    box.number = number;
    box.bad = s.badScans.contains(static_cast<int16_t>(i));
    box.selected = s.IsSelected(i);
    box.set = model_.SetOf(i);
    model_.ScanBoxAssign(i, b, box.bad);
  }
}

QWidget* CScanSelectDlg::Canvas() const { return canvas_; }

// The inverse of BoxAt. With 20 boxes a row and a size of 12, box 45 has its centre at (66, 30),
// and BoxAt turns that back into 2 * 20 + 5 = 45.
QPoint CScanSelectDlg::BoxCentre(int box) const {
  return {(box % layout_.perRow) * layout_.boxSize + layout_.boxSize / 2,
          (box / layout_.perRow) * layout_.boxSize + layout_.boxSize / 2};
}

int CScanSelectDlg::BoxAt(QPoint point) const {
  // Negative coordinates are refused before the division, because integer division rounds towards
  // zero and -5 / 12 would count as column 0.
  if (point.x() < 0 || point.y() < 0 || layout_.boxSize <= 0) return -1;
  const int column = point.x() / layout_.boxSize, row = point.y() / layout_.boxSize;
  // The canvas is one pixel larger than its boxes, so a point on the closing line is reachable. At
  // x = 240 with 20 boxes of 12 pixels the column is 20, which is outside the grid.
  if (column >= layout_.perRow || row >= layout_.rows) return -1;
  return row * layout_.perRow + column;
}

// Toggles the selected flag in the box only; the selection receives it in accept. Scans outside
// the active set and bad scans do not react to a click.
void CScanSelectDlg::BoxClicked(int b) {
  if (b < 0 || b >= static_cast<int>(boxes_.size()) || !boxes_[static_cast<size_t>(b)].exists) return;
  Box& box = boxes_[static_cast<size_t>(b)];
  const int scan = model_.ScanOfBox(b);
  if (!model_.IsInActiveSet(scan) || box.bad) return;
  box.selected = !box.selected;
  canvas_->update();
}

// Brings the selection, the box and the model to the same bad state. The caller must pass the
// index of an existing box, as it is not checked here. A box already in the wanted state counts as
// success, so a list naming the same scan twice goes on.
bool CScanSelectDlg::BadMarkApply(int b, bool bad) {
  Box& box = boxes_[static_cast<size_t>(b)];
  if (box.bad == bad) return true;
  // The selection is asked first because it can refuse the change. In that case neither the box
  // nor the model has been touched, and the three still agree.
  if (!selection->BadMarkSet(model_.ScanOfBox(b), bad)) {
    CoreMessageShow(PromptIcon::Error, BadScanLimitMessage());
    return false;
  }
  box.bad = bad;
  // Flipped, not set, so two changes made here cancel out. A scan that was bad at the start, then
  // cleared and marked again, has its cross drawn red and not pink.
  box.justToggled = !box.justToggled;
  model_.BadSet(model_.ScanOfBox(b), bad);
  return true;
}

// Unlike a left click, this also works on scans outside the active set. The mark goes into the
// selection at once and does not wait for OK.
void CScanSelectDlg::BadMarkToggleAt(int b) {
  if (b < 0 || b >= static_cast<int>(boxes_.size()) || !boxes_[static_cast<size_t>(b)].exists) return;
  BadMarkApply(b, !boxes_[static_cast<size_t>(b)].bad);
  canvas_->update();
}

// Reads the whole of badListText_ and applies it. The callback turns a scan number into the index
// of its box, or -1 if no existing box has that number.
void CScanSelectDlg::BadListRead() {
  ScanSelection& s = *selection;
  const BadListReading reading = BadScanListRead(badListText_.toStdString(), s.firstScanNumber, s.lastScanNumber,
                                                 [this](int number) {
                                                   for (int b = 0; b < static_cast<int>(boxes_.size()); ++b)
                                                     if (boxes_[static_cast<size_t>(b)].exists &&
                                                         boxes_[static_cast<size_t>(b)].number == number)
                                                       return b;
                                                   return -1;
                                                 });
  // A reading that clears all marks ends here, so no scan is marked bad by the same text.
  if (reading.clearAll) {
    s.badScans.clear();
    for (int b = 0; b < static_cast<int>(boxes_.size()); ++b) {
      if (!boxes_[static_cast<size_t>(b)].exists) continue;
      boxes_[static_cast<size_t>(b)].bad = false;
      model_.BadSet(model_.ScanOfBox(b), false);
    }
    canvas_->update();
    return;
  }
  // The entries are used as box indices, not scan numbers. The loop stops at the first refusal, so
  // the limit message appears once and not for each remaining scan. Marks already applied stay.
  for (int b : reading.scans)
    if (!BadMarkApply(b, true)) break;
  if (reading.formatError) CoreMessageShow(PromptIcon::Error, kBadListFormatMessage);
  const std::string warning = BadListWarning(reading, s.firstScanNumber, s.lastScanNumber);
  if (!warning.empty()) CoreMessageShow(PromptIcon::Warning, warning);
  canvas_->update();
}

void CScanSelectDlg::OnCopyPlotList() {
  // The bits are copied into the selection first, because BoxesFill takes the selected flags from
  // there.
  selection->SelectedBitsCopy(plotListToCopy);
  BoxesFill();
  canvas_->update();
}

// Sets the selected flag of each step-th scan from first up to, but not including, limit. These
// are scan indices, not box numbers: first 2, step 3 and limit 10 reach scans 2, 5 and 8. Bad
// scans, scans without a box and those outside the active set keep their flag. A step below 1 is
// refused because the loop would not end.
void CScanSelectDlg::BoxesSelect(bool value, int first, int step, int limit) {
  if (step < 1) return;
  for (int d = std::max(first, 0); d < limit && d < model_.ScanCount(); d += step) {
    const int b = model_.BoxOf(d);
    if (b < 0 || model_.IsBad(d) || !model_.IsInActiveSet(d)) continue;
    boxes_[static_cast<size_t>(b)].selected = value;
  }
  canvas_->update();
}

void CScanSelectDlg::AllScansSelect(int) { BoxesSelect(true, 0, 1, layout_.boxCount); }

void CScanSelectDlg::AllScansUnselect(int) { BoxesSelect(false, 0, 1, layout_.boxCount); }

// The grid shows only the data scans, so a request for a blank set is ignored. All boxes are
// unselected first, so that the stride replaces the earlier choice instead of adding to it.
// BoxesSelect excludes its limit, hence last + 1 to include the last scan.
void CScanSelectDlg::ScanStrideSelect(int scanSet, int first, int step, int last) {
  if (scanSet != 0) return;
  BoxesSelect(false, 0, 1, layout_.boxCount);
  BoxesSelect(true, first, step, last + 1);
}

QString CScanSelectDlg::TipAt(QPoint point) const {
  const int b = BoxAt(point);
  return QString::fromStdString(GridBoxTip(model_, b, layout_.boxCount));
}

// Writes the selected flags from the boxes into the selection, which until then does not know of
// clicks and strides. Only scans within the active set's index range, both ends included, are
// written, so the bits of other sets stay as they were. Boxes without a scan are skipped.
void CScanSelectDlg::accept() {
  const auto [first, last] = model_.SetIndexRange(selection->activeSet);
  for (int b = 0; b < static_cast<int>(boxes_.size()); ++b) {
    const int scan = model_.ScanOfBox(b);
    if (scan < 0 || scan < first || scan > last) continue;
    const Box& box = boxes_[static_cast<size_t>(b)];
    // SelectedBitSet returns the earlier value, which the trace prints beside the new one. The
    // flag is written for bad scans as well.
    const int before = selection->SelectedBitSet(scan, box.selected);
    CoreTrace(fmt::format("\niBox={} nBoxes={} userScanNum={} scanSeq={} IsInSpeedSet={} Selected={}->{}", b,
                          boxes_.size(), box.number, scan, model_.IsInActiveSet(scan) ? 1 : 0, before,
                          selection->IsSelected(scan) ? 1 : 0));
  }
  QDialog::accept();
}

}  // namespace brunvel
