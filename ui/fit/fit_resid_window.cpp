// The residuals window and its limits dialog.
#include "ui/fit/fit_resid_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "config/preference_set.h"
#include "core/data/values/core_capacities.h"
#include "screens/fit/fit_screen_frame.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/fit/fit_companions.h"
#include "ui/framework/text_conversions.h"

namespace {

constexpr int kPlotIdentifier = 74;
constexpr unsigned kPlotClick = 33028;
constexpr unsigned kPlotDragEnd = 33027;
constexpr int kMaxPlotWidth = 3000;

}  // namespace

// Copies the limits into the members first, so a cancelled dialog still returns the values it was
// opened with.
CFitResidualLimits::CFitResidualLimits(QWidget* parent, float minimum, float maximum)
    : QDialog(parent), minimum_(minimum), maximum_(maximum) {
  setWindowTitle("Residual limits");
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      "Residuals at or below the minimum take the first colour, those at or above the maximum the last; every run "
      "is scaled to these limits while \"Abs\" is on.",
      this);
  note->setObjectName(QString::number(kNote));
  note->setWordWrap(true);
  // Without the automatic fill the label would not paint the Window colour set just below.
  note->setAutoFillBackground(true);
  QPalette palette = note->palette();
  palette.setColor(QPalette::Window, QColor(0xE0, 0xFF, 0xE0));
  note->setPalette(palette);
  layout->addWidget(note);
  auto* form = new QFormLayout;
  // Limits not set yet show empty, as OK reads an empty text back.
  const auto shown = [](float limit) {
    return limit == static_cast<float>(NO_VALUE) ? QString() : brunvel::CompactNumberText(limit);
  };
  minimumEdit_ = new QLineEdit(shown(minimum), this);
  minimumEdit_->setObjectName(QString::number(kMinimumEdit));
  maximumEdit_ = new QLineEdit(shown(maximum), this);
  maximumEdit_->setObjectName(QString::number(kMaximumEdit));
  form->addRow("Minimum", minimumEdit_);
  form->addRow("Maximum", maximumEdit_);
  layout->addLayout(form);
  // accept() is virtual, so OK reaches the override below that reads the two edits, while Cancel
  // goes straight to QDialog::reject and reads nothing.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Parses both texts before the base class ends exec(). Nothing is checked for order or
// completeness here; AbsoluteClicked judges the pair afterwards.
void CFitResidualLimits::accept() {
  minimum_ = static_cast<float>(TextToDouble(minimumEdit_->text().toStdString()));
  maximum_ = static_cast<float>(TextToDouble(maximumEdit_->text().toStdString()));
  QDialog::accept();
}

// Builds the controls, sets their first state, loads the colour maps and attaches the plot, and
// only then connects the signals, so the setup itself triggers no replot. Both limits start as
// NO_VALUE, which keeps "Abs" from staying on until a usable pair has been entered.
CFitResidWindow::CFitResidWindow(QWidget* parent)
    : QDialog(parent),
      absoluteMinimum_(static_cast<float>(NO_VALUE)),
      absoluteMaximum_(static_cast<float>(NO_VALUE)) {
  setWindowTitle("Residuals");
  auto* grid = new QGridLayout(this);
  auto* controls = new QHBoxLayout;
  run_ = new QSpinBox(this);
  run_->setObjectName(QString::number(kRunSpin));
  // Provisional range; PlotDataSet narrows it to the runs the snapshot really has.
  run_->setRange(1, brunvel::kMaxRuns);
  step_ = new QSpinBox(this);
  step_->setObjectName(QString::number(kStepSpin));
  step_->setRange(1, 10);
  grey_ = new QRadioButton("Gray", this);
  grey_->setObjectName(QString::number(kGreyRadio));
  colour_ = new QRadioButton("Color", this);
  colour_->setObjectName(QString::number(kColourRadio));
  custom_ = new QRadioButton("Custom", this);
  custom_->setObjectName(QString::number(kCustomRadio));
  fill_ = new QCheckBox("Fill vert", this);
  fill_->setObjectName(QString::number(kFillCheck));
  absolute_ = new QCheckBox("Abs", this);
  absolute_->setObjectName(QString::number(kAbsoluteCheck));
  controls->addWidget(new QLabel("Run", this));
  controls->addWidget(run_);
  controls->addWidget(new QLabel("Every nth scan", this));
  controls->addWidget(step_);
  for (QWidget* w : {static_cast<QWidget*>(grey_), static_cast<QWidget*>(colour_), static_cast<QWidget*>(custom_),
                     static_cast<QWidget*>(fill_), static_cast<QWidget*>(absolute_)})
    controls->addWidget(w);
  controls->addStretch();
  grid->addLayout(controls, 0, 0, 1, 2);
  plot_ = new CPlotWindow(this);
  plot_->setObjectName(QString::number(kPlotArea));
  plot_->setMinimumSize(300, 200);
  plot_->setMaximumWidth(kMaxPlotWidth);
  grid->addWidget(plot_, 1, 0);
  vertical_ = new QScrollBar(Qt::Vertical, this);
  vertical_->setObjectName(QString::number(kVerticalScrollBar));
  grid->addWidget(vertical_, 1, 1);
  horizontal_ = new QScrollBar(Qt::Horizontal, this);
  horizontal_->setObjectName(QString::number(kHorizontalScrollBar));
  // Both bars stay hidden until ScrollRangesSet finds an image larger than the plot.
  horizontal_->hide();
  vertical_->hide();
  grid->addWidget(horizontal_, 2, 0);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(0, 1);

  grey_->setChecked(true);
  colourMap_ = brunvel::ResidualColourMapBuiltIn();
  // The custom file is read once per window, so a file changed later shows only in a newly created
  // window. An empty map disables the "Custom" choice.
  customMap_ = brunvel::ResidualColourMapRead(CustomColourPath());
  custom_->setEnabled(!customMap_.empty());
  resize(640, 420);
  setMinimumHeight(420);  // never shorter than it opens
  PlotAttach();

  connect(run_, &QSpinBox::valueChanged, this, [this] { ReplotRequest(); });
  connect(step_, &QSpinBox::valueChanged, this, [this] { ReplotRequest(); });
  // clicked fires once for the button the user presses; toggled would also fire for the button
  // being switched off and draw the image twice.
  for (QRadioButton* mode : {grey_, colour_, custom_})
    connect(mode, &QRadioButton::clicked, this, [this] { ReplotRequest(); });
  connect(fill_, &QCheckBox::clicked, this, [this] { ReplotRequest(); });
  connect(absolute_, &QCheckBox::clicked, this, [this] { AbsoluteClicked(); });
  connect(vertical_, &QScrollBar::valueChanged, this, [this] { ReplotRequest(); });
  connect(horizontal_, &QScrollBar::valueChanged, this, [this] { ReplotRequest(); });
}

