// The dc/dt and WDA preference page.
#include "ui/preferences/preference_dcdt.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include <fmt/printf.h>

#include "config/preference_ranges.h"
#include "config/preference_table.h"
#include "screens/dcdt/radius_grid_entry.h"
#include "screens/dcdt/sstar_grid_texts.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/files/folder_browse.h"
#include "ui/framework/window_fit.h"
#include "ui/preferences/page_controls.h"
#include "util/value_text_formats.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// A group of three radio buttons standing for the values 1, 2 and 3.
void ShowGroup(QWidget* page, QLayout* into, const char* title, int firstId, std::initializer_list<const char*> texts) {
  // The buttons take consecutive identifiers from firstId in the order of the texts. The binding
  // pairs those identifiers with the codes 1, 2 and 3, so reordering the texts changes what a
  // stored value means.
  auto* box = NewGroup(page, title);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(page);
  int id = firstId;
  for (const char* text : texts) {
    auto* radio = NewRadio(box, id++, text);
    group->addButton(radio);
    layout->addWidget(radio);
  }
  into->addWidget(box);
}

// The error-bar switch and colour of plot n.
template <int n>
bool& ErrorBars(PlotOptionsBlock& o) {
  return o.plotErrorBars[n];
}
// A pointer to member cannot name one element of an array, so the binding reaches these settings
// through accessor functions, one instantiation for each plot number.
template <int n>
int32_t& ErrorBarColour(PlotOptionsBlock& o) {
  return o.plotErrorBarColor[n];
}
// The flags of the WDA radii are element 0 of each array, the same element that RadiiPanelSetup
// reads and OnKillActive writes.
RadialPointBits& WdaComputed(PlotOptionsBlock& o) { return o.computeBits[0]; }
RadialPointBits& WdaPlotted(PlotOptionsBlock& o) { return o.plotBits[0]; }

