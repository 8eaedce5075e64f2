// The Claverie simulation window.
#include "ui/fit/fit_clavsim_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "core/data/services/fit_screen_services.h"
#include "ui/controls/colour_swatch.h"
#include "ui/fit/gradient_progress_ctrl.h"
#include "ui/fit/list_column_widths.h"

namespace brunvel {

namespace {

// Builds a tool window that reports on a simulation through text boxes, progress bars, a list of
// runs and a colour legend. Constant tables fix the order of the boxes, bars and counts, and the
// constructor and ProgressShow rely on that same order when they index the widgets. The
// constructor ends in SetUp, which leaves the window hidden with its bars at zero. ModeSet then
// picks the legend or the run list, after which ProgressShow refreshes the texts and StepAppend
// adds rows to the list. ModeSet for the non-kinetic mode empties the list, so it belongs before
// the first row.
constexpr QColor kReadOnlyCountColour(255, 255, 192);

using ClavsimWindowId = CFitClavsimWindow::ControlId;

struct BarLook {
  int id;
  const char* caption;
  QColor start, end;
};
// The index of a row ties together the bar's widget in bars_, its colours in SetUp and its entry
// in texts.bars in ProgressShow, so all of them must change together.
constexpr std::array<BarLook, 4> kBars{
    {{ClavsimWindowId::kRunBar, "Run", QColor(0, 160, 0), QColor(0, 255, 0)},
     {ClavsimWindowId::kScansBar, "Scans in run", QColor(128, 128, 255), QColor(192, 192, 255)},
     {ClavsimWindowId::kTimeBar, "Time in run", QColor(255, 128, 64), QColor(255, 220, 0)},
     {ClavsimWindowId::kTimeToScanBar, "Time to scan", QColor(0, 174, 174), QColor(0, 255, 255)}}};
constexpr QColor kBarBackground(255, 255, 210);

struct BoxLook {
  int id;
  const char* caption;
};
// The order must match boxTexts in ProgressShow. The constructor lays the rows out down the
// columns, three to a column.
constexpr std::array<BoxLook, 6> kBoxes{{{ClavsimWindowId::kIterationBox, "Iteration"},
                                         {ClavsimWindowId::kPartBox, "Part"},
                                         {ClavsimWindowId::kTimeIncrementBox, "Claverie time increment"},
                                         {ClavsimWindowId::kStepsBox, "Steps at this increment"},
                                         {ClavsimWindowId::kSpeciesBox, "Species"},
                                         {ClavsimWindowId::kFuncEvalBox, "Func eval"}}};
// The constructor places these boxes by literal index and ProgressShow fills them by the same
// index: 0 and 1 are the modes, 2 the processors, 3 the thread limit, 4 and 5 the threads
// available, 6 and 7 the threads used.
constexpr std::array<int, 8> kCountIds{ClavsimWindowId::kClaverieModeBox,
                                       ClavsimWindowId::kKineticModeBox,
                                       ClavsimWindowId::kProcessorsBox,
                                       ClavsimWindowId::kMaxThreadsBox,
                                       ClavsimWindowId::kClaverieThreadsAvailableBox,
                                       ClavsimWindowId::kKineticThreadsAvailableBox,
                                       ClavsimWindowId::kClaverieThreadsUsedBox,
                                       ClavsimWindowId::kKineticThreadsUsedBox};

struct RunColumn {
  const char* caption;
  int width;
};
// One entry for each of the seven strings StepAppend receives, in the same order. The widths are
// starting values that ModeSet hands to the width fitting.
constexpr std::array<RunColumn, 7> kRunColumns{
    {{"Run", 35}, {"Sec", 40}, {"ClSteps", 50}, {"Retries", 50}, {"Retried", 50}, {"Good", 60}, {"Bad", 60}}};

QLineEdit* ReadOnlyBox(QWidget* parent, int id) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::number(id));
  box->setReadOnly(true);
  QPalette colours = box->palette();
  colours.setColor(QPalette::Base, kReadOnlyCountColour);
  box->setPalette(colours);
  return box;
}

}  // namespace