// Only builds the path and does not look whether the file exists.
std::string CFitResidWindow::CustomColourPath() {
  return (std::filesystem::path(brunvel::thePreferences.actualPathData) / "ResidualColors.txt").string();
}

// Called at construction and after each resize. The old buffers are released before attaching
// again, so the image is gone afterwards and the caller has to replot.
void CFitResidWindow::PlotAttach() {
  plot_->BuffersRelease();
  plot_->Attach(this, kPlotIdentifier, kPlotClick, kPlotDragEnd, 0);
  plot_->ColoursSet(0xFFFFFF, 0xFFFF00, 0x000000, 128);
  plot_->InvalidateCtrl();
}

// Fits the bars to layout_ and the current plot size. With 500 rows and a plot 380 high the
// vertical bar runs from 0 to 120; with points 10 to 900 and a width of 600 the horizontal one
// runs from 10 to 300.
void CFitResidWindow::ScrollRangesSet() {
  const bool verticalShown = layout_.maxRows > plot_->height;
  const bool horizontalShown = layout_.maxLast - layout_.minFirst > plot_->width;
  vertical_->setVisible(verticalShown);
  horizontal_->setVisible(horizontalShown);
  // A new range can clamp a bar's value and emit valueChanged. The blockers hold that back, as the
  // callers replot once everything is set.
  const QSignalBlocker blockVertical(vertical_);
  const QSignalBlocker blockHorizontal(horizontal_);
  vertical_->setRange(0, std::max(layout_.maxRows - plot_->height, 0));
  vertical_->setPageStep(std::max(plot_->height, 1));
  horizontal_->setRange(layout_.minFirst, std::max(layout_.maxLast - plot_->width, layout_.minFirst));
  horizontal_->setPageStep(std::max(plot_->width, 1));
}

// A null snapshot marks the window unloaded, so ReplotRequest then does nothing. This method never
// draws; the caller asks for the replot.
void CFitResidWindow::PlotDataSet(std::shared_ptr<const brunvel::ResidualsSnapshot> snapshot) {
  snapshot_ = std::move(snapshot);
  if (!snapshot_) {
    loaded_ = false;
    return;
  }
  {
    // Fewer runs can clamp the chosen run, and the signal would start a replot while layout_ and
    // the plot's range still belong to the previous snapshot.
    const QSignalBlocker block(run_);
    // A snapshot without runs still gives the valid range 1 to 1.
    run_->setRange(1, std::max(static_cast<int>(snapshot_->runs.size()), 1));
  }
  layout_ = brunvel::ResidualLayoutFind(*snapshot_);
  plot_->RangeSet({layout_.minRadius, layout_.maxRadius, 0.0, 0.0, 0.0, 1.0});
  ScrollRangesSet();
  loaded_ = true;
}

void CFitResidWindow::Unload() {
  snapshot_.reset();
  loaded_ = false;
}

