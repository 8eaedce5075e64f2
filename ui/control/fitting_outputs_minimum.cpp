// The minimum-file page: its controls, their enabling and the example name.
#include "ui/control/fitting_outputs_minimum.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/fit/report/scan_pair_number.h"
#include "ui/preferences/page_controls.h"

namespace brunvel {

using namespace pages;

namespace {

using MinimumPageId = CFittingOutputsMinimum::ControlId;
// Edits the minimum-file settings through one working copy, data_. SettingsLoad fills it,
// OnInitDialog shows it in the controls, OnKillActive reads the controls back and SettingsStore
// writes it out; Load and Store take the same path for the preferences. In data_.schedule, entries
// 0 to 11 are the twelve schedule boxes, 12 is the chosen radio button, 13 the every-nth number
// and 14 the largest count. The order of the radio ids here therefore fixes the stored choice, 0
// to 3, which ScheduleEnable also takes to decide which boxes can be typed in.
constexpr int kChoiceIds[4] = {MinimumPageId::kAllPairsRadio, MinimumPageId::kEveryNthRadio, MinimumPageId::kUniformRadio, MinimumPageId::kSelectedRadio};
// The first four head the columns and the last three name the rows of the three by four schedule
// grid.
constexpr const char* kScheduleLabels[7] = {"Start", "End", "Show", "Skip", "Early", "Mid", "Late"};
constexpr const char* kPreferencesControlPath = "<control file name>.abc";

// The example box is given HTML, so the name has to be escaped: the angle brackets of the
// preferences' placeholder path would otherwise be taken for a tag and not shown.
QString Html(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

}  // namespace

CFittingOutputsMinimum::CFittingOutputsMinimum(QWidget* parent) : CPreferencePage("Minima", parent) {
  auto* layout = new QVBoxLayout(this);

  produce_ = NewCheck(this, kProduceCheck, "Produce concentration files at minima");
  produce_->setToolTip(
      "If checked, concentrations will be output every time a new \"best fit\" (e g, minimum standard deviation) is "
      "found. Only the latest file for a fit is kept.");
  layout->addWidget(produce_);

  auto* top = new QHBoxLayout;
  auto* units = NewGroup(this, "Units for concentrations");
  auto* unitsLayout = new QVBoxLayout(units);
  // The position in this array is the value kept in data_.units: 0 for g/L, 1 for mol/L.
  units_ = {NewRadio(units, kGramUnitsRadio, "g/L (mg/mL)"), NewRadio(units, kMolarUnitsRadio, "mol/L")};
  auto* unitsGroup = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    unitsGroup->addButton(units_[i], i);
    unitsLayout->addWidget(units_[i]);
  }
  units->setEnabled(false);  // minimum files are written in one unit
  top->addWidget(units);

  auto* naming = new QVBoxLayout;
  numberSeq_ = NewCheck(this, kNumberSequentiallyCheck, "Number sequentially");
  numberSeq_->setToolTip(
      "If unchecked, each minimum file will overwrite previous fits from the same control file.\n\nIf checked, minimum "
      "files will be numbered to correspond to the current fit.\n\nIn either case, only the most recent (i e, best "
      "fit) minimum file from a fit is kept.");
  naming->addWidget(numberSeq_);
  naming->addWidget(NewLabel(this, "Minimum files named as"));
  example_ = Named(new QTextEdit(this), kExampleText);
  example_->setReadOnly(true);
  // Two text lines high, because FileNameExampleShow may break a long name into two.
  example_->setFixedHeight(QFontMetrics(example_->font()).lineSpacing() * 2 + 12);
  example_->setStyleSheet("background-color: rgb(255, 255, 192);");
  naming->addWidget(example_);
  naming->addWidget(NewLabel(this, "rr = run (cell) number        nnn=sequence"));
  top->addLayout(naming, 1);
  layout->addLayout(top);

  brief_ = NewCheck(this, kBriefFormCheck, "Brief form of minimum files");
  brief_->setToolTip(
      "If checked, minimum files will contain only header and best-fit parameter values, and dc/dt if selected "
      "above.\n\nIf unchecked, minimum files will contain observed, calculated, and residual for all points in scans "
      "chosen below.");