// The controls and the setting each edits. The grid sizes, the averaging
// window, the smoothing and the spacing feed divisions and array indices: a
// value outside its range is refused. The WDA grid, its radii and the colours
// are edited by the page's own controls.
const SettingsBinding<PlotOptionsBlock>& DcdtBinding() {
  // Built once, on first use, and shared by every page of this type. The messages are formatted
  // from the same ranges that are checked, so a changed range changes its message too.
  static const SettingsBinding<PlotOptionsBlock> binding = [] {
    using O = PlotOptionsBlock;
    using P = CPreferenceDcdt;
    const PreferenceRange sGrid = PreferenceRangeOf("nDcdtSGridPoints");
    const PreferenceRange rGrid = PreferenceRangeOf("nDcdtRGridPoints");
    const PreferenceRange iterations = PreferenceRangeOf("nPlateauIterations");
    const PreferenceRange smoothing = PreferenceRangeOf("dcdtSmoothingPercent");
    const PreferenceRange spacing = PreferenceRangeOf("dcdtSSpacing");
    const PreferenceRange averagedBelow = PreferenceRangeOf("wdaAveragePointsMinus");
    const PreferenceRange averagedAbove = PreferenceRangeOf("wdaAveragePointsPlus");
    SettingsBinding<O> b;
    b.Integer(P::kSStarGridPointsEdit, &O::nDcdtSGridPoints, "nDcdtSGridPoints")
        .Strict()
        .Range(sGrid.low, sGrid.high,
               fmt::sprintf("The number of points in the s* grid must be %.0f - %.0f", sGrid.low, sGrid.high))
        .AsError();
    b.Integer(P::kRadialGridPointsEdit, &O::nDcdtRGridPoints, "nDcdtRGridPoints")
        .Strict()
        .Range(rGrid.low, rGrid.high,
               fmt::sprintf("The number of points in the radial grid must be %.0f - %.0f", rGrid.low, rGrid.high))
        .AsError();
    // Unlike the grid sizes above, the iteration count is clamped to its range and has no message
    // of its own.
    b.Integer(P::kPlateauIterationsEdit, &O::nPlateauIterations, "nPlateauIterations").Clamp(iterations.low, iterations.high);
    // The dc/dt button stands for 0 and the wide distribution button for 1.
    b.Choice({P::kDcdtRadio, P::kWideDistributionRadio}, &O::dcdtDoWide, "dcdtDoWide").Codes({0, 1});
    // The identifiers follow ShowGroup's numbering: first button 1, second 2, third 3. The two
    // choices below work the same way.
    b.Choice({P::kDcdtPlotShowFirst, P::kDcdtPlotShowFirst + 1, P::kDcdtPlotShowFirst + 2}, &O::dcdtPlotShow,
             "dcdtPlotShow")
        .Codes({1, 2, 3})
        .Otherwise(-1);
    b.Choice({P::kWdaPlotShowFirst, P::kWdaPlotShowFirst + 1, P::kWdaPlotShowFirst + 2}, &O::WDAPlotShow, "WDAPlotShow")
        .Codes({1, 2, 3})
        .Otherwise(-1);
    b.Choice({P::kGPlotShowFirst, P::kGPlotShowFirst + 1, P::kGPlotShowFirst + 2}, &O::gPlotShow, "gPlotShow")
        .Codes({1, 2, 3})
        .Otherwise(-1);
    b.Check(P::kInterpolationCheck, &O::dcdtDoInterpolation, "dcdtDoInterpolation");
    b.Check(P::kLogScaleCheck, &O::dcdtLogScaleX, "dcdtLogScaleX");
    b.Check(P::kLogBase10Check, &O::dcdtLogBase10, "dcdtLogBase10");
    b.Check(P::kUnsmoothedErrorsCheck, &O::dcdtUseUnsmoothed, "dcdtUseUnsmoothed");
    // Both sides of the averaging window share this wording, each with its own limits.
    const auto averagedMessage = [](const PreferenceRange& range) {
      return fmt::sprintf("The points averaged on each side of a radius must be %.0f - %.0f", range.low, range.high);
    };
    b.Integer(P::kAverageMinusEdit, &O::avgPointsMinus, "")
        .Range(averagedBelow.low, averagedBelow.high, averagedMessage(averagedBelow))
        .AsError();
    b.Integer(P::kAveragePlusEdit, &O::avgPointsPlus, "")
        .Range(averagedAbove.low, averagedAbove.high, averagedMessage(averagedAbove))
        .AsError();
    b.Real(P::kSmoothingPercentEdit, &O::dcdtSmoothingPercent, "dcdtSmoothingPercent")
        .EmptyAs(0.0)
        .Range(smoothing.low, smoothing.high, "The smoothing must be 0 - 100 %")
        .AsError();
    // Zero stands for automatic spacing, so it is accepted even if the range begins above it. An
    // emptied box is read as zero and therefore also means automatic.
    b.Real(P::kSStarStepEdit, &O::dcdtSSpacing, "dcdtSSpacing")
        .EmptyAs(0.0)
        .Range(spacing.low, spacing.high,
               fmt::sprintf("The s* spacing must be %g - %g S (0: chosen automatically)", spacing.low,
                            spacing.high))
        .AlsoKept(0.0)
        .AsError();
    b.Text(P::kReportDirEdit, &O::dcdtReportDir, "dcdtReportDir");
    b.Check(P::kCopyReportsCheck, &O::dcdtCopyReports, "dcdtCopyReports");
    b.Integer(P::kDumpEdit, &O::dumpDcdtData, "dumpDcdtData");
    b.Check(P::kErrorBarsCheckFirst, ErrorBars<0>, "");
    b.Check(P::kErrorBarsCheckFirst + 1, ErrorBars<1>, "");
    b.Check(P::kErrorBarsCheckFirst + 2, ErrorBars<2>, "");
    // Held settings have no control that the form reads. The page changes them in the form's
    // settings itself: the colours in ColourChoose, the radius grid and its flags in OnKillActive.
    b.Held(ErrorBarColour<0>, "");
    b.Held(ErrorBarColour<1>, "");
    b.Held(ErrorBarColour<2>, "");
    b.Held(&O::WDARadius0, "WDARadius0");
    b.Held(&O::WDARadius1, "WDARadius1");
    b.Held(&O::WDARadiusInc, "WDARadiusInc");
    b.Held(WdaComputed, "");
    b.Held(WdaPlotted, "");
    return b;
  }();
  return binding;
}

// A box the page fills itself from other settings: it takes no typing, and
// its background sets it apart from the white of the boxes that do, so that
// nobody types into it and sees the typing come to nothing.
void FilledBoxLook(QLineEdit* box, const QColor& background) {
  // Read-only stops typing but not setting the text from code, which is how GridTextsShow fills
  // these boxes.
  box->setReadOnly(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, background);
  box->setPalette(palette);
}

