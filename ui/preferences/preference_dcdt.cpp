// The dc/dt and WDA preference page.
#include "ui/preferences/preference_dcdt.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include <fmt/printf.h>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/files/folder_browse.h"
#include "ui/preferences/page_controls.h"
#include "util/dcdt/radius_grid_entry.h"
#include "util/value_text_formats.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// A group of three radio buttons standing for the values 1, 2 and 3.
QButtonGroup* ShowGroup(QWidget* page, QLayout* into, const char* title, int firstId,
                        std::initializer_list<const char*> texts) {
  auto* box = NewGroup(page, title);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(page);
  int value = 1;
  for (const char* text : texts) {
    auto* radio = NewRadio(box, firstId + value - 1, text);
    group->addButton(radio, value++);
    layout->addWidget(radio);
  }
  into->addWidget(box);
  return group;
}

// The whole number of an edit, -1 when it holds none.
int32_t IntOf(const QLineEdit* edit) {
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok ? value : -1;
}

}  // namespace

CPreferenceDcdt::CPreferenceDcdt(QWidget* parent) : CPreferencePage("dc/dt and WDA", parent) {
  setObjectName("200");
  auto* page = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* kind = NewGroup(this, "Type of analysis");
  auto* kindLayout = new QVBoxLayout(kind);
  kindLayout->addWidget(NewRadio(kind, 2969, "dc / dt"));
  kindLayout->addWidget(NewRadio(kind, 2970, "Wide distribution"));
  top->addWidget(kind);
  auto* grid = NewGroup(this, "s* grid");
  auto* gridLayout = new QGridLayout(grid);
  gridLayout->addWidget(NewLabel(grid, "ds"), 0, 0);
  gridLayout->addWidget(NewEdit(grid, 2967), 0, 1);
  gridLayout->addWidget(NewLabel(grid, "max s*"), 1, 0);
  auto* maxS = NewEdit(grid, 2968);
  maxS->setReadOnly(true);
  gridLayout->addWidget(maxS, 1, 1);
  top->addWidget(grid);
  auto* smoothing = NewGroup(this, "Smoothing");
  auto* smoothingLayout = new QGridLayout(smoothing);
  smoothingLayout->addWidget(NewLabel(smoothing, "Percent    Scans"), 0, 0, 1, 2);
  smoothingLayout->addWidget(NewEdit(smoothing, 2971), 1, 0);
  auto* scans = NewEdit(smoothing, 2972);
  scans->setReadOnly(true);
  smoothingLayout->addWidget(scans, 1, 1);
  top->addWidget(smoothing);
  page->addLayout(top);

  auto* shows = new QHBoxLayout;
  dcdtShow_ = ShowGroup(this, shows, "Plots to show for dc/dt vs s*", 3700,
                        {"Individual scan pairs only", "Average of scan pairs only", "Both scan pairs and average"});
  gShow_ = ShowGroup(this, shows, "Plots to show for g(s*) vs s*", 3703, {"g^ only", "g only", "Both g^ and g"});
  wdaShow_ = ShowGroup(this, shows, "Plots to show for WDA", 3706,
                       {"Scan points only", "Average of points only", "Both points and average"});
  page->addLayout(shows);
  // Error bars of the three plots; the dc/dt and g(s*) plots have none yet.
  auto* bars = new QHBoxLayout;
  for (int n = 0; n < 3; ++n) {
    bars->addWidget(NewCheck(this, 5604 + n, "Show error bars"));
    swatches_[n] = Named(new CSwatch(this), 5614 + n);
    swatches_[n]->mode = CSwatch::kErrorBarSample;
    swatches_[n]->ItemsInit(1);
    swatches_[n]->setMinimumSize(40, 20);
    bars->addWidget(swatches_[n]);
    auto* colour = NewButton(this, 5611 + n, "Color");
    bars->addWidget(colour);
    if (n < 2)
      for (QWidget* w : std::initializer_list<QWidget*>{Check(5604 + n), swatches_[n], colour}) w->setEnabled(false);
    connect(Check(5604 + n), &QCheckBox::clicked, this, [this, n] { ErrorBarsEnable(n); });
    connect(colour, &QPushButton::clicked, this, [this, n] { ColourChoose(n); });
  }
  page->addLayout(bars);

  page->addWidget(NewCheck(this, 3203, "Do interpolation"));
  page->addWidget(NewCheck(this, 3205, "WDA plots have s* log-scaled"));
  page->addWidget(NewCheck(this, 3204, "WDA plot uses log10(s*), not ln(s*)"));
  page->addWidget(NewCheck(
      this, 5743,
      "Errors for WDA averages are computed from unsmoothed data, regardless of smoothing (recommended)"));
  connect(Check(3205), &QCheckBox::clicked, this, [this] { LogScaleRule(); });

  auto* reports = new QHBoxLayout;
  reports->addWidget(NewLabel(this, "Directory for lists of dc/dt and WDA reports"));
  reports->addWidget(NewEdit(this, 5552), 1);
  auto* browse = NewButton(this, 5553, "Browse...");
  reports->addWidget(browse);
  reports->addWidget(NewCheck(this, 5551, "Copy reports rather than list"));
  page->addLayout(reports);
  connect(browse, &QPushButton::clicked, this, [this] {
    std::string folder = dcdtSettings.dcdtReportDir;
    FolderBrowse("Directory for links to dc/dt / WDA reports", folder);
    if (!folder.empty()) TextSet(Edit(5552), folder);
  });
  auto* dump = new QHBoxLayout;
  dump->addWidget(NewEdit(this, 5523));
  dump->addWidget(
      NewLabel(this, "Non-0 dumps selected intermediate values from dc/dt computation to file  <name>DcdtData.txt"), 1);
  page->addLayout(dump);

  auto* average = NewGroup(this, "Average concs");
  auto* averageLayout = new QHBoxLayout(average);
  averageLayout->addWidget(NewLabel(average, "-"));
  averageLayout->addWidget(NewEdit(average, 4824));
  averageLayout->addWidget(NewLabel(average, "+"));
  averageLayout->addWidget(NewEdit(average, 4825));
  averageLayout->addWidget(NewLabel(average, "For WDA, the default number of points to be averaged - or + each radius"), 1);
  page->addWidget(average);

  auto* radii = new QHBoxLayout;
  radii->addWidget(NewLabel(this, "From", 5633));
  radii->addWidget(NewEdit(this, 5630));
  radii->addWidget(NewLabel(this, "to", 5634));
  radii->addWidget(NewEdit(this, 5631));
  radii->addWidget(NewLabel(this, "increment of", 5635));
  radii->addWidget(NewEdit(this, 5632));
  page->addWidget(NewLabel(this, "Choose the radii at which the WDA analysis will be calculated and/or plotted.", 5636));
  auto* radiiHelp = NewLabel(this,
                             "First, establish a grid of allowable radii (e g, 6.0 to 7.0 in steps of 0.01 cm). Then, "
                             "choose the radii to be calculated. Finally, select a subset of those calculated to be "
                             "plotted.");
  radiiHelp->setWordWrap(true);
  page->addWidget(radiiHelp);
  page->addLayout(radii);
  auto* radiiNote = NewLabel(this,
                             "These are defaults; you can change the radii to be calculated and plotted during the "
                             "analysis, but the grid of allowable radii can only be changed here.");
  radiiNote->setWordWrap(true);
  page->addWidget(radiiNote);
  for (const int id : {5630, 5631, 5632})
    connect(Edit(id), &QLineEdit::textChanged, this, [this] { OnRadiusGridChanged(); });

  auto* defaults = NewLabel(this,
                            "The above are the default values used when the dc/dt analysis is started. You can change "
                            "them on the screen.",
                            3207);
  auto* internal = NewLabel(this,
                            "The values below are used internally by the dc/dt analysis. They cannot be changed on the "
                            "screen.",
                            3208);
  for (QLabel* label : {defaults, internal}) {
    label->setAlignment(Qt::AlignCenter);
    NoticeLook(label);
  }
  page->addWidget(defaults);
  page->addWidget(internal);
  auto* sizes = new QGridLayout;
  int row = 0;
  for (const auto& [id, text] :
       {std::pair{3202, "Number of points in the evenly-spaced s* grid onto which dc/dt is interpolated"},
        std::pair{3104, "Number of radial points in the evenly-spaced grid onto which input data is interpolated"},
        std::pair{3105, "Number of iterations used during the plateau processing for WDA"}}) {
    sizes->addWidget(NewEdit(this, id), row, 0);
    sizes->addWidget(NewLabel(this, text), row++, 1);
  }
  page->addLayout(sizes);
  page->addStretch(1);
}