  includeDcdt_ = NewCheck(this, kIncludeDcdtCheck, "Include dc/dt for all species for selected scan pairs");
  includeDcdt_->setToolTip(
      "If checked, concentration differences for all species, for the specified scan pairs, will be included in the "
      "files");
  layout->addWidget(includeDcdt_);
  auto* pairs = new QHBoxLayout;
  first_ = NewCheck(this, kFirstPairCheck, "First");
  last_ = NewCheck(this, kLastPairCheck, "Last");
  middle_ = NewCheck(this, kMiddlePairCheck, "Middle");
  for (QCheckBox* box : {first_, last_, middle_}) pairs->addWidget(box);
  pairs->addWidget(NewLabel(this, "Also, the pair with the lower scan number"));
  for (int i = 0; i < 3; ++i) {
    // The three boxes have consecutive identifiers from kExplicitPairFirst, 3337 to 3339.
    explicit_[i] = NewEdit(this, kExplicitPairFirst + i);
    explicit_[i]->setMaxLength(10);
    explicit_[i]->setFixedWidth(QFontMetrics(explicit_[i]->font()).horizontalAdvance("00000") + 12);
    pairs->addWidget(explicit_[i]);
  }
  pairs->addStretch();
  layout->addLayout(pairs);
  layout->addWidget(NewLabel(this, "Here, scan numbers are 1 - n/2, counting only the scans to be fitted."));
  // Made before the dc/dt controls but placed below them: the layout sets the position, while Qt's
  // default tab order follows creation.
  layout->addWidget(brief_);

  choiceLabel_ = NewLabel(this, "Scan pairs to include in minimum files", kChoiceLabel);
  layout->addWidget(choiceLabel_);
  auto* grid = new QGridLayout;
  choice_ = new QButtonGroup(this);
  // The third button has no text of its own, since the largest-count box and its label stand
  // beside it in the same grid row.
  const char* choiceTexts[4] = {"All", "First, last, every nth", "", "Selected - - - - - - >"};
  for (int i = 0; i < 4; ++i) {
    choiceRadios_[i] = NewRadio(this, kChoiceIds[i], choiceTexts[i]);
    choice_->addButton(choiceRadios_[i], i);
    // The buttons start at grid row 1 because row 0 holds the schedule's column headings.
    grid->addWidget(choiceRadios_[i], i + 1, 0);
  }
  const int boxWidth = QFontMetrics(font()).horizontalAdvance("2N/33+100") + 12;
  everyNth_ = NewEdit(this, kEveryNthEdit);
  largest_ = NewEdit(this, kUniformCountEdit);
  for (QLineEdit* box : {everyNth_, largest_}) {
    box->setMaxLength(10);
    box->setFixedWidth(boxWidth);
  }
  grid->addWidget(everyNth_, 2, 1);
  auto* uniform = new QHBoxLayout;
  uniform->addWidget(largest_);
  uniformLabel_ = NewLabel(this, "No more than this, distributed uniformly", kUniformLabel);
  uniform->addWidget(uniformLabel_);
  grid->addLayout(uniform, 3, 1);
  for (int i = 0; i < 7; ++i) scheduleLabels_[i] = NewLabel(this, kScheduleLabels[i], kScheduleLabelFirst + i);
  for (int column = 0; column < 4; ++column) grid->addWidget(scheduleLabels_[column], 0, 3 + column, Qt::AlignCenter);
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(scheduleLabels_[4 + row], 1 + row, 2, Qt::AlignRight);
    for (int column = 0; column < 4; ++column) {
      // Row and column give one index for both the identifier and the array: row 2, column 3 is 2
      // * 4 + 3 = 11, so identifier 3732 and schedule_[11]. OnInitDialog and OnKillActive rely on
      // this order to match the boxes with data_.schedule.
      QLineEdit* box = NewEdit(this, kScheduleFirst + row * 4 + column);
      box->setMaxLength(10);
      box->setFixedWidth(boxWidth);
      schedule_[row * 4 + column] = box;
      grid->addWidget(box, 1 + row, 3 + column);
    }
  }
  grid->setColumnStretch(7, 1);
  layout->addLayout(grid);
  layout->addStretch();

  // The clicked signal comes from the user's action and not from setChecked, so OnInitDialog has
  // to call FileNameExampleShow and OnBriefForm itself.
  connect(numberSeq_, &QCheckBox::clicked, this, [this] { FileNameExampleShow(); });
  connect(brief_, &QCheckBox::clicked, this, [this] { OnBriefForm(); });
  connect(choiceRadios_[0], &QRadioButton::clicked, this, [this] { OnScheduleAll(); });
  for (int k = 1; k < 4; ++k) connect(choiceRadios_[k], &QRadioButton::clicked, this, [this, k] { ScheduleEnable(k); });
}

