// The check-box scan selection: one painted field holds the 1,000 positions,
// their row and column labels, the bad-scan markers and the blank sets.
#include "ui/preprocessor/file_select_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "core/data/services/prompt_services.h"
#include "screens/fit/fit_screen_layout.h"
#include "ui/preprocessor/scan_select_asst.h"
#include "ui/preprocessor/speed_select_dlg.h"

namespace brunvel {

namespace {

const QColor kHeaderRed(255, 192, 192);
const QColor kHeaderField(255, 255, 192);
const QColor kNote(224, 255, 224);
// Scan numbers spread over more positions than this show one speed set only.
constexpr int kMaxPositions = 9801;

}  // namespace

// The painted field of the check boxes.
class CheckField : public QWidget {
 public:
  // The owner doubles as parent widget and as the source of the data painted: the field keeps no
  // scan state of its own.
  explicit CheckField(CFileSelectDlg* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QString::number(CFileSelectDlg::kCheckField));
  }

 protected:
  void paintEvent(QPaintEvent*) override;
  // Positions are in the field's own coordinates, the same ones geometry_ describes, so they go to
  // the owner unconverted. The right button asks about a bad mark, the left one toggles a tick.
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton) owner_->BadMarkToggleAt(at);
    if (event->button() == Qt::LeftButton) owner_->Clicked(at);
  }

 private:
  void Box(QPainter& painter, QPoint centre, bool checked, bool enabled);
  CFileSelectDlg* owner_;
};

// Draws the box through the widget's style instead of using a child QCheckBox per scan. The
// indicator width serves for both sides: with 13 pixels the integer half is 6, so the square
// starts 6 pixels left of and above the centre.
void CheckField::Box(QPainter& painter, QPoint centre, bool checked, bool enabled) {
  QStyleOptionButton option;
  option.initFrom(this);
  const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
  option.rect = QRect(centre.x() - size / 2, centre.y() - size / 2, size, size);
  option.state = (checked ? QStyle::State_On : QStyle::State_Off) |
                 (enabled ? QStyle::State_Enabled : QStyle::State_None);
  // The state flag alone does not change the colours taken from the palette, so the disabled
  // colour group is chosen as well.
  if (!enabled) option.palette.setCurrentColorGroup(QPalette::Disabled);
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
}