CPreferenceDcdt::~CPreferenceDcdt() = default;

QCheckBox* CPreferenceDcdt::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }
QLineEdit* CPreferenceDcdt::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CPreferenceDcdt::Load(const PreferenceSet& set) { PlotOptionsBlock::CopyFrom(dcdtSettings, set.plotOptions); }

void CPreferenceDcdt::Store(PreferenceSet& set) const { PlotOptionsBlock::CopyFrom(set.plotOptions, dcdtSettings); }

void CPreferenceDcdt::OnInitDialog() {
  const PlotOptionsBlock& o = dcdtSettings;
  findChild<QRadioButton*>(o.dcdtDoWide ? "2970" : "2969")->setChecked(true);
  TextSet(Edit(2967), DoubleTextCompact6(o.dcdtSSpacing));
  TextSet(Edit(2971), DoubleTextCompact6(o.dcdtSmoothingPercent));
  for (const auto& [group, value] : {std::pair{dcdtShow_, o.dcdtPlotShow}, std::pair{gShow_, o.gPlotShow},
                                     std::pair{wdaShow_, o.WDAPlotShow}})
    if (value >= 1 && value <= 3) group->button(value)->setChecked(true);
  Check(3203)->setChecked(o.dcdtDoInterpolation);
  Check(3205)->setChecked(o.dcdtLogScaleX);
  Check(3204)->setChecked(o.dcdtLogBase10);
  Check(5743)->setChecked(o.dcdtUseUnsmoothed);
  TextSet(Edit(4824), std::to_string(o.avgPointsMinus));
  TextSet(Edit(4825), std::to_string(o.avgPointsPlus));
  TextSet(Edit(5552), o.dcdtReportDir);
  Check(5551)->setChecked(o.dcdtCopyReports);
  TextSet(Edit(5523), std::to_string(o.dumpDcdtData));
  TextSet(Edit(3202), std::to_string(o.nDcdtSGridPoints));
  TextSet(Edit(3104), std::to_string(o.nDcdtRGridPoints));
  TextSet(Edit(3105), std::to_string(o.nPlateauIterations));
  LogScaleRule();
  for (int n = 0; n < 3; ++n) {
    Check(5604 + n)->setChecked(o.plotErrorBars[n]);
    swatches_[n]->items[0].colour = static_cast<COLORREF>(o.plotErrorBarColor[n]);
    swatches_[n]->update();
  }
  radiusGrid_ = {o.WDARadius0, o.WDARadius1, o.WDARadiusInc};
  gridFillInProgress_ = true;
  for (const auto& [id, value] : {std::pair{5630, o.WDARadius0}, std::pair{5631, o.WDARadius1},
                                  std::pair{5632, o.WDARadiusInc}})
    TextSet(Edit(id), fmt::sprintf("%6.3lf", value));
  gridFillInProgress_ = false;
  RadiiPanelSetup(radiusGrid_, radiusGrid_);
}