// The whole number of an edit, -1 when it holds none.
int32_t IntOf(const QLineEdit* edit) {
  // The conversion fails on empty text and on text such as "12.5". Callers test for a value below
  // zero, so a typed negative number counts as no number as well.
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok ? value : -1;
}

}  // namespace

// Builds and connects the controls without giving them values, which come in OnInitDialog. Each
// control's object name is its identifier as a number, and Check and Edit find it by that name, so
// the identifiers must be unique on the page.
CPreferenceDcdt::CPreferenceDcdt(QWidget* parent)
    : CPreferencePage("dc/dt and WDA", parent), form_(*this, DcdtBinding(), PreferencesTable) {
  setObjectName("200");
  auto* page = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* kind = NewGroup(this, "Type of analysis");
  auto* kindLayout = new QVBoxLayout(kind);
  kindLayout->addWidget(NewRadio(kind, kDcdtRadio, "dc / dt"));
  kindLayout->addWidget(NewRadio(kind, kWideDistributionRadio, "Wide distribution"));
  top->addWidget(kind);
  auto* grid = NewGroup(this, "s* grid");
  auto* gridLayout = new QGridLayout(grid);
  gridLayout->addWidget(NewLabel(grid, "ds"), 0, 0);
  gridLayout->addWidget(NewEdit(grid, kSStarStepEdit), 0, 1);
  gridLayout->addWidget(NewLabel(grid, "max s*"), 1, 0);
  // The grid's points times its spacing: the points are set below, among the
  // values the analysis uses internally.
  auto* maxS = NewEdit(grid, kMaxSStarEdit);
  FilledBoxLook(maxS, maxS->palette().color(QPalette::Window));
  gridLayout->addWidget(maxS, 1, 1);
  top->addWidget(grid);
  auto* smoothing = NewGroup(this, "Smoothing");
  auto* smoothingLayout = new QGridLayout(smoothing);
  smoothingLayout->addWidget(NewLabel(smoothing, "Percent    Scans"), 0, 0, 1, 2);
  smoothingLayout->addWidget(NewEdit(smoothing, kSmoothingPercentEdit), 1, 0);
  auto* scans = NewEdit(smoothing, kSmoothingScansEdit);
  FilledBoxLook(scans, QColorOf(ReadOnlyBackColour()));
  smoothingLayout->addWidget(scans, 1, 1);
  // The window counts scans for dc/dt and points for WDA.
  QLabel* scansUnit = NewLabel(smoothing, "Scans/Pts");
  scansUnit->setBuddy(scans);
  smoothingLayout->addWidget(scansUnit, 1, 2);
  top->addWidget(smoothing);
  page->addLayout(top);

  auto* shows = new QHBoxLayout;
  ShowGroup(this, shows, "Plots to show for dc/dt vs s*", kDcdtPlotShowFirst,
            {"Individual scan pairs only", "Average of scan pairs only", "Both scan pairs and average"});
  ShowGroup(this, shows, "Plots to show for g(s*) vs s*", kGPlotShowFirst, {"g^ only", "g only", "Both g^ and g"});
  ShowGroup(this, shows, "Plots to show for WDA", kWdaPlotShowFirst,
            {"Scan points only", "Average of points only", "Both points and average"});
  page->addLayout(shows);
  // Error bars of the three plots; the dc/dt and g(s*) plots have none yet.
  auto* bars = new QHBoxLayout;
  // Here n is the plot number that the swatches, the identifiers and the stored colours share; 2
  // is the WDA plot.
  for (int n = 0; n < 3; ++n) {
    bars->addWidget(NewCheck(this, kErrorBarsCheckFirst + n, "Show error bars"));
    swatches_[n] = Named(new CSwatch(this), kErrorBarSwatchFirst + n);
    swatches_[n]->mode = CSwatch::kErrorBarSample;
    swatches_[n]->ItemsInit(1);
    swatches_[n]->setMinimumSize(40, 20);
    bars->addWidget(swatches_[n]);
    auto* colour = NewButton(this, kErrorBarColourButtonFirst + n, "Color");
    bars->addWidget(colour);
    // For plots 0 and 1 all three controls are disabled. A disabled check box cannot be clicked,
    // so ErrorBarsEnable does not switch them back on.
    if (n < 2)
      for (QWidget* w : std::initializer_list<QWidget*>{Check(kErrorBarsCheckFirst + n), swatches_[n], colour})
        w->setEnabled(false);
    connect(Check(kErrorBarsCheckFirst + n), &QCheckBox::clicked, this, [this, n] { ErrorBarsEnable(n); });
    connect(colour, &QPushButton::clicked, this, [this, n] { ColourChoose(n); });
  }
  page->addLayout(bars);

  page->addWidget(NewCheck(this, kInterpolationCheck, "Do interpolation"));
  page->addWidget(NewCheck(this, kLogScaleCheck, "WDA plots have s* log-scaled"));
  page->addWidget(NewCheck(this, kLogBase10Check, "WDA plot uses log10(s*), not ln(s*)"));
  page->addWidget(
      NewCheck(this, kUnsmoothedErrorsCheck,
               "Errors for WDA averages are computed from unsmoothed data, regardless of smoothing (recommended)"));
  // The clicked signal does not come when code sets the box, which is why OnInitDialog calls
  // LogScaleRule itself after filling the page.
  connect(Check(kLogScaleCheck), &QCheckBox::clicked, this, [this] { LogScaleRule(); });

  auto* reports = new QHBoxLayout;
  reports->addWidget(NewLabel(this, "Directory for lists of dc/dt and WDA reports"));
  reports->addWidget(NewEdit(this, kReportDirEdit), 1);
  auto* browse = NewButton(this, kReportDirBrowseButton, "Browse...");
  reports->addWidget(browse);
  reports->addWidget(NewCheck(this, kCopyReportsCheck, "Copy reports rather than list"));
  page->addLayout(reports);
  connect(browse, &QPushButton::clicked, this, [this] {
    std::string folder = form_.settings().dcdtReportDir;
    FolderBrowse("Directory for links to dc/dt / WDA reports", folder);
    // An empty name leaves the edit as it was. The folder is put into the edit and not into the
    // settings, so it takes effect when the form takes its controls.
    if (!folder.empty()) TextSet(Edit(kReportDirEdit), folder);
  });
  auto* dump = new QHBoxLayout;
  dump->addWidget(NewEdit(this, kDumpEdit));
  dump->addWidget(
      NewLabel(this, "Non-0 dumps selected intermediate values from dc/dt computation to file  <name>DcdtData.txt"), 1);
  page->addLayout(dump);

  auto* average = NewGroup(this, "Average concs");
  auto* averageLayout = new QHBoxLayout(average);
  averageLayout->addWidget(NewLabel(average, "-"));
  averageLayout->addWidget(NewEdit(average, kAverageMinusEdit));
  averageLayout->addWidget(NewLabel(average, "+"));
  averageLayout->addWidget(NewEdit(average, kAveragePlusEdit));
  averageLayout->addWidget(NewLabel(average, "For WDA, the default number of points to be averaged - or + each radius"), 1);
  page->addWidget(average);

  auto* radii = new QHBoxLayout;
  radii->addWidget(NewLabel(this, "From", kRadiusFromLabel));
  radii->addWidget(NewEdit(this, kRadiusFromEdit));
  radii->addWidget(NewLabel(this, "to", kRadiusToLabel));
  radii->addWidget(NewEdit(this, kRadiusToEdit));
  radii->addWidget(NewLabel(this, "increment of", kRadiusIncrementLabel));
  radii->addWidget(NewEdit(this, kRadiusIncrementEdit));
  page->addWidget(
      NewLabel(this, "Choose the radii at which the WDA analysis will be calculated and/or plotted.", kRadiiLabel));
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
  // textChanged is emitted for every keystroke and also when code sets the text, so
  // OnRadiusGridChanged has to cope with half-typed values and with the page's own filling.
  for (const int id : {kRadiusFromEdit, kRadiusToEdit, kRadiusIncrementEdit})
    connect(Edit(id), &QLineEdit::textChanged, this, [this] { OnRadiusGridChanged(); });

  auto* defaults = NewLabel(this,
                            "The above are the default values used when the dc/dt analysis is started. You can change "
                            "them on the screen.",
                            kDefaultsNotice);
  auto* internal = NewLabel(this,
                            "The values below are used internally by the dc/dt analysis. They cannot be changed on the "
                            "screen.",
                            kInternalNotice);
  for (QLabel* label : {defaults, internal}) {
    label->setAlignment(Qt::AlignCenter);
    NoticeLook(label);
  }
  page->addWidget(defaults);
  page->addWidget(internal);
  auto* sizes = new QGridLayout;
  int row = 0;
  for (const auto& [id, text] :
       {std::pair{kSStarGridPointsEdit,
                  "Number of points in the evenly-spaced s* grid onto which dc/dt is interpolated"},
        std::pair{kRadialGridPointsEdit,
                  "Number of radial points in the evenly-spaced grid onto which input data is interpolated"},
        std::pair{kPlateauIterationsEdit, "Number of iterations used during the plateau processing for WDA"}}) {
    sizes->addWidget(NewEdit(this, id), row, 0);
    // The row advances here and not with the edit, so that an edit and its description share a
    // row.
    sizes->addWidget(NewLabel(this, text), row++, 1);
  }
  page->addLayout(sizes);
  page->addStretch(1);
  // These signals are emitted for changes made by code as well as by the user, so the two derived
  // boxes follow when the form fills the page. The analysis type is connected too because the
  // smoothing window depends on it.
  for (const int id : {kSStarStepEdit, kSmoothingPercentEdit, kSStarGridPointsEdit})
    connect(Edit(id), &QLineEdit::textChanged, this, [this] { GridTextsShow(); });
  connect(findChild<QRadioButton*>(QString::number(kWideDistributionRadio)), &QRadioButton::toggled, this,
          [this] { GridTextsShow(); });
}