// Paints straight from the owner's positions_, blankChecks_ and geometry_. Code that changes any
// of these must call update() on the field, or the old picture stays.
void CheckField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const CFileSelectDlg& o = *owner_;
  const CheckGeometry& g = o.geometry_;
  const CheckLayout& l = o.layout_;
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const int lastVisible = std::min(l.lastPosition, kCheckVisiblePositions - 1);

  // Headers of an equilibrium run: the data scans and each blank set.
  if (o.headerHeight_ > 0) {
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(16);
    const QRect data(0, 0, g.blockWidth - ScaledPixels(4, o.scale), o.headerHeight_ - 2);
    painter.fillRect(data, kHeaderRed);
    painter.setFont(bold);
    painter.drawText(data, Qt::AlignLeft | Qt::AlignVCenter, "  Data scans");
    painter.setFont(font());
    for (int j = 0; j < o.BlankSetCount(); ++j) {
      const QRect header((j + 1) * g.blockWidth, 0, g.blockWidth - ScaledPixels(4, o.scale), o.headerHeight_ - 2);
      painter.fillRect(header, kHeaderField);
      QString source = QString::fromLocal8Bit(o.selection->equilibriumInfo->blankSets[j].sourcePath);
      // Dropping the data root and eliding on the left keeps the end of the path readable, which
      // is the part that tells the blank sets apart.
      if (!o.dataRoot.isEmpty() && source.startsWith(o.dataRoot)) source = source.mid(o.dataRoot.size());
      painter.drawText(header.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText("..." + source, Qt::ElideLeft, header.width() - 4));
    }
  }

  // Column digits over each block that holds positions (and the blank sets' blocks).
  for (int u = 0; u < kCheckBlocks; ++u) {
    const bool blankBlock = u >= 1 && u <= o.BlankSetCount();
    // A block covers 250 positions: with a last visible position of 499, blocks 0 and 1 get digits
    // and block 2, starting at 500, does not. Blocks taken by blank sets get them regardless.
    if (!blankBlock && 250 * u > lastVisible) continue;
    for (int digit = 0; digit < kCheckColumns; ++digit) {
      int x = 0, y = 0;
      CheckCellCorner(g, u, 0, digit, x, y);
      // The digits sit one row pitch above row 0, the space Setup reserves in geometry_.top.
      painter.drawText(QRect(x, y - g.rowPitch, g.columnPitch, g.rowPitch), Qt::AlignCenter, QString::number(digit));
    }
  }
  // Row labels and the data scans' check boxes.
  for (int row = 0; row < l.rowCount && row < kCheckVisiblePositions / kCheckColumns; ++row) {
    // With blank sets present the later blocks belong to them, and they get their own row labels
    // further down.
    if (o.BlankSetCount() > 0 && row >= kCheckRowsPerBlock) break;
    int x = 0, y = 0;
    CheckCellCorner(g, row / kCheckRowsPerBlock, row % kCheckRowsPerBlock, 0, x, y);
    // The label is the scan number in column 0, and the column digit adds to it: with a base of
    // 100, row 3 reads 130 and its column 7 is scan 137.
    painter.drawText(QRect(x - o.labelWidth_, y, o.labelWidth_ - 2, g.rowPitch), Qt::AlignRight | Qt::AlignVCenter,
                     QString::asprintf("%5d", l.base + 10 * row));
  }
  for (int p = std::max(l.firstPosition, 0); p <= lastVisible; ++p) {
    const CFileSelectDlg::Position& position = o.positions_[static_cast<size_t>(p)];
    // A scan index below zero marks a position with no scan behind it. This also keeps data boxes
    // out of the blank sets' blocks, because Setup fills only the first block then.
    if (position.scan < 0) continue;
    const QPoint centre = o.PositionCentre(p);
    if (position.bad) {
      // The bad-scan marker: a small button face with a red cross.
      const int half = g.rowPitch / 2 - ScaledPixels(2, o.scale);
      const QRect r(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
      painter.fillRect(r, palette().color(QPalette::Button));
      painter.setPen(QPen(QColor(255, 0, 0), ScaledPixels(2, o.scale)));
      painter.drawLine(r.topLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomLeft());
      // The blank sets' row labels are drawn later with this painter and would come out red
      // without the reset.
      painter.setPen(palette().color(QPalette::WindowText));
    } else {
      Box(painter, centre, position.checked, position.enabled);
    }
  }
  // The blank sets.
  for (int j = 0; j < o.BlankSetCount(); ++j) {
    const BlankSet& set = o.selection->equilibriumInfo->blankSets[j];
    // Starting at -1 makes the first box draw a label; after that a label is drawn only when the
    // row changes.
    int lastRow = -1;
    for (int k = 0; k < static_cast<int>(o.blankChecks_[static_cast<size_t>(j)].size()); ++k) {
      const CheckCell cell = BlankCellOf(j, set.firstScanNumber, k);
      if (cell.row != lastRow) {
        lastRow = cell.row;
        int x = 0, y = 0;
        CheckCellCorner(g, cell.block, cell.row, 0, x, y);
        // A first scan number of 37 rounds down to 30, so row 2 is labelled 50. A negative number
        // is kept as it is, since integer division rounds toward zero and would turn -7 into 0.
        const int tens = set.firstScanNumber >= 0 ? set.firstScanNumber / 10 * 10 : set.firstScanNumber;
        painter.drawText(QRect(x - o.labelWidth_, y, o.labelWidth_ - 2, g.rowPitch),
                         Qt::AlignRight | Qt::AlignVCenter, QString::asprintf("%5d", tens + 10 * cell.row));
      }
      Box(painter, o.BlankCentre(j, k), o.blankChecks_[static_cast<size_t>(j)][static_cast<size_t>(k)],
          o.openedFromPreprocessor);
    }
  }
}