// Changes data_ and no control, so it has to run before OnInitDialog to be seen on the page.
void CFittingOutputsMinimum::SettingsLoad(const OUTPUTSWITCHTYPE& record, const std::string& controlPath,
                                          int32_t dcdtCount, const int32_t* dcdtList,
                                          const std::array<int32_t, 16>& schedule) {
  data_ = MinimumOutputSettingsLoad(record, controlPath, dcdtCount, dcdtList, schedule);
}

void CFittingOutputsMinimum::SettingsStore(OUTPUTSWITCHTYPE& record, int32_t& dcdtCount, int32_t* dcdtList,
                                           std::array<int32_t, 16>& schedule) const {
  MinimumOutputSettingsStore(data_, record, dcdtCount, dcdtList, schedule);
}

// The preferences have no control file and no dc/dt list, so a placeholder path and an empty list
// stand in. The set's array must not be longer than the 16 entries of the local one.
void CFittingOutputsMinimum::Load(const PreferenceSet& set) {
  std::array<int32_t, 16> schedule{};
  std::copy(std::begin(set.minScanPairPrint), std::end(set.minScanPairPrint), schedule.begin());
  SettingsLoad(set.minOutput, kPreferencesControlPath, 0, nullptr, schedule);
}

void CFittingOutputsMinimum::Store(PreferenceSet& set) const {
  std::array<int32_t, 16> schedule{};
  // SettingsStore wants somewhere to put the dc/dt list; the preferences do not keep it, so count
  // and list are dropped on return.
  int32_t count = 0;
  int32_t list[kMinimumDcdtCapacity] = {};
  SettingsStore(set.minOutput, count, list, schedule);
  std::copy(schedule.begin(), schedule.end(), std::begin(set.minScanPairPrint));
  // The full 16 entries are counted, whichever choice is active.
  set.minScanPairPrintCount = static_cast<int32_t>(schedule.size());
}

void CFittingOutputsMinimum::OnInitDialog() {
  produce_->setChecked(data_.produce);
  // A unit outside 0 and 1 checks neither button, and ChecksRead then reads it as 0, g/L.
  if (data_.units >= 0 && data_.units < 2) units_[static_cast<size_t>(data_.units)]->setChecked(true);
  numberSeq_->setChecked(data_.numberSequentially);
  brief_->setChecked(data_.brief);
  includeDcdt_->setChecked(data_.includeDcdt);
  first_->setChecked(data_.first);
  last_->setChecked(data_.last);
  middle_->setChecked(data_.middle);
  // Zero or less means no pair and shows as an empty box.
  for (size_t i = 0; i < explicit_.size(); ++i)
    explicit_[i]->setText(data_.explicitPairs[i] > 0 ? QString::number(data_.explicitPairs[i]) : QString());
  FileNameExampleShow();
  // A choice outside the four shows as "All", as the writer treats it.
  const int choice = data_.schedule[12] >= 0 && data_.schedule[12] < 4 ? data_.schedule[12] : 0;
  choiceRadios_[static_cast<size_t>(choice)]->setChecked(true);
  everyNth_->setText(QString::number(data_.schedule[13]));
  largest_->setText(QString::number(data_.schedule[14]));
  // Only the twelve box entries go through the scan pair format; the choice, the every-nth number
  // and the largest count were shown above as plain numbers.
  for (size_t i = 0; i < schedule_.size(); ++i) {
    std::string text;
    ScanPairNumberFormat(data_.schedule[i], &text);
    schedule_[i]->setText(QString::fromStdString(text));
  }
  // Comes after the brief box and the radio button are set, because it works out the enabling from
  // both.
  OnBriefForm();
}

// The group's checkedId is -1 with nothing checked, which becomes 0, "All".
int CFittingOutputsMinimum::ChoiceIndex() const { return std::max(choice_->checkedId(), 0); }

void CFittingOutputsMinimum::ChecksRead() {
  data_.produce = produce_->isChecked();
  data_.units = units_[1]->isChecked() ? 1 : 0;
  data_.numberSequentially = numberSeq_->isChecked();
  data_.brief = brief_->isChecked();
  data_.includeDcdt = includeDcdt_->isChecked();
  data_.first = first_->isChecked();
  data_.last = last_->isChecked();
  data_.middle = middle_->isChecked();
  data_.schedule[12] = ChoiceIndex();
}