CPreferenceDcdt::~CPreferenceDcdt() = default;

// The result is null when no control of that type has the identifier. Callers use it unchecked, so
// they must pass identifiers of controls the constructor has made.
QCheckBox* CPreferenceDcdt::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }
QLineEdit* CPreferenceDcdt::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CPreferenceDcdt::Load(const PreferenceSet& set) { form_.Load(set.plotOptions); }

// The radius grid and the panel's flags reach the form's settings in OnKillActive, so a store made
// before it would still write the previous ones.
void CPreferenceDcdt::Store(PreferenceSet& set) const { form_.Store(set.plotOptions); }

// The form is filled first because LogScaleRule reads the check boxes. The swatches are then set
// by hand, since the form has no control for the colours.
void CPreferenceDcdt::OnInitDialog() {
  form_.Fill();
  LogScaleRule();
  const PlotOptionsBlock& o = form_.settings();
  for (int n = 0; n < 3; ++n) {
    swatches_[n]->items[0].colour = static_cast<COLORREF>(o.plotErrorBarColor[n]);
    swatches_[n]->update();
  }
  // Taken from the settings and not read back from the edits, which show three decimals: an
  // increment of 0.0024 would come back as 0.002.
  radiusGrid_ = {o.WDARadius0, o.WDARadius1, o.WDARadiusInc};
  // The three edits are set one after another and each change emits textChanged. Without this flag
  // OnRadiusGridChanged could accept a grid mixed from new and old values.
  gridFillInProgress_ = true;
  for (const auto& [id, value] : {std::pair{kRadiusFromEdit, o.WDARadius0}, std::pair{kRadiusToEdit, o.WDARadius1},
                                  std::pair{kRadiusIncrementEdit, o.WDARadiusInc}})
    TextSet(Edit(id), fmt::sprintf("%6.3lf", value));
  gridFillInProgress_ = false;
  // Old and new grid are the same here, as nothing has been changed yet; the call creates the
  // panel or refreshes it.
  RadiiPanelSetup(radiusGrid_, radiusGrid_);
}