// Builds the widgets and their layout only. What depends on the selection, such as texts, sizes
// and ticks, is filled in by Setup, so the dialog must be started through DoModal.
CFileSelectDlg::CFileSelectDlg(QWidget* parent)
    : ScanSelectClass(parent),
      field_(new CheckField(this)),
      instructions_(new QLabel(this)),
      blankInfo_(new QLabel(this)),
      copyPlot_(new QPushButton("Copy from Preprocessor's list of scans chosen to plot", this)) {
  setObjectName("143");
  setWindowTitle("Caption goes here");
  instructions_->setObjectName(QString::number(kInstructionsLabel));
  blankInfo_->setObjectName(QString::number(kBlankInfoLabel));
  for (QLabel* label : {instructions_, blankInfo_}) {
    label->setWordWrap(true);
    // Without this a label does not paint its background, and the note colour set below would not
    // show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kNote);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
  }
  copyPlot_->setObjectName(QString::number(kCopyPlotListButton));
  // Auto-default is off here and on Cancel, so that Enter keeps meaning OK even when one of these
  // buttons has the focus.
  copyPlot_->setAutoDefault(false);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("2");
  cancel->setAutoDefault(false);

  auto* side = new QVBoxLayout;
  side->addWidget(instructions_);
  side->addWidget(blankInfo_);
  side->addWidget(assistant_);
  side->addWidget(copyPlot_);
  side->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  side->addLayout(buttons);
  auto* top = new QHBoxLayout(this);
  top->addWidget(field_, 0, Qt::AlignLeft | Qt::AlignTop);
  top->addLayout(side, 1);
  connect(ok, &QPushButton::clicked, this, &CFileSelectDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CFileSelectDlg::reject);
  connect(copyPlot_, &QPushButton::clicked, this, [this] { OnCopyPlotList(); });
}

// Both conditions are needed: callers read equilibriumInfo without a further check once this
// returns true. The selection itself must not be null.
bool CFileSelectDlg::Equilibrium() const { return selection->equilibrium && selection->equilibriumInfo != nullptr; }

// Zero for a run that is not equilibrium. The cap bounds the loops that index blankSets and
// blankChecks_ by this count.
int CFileSelectDlg::BlankSetCount() const {
  if (!Equilibrium()) return 0;
  return std::min<int>(selection->equilibriumInfo->nBlankSets, BlankInfo::kMaxBlankSets);
}

