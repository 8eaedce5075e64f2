// The Quorbin preference page.
#include "ui/preferences/preference_quorbin.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "config/preference_ranges.h"
#include "config/preference_table.h"
#include "core/analysis/quorbin_analyze.h"
#include "ui/preferences/page_controls.h"
#include "ui/controls/colour_button.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// Builds the page of Quorbin defaults and ties its controls to the preferences they edit.
// QuorbinBinding() pairs control identifiers with preference members, and form_ uses it to move
// values: Load() brings them into the page's copy, OnInitDialog() shows them, OnKillActive() reads
// the controls back and Store() returns the copy to the set. The curve buttons need one step more,
// as they keep a latched mark of their own beside Qt's checked state. That mark is set from the
// checked state after the form is filled, and copied back to it before the form is read.
constexpr COLORREF RGB(int red, int green, int blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}

// One curve button. The constructor puts the button of kButtons[k] into plotButtons_[k], so both
// arrays share one order and must keep the same length.
struct PlotButton {
  int id;
  const char* caption;
  // Red is in the low byte: RGB(255, 128, 0) gives 0x0080FF.
  COLORREF face;
};
// Plot windows 1 and 2 (six curves), then plot window 3 (four).
constexpr PlotButton kButtons[10] = {{CPreferenceQuorbin::kPlot12CurveButtonFirst, "w", RGB(255, 0, 0)},
                                     {CPreferenceQuorbin::kPlot12CurveButtonFirst + 1, "n", RGB(0, 0, 255)},
                                     {CPreferenceQuorbin::kPlot12CurveButtonFirst + 2, "Y1", RGB(128, 64, 64)},
                                     {CPreferenceQuorbin::kPlot12CurveButtonFirst + 3, "Y2", RGB(128, 0, 255)},
                                     {CPreferenceQuorbin::kPlot12CurveButtonFirst + 4, "z", RGB(0, 255, 0)},
                                     {CPreferenceQuorbin::kPlot12CurveButtonFirst + 5, "z+1", RGB(255, 128, 0)},
                                     {CPreferenceQuorbin::kPlot3CurveButtonFirst, "Hy", RGB(0, 0, 0)},
                                     {CPreferenceQuorbin::kPlot3CurveButtonFirst + 1, "z", RGB(0, 255, 0)},
                                     {CPreferenceQuorbin::kPlot3CurveButtonFirst + 2, "w", RGB(255, 0, 0)},
                                     {CPreferenceQuorbin::kPlot3CurveButtonFirst + 3, "z+1", RGB(255, 128, 0)}};