// There is no panel until OnInitDialog has run. Afterwards OnKillActive hides it whenever the page
// is left, and it is shown and placed again here.
void CPreferenceDcdt::OnSetActive() {
  if (radiiPanel_ == nullptr) return;
  radiiPanel_->show();
  RadiiPanelPlace();
}

void CPreferenceDcdt::RadiiPanelPlace() { WindowPlaceOffOwner(*radiiPanel_, *window()); }

// Watches the radii panel and moves it away when a move or resize makes it overlap the preferences
// window. Events are passed on to the base class and not swallowed.
bool CPreferenceDcdt::eventFilter(QObject* watched, QEvent* event) {
  const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
  if (watched == radiiPanel_ && moved && !radiiPlacePending_ && isVisible() && radiiPanel_->isVisible() &&
      radiiPanel_->frameGeometry().intersects(window()->frameGeometry())) {
    // Once the change that moved it has finished, never from inside it.
    radiiPlacePending_ = true;
    // The pending flag merges a burst of events into one placement. It is cleared before placing,
    // so a later overlap can schedule another. Visibility is tested again because the page or the
    // panel may have been hidden in the meantime, and passing this as context drops the call if
    // the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
      radiiPlacePending_ = false;
      if (radiiPanel_ != nullptr && radiiPanel_->isVisible() && isVisible()) RadiiPanelPlace();
    });
  }
  return CPreferencePage::eventFilter(watched, event);
}