CFitClavsimWindow::CFitClavsimWindow(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName("228");
  setWindowTitle("Claverie simulation");
  auto* layout = new QVBoxLayout(this);

  auto* boxes = new QGridLayout;
  for (size_t i = 0; i < kBoxes.size(); ++i) {
    boxes_[i] = ReadOnlyBox(this, kBoxes[i].id);
    // Each column of boxes takes two grid columns, caption and box. Index 4, "Species", gives row
    // 1 and column 2, so its caption is in column 2 and its box in column 3.
    const int row = static_cast<int>(i % 3);
    const int column = static_cast<int>(i / 3) * 2;
    boxes->addWidget(new QLabel(kBoxes[i].caption, this), row, column);
    boxes->addWidget(boxes_[i], row, column + 1);
  }
  layout->addLayout(boxes);

  auto* bars = new QGridLayout;
  for (size_t i = 0; i < kBars.size(); ++i) {
    bars_[i] = new CGradientProgressCtrl(this);
    bars_[i]->setObjectName(QString::number(kBars[i].id));
    bars_[i]->setMinimumHeight(18);
    bars->addWidget(new QLabel(kBars[i].caption, this), static_cast<int>(i), 0);
    bars->addWidget(bars_[i], static_cast<int>(i), 1);
  }
  // Extra width goes to the bars, while the captions keep the width they need.
  bars->setColumnStretch(1, 1);
  layout->addLayout(bars);

  legend_ = new CSwatch(this);
  legend_->setObjectName(QString::number(kLegend));
  legend_->setMinimumHeight(150);
  // The legend and the run list are neighbours in the layout, and a hidden widget takes no room
  // there, so ModeSet can swap them by hiding one and showing the other.
  legend_->hide();
  layout->addWidget(legend_);
  runList_ = new QTreeWidget(this);
  runList_->setObjectName(QString::number(kRunList));
  runList_->setRootIsDecorated(false);
  // Otherwise the header would widen the last column to fill the window and override its set
  // width.
  runList_->header()->setStretchLastSection(false);
  layout->addWidget(runList_, 1);

  auto* counts = new QGridLayout;
  // All eight boxes are created first in table order; the grid cells below then pick them by
  // index, out of sequence.
  for (size_t i = 0; i < kCountIds.size(); ++i) counts_[i] = ReadOnlyBox(this, kCountIds[i]);
  counts->addWidget(new QLabel("Claverie", this), 0, 1);
  counts->addWidget(new QLabel("Kinetics", this), 0, 2);
  counts->addWidget(new QLabel("Mode", this), 1, 0);
  counts->addWidget(counts_[0], 1, 1);
  counts->addWidget(counts_[1], 1, 2);
  counts->addWidget(new QLabel("Threads avail", this), 2, 0);
  counts->addWidget(counts_[4], 2, 1);
  counts->addWidget(counts_[5], 2, 2);
  counts->addWidget(new QLabel("Threads used", this), 3, 0);
  counts->addWidget(counts_[6], 3, 1);
  counts->addWidget(counts_[7], 3, 2);
  counts->addWidget(new QLabel("Processors", this), 1, 3);
  counts->addWidget(counts_[2], 1, 4);
  counts->addWidget(new QLabel("Max threads", this), 2, 3);
  counts->addWidget(counts_[3], 2, 4);
  layout->addLayout(counts);
  resize(480, 520);
  // Comes last because it works on the bars created above.
  SetUp();
}

// Puts the window back to the state before a mode is chosen: hidden, with the bars at zero and
// their colours set. The texts and the run list are left alone here; ModeSet clears them for the
// non-kinetic mode.
void CFitClavsimWindow::SetUp() {
  modeChosen_ = false;
  hide();
  for (size_t i = 0; i < bars_.size(); ++i) {
    bars_[i]->SetRange(0, kProgressBarRange);
    bars_[i]->SetPos(0);
    bars_[i]->SetColours(kBars[i].start, kBars[i].end, kBarBackground, Qt::black);
  }
}