// Fills the window from the selection: builds the model, settles which scans can be shown,
// computes the geometry, ties positions to scans and then reads the ticks. Returns false when the
// user backs out of choosing a speed set.
bool CFileSelectDlg::Setup() {
  ScanSelection& s = *selection;
  setWindowTitle(caption);
  // Rounded up to whole rows of ten: 9,795 becomes 9,800 and still passes the limit below, while
  // 9,801 becomes 9,810 and restricts the window to one speed set.
  const int positionCount = (model_.ModelBuild(s) + 9) / 10 * 10;
  auto [first, last] = model_.SpeedSetScanRange(ScanSelection::kAllSets);
  s.restricted = positionCount > kMaxPositions;
  int keySet = ScanSelection::kAllSets;
  if (s.restricted) {
    int set = s.activeSet;
    if (set < 0) {
      // Only one speed set fits the check boxes and none is active: the user picks it.
      SpeedStageList stages;
      for (int k = 0; k < std::min(model_.SetCount(), SpeedStageList::kMaxStages); ++k) {
        const auto [from, to] = model_.SpeedSetScanRange(k);
        stages.fileNumbers.insert(stages.fileNumbers.end(), {from, to});
        // Each stage refers to its two entries in fileNumbers by index: the first stage gets 0 and
        // 1, the second 2 and 3.
        const int32_t at = static_cast<int32_t>(stages.fileNumbers.size());
        stages.stages.push_back({model_.Speed(k), at - 2, at - 1});
      }
      CSpeedSelectDlg choice(stages, this);
      if (choice.exec() != QDialog::Accepted || stages.chosen < 0) return false;
      set = stages.chosen;
    }
    s.restrictedSet = set;
    keySet = set;
    std::tie(first, last) = model_.SpeedSetScanRange(set);
  }
  const int active = s.activeSet;
  const auto [activeFirst, activeLast] = model_.SpeedSetScanRange(active);
  instructions_->setText(QString::fromStdString(CheckInstructions(
      instructions.toStdString(), model_.SetCount(), active, model_.Speed(active), activeFirst, activeLast,
      speedSetNote)));

  // The field's geometry: label column, ten columns and a gap per block.
  headerHeight_ = Equilibrium() ? ScaledPixels(30, scale) : 0;
  labelWidth_ = ScaledPixels(40, scale);
  geometry_.columnPitch = ScaledPixels(20, scale);
  geometry_.rowPitch = ScaledPixels(17, scale);
  // Before scaling this is 40 for the labels, 10 * 20 for the columns and 12 for the gap, 252 in
  // all.
  geometry_.blockWidth = labelWidth_ + kCheckColumns * geometry_.columnPitch + ScaledPixels(12, scale);
  geometry_.left = labelWidth_;
  geometry_.top = headerHeight_ + geometry_.rowPitch;
  field_->setFixedSize(kCheckBlocks * geometry_.blockWidth,
                       geometry_.top + kCheckRowsPerBlock * geometry_.rowPitch + ScaledPixels(4, scale));

  layout_ = CheckLayoutCompute(first, last);
  model_.BoxMapSize(kCheckVisiblePositions);
  // Clears what an earlier showing left, since positions without a scan are skipped by the loop
  // below and would keep their old one.
  positions_.fill(Position{});
  // With blank sets beside them the data scans keep to the first block.
  const int visible = BlankSetCount() > 0 ? kCheckColumns * kCheckRowsPerBlock : kCheckVisiblePositions;
  for (int p = std::max(layout_.firstPosition, 0); p <= layout_.lastPosition && p < visible; ++p) {
    // Position p stands for scan number base + p: with a base of 100, position 7 looks up scan
    // 107. When only one speed set is shown, the lookup is limited to that set.
    const int scan = model_.ScanIndexFind(keySet, layout_.base + p);
    if (scan < 0) continue;
    positions_[static_cast<size_t>(p)].scan = scan;
    model_.ScanBoxAssign(scan, p, s.badScans.contains(static_cast<int16_t>(scan)));
  }
  copyPlot_->setVisible(!plotListToCopy.empty());
  // Must follow the loop above, because it reads the scan index stored in each position.
  CheckBoxesFromModel();

  blankInfo_->setVisible(Equilibrium());
  // All three lists are emptied, also those this run does not use, so that no ticks remain from a
  // run with more blank sets.
  for (int j = 0; j < 3; ++j) blankChecks_[static_cast<size_t>(j)].clear();
  assistant_->ControlsArrange(s.equilibrium, active == ScanSelection::kAllSets);
  assistant_->FieldsSet(0);
  if (Equilibrium()) {
    const BlankInfo& info = *s.equilibriumInfo;
    assistant_->setTitle(openedFromPreprocessor && info.nBlankScans > 0 ? "Drag near scan set -> red"
                                                                       : "      Select data scans");
    blankInfo_->setText(QString::fromStdString(BlankInformationText(openedFromPreprocessor, info.nBlankScans)));
    for (int j = 0; j < BlankSetCount(); ++j) {
      const BlankSet& set = info.blankSets[j];
      auto& checks = blankChecks_[static_cast<size_t>(j)];
      checks.resize(std::min<int>(set.nScans, 200));
      // The ticks are packed 32 to a word, lowest bit first: k = 37 is bit 5 of word 1. accept()
      // packs them back the same way.
      for (int k = 0; k < static_cast<int>(checks.size()); ++k)
        checks[static_cast<size_t>(k)] = (set.scansToAverage[k / 32] >> (k % 32) & 1u) != 0;
    }
  } else {
    assistant_->setTitle(QString());
  }
  assistant_->setFocus();
  // ScanStrideSelect does nothing until this is set, so a call arriving during the first filling
  // of the window changes no ticks.
  initialised_ = true;
  field_->update();
  return true;
}

// Returns Rejected without showing the window when there is no selection or Setup gave up;
// otherwise blocks until OK or Cancel.
int CFileSelectDlg::DoModal() {
  if (selection == nullptr || !Setup()) return QDialog::Rejected;
  return exec();
}