// Fills the two read-only boxes from what is typed now, before the form has taken or checked it. A
// box is left blank when an input it needs is missing.
void CPreferenceDcdt::GridTextsShow() {
  const int32_t points = IntOf(Edit(kSStarGridPointsEdit));
  const QString ds = Edit(kSStarStepEdit)->text().trimmed();
  TextSet(Edit(kMaxSStarEdit), points >= 0 && !ds.isEmpty() ? MaxSStarText(points, RealValue(ds.toStdString())) : "");
  const QString percent = Edit(kSmoothingPercentEdit)->text().trimmed();
  // The radio button is read directly because the setting behind it may still hold the previous
  // choice.
  const bool wide = findChild<QRadioButton*>(QString::number(kWideDistributionRadio))->isChecked();
  // The number of grid points is required for dc/dt alone. With a wide distribution the window is
  // shown even if the points box holds no number.
  TextSet(Edit(kSmoothingScansEdit),
          percent.isEmpty() || (!wide && points < 0)
              ? ""
              : std::to_string(SmoothingWindow(RealValue(percent.toStdString()), wide, points)));
}

// A logarithmic s* axis forces log10 on and locks its box. Clearing the log scale unlocks the box
// but leaves it ticked, because the earlier state is not remembered.
void CPreferenceDcdt::LogScaleRule() {
  if (Check(kLogScaleCheck)->isChecked()) Check(kLogBase10Check)->setChecked(true);
  Check(kLogBase10Check)->setEnabled(!Check(kLogScaleCheck)->isChecked());
}

void CPreferenceDcdt::ErrorBarsEnable(int n) {
  const bool on = Check(kErrorBarsCheckFirst + n)->isChecked();
  swatches_[n]->setEnabled(on);
  findChild<QPushButton*>(QString::number(kErrorBarColourButtonFirst + n))->setEnabled(on);
}

void CPreferenceDcdt::ColourChoose(int n) {
  // A reference into the form's settings, so the assignment below changes the setting itself.
  int32_t& colour = form_.settings().plotErrorBarColor[n];
  const QColor chosen = QColorDialog::getColor(QColorOf(static_cast<COLORREF>(colour)), this, QString(),
                                               QColorDialog::DontUseNativeDialog);
  // Cancelling the dialog returns an invalid colour, and the setting and the swatch then stay as
  // they are.
  if (!chosen.isValid()) return;
  colour = static_cast<int32_t>(ColorRefOf(chosen));
  // The swatch keeps its own copy of the colour, so it has to be set along with the setting.
  swatches_[n]->items[0].colour = static_cast<COLORREF>(colour);
  swatches_[n]->update();
}

// Runs on every change to the three radius edits, and does nothing until all of them hold text. An
// accepted grid goes to the panel at once; otherwise the last accepted grid stays in force while
// the edits keep what was typed.
void CPreferenceDcdt::OnRadiusGridChanged() {
  if (gridFillInProgress_) return;
  // Remembered because the message or the panel set up below may take the focus while the user is
  // typing; it is given back at the end.
  QWidget* focus = focusWidget();
  for (const int id : {kRadiusFromEdit, kRadiusToEdit, kRadiusIncrementEdit})
    if (Edit(id)->text().trimmed().isEmpty()) return;
  const RadiusGridEntry entry =
      RadiusGridAccept(RealValue(TextOf(Edit(kRadiusFromEdit))), RealValue(TextOf(Edit(kRadiusToEdit))),
                       RealValue(TextOf(Edit(kRadiusIncrementEdit))));
  // Neither the panel nor radiusGrid_ is touched here, so the choices made for the previous grid
  // survive a count that is too large.
  if (entry.status == RadiusGridEntry::Status::TooMany) {
    Error(fmt::sprintf("You have specified %d radial points, but the maximum is %d", entry.count,
                       kWdaMaxRadialPoints));
  } else if (entry.status == RadiusGridEntry::Status::Accepted) {
    // radiusGrid_ must still hold the old grid during this call, because the panel's present flags
    // are counted by it. It is replaced afterwards.
    RadiiPanelSetup(radiusGrid_, entry.grid);
    radiusGrid_ = entry.grid;
  }
  if (focus != nullptr) focus->setFocus();
}