// The kinetic branch fills the legend with one line sample per species and leaves the boxes, bars
// and counts as they are. The other branch empties them and rebuilds the headings of the run list.
void CFitClavsimWindow::ModeSet(bool kinetic, const std::vector<std::string>& speciesNames) {
  if (kinetic) {
    runList_->hide();
    setWindowTitle(kKineticCaption);
    legend_->mode = CSwatch::kLineSamples;
    legend_->labelsShown = true;
    legend_->ItemsInit(kLegendRoom);
    // Limited to the room requested from ItemsInit, so the loop never indexes beyond it; species
    // past the limit get no legend entry.
    const int count = std::min<int>(static_cast<int>(speciesNames.size()), kLegendRoom);
    for (int i = 0; i < count; ++i) {
      SwatchItem& item = legend_->items[static_cast<size_t>(i)];
      int32_t colour = 0;
      int32_t style = 0;
      int32_t width = 1;
      CurveStyleGet(i, colour, style, width);
      item.colour = static_cast<COLORREF>(colour);
      item.penStyle = style;
      item.size = width;
      std::string name = speciesNames[static_cast<size_t>(i)].substr(0, 25);
      // Drops trailing blanks: in "Monomer   " the last other character is at 6, so erasing starts
      // at 7. For an empty or all-blank name the search gives npos, and npos + 1 wraps to 0, which
      // erases everything and leaves an empty label.
      name.erase(name.find_last_not_of(' ') + 1);
      item.label = name.substr(0, kLegendNameLength);
    }
    legend_->shownItemCount = count;
    legend_->show();
    legend_->update();
  } else {
    legend_->hide();
    for (QLineEdit* box : boxes_) box->clear();
    for (CGradientProgressCtrl* bar : bars_) {
      bar->SetPos(0);
      bar->SetText(QString());
    }
    for (QLineEdit* box : counts_) box->clear();
    runList_->clear();
    runList_->setColumnCount(static_cast<int>(kRunColumns.size()));
    QStringList captions;
    for (const RunColumn& column : kRunColumns) captions << column.caption;
    runList_->setHeaderLabels(captions);
    std::array<int, kRunColumns.size()> widths{};
    for (size_t c = 0; c < kRunColumns.size(); ++c) {
      widths[c] = kRunColumns[c].width;
      // Aligns the captions with the right-aligned cells that StepAppend writes.
      runList_->headerItem()->setTextAlignment(static_cast<int>(c), Qt::AlignRight | Qt::AlignVCenter);
    }
    // "ClSteps", "Retries" and "Retried" need more than the design's 50 pixels.
    ColumnWidthsFitTexts(*runList_, widths);
    runList_->show();
  }
  modeChosen_ = true;
}

void CFitClavsimWindow::ProgressShow(const FitProgressTexts& texts) {
  // Pointers avoid copying the strings; they stay valid because texts outlives this call.
  const std::array<const std::string*, 6> boxTexts{&texts.iteration,     &texts.part,
                                                   &texts.timeIncrement, &texts.stepsAtIncrement,
                                                   &texts.species,       &texts.functionEvaluations};
  for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(QString::fromStdString(*boxTexts[i]));
  for (size_t i = 0; i < bars_.size(); ++i) {
    bars_[i]->SetPos(texts.bars[i].position);
    bars_[i]->SetText(QString::fromStdString(texts.bars[i].text));
    bars_[i]->update();
  }
  // threadsAvailable stands twice on purpose of the layout: indexes 4 and 5 are the Claverie and
  // Kinetics columns, which show the same number.
  const std::array<const std::string*, 8> countTexts{
      &texts.claverieMode,     &texts.kineticMode,     &texts.processors,      &texts.maxThreads,
      &texts.threadsAvailable, &texts.threadsAvailable, &texts.claverieThreads, &texts.kineticThreads};
  for (size_t i = 0; i < counts_.size(); ++i) counts_[i]->setText(QString::fromStdString(*countTexts[i]));
}

// Constructing the item with the list as parent appends it at the end and gives the list
// ownership. Element c goes under caption c of kRunColumns, so row[0] is shown under "Run" and
// row[6] under "Bad".
void CFitClavsimWindow::StepAppend(const std::array<std::string, 7>& row) {
  auto* item = new QTreeWidgetItem(runList_);
  for (size_t c = 0; c < row.size(); ++c) {
    item->setText(static_cast<int>(c), QString::fromStdString(row[c]));
    item->setTextAlignment(static_cast<int>(c), Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace brunvel