void CPreferenceDcdt::OnSetActive() {
  if (radiiPanel_ != nullptr) radiiPanel_->show();
}

void CPreferenceDcdt::LogScaleRule() {
  if (Check(3205)->isChecked()) Check(3204)->setChecked(true);
  Check(3204)->setEnabled(!Check(3205)->isChecked());
}

void CPreferenceDcdt::ErrorBarsEnable(int n) {
  const bool on = Check(5604 + n)->isChecked();
  dcdtSettings.plotErrorBars[n] = on;
  swatches_[n]->setEnabled(on);
  findChild<QPushButton*>(QString::number(5611 + n))->setEnabled(on);
}

void CPreferenceDcdt::ColourChoose(int n) {
  const QColor chosen = QColorDialog::getColor(QColorOf(static_cast<COLORREF>(dcdtSettings.plotErrorBarColor[n])),
                                               this, QString(), QColorDialog::DontUseNativeDialog);
  if (!chosen.isValid()) return;
  dcdtSettings.plotErrorBarColor[n] = static_cast<int32_t>(ColorRefOf(chosen));
  swatches_[n]->items[0].colour = static_cast<COLORREF>(dcdtSettings.plotErrorBarColor[n]);
  swatches_[n]->update();
}

void CPreferenceDcdt::OnRadiusGridChanged() {
  if (gridFillInProgress_) return;
  QWidget* focus = focusWidget();
  for (const int id : {5630, 5631, 5632})
    if (Edit(id)->text().trimmed().isEmpty()) return;
  const RadiusGridEntry entry =
      RadiusGridAccept(RealValue(TextOf(Edit(5630))), RealValue(TextOf(Edit(5631))), RealValue(TextOf(Edit(5632))));
  if (entry.status == RadiusGridEntry::Status::TooMany) {
    Error(fmt::sprintf("You have specified %d radial points, but the maximum is %d", entry.count,
                       kWdaMaxRadialPoints));
  } else if (entry.status == RadiusGridEntry::Status::Accepted) {
    RadiiPanelSetup(radiusGrid_, entry.grid);
    radiusGrid_ = entry.grid;
  }
  if (focus != nullptr) focus->setFocus();
}