// Returns false, with data_ unchanged, when a text is refused. The texts are therefore read into a
// copy that replaces data_ only once they have been accepted.
bool CFittingOutputsMinimum::OnKillActive() {
  MinimumOutputTexts texts;
  for (size_t i = 0; i < explicit_.size(); ++i) texts.explicitPairs[i] = TextOf(explicit_[i]);
  for (size_t i = 0; i < schedule_.size(); ++i) texts.schedule[i] = TextOf(schedule_[i]);
  texts.everyNth = TextOf(everyNth_);
  texts.largestCount = TextOf(largest_);
  MinimumOutputPageData read = data_;
  // The brief switch and the choice go into the copy first, so that the texts are read against
  // what the page shows now and not against what was loaded.
  read.brief = brief_->isChecked();
  read.schedule[12] = ChoiceIndex();
  if (const std::optional<std::string> refusal = MinimumOutputTextsRead(texts, read)) {
    Error(*refusal);
    return false;
  }
  data_ = read;
  // Has to follow the assignment: the copy still carries the other check boxes as loaded and would
  // overwrite them.
  ChecksRead();
  return true;
}

// Rebuilds the example from the stored path and the box as it stands. The fixed tail is cut off by
// its length and put back in colour, so the name has to end in exactly that tail. For
// "abc_rrMinnnn.txt", 16 characters less 13 leaves the base "abc".
void CFittingOutputsMinimum::FileNameExampleShow() {
  const bool numbered = numberSeq_->isChecked();
  std::string name = MinimumFileExampleName(data_.controlPath, numbered);
  const QString blue = "<b><font color=\"#0000ff\">rr</font></b>";
  QString html;
  if (numbered) {
    // base + "_rrMinnnn.txt": "rr" blue, the sequence "nnn" red.
    const std::string base = name.substr(0, name.size() - std::string("_rrMinnnn.txt").size());
    html = Html(base) + "_" + blue + "Min<b><font color=\"#ff0000\">nnn</font></b>.txt";
    // The width left for text, less 8 pixels to spare.
    const int room = example_->viewport()->width() - 8;
    if (QFontMetrics(example_->font()).horizontalAdvance(QString::fromStdString(name)) > room && !base.empty()) {
      // Broken at half its length; a break inside the coloured tail keeps the colours on the second line.
      const size_t half = std::min(name.size() / 2, base.size());
      // The ampersand ends the first line as a sign that the name goes on. With a base of 40
      // characters the name has 53, so the break falls after 26; with a base of 10 the name has 23
      // and half is 11, which is held to 10, so the break comes just before the tail.
      html = Html(base.substr(0, half)) + " &amp;<br>" + Html(base.substr(half)) + "_" + blue +
             "Min<b><font color=\"#ff0000\">nnn</font></b>.txt";
    }
  } else {
    const std::string base = name.substr(0, name.size() - std::string("_rr.min").size());
    html = Html(base) + "_" + blue + ".min";
  }
  example_->setHtml(html);
}

// The brief form passes 0 to shut all the boxes but leaves the radio button checked, so that
// unchecking it brings the earlier choice back.
void CFittingOutputsMinimum::OnBriefForm() {
  const bool brief = brief_->isChecked();
  choiceLabel_->setEnabled(!brief);
  uniformLabel_->setEnabled(!brief);
  for (QRadioButton* radio : choiceRadios_) radio->setEnabled(!brief);
  ScheduleEnable(brief ? 0 : ChoiceIndex());
}

// Changes the enabling alone; the texts in the disabled boxes stay and are still read by
// OnKillActive.
void CFittingOutputsMinimum::ScheduleEnable(int choice) {
  everyNth_->setEnabled(choice == 1);
  largest_->setEnabled(choice == 2);
  for (QLineEdit* box : schedule_) box->setEnabled(choice == 3);
  for (QLabel* label : scheduleLabels_) label->setEnabled(choice == 3);
}

// Empties the twelve schedule boxes but not the every-nth and largest-count ones. It runs on a
// click, so a page that opens on "All" still shows its stored schedule, disabled.
void CFittingOutputsMinimum::OnScheduleAll() {
  ScheduleEnable(0);
  for (QLineEdit* box : schedule_) box->clear();
}

}  // namespace brunvel