// Collects the current choices in the order of the old grid, then has the panel created or set up
// again for the new one. OnInitDialog and OnRadiusGridChanged both come through here.
void CPreferenceDcdt::RadiiPanelSetup(const RadialGrid& oldGrid, const RadialGrid& newGrid) {
  // The stored grid may describe more radii than the panel can hold, so the count is capped before
  // it is used as an index limit.
  const int oldCount = std::min(RadialGridCount(oldGrid), kWdaMaxRadialPoints);
  RadialChoices old;
  for (size_t i = 0; i < static_cast<size_t>(oldCount); ++i) {
    // The first showing takes the stored sets, later ones the panel's.
    if (radiiPanel_ == nullptr) {
      const PlotOptionsBlock& o = form_.settings();
      // The stored flags can be shorter than the grid; a radius without a flag counts as not
      // chosen. With five radii and three stored flags, the radii at indices 3 and 4 come out
      // false.
      old.compute.push_back(i < o.computeBits[0].size() && o.computeBits[0][i]);
      old.plot.push_back(i < o.plotBits[0].size() && o.plotBits[0][i]);
    } else if (i < static_cast<size_t>(radiiPanel_->radiusCount)) {
      old.compute.push_back(radiiPanel_->computeFlags[i]);
      // Just the lowest bit says that a radius is plotted: flags 1 and 3 count as plotted, 2 does
      // not.
      old.plot.push_back((radiiPanel_->plotFlags[i] & 1) != 0);
    }
  }
  const QRect sheetFrame = window()->frameGeometry();
  // Noted before Setup, which fills in radiiPanel_, so that the event filter is installed for a
  // newly created panel and not again on each change of grid.
  const bool created = radiiPanel_ == nullptr;
  // The panel's starting position is 30 to the right of the window's left edge and 5 below its
  // bottom: a frame with left 100 and bottom 600 gives 130, 605.
  CWavelengthPlotSelectDlg::Setup(radiiPanel_, old, this, {sheetFrame.left() + 30, sheetFrame.bottom() + 5}, oldGrid,
                                  newGrid);
  if (created) radiiPanel_->installEventFilter(this);
  // A page not on show keeps its panel hidden until it is; a page on show
  // has it beside the preferences, off them.
  if (!isVisible())
    radiiPanel_->hide();
  else
    RadiiPanelPlace();
}

// Moves the panel's state into the form's settings, then lets the form take its controls. If the
// form refuses, the page stays and so does the panel, ready for the correction.
bool CPreferenceDcdt::OnKillActive() {
  PlotOptionsBlock& o = form_.settings();
  // Without a panel, or with an empty one, the stored grid and flags are left alone.
  if (radiiPanel_ != nullptr && radiiPanel_->radiusCount > 0) {
    o.WDARadius0 = radiusGrid_.first;
    o.WDARadius1 = radiusGrid_.last;
    o.WDARadiusInc = radiusGrid_.increment;
    const size_t n = static_cast<size_t>(radiiPanel_->radiusCount);
    // Every flag is reset first and the array is not shortened. With 100 stored flags and 40 radii
    // it keeps 100 entries, and those from 40 on become false instead of keeping choices made for
    // an earlier grid.
    o.computeBits[0].assign(std::max(n, o.computeBits[0].size()), false);
    o.plotBits[0].assign(std::max(n, o.plotBits[0].size()), false);
    // Only computed radii can be plotted.
    for (size_t k = 0; k < n; ++k) {
      o.computeBits[0][k] = radiiPanel_->computeFlags[k];
      o.plotBits[0][k] = (radiiPanel_->plotFlags[k] & 1) != 0 && radiiPanel_->computeFlags[k];
    }
  }
  if (!form_.Take()) return false;
  if (radiiPanel_ != nullptr) radiiPanel_->hide();
  return true;
}