// The controls and the preference each edits. The curves of a plot window
// are the decimal digits of one number, the last button the last digit.
const SettingsBinding<PreferenceValues>& QuorbinBinding() {
  // Built on the first call and then shared by each page made later, so it holds only identifiers,
  // members and rules, and no values of a page.
  static const SettingsBinding<PreferenceValues> binding = [] {
    using P = PreferenceValues;
    using Page = CPreferenceQuorbin;
    SettingsBinding<P> b;
    // The buttons are listed from last to first because the list starts at the units digit. With
    // "w" and "Y1" latched the number is 101000, with "z+1" alone it is 1. A change of this order
    // would give stored numbers another meaning.
    b.Flags({Page::kPlot12CurveButtonFirst + 5, Page::kPlot12CurveButtonFirst + 4, Page::kPlot12CurveButtonFirst + 3,
             Page::kPlot12CurveButtonFirst + 2, Page::kPlot12CurveButtonFirst + 1, Page::kPlot12CurveButtonFirst},
            &P::QuorbinButtons12, "QuorbinButtons12")
        .Radix(10);
    // The same scheme with four digits in the order "Hy", "z", "w", "z+1": "Hy" and "w" together
    // are 1010.
    b.Flags({Page::kPlot3CurveButtonFirst + 3, Page::kPlot3CurveButtonFirst + 2, Page::kPlot3CurveButtonFirst + 1,
             Page::kPlot3CurveButtonFirst},
            &P::QuorbinButtons3, "QuorbinButtons3")
        .Radix(10);
    // The sigma limits have no range and no value for an empty box, since a blank limit has its
    // own meaning on this page: automatic scaling.
    b.Real(Page::kSigmaMinEdit, &P::QuorbinMin, "QuorbinMin");
    b.Real(Page::kSigmaMaxEdit, &P::QuorbinMax, "QuorbinMax");
    const PreferenceRange points = PreferenceRangeOf("QuorbinNPoints");
    // The upper limit in the message is taken from the same range as the check, so the two cannot
    // drift apart. The blank value -1 lies outside the 0 to upper limit that the message offers
    // for typed numbers.
    b.Integer(Page::kMinimumPointsEdit, &P::QuorbinNPoints, "QuorbinNPoints")
        .Blank(-1)
        .Range(points.low, points.high,
               fmt::sprintf("The # points must be 0 - %.0f (blank or 0: chosen automatically)", points.high))
        .AsError();
    const PreferenceRange range = PreferenceRangeOf("QuorbinRange");
    // Unlike the sigma limits, an empty box here counts as the number 0.0.
    b.Real(Page::kMinimumRangeEdit, &P::QuorbinRange, "QuorbinRange")
        .EmptyAs(0.0)
        .Range(range.low, range.high, QUORBIN::kQuorbinRangeRefusal)
        .AsError();
    // The codes follow the order of the radios, so log is stored as 1 and linear as 0, the reverse
    // of their positions.
    b.Choice({Page::kLogRadio, Page::kLinearRadio}, &P::QuorbinLog, "QuorbinLog").Codes({1, 0});
    // The stored number is the degree of the polynomial itself, 2 or 3.
    b.Choice({Page::kQuadraticsRadio, Page::kCubicsRadio}, &P::QuorbinFitDegree, "QuorbinFitDegree").Codes({2, 3});
    b.Check(Page::kErrorBarsCheck, &P::QuorbinErrorBars, "QuorbinErrorBars");
    return b;
  }();
  return binding;
}

QLabel* CentredNote(QWidget* parent, const char* text, int id) {
  QLabel* note = NewLabel(parent, text, id);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  // A label normally leaves its background to the parent; this makes it paint the Window colour
  // that OnInitDialog() puts into its palette.
  note->setAutoFillBackground(true);
  return note;
}

}  // namespace