// Overwrites the ticks on screen with the model's, so clicks not yet stored by accept() are lost.
// A bad scan is shown unticked even if its record is selected, and scans outside the active speed
// set are disabled.
void CFileSelectDlg::CheckBoxesFromModel() {
  for (Position& position : positions_) {
    if (position.scan < 0) continue;
    position.bad = model_.IsBad(position.scan);
    position.checked = !position.bad && model_.Records()[static_cast<size_t>(position.scan)].selected;
    position.enabled = model_.IsInActiveSet(position.scan);
  }
  field_->update();
}

QWidget* CFileSelectDlg::Field() const { return field_; }

QPoint CFileSelectDlg::PositionCentre(int position) const {
  const CheckCell cell = CheckCellOf(position);
  int x = 0, y = 0;
  CheckCellCorner(geometry_, cell.block, cell.row, cell.column, x, y);
  return {x + geometry_.columnPitch / 2, y + geometry_.rowPitch / 2};
}

QPoint CFileSelectDlg::BlankCentre(int set, int k) const {
  const CheckCell cell = BlankCellOf(set, selection->equilibriumInfo->blankSets[set].firstScanNumber, k);
  int x = 0, y = 0;
  CheckCellCorner(geometry_, cell.block, cell.row, cell.column, x, y);
  return {x + geometry_.columnPitch / 2, y + geometry_.rowPitch / 2};
}

// Returns the blank set whose box lies under the point and leaves the box index in k; on -1, k
// means nothing. The whole cell counts as the box, and where neighbouring cells share an edge
// pixel the earlier box wins.
int CFileSelectDlg::BlankAt(QPoint point, int& k) const {
  for (int j = 0; j < BlankSetCount(); ++j) {
    for (k = 0; k < static_cast<int>(blankChecks_[static_cast<size_t>(j)].size()); ++k) {
      const QPoint c = BlankCentre(j, k);
      if (std::abs(point.x() - c.x()) <= geometry_.columnPitch / 2 &&
          std::abs(point.y() - c.y()) <= geometry_.rowPitch / 2)
        return j;
    }
  }
  return -1;
}

// Blank boxes are tested first, and a hit ends the click even when the sets are read-only. Ticks
// change only on screen here and reach the selection in accept().
void CFileSelectDlg::Clicked(QPoint point) {
  int k = 0;
  const int set = BlankAt(point, k);
  if (set >= 0) {
    if (openedFromPreprocessor) {
      blankChecks_[static_cast<size_t>(set)][static_cast<size_t>(k)].flip();
      field_->update();
    }
    return;
  }
  const int p = CheckPositionAt(geometry_, point.x(), point.y());
  if (p < 0 || positions_[static_cast<size_t>(p)].scan < 0) return;
  Position& position = positions_[static_cast<size_t>(p)];
  if (position.bad) {
    BadMarkToggleAt(point);  // a marker asks as a right click does
  } else if (position.enabled) {
    position.checked = !position.checked;
    field_->update();
  }
}

// Updates the screen and the model only; the caller must already have recorded the mark in the
// selection. Marking a scan bad also drops its tick, and removing the mark does not bring it back.
void CFileSelectDlg::BadScanShow(int p, bool bad) {
  Position& position = positions_[static_cast<size_t>(p)];
  position.bad = bad;
  if (bad) position.checked = false;
  model_.BadSet(position.scan, bad);
  field_->update();
}

void CFileSelectDlg::BadMarkToggleAt(QPoint point) {
  const int p = CheckPositionAt(geometry_, point.x(), point.y());
  if (p < layout_.firstPosition || p > layout_.lastPosition || positions_[static_cast<size_t>(p)].scan < 0) return;
  const Position& position = positions_[static_cast<size_t>(p)];
  if (!CoreYesNo(BadMarkQuestion(model_.ScanNumberOf(position.scan), position.bad), PromptIcon::Question)) return;
  const bool bad = !position.bad;
  // The selection can refuse another bad scan, so it is asked before anything on screen changes.
  // Unlike ticks, an accepted mark is stored at once and does not wait for OK.
  if (!selection->BadMarkSet(position.scan, bad)) {
    CoreMessageShow(PromptIcon::Error, BadScanLimitMessage());
    return;
  }
  BadScanShow(p, bad);
}

