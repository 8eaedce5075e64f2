// The Report, conc(r), conc(t) and Log files pages of the fit-output sheets.
#include "ui/control/fitting_outputs_pages.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "core/data/values/core_capacities.h"
#include "ui/framework/text_conversions.h"
#include "ui/preferences/page_controls.h"

namespace brunvel {

using namespace pages;

namespace {

// Runs four settings pages, each over its own public data, together with the small helpers they
// share. The caller fills data before the sheet runs, OnInitDialog shows it in the controls and
// OnKillActive copies the controls back. The report, conc(t) and log pages hold only switches and
// choices and accept whatever is set. The conc(r) page reads typed numbers, so it can refuse to be
// left, and it keeps a live count of the radial points. The log page also puts the control file's
// name into its texts.
QLabel* Explanation(QWidget* parent, const char* text, int id = -1) {
  QLabel* label = NewLabel(parent, text, id);
  label->setWordWrap(true);
  return label;
}

// The buttons are numbered in the group by their place in the list, not by control identifier, and
// that number is what the pages store. Reordering a list would change the meaning of stored
// settings.
QButtonGroup* RadioGroup(QWidget* page, QLayout* layout, std::initializer_list<std::pair<int, const char*>> radios) {
  auto* group = new QButtonGroup(page);
  int index = 0;
  for (const auto& [id, text] : radios) {
    QRadioButton* radio = NewRadio(page, id, text);
    group->addButton(radio, index++);
    layout->addWidget(radio);
  }
  return group;
}

// An index without a button leaves the group as it is. A loaded 5 in a group of three checks
// nothing, and RadioRead then hands the 5 back unchanged.
void RadioSet(QButtonGroup* group, int index) {
  if (QAbstractButton* button = group->button(index)) button->setChecked(true);
}

// A radio group with nothing checked keeps the loaded index.
int RadioRead(const QButtonGroup* group, int loaded) { return group->checkedId() >= 0 ? group->checkedId() : loaded; }

// Takes the place of a run's grid points on the preferences page, where there is no run.
constexpr double kPreferencesGridPoints = 1600;

}  // namespace

// Measures with the control's own font and its width at the time of the call, so a later change of
// size does not wrap the text again. A control that is neither a label nor a button keeps its
// text.
void StaticTextLastLineWrap(const std::string& text, QWidget* control, bool doubled) {
  const QFontMetrics metrics(control->font());
  const int room = control->contentsRect().width();
  // LastLineWrap gets this as its test of whether a line is narrow enough for the control.
  const auto fits = [&](const std::string& line) {
    return metrics.horizontalAdvance(QString::fromStdString(line)) <= room;
  };
  const QString wrapped = QString::fromStdString(LastLineWrap(text, fits, doubled));
  if (auto* label = qobject_cast<QLabel*>(control))
    label->setText(wrapped);
  else if (auto* button = qobject_cast<QAbstractButton*>(control))
    button->setText(wrapped);
}

// Report.

CFittingOutputsReport::CFittingOutputsReport(QWidget* parent) : CPreferencePage("Report", parent) {
  auto* layout = new QVBoxLayout(this);
  produce_ = NewCheck(this, kProduceCheck, "Produce report files");
  layout->addWidget(produce_);
  layout->addWidget(Explanation(this,
                                "If checked, a report file will be stored for each fit, containing all parameters used, "
                                "and the best fit values of those fitted."));
  auto* group = NewGroup(this, "Format for report file");
  auto* groupLayout = new QGridLayout(group);
  format_ = new QButtonGroup(this);
  // The order of the entries is the stored format: 0 is rich text, 1 is plain text.
  const struct {
    int id;
    const char* text;
    const char* explanation;
  } formats[] = {
      {kRtfRadio, "Rich text format (.RTF)",
       "File includes bold and italic fonts, and special characters. Requires a word processor to view, edit or "
       "print."},
      {kPlainTextRadio, "Plain text",
       "File includes only standard ASCII characters. May be read easily by other programs."},
  };
  for (int i = 0; i < 2; ++i) {
    QRadioButton* radio = NewRadio(this, formats[i].id, formats[i].text);
    format_->addButton(radio, i);
    groupLayout->addWidget(radio, i, 0, Qt::AlignTop);
    groupLayout->addWidget(Explanation(this, formats[i].explanation), i, 1);
  }
  // The explanations take the spare width, which their wrapped text needs more than the buttons
  // do.
  groupLayout->setColumnStretch(1, 1);
  layout->addWidget(group);
  numberSeq_ = NewCheck(this, kNumberSequentiallyCheck, "Number sequentially");
  layout->addWidget(numberSeq_);
  layout->addWidget(Explanation(this,
                                "If checked, report files will be numbered sequentially; if not, successive fitting runs "
                                "will overwrite the previous report file"));
  multiFit_ = NewCheck(this, kMultiFitCheck, "Produce multi-fit text file");
  layout->addWidget(multiFit_);
  layout->addWidget(Explanation(this,
                                "If checked, an output file <control filename>_MultiFits.txt will be produced for "
                                "bootstrap / Monte Carlo fits."));
  layout->addStretch();
}

void CFittingOutputsReport::OnInitDialog() {
  RadioSet(format_, data.format);
  numberSeq_->setChecked(data.numberSequentially);
  produce_->setChecked(data.produce);
  multiFit_->setChecked(data.multiFit);
}

// There is no typed text to refuse, so the page can be left at any time.
bool CFittingOutputsReport::OnKillActive() {
  data.format = RadioRead(format_, data.format);
  data.numberSequentially = numberSeq_->isChecked();
  data.produce = produce_->isChecked();
  data.multiFit = multiFit_->isChecked();
  return true;
}

// conc(r).

CFittingOutputsConcR::CFittingOutputsConcR(QWidget* parent) : CPreferencePage("conc(r)", parent) {
  auto* layout = new QVBoxLayout(this);
  produce_ = NewCheck(this, kProduceCheck, "Produce concentration files during simulation");
  layout->addWidget(produce_);
  layout->addWidget(
      Explanation(this, "If checked, concentrations for every species will be output for each simulated scan."));
  layout->addWidget(Explanation(this, "This option is only effective for simulation, not for fitting."));
  auto* units = NewGroup(this, "Units");
  auto* unitsLayout = new QHBoxLayout(units);
  // Stored as 0 for g/L, 1 for mol/L and 2 for scan units.
  units_ = RadioGroup(this, unitsLayout,
                      {{kGramUnitsRadio, "g/L (mg/mL)"}, {kMolarUnitsRadio, "mol/L"}, {kScanUnitsRadio, "scan units"}});
  layout->addWidget(units);

  auto* grid = new QGridLayout;
  // Measured on a number in exponent form, so that a long radius still fits.
  const int boxWidth = QFontMetrics(font()).horizontalAdvance("0.000000E+00") + 12;
  start_ = NewEdit(this, kStartEdit);
  end_ = NewEdit(this, kEndEdit);
  frequency_ = NewEdit(this, kFrequencyEdit);
  spin_ = Named(new QSpinBox(this), kFrequencySpin);
  // Only its arrows show: the number is the box beside it.
  spin_->setFixedWidth(spin_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
  count_ = NewEdit(this, kCountEdit);
  count_->setReadOnly(true);
  count_->setStyleSheet("background-color: rgb(255, 255, 192);");
  for (QLineEdit* box : {start_, end_, frequency_, count_}) box->setFixedWidth(boxWidth);
  grid->addWidget(NewLabel(this, "Start at radius (default = meniscus)"), 0, 0);
  grid->addWidget(start_, 0, 1);
  grid->addWidget(NewLabel(this, "cm"), 0, 2);
  grid->addWidget(NewLabel(this, "End at radius (default = base)"), 1, 0);
  grid->addWidget(end_, 1, 1);
  grid->addWidget(NewLabel(this, "cm"), 1, 2);
  grid->addWidget(NewLabel(this, "Frequency of radial points (default = 1)"), 2, 0);
  auto* frequencyRow = new QHBoxLayout;
  frequencyRow->addWidget(frequency_);
  frequencyRow->addWidget(spin_);
  frequencyRow->addStretch();
  grid->addLayout(frequencyRow, 2, 1, 1, 2);
  grid->addWidget(count_, 3, 1);
  grid->addWidget(NewLabel(this, "radial points to be output"), 3, 2);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);
  layout->addStretch();

  // The spin button steps the frequency box it stands beside.
  connect(spin_, &QSpinBox::valueChanged, this, [this](int value) {
    // The box is written only when its text differs, which spares a needless round of change
    // signals.
    if (frequency_->text() != QString::number(value)) frequency_->setText(QString::number(value));
  });
  connect(frequency_, &QLineEdit::textChanged, this, [this] {
    // The spin button follows the typed text silently. Without the block, a number above its range
    // would be replaced while typing: with a maximum of 400, an entry of 500 would set the spin to
    // 400 and its signal would write 400 into the box.
    const QSignalBlocker blocker(spin_);
    // A text that is no frequency leaves the spin button where it was.
    spin_->setValue(ConcRFrequencyRead(TextOf(frequency_)).value_or(spin_->value()));
  });
  for (QLineEdit* box : {start_, end_, frequency_})
    connect(box, &QLineEdit::textChanged, this, [this] { RadialPointsShow(); });
}

// No meniscus or base is known here, so both are given as NO_VALUE.
void CFittingOutputsConcR::Load(const PreferenceSet& set) {
  data = ConcROutputLoad(set.concROutput, NO_VALUE, NO_VALUE, static_cast<int32_t>(kPreferencesGridPoints));
}

void CFittingOutputsConcR::OnInitDialog() {
  // The defaults are filled into a copy, so that data keeps NO_VALUE for a radius that was never
  // set and OnKillActive can still tell the two apart.
  ConcROutputPageData shown = data;
  ConcRDefaultsApply(shown);
  start_->setText(CompactNumberText(shown.r0));
  end_->setText(CompactNumberText(shown.r1));
  // Remembers the default text as shown, or stays empty when the record had a radius of its own.
  // OnKillActive compares the boxes with these texts.
  defaultStart_ = data.r0 == NO_VALUE ? start_->text() : QString();
  defaultEnd_ = data.r1 == NO_VALUE ? end_->text() : QString();
  produce_->setChecked(data.produce);
  RadioSet(units_, data.units);
  // The run's grid points may be 0, and the maximum must not fall below the minimum of 1.
  spin_->setRange(1, std::max(1, data.gridPoints));
  {
    const QSignalBlocker blocker(spin_);
    // The spin button holds the value to its range: a loaded 0 puts it at 1, while the box beside
    // it still shows 0.
    spin_->setValue(data.frequency);
  }
  frequency_->setText(QString::number(data.frequency));
  // Filling the boxes above has already set off their change signals. Until this flag is set
  // RadialPointsShow ignores them, so the count is not worked out from a half-filled page; the
  // call below then does it once.
  ready_ = true;
  RadialPointsShow();
}

// Works on a copy of data with the radii and frequency as typed, so that looking at the count
// stores nothing. The count is left blank when the frequency box is empty, when a radius cannot be
// read or when ConcRRadialPoints gives no number.
void CFittingOutputsConcR::RadialPointsShow() {
  if (!ready_) return;
  if (frequency_->text().trimmed().isEmpty()) {
    count_->clear();
    return;
  }
  ConcROutputPageData shown = data;
  const std::optional<double> r0 = ConcRRadiusRead(TextOf(start_));
  const std::optional<double> r1 = ConcRRadiusRead(TextOf(end_));
  shown.r0 = r0.value_or(NO_VALUE);
  shown.r1 = r1.value_or(NO_VALUE);
  shown.frequency = ConcRFrequencyRead(TextOf(frequency_)).value_or(0);
  const std::optional<int32_t> count = r0 && r1 ? ConcRRadialPoints(shown) : std::nullopt;
  count_->setText(count ? QString::number(*count) : QString());
}

bool CFittingOutputsConcR::OnKillActive() {
  // The frequency the page showed and the user left alone is kept as it came,
  // even one outside 1..9999 (a 0 from an older control file, which the
  // writer takes as 1).
  const bool frequencyShown = frequency_->text().trimmed() == QString::number(data.frequency);
  // A loaded 0 left as "0" is kept without being read, while a 5 changed to "0" goes through
  // ConcRFrequencyRead like any other entry.
  const std::optional<int32_t> frequency =
      frequencyShown ? std::optional<int32_t>(data.frequency) : ConcRFrequencyRead(TextOf(frequency_));
  if (!frequency) {
    Error(kConcRFrequencyRefused);
    frequency_->setFocus();
    return false;
  }
  // A radius that is no number is refused, naming its box, before anything is stored.
  const std::optional<double> start = ConcRRadiusRead(TextOf(start_));
  const std::optional<double> end = ConcRRadiusRead(TextOf(end_));
  if (!start || !end) {
    // When neither radius can be read, the start box is the one named and given the focus.
    Error(start ? kConcREndRefused : kConcRStartRefused);
    (start ? end_ : start_)->setFocus();
    return false;
  }
  // Storing begins only here, after the frequency and both radii have passed, so a refusal leaves
  // data as it was.
  data.frequency = *frequency;
  data.produce = produce_->isChecked();
  data.units = RadioRead(units_, data.units);
  // The default shown and left alone is the default, taken afresh from the
  // run the next time, as an emptied box is.
  const auto radius = [](QLineEdit* box, const QString& shownDefault, double value) {
    // Suppose the start was unset and the box shows the meniscus, 6.1: left alone it goes back to
    // NO_VALUE, and so does the same text typed again. A radius that came from the record has an
    // empty shownDefault and is stored as a number, even where it equals the meniscus.
    return !shownDefault.isEmpty() && box->text().trimmed() == shownDefault ? NO_VALUE : value;
  };
  data.r0 = radius(start_, defaultStart_, *start);
  data.r1 = radius(end_, defaultEnd_, *end);
  return true;
}

// conc(t).

CFittingOutputsConcT::CFittingOutputsConcT(QWidget* parent) : CPreferencePage("conc(t)", parent) {
  auto* layout = new QVBoxLayout(this);
  produce_ = NewCheck(this, kProduceCheck, "Output concentrations as function of time");
  layout->addWidget(produce_);
  layout->addWidget(Explanation(this,
                                "If checked, no fitting or simulation is performed; instead, a file containing the "
                                "concentrations of species during equilibration is stored. This feature is useful for "
                                "observing the kinetics of equilibration."));
  auto* units = NewGroup(this, "Units");
  auto* unitsLayout = new QHBoxLayout(units);
  // Stored as 0 for g/L and 1 for mol/L; this page offers no scan units.
  units_ = RadioGroup(this, unitsLayout, {{kGramUnitsRadio, "g/L (mg/mL)"}, {kMolarUnitsRadio, "mol/L"}});
  layout->addWidget(units);
  layout->addStretch();
}

void CFittingOutputsConcT::OnInitDialog() {
  produce_->setChecked(data.produce);
  RadioSet(units_, data.units);
}

// A unit index that matched no button on loading is kept as it came.
bool CFittingOutputsConcT::OnKillActive() {
  data.produce = produce_->isChecked();
  data.units = RadioRead(units_, data.units);
  return true;
}

// Log files.

namespace {

using LogId = CFittingOutputsLogs::ControlId;
// A switch's place here is its index in data.switches, and kLogTexts has to keep the same order.
constexpr int kLogIds[kLogSwitches] = {LogId::kGeneralLogCheck, LogId::kMinimisationLogCheck, LogId::kFStatLogCheck,
                                       LogId::kSymbolValuesCheck, LogId::kXmlLogCheck};
// The <> marks the place of the control file's base name, which OnInitDialog puts in once it is
// known.
constexpr const char* kLogTexts[kLogSwitches] = {
    "Output general log", "Output function minimization log", "Output F-statistics log",
    "Show all symbol values (useful for debugging equations)",
    "Output XML-formatted general log. The XML file name will be <>_LogNNN.txt."};
constexpr const char* kGeneralLogSizeTip =
    "The general log grows with every iteration and has no size limit: a long Monte Carlo or bootstrap run can write "
    "gigabytes. Should the disk fill up, the run stops and says so.";
// There are four notes for three logs, because the minimization log has a second one for the
// Levenberg-Marquardt file name.
constexpr int kExplanationIds[4] = {LogId::kGeneralLogNote, LogId::kMinimisationLogNote, LogId::kLmLogNote,
                                    LogId::kFStatLogNote};
constexpr const char* kExplanationTexts[4] = {
    "If checked, a log file is stored. This log shows some of the inputs, and the timings for each iteration of the "
    "Claverie procedure.\n\nThe log file name will be <>_LogNNN.txt.",
    "Show in detail the steps taken by the function minimization procedure. May be useful if the expected fit is not "
    "achieved.\n\nThe log file name will be <>_SimplexLogNNN.txt",
    "or\n<>_LMLogNNN.txt (for Levenberg-Marquardt minimization).",
    "Show details of each iteration in the calculations of confidence limits by F-statistics.\n\nThe log file name "
    "will be <>_FStatLogNNN.txt."};

}  // namespace

CFittingOutputsLogs::CFittingOutputsLogs(QWidget* parent) : CPreferencePage("Log files", parent) {
  auto* layout = new QVBoxLayout(this);
  // The boxes are made in index order but laid out in another: the symbol values and the XML log
  // stand under the general log.
  for (int i = 0; i < kLogSwitches; ++i) switches_[i] = NewCheck(this, kLogIds[i], kLogTexts[i]);
  for (int i = 0; i < 4; ++i) explanations_[i] = Explanation(this, kExplanationTexts[i], kExplanationIds[i]);
  layout->addWidget(switches_[kGeneralLog]);
  layout->addWidget(explanations_[0]);
  layout->addWidget(switches_[kSymbolValues]);
  layout->addWidget(switches_[kXmlLog]);
  layout->addWidget(switches_[kMinimisationLog]);
  layout->addWidget(explanations_[1]);
  layout->addWidget(explanations_[2]);
  layout->addWidget(switches_[kFStatLog]);
  layout->addWidget(explanations_[3]);
  layout->addStretch();
  // The log has no size limit of its own: say so where it is switched on.
  switches_[kGeneralLog]->setToolTip(Latin1Text(kGeneralLogSizeTip));
  // A click signal is not sent by setChecked, so OnInitDialog calls OnGeneralLog itself.
  connect(switches_[kGeneralLog], &QCheckBox::clicked, this, [this] { OnGeneralLog(); });
}

void CFittingOutputsLogs::OnInitDialog() {
  for (int i = 0; i < kLogSwitches; ++i) switches_[i]->setChecked(data.switches[i]);
  // Needs the general log's box already set, as it is by the loop above.
  OnGeneralLog();
  // The explanations wrap at their words; the check box cannot, so its last
  // line is broken when the control file's name makes it too wide.
  for (int i = 0; i < 4; ++i)
    explanations_[i]->setText(QString::fromStdString(BaseNameInsert(kExplanationTexts[i], data.baseName)));
  // Starts again from the constant text and not from the one on the button, so that opening the
  // page a second time does not wrap a text already broken.
  StaticTextLastLineWrap(BaseNameInsert(kLogTexts[kXmlLog], data.baseName), switches_[kXmlLog], true);
}

// The symbol values box is only disabled and keeps its check mark. OnKillActive reads it all the
// same, so the setting outlasts switching the general log off and on.
void CFittingOutputsLogs::OnGeneralLog() {
  switches_[kSymbolValues]->setEnabled(switches_[kGeneralLog]->isChecked());
}

bool CFittingOutputsLogs::OnKillActive() {
  for (int i = 0; i < kLogSwitches; ++i) data.switches[i] = switches_[i]->isChecked();
  return true;
}

}  // namespace brunvel