void CPreferenceDcdt::RadiiPanelSetup(const RadialGrid& oldGrid, const RadialGrid& newGrid) {
  const int oldCount = std::min(RadialGridCount(oldGrid), kWdaMaxRadialPoints);
  RadialChoices old;
  const bool created = radiiPanel_ == nullptr;
  if (created) {
    radiiPanel_ = new CWavelengthPlotSelectDlg(this);
    radiiPanel_->setObjectName("273");
    radiiPanel_->setWindowFlag(Qt::Tool);
    radiiPanel_->ownerWindow = this;
    radiiPanel_->threeState = true;
    radiiPanel_->stateColours = {0x00FF00, 0xFF0000, 0xC0FFC0, 0xFF9D9D};
    radiiPanel_->setWindowTitle("Radial points for Wide Distribution Analysis (WDA)");
    // The first showing takes the stored sets.
    old.compute.assign(static_cast<size_t>(oldCount), false);
    old.plot.assign(static_cast<size_t>(oldCount), false);
    for (size_t i = 0; i < static_cast<size_t>(oldCount); ++i) {
      old.compute[i] = i < dcdtSettings.computeBits[0].size() && dcdtSettings.computeBits[0][i];
      old.plot[i] = i < dcdtSettings.plotBits[0].size() && dcdtSettings.plotBits[0][i];
    }
  } else {
    for (int i = 0; i < oldCount && i < radiiPanel_->radiusCount; ++i) {
      old.compute.push_back(radiiPanel_->computeFlags[static_cast<size_t>(i)]);
      old.plot.push_back((radiiPanel_->plotFlags[static_cast<size_t>(i)] & 1) != 0);
    }
  }
  const RadialChoices carried = RadialChoicesCarry(oldGrid, old, newGrid);
  const RadialPointList points = RadialPointsOf(newGrid);
  radiiPanel_->radiusCount = static_cast<int32_t>(points.radii.size());
  radiiPanel_->computeFlags.reset();
  radiiPanel_->plotFlags.fill(0);
  for (size_t i = 0; i < points.radii.size(); ++i) {
    radiiPanel_->radii[i] = points.radii[i];
    radiiPanel_->computeFlags[i] = i < carried.compute.size() && carried.compute[i];
    radiiPanel_->plotFlags[i] = i < carried.plot.size() && carried.plot[i] ? 1 : 0;
  }
  if (created) radiiPanel_->OnInitDialog();
  radiiPanel_->WavelengthGridLayout();
  radiiPanel_->WavelengthGridDraw();
  const QRect sheetFrame = window()->frameGeometry();
  radiiPanel_->move(sheetFrame.left() + 30, sheetFrame.bottom() + 5);
  if (isVisible()) radiiPanel_->show();
}