// Gathers the controls' state into one request and copies the resulting pixel rows to the plot. It
// does not clear the old picture; ReplotRequest does that first.
void CFitResidWindow::Replot(double minimum, double maximum) {
  if (!snapshot_) return;
  brunvel::ResidualImageRequest request;
  request.mode = grey_->isChecked()     ? brunvel::ResidualColourMode::Grey
                 : colour_->isChecked() ? brunvel::ResidualColourMode::Colour
                 : custom_->isChecked() ? brunvel::ResidualColourMode::Custom
                                        : brunvel::ResidualColourMode::Grey;
  // The spin box counts runs from 1, the request from 0.
  request.run = run_->value() - 1;
  request.step = step_->value();
  request.fill = fill_->isChecked();
  // A hidden bar counts as 0 whatever value it holds. isVisible is also false while the window
  // itself is hidden, so scroll positions count only once it is shown.
  request.firstPoint = horizontal_->isVisible() ? horizontal_->value() : 0;
  request.firstRow = vertical_->isVisible() ? vertical_->value() : 0;
  request.width = plot_->width;
  request.height = plot_->height;
  request.xMin = plot_->xMin;
  request.xMax = plot_->xMax;
  request.low = minimum;
  request.high = maximum;
  const std::vector<std::vector<uint32_t>> rows =
      brunvel::ResidualImageRows(*snapshot_, request, colourMap_, customMap_);
  for (size_t y = 0; y < rows.size(); ++y)
    plot_->PixelRowDraw(static_cast<int>(rows[y].size()), static_cast<int>(y), rows[y].data());
  plot_->update();
}

// The common end of every control's signal. The loaded_ test matters because the controls and
// resize events are live before any data arrives.
void CFitResidWindow::ReplotRequest() {
  if (!loaded_) return;
  plot_->DataClear(false);
  if (absoluteOn_)
    Replot(absoluteMinimum_, absoluteMaximum_);
  else
    Replot(0.0, 0.0);
}

// Ticking "Abs" opens the limits dialog each time, filled with the last accepted pair. Cancelling
// keeps that pair, so "Abs" stays on if it was already usable and goes off otherwise.
void CFitResidWindow::AbsoluteClicked() {
  absoluteOn_ = absolute_->isChecked();
  if (absoluteOn_) {
    CFitResidualLimits limits(this, absoluteMinimum_, absoluteMaximum_);
    limits.move(plot_->mapToGlobal(QPoint(0, 0)));
    if (limits.exec() == QDialog::Accepted) {
      absoluteMinimum_ = limits.minimum();
      absoluteMaximum_ = limits.maximum();
    }
    // NO_VALUE is cast because the limits are stored as float. The minimum must be strictly
    // smaller: 0.5 and 0.5 is refused.
    const bool usable = absoluteMinimum_ != static_cast<float>(NO_VALUE) &&
                        absoluteMaximum_ != static_cast<float>(NO_VALUE) && absoluteMinimum_ < absoluteMaximum_;
    if (!usable) {
      // setChecked does not emit clicked, so this does not enter AbsoluteClicked again;
      // absoluteOn_ therefore has to be reset by hand.
      absolute_->setChecked(false);
      absoluteOn_ = false;
    }
  }
  ReplotRequest();
}

// The order matters: attaching drops the old buffers, the scroll ranges then follow the new plot
// size, and the replot fills the picture again.
void CFitResidWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlotAttach();
  if (snapshot_) ScrollRangesSet();
  ReplotRequest();
}

namespace brunvel {

// Registers the two callbacks through which the fit screen reaches the window; the window itself
// is created at the first toggle.
void InstallResidualsWindow() {
  // QPointer becomes null when the window is destroyed, for instance along with its parent, so the
  // next toggle creates a new one instead of using a dangling pointer.
  static QPointer<CFitResidWindow> window;
  const auto ensure = [] {
    if (!window) window = new CFitResidWindow(QApplication::activeWindow());
    return window.data();
  };
  FitCompanionWindows& companions = TheFitCompanionWindows();
  // Opened, the window takes the map of the latest frame: the screen's
  // paints hand it only the maps of later fills.
  companions.residualsToggle = [ensure] {
    CFitResidWindow* w = ensure();
    w->setVisible(!w->isVisible());
    if (!w->isVisible()) return;
    // The window is already visible here, which the scroll bars' isVisible tests in Replot rely
    // on. Without a frame the previous snapshot stays in use.
    if (const std::shared_ptr<const FitScreenFrame> frame = FitScreenFrameTake()) w->PlotDataSet(frame->residuals);
    w->ReplotRequest();
  };
  // Never creates the window. A hidden window stores the map but skips the drawing.
  companions.residualsDataSet = [](const std::shared_ptr<const ResidualsSnapshot>& map) {
    if (!window) return;
    window->PlotDataSet(map);
    if (window->isVisible()) window->ReplotRequest();
  };
}

}  // namespace brunvel