// Copies the plot list into the selection at once, then rebuilds the model from it. The boxes are
// tied to their scans again, using the scan indices Setup left in positions_, before the ticks are
// read back.
void CFileSelectDlg::OnCopyPlotList() {
  ScanSelection& s = *selection;
  s.SelectedBitsCopy(plotListToCopy);
  model_.ModelBuild(s);
  model_.BoxMapSize(kCheckVisiblePositions);
  for (int p = 0; p < kCheckVisiblePositions; ++p) {
    const int scan = positions_[static_cast<size_t>(p)].scan;
    if (scan >= 0) model_.ScanBoxAssign(scan, p, s.badScans.contains(static_cast<int16_t>(scan)));
  }
  CheckBoxesFromModel();
}

// Works on scan indices, not scan numbers: first 2, step 3, last 10 touches 2, 5 and 8. Scans
// without a visible box, bad scans and disabled ones keep their state.
void CFileSelectDlg::CheckBoxesSet(bool value, int first, int step, int last) {
  // A step of zero would never reach last.
  if (step < 1) return;
  for (int scan = std::max(first, 0); scan <= last; scan += step) {
    const int p = model_.BoxOf(scan);
    if (p < 0 || p >= kCheckVisiblePositions) continue;
    Position& position = positions_[static_cast<size_t>(p)];
    if (position.scan == scan && !position.bad && position.enabled) position.checked = value;
  }
  field_->update();
}

void CFileSelectDlg::AllScansSelect(int scanSet) {
  // Sets 1 to 3 are the blank sets, stored at 0 to 2; other values mean the data scans of the
  // active speed set.
  if (scanSet >= 1 && scanSet <= 3) {
    auto& checks = blankChecks_[static_cast<size_t>(scanSet - 1)];
    std::fill(checks.begin(), checks.end(), true);
    field_->update();
    return;
  }
  const auto [first, last] = model_.SetIndexRange(model_.ActiveSet());
  CheckBoxesSet(true, first, 1, last);
}

void CFileSelectDlg::AllScansUnselect(int scanSet) {
  if (scanSet >= 1 && scanSet <= 3) {
    auto& checks = blankChecks_[static_cast<size_t>(scanSet - 1)];
    std::fill(checks.begin(), checks.end(), false);
    field_->update();
    return;
  }
  const auto [first, last] = model_.SetIndexRange(model_.ActiveSet());
  CheckBoxesSet(false, first, 1, last);
}

void CFileSelectDlg::ScanStrideSelect(int scanSet, int first, int step, int last) {
  if (!initialised_ || scanSet != 0) return;
  // Clearing first leaves just the scans of the stride ticked, whatever was chosen before.
  AllScansUnselect(0);
  CheckBoxesSet(true, first, step, last);
}

// Writes the ticks into the selection before closing. Cancel skips this, so ticks changed by
// clicking are then dropped.
void CFileSelectDlg::accept() {
  ScanSelection& s = *selection;
  for (const Position& position : positions_) {
    // Scans outside the active speed set, like those with no box, keep the selection they had.
    if (position.scan < 0 || !model_.IsInActiveSet(position.scan)) continue;
    s.SelectedBitSet(position.scan, position.checked && !position.bad);
  }
  if (Equilibrium()) {
    BlankInfo& info = *s.equilibriumInfo;
    if (openedFromPreprocessor) {
      for (int j = 0; j < BlankSetCount(); ++j) {
        const auto& checks = blankChecks_[static_cast<size_t>(j)];
        for (int k = 0; k < static_cast<int>(checks.size()); ++k) {
          uint32_t& word = info.blankSets[j].scansToAverage[k / 32];
          // Sets or clears one bit and leaves the other 31 as they were.
          word = checks[static_cast<size_t>(k)] ? word | (1u << (k % 32)) : word & ~(1u << (k % 32));
        }
      }
    }
    // Only bit 0 follows the check box; the remaining flags are preserved.
    info.blankFlags = static_cast<uint8_t>((info.blankFlags & ~1u) | (assistant_->ShowCorrected()->isChecked() ? 1u : 0u));
  }
  QDialog::accept();
}

}  // namespace brunvel