// form_ is set up before the controls exist. They must all be there, named by their identifiers,
// by the time OnInitDialog() fills the form.
CPreferenceQuorbin::CPreferenceQuorbin(QWidget* parent)
    : CPreferencePage("Quorbin", parent), form_(*this, QuorbinBinding(), PreferencesTable) {
  auto* layout = new QGridLayout(this);
  QFont titleFont = font();
  titleFont.setBold(true);
  titleFont.setPixelSize(20);
  QFont buttonFont = font();
  buttonFont.setBold(true);
  buttonFont.setPixelSize(16);

  // Makes one plot's column: a centred heading, then the buttons first to first + count - 1 of
  // kButtons. The calls below cover 0 to 5 and 6 to 9, so all ten entries of plotButtons_ are set;
  // the loops in OnInitDialog() and OnKillActive() use them without a null test.
  auto column = [&](int plotId, int sigmaId, int first, int count) {
    auto* box = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    QLabel* plot = NewLabel(this, "Plot", plotId);
    plot->setFont(titleFont);
    // The Greek sigma in place of a symbol font's "s".
    QLabel* sigma = NewLabel(this, "σ", sigmaId);
    sigma->setFont(titleFont);
    heading->addStretch();
    heading->addWidget(plot);
    heading->addWidget(sigma);
    heading->addStretch();
    box->addLayout(heading);
    for (int k = first; k < first + count; ++k) {
      auto* button = Named(new CClrButton(this), kButtons[k].id);
      button->setText(kButtons[k].caption);
      button->setCheckable(true);
      button->Attach(kButtons[k].face, &buttonFont);
      button->setMinimumSize(70, 28);
      plotButtons_[k] = button;
      box->addWidget(button);
    }
    box->addStretch();
    return box;
  };
  // Each column spans grid rows 0 to 2, which leaves row 3 for the note across the full width.
  layout->addLayout(column(kPlot12Label, kPlot12SigmaLabel, 0, 6), 0, 0, 3, 1);
  layout->addLayout(column(kPlot3Label, kPlot3SigmaLabel, 6, 4), 0, 1, 3, 1);

  auto* options = new QVBoxLayout;
  options->addWidget(NewCheck(this, kErrorBarsCheck, "Show error bars"));
  QGroupBox* fitGroup = NewGroup(this, "Fit data to");
  auto* fitLayout = new QHBoxLayout(fitGroup);
  auto* fitDegree = new QButtonGroup(this);
  fitDegree->addButton(NewRadio(fitGroup, kQuadraticsRadio, "Quadratics"), 0);
  fitDegree->addButton(NewRadio(fitGroup, kCubicsRadio, "Cubics"), 1);
  for (QAbstractButton* b : fitDegree->buttons()) fitLayout->addWidget(b);
  options->addWidget(fitGroup);
  QGroupBox* minimumGroup = NewGroup(this, "Minimum for fit");
  auto* minimumLayout = new QGridLayout(minimumGroup);
  minimumLayout->addWidget(NewLabel(minimumGroup, "# points"), 0, 0);
  minimumLayout->addWidget(NewEdit(minimumGroup, kMinimumPointsEdit), 0, 1);
  minimumLayout->addWidget(NewLabel(minimumGroup, "Range of data"), 1, 0);
  minimumLayout->addWidget(NewEdit(minimumGroup, kMinimumRangeEdit), 1, 1);
  options->addWidget(minimumGroup);

  QLabel* scaleNote = CentredNote(this, "Scale to be used for plotting the input data", kScaleNote);
  options->addWidget(scaleNote);
  auto* scaleRow = new QHBoxLayout;
  auto* inputScale = new QButtonGroup(this);
  inputScale->addButton(NewRadio(this, kLogRadio, "log"), 0);
  inputScale->addButton(NewRadio(this, kLinearRadio, "linear"), 1);
  for (QAbstractButton* b : inputScale->buttons()) scaleRow->addWidget(b);
  options->addLayout(scaleRow);

  QLabel* sigmaNote = CentredNote(
      this,
      "The limits to be used for sigma in the 2-species plots. Leaving them blank means Quorbin will scale the data "
      "automatically.",
      kSigmaLimitsNote);
  options->addWidget(sigmaNote);
  auto* limits = new QHBoxLayout;
  limits->addWidget(NewLabel(this, "min"));
  limits->addWidget(NewEdit(this, kSigmaMinEdit));
  limits->addWidget(NewLabel(this, "max"));
  limits->addWidget(NewEdit(this, kSigmaMaxEdit));
  options->addLayout(limits);
  options->addStretch();
  layout->addLayout(options, 0, 2, 3, 1);

  QLabel* defaultsNote = CentredNote(this,
                                     "These are the default values that will be filled in when you start Quorbin. You "
                                     "can change them on the Quorbin screen.",
                                     kDefaultsNote);
  layout->addWidget(defaultsNote, 3, 0, 1, 3);
  layout->setColumnStretch(2, 1);
}

void CPreferenceQuorbin::Load(const PreferenceSet& set) { form_.Load(set); }

void CPreferenceQuorbin::Store(PreferenceSet& set) const { form_.Store(set); }

void CPreferenceQuorbin::OnInitDialog() {
  // The notes stand on the light green of the panels.
  for (int id : {kDefaultsNote, kSigmaLimitsNote, kScaleNote}) {
    // The object name is the identifier written as a decimal number, so the notes are found
    // without members of their own.
    QLabel* note = findChild<QLabel*>(QString::number(id));
    QPalette palette = note->palette();
    // The colour comes from the global preferences, not from the page's copy in form_.
    palette.setColor(QPalette::Window, QColorOf(static_cast<COLORREF>(thePreferences.panelColours[3])));
    palette.setColor(QPalette::WindowText, Qt::black);
    note->setPalette(palette);
  }
  // Must come before the loop below, which reads the checked states that this sets.
  form_.Fill();
  // A curve button shows itself latched by its own mark, which a click keeps
  // in step with its checked state.
  for (CClrButton* button : plotButtons_) button->CheckSet(button->isChecked());
}

// The reverse of OnInitDialog(): the marks go back into the checked states first, because the form
// reads those. The result is false when the form refuses an entry, such as a # points above its
// limit.
bool CPreferenceQuorbin::OnKillActive() {
  for (CClrButton* button : plotButtons_) button->setChecked(button->CheckGet());
  return form_.Take();
}