bool CPreferenceDcdt::OnKillActive() {
  PlotOptionsBlock& o = dcdtSettings;
  if (radiiPanel_ != nullptr && radiiPanel_->radiusCount > 0) {
    o.WDARadius0 = radiusGrid_.first;
    o.WDARadius1 = radiusGrid_.last;
    o.WDARadiusInc = radiusGrid_.increment;
    const size_t n = static_cast<size_t>(radiiPanel_->radiusCount);
    o.computeBits[0].assign(std::max(n, o.computeBits[0].size()), false);
    o.plotBits[0].assign(std::max(n, o.plotBits[0].size()), false);
    // Only computed radii can be plotted.
    for (size_t k = 0; k < n; ++k) {
      o.computeBits[0][k] = radiiPanel_->computeFlags[k];
      o.plotBits[0][k] = (radiiPanel_->plotFlags[k] & 1) != 0 && radiiPanel_->computeFlags[k];
    }
  }
  const auto refuse = [](QLineEdit* edit, const std::string& text) {
    Error(text);
    edit->setFocus();
    edit->selectAll();
    return false;
  };
  const int32_t sPoints = IntOf(Edit(3202));
  if (sPoints < 100 || sPoints > 1000)
    return refuse(Edit(3202), fmt::sprintf("The number of points in the s* grid must be 100 - %d", 1000));
  o.nDcdtSGridPoints = sPoints;
  const int32_t rPoints = IntOf(Edit(3104));
  if (rPoints < 100 || rPoints > 3200)
    return refuse(Edit(3104), fmt::sprintf("The number of points in the radial grid must be 100 - %d", 3200));
  o.nDcdtRGridPoints = rPoints;
  o.nPlateauIterations = std::clamp(DecimalValue(TextOf(Edit(3105))), 0, 99);
  o.dcdtDoWide = findChild<QRadioButton*>("2970")->isChecked();
  for (const auto& [group, value] : {std::pair{dcdtShow_, &o.dcdtPlotShow}, std::pair{wdaShow_, &o.WDAPlotShow},
                                     std::pair{gShow_, &o.gPlotShow}})
    if (group->checkedId() >= 1) *value = group->checkedId();
  o.dcdtDoInterpolation = Check(3203)->isChecked();
  o.dcdtLogScaleX = Check(3205)->isChecked();
  o.dcdtLogBase10 = Check(3204)->isChecked();
  o.dcdtUseUnsmoothed = Check(5743)->isChecked();
  // The averaging window and the grid spacing feed divisions and array indices.
  for (const int id : {4824, 4825}) {
    const int32_t points = DecimalValue(TextOf(Edit(id)));
    if (points < 0 || points > 1000)
      return refuse(Edit(id), "The points averaged on each side of a radius must be 0 - 1000");
  }
  o.avgPointsMinus = DecimalValue(TextOf(Edit(4824)));
  o.avgPointsPlus = DecimalValue(TextOf(Edit(4825)));
  const double smoothing = RealValue(TextOf(Edit(2971)));
  if (!(smoothing >= 0.0 && smoothing <= 100.0)) return refuse(Edit(2971), "The smoothing must be 0 - 100 %");
  o.dcdtSmoothingPercent = smoothing;
  const double spacing = RealValue(TextOf(Edit(2967)));
  if (!(spacing >= 0.0)) return refuse(Edit(2967), "The s* spacing must not be negative (0: chosen automatically)");
  o.dcdtSSpacing = spacing;
  o.dcdtReportDir = TextOf(Edit(5552));
  o.dcdtCopyReports = Check(5551)->isChecked();
  o.dumpDcdtData = DecimalValue(TextOf(Edit(5523)));
  if (radiiPanel_ != nullptr) radiiPanel_->hide();
  return true;
}
