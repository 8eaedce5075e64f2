// The Quorbin preference page.
#include "ui/preferences/preference_quorbin.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/preferences/page_controls.h"
#include "ui/controls/colour_button.h"
#include "util/value_text_formats.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

constexpr COLORREF RGB(int red, int green, int blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}

struct PlotButton {
  int id;
  const char* caption;
  COLORREF face;
};
// Plot windows 1 and 2 (six curves), then plot window 3 (four).
constexpr PlotButton kButtons[10] = {
    {3159, "w", RGB(255, 0, 0)},   {3160, "n", RGB(0, 0, 255)},   {3161, "Y1", RGB(128, 64, 64)},
    {3162, "Y2", RGB(128, 0, 255)}, {3163, "z", RGB(0, 255, 0)},   {3164, "z+1", RGB(255, 128, 0)},
    {3176, "Hy", RGB(0, 0, 0)},     {3177, "z", RGB(0, 255, 0)},   {3178, "w", RGB(255, 0, 0)},
    {3179, "z+1", RGB(255, 128, 0)}};

// Latches buttons first..first+count-1 from the decimal digits of value, the
// last button from the last digit.
void DigitsShow(CClrButton* const* buttons, int count, int32_t value) {
  for (int k = count - 1; k >= 0; --k) {
    buttons[k]->CheckSet(value % 10 > 0);
    value /= 10;
  }
}
int32_t DigitsRead(CClrButton* const* buttons, int count) {
  int32_t value = 0;
  for (int k = 0; k < count; ++k) value = value * 10 + (buttons[k]->CheckGet() ? 1 : 0);
  return value;
}

QLabel* CentredNote(QWidget* parent, const char* text, int id) {
  QLabel* note = NewLabel(parent, text, id);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignCenter);
  note->setAutoFillBackground(true);
  return note;
}

}  // namespace

CPreferenceQuorbin::CPreferenceQuorbin(QWidget* parent) : CPreferencePage("Quorbin", parent) {
  auto* layout = new QGridLayout(this);
  QFont titleFont = font();
  titleFont.setBold(true);
  titleFont.setPixelSize(20);
  QFont buttonFont = font();
  buttonFont.setBold(true);
  buttonFont.setPixelSize(16);

  auto column = [&](int plotId, int sigmaId, int first, int count) {
    auto* box = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    QLabel* plot = NewLabel(this, "Plot", plotId);
    plot->setFont(titleFont);
    // The Greek sigma in place of a symbol font's "s".
    QLabel* sigma = NewLabel(this, "\xCF\x83", sigmaId);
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
  layout->addLayout(column(3166, 3165, 0, 6), 0, 0, 3, 1);
  layout->addLayout(column(3174, 3175, 6, 4), 0, 1, 3, 1);

  auto* options = new QVBoxLayout;
  errorBars_ = NewCheck(this, 3188, "Show error bars");
  options->addWidget(errorBars_);
  QGroupBox* fitGroup = NewGroup(this, "Fit data to");
  auto* fitLayout = new QHBoxLayout(fitGroup);
  fitDegree_ = new QButtonGroup(this);
  fitDegree_->addButton(NewRadio(fitGroup, 3155, "Quadratics"), 0);
  fitDegree_->addButton(NewRadio(fitGroup, 3156, "Cubics"), 1);
  for (QAbstractButton* b : fitDegree_->buttons()) fitLayout->addWidget(b);
  options->addWidget(fitGroup);
  QGroupBox* minimumGroup = NewGroup(this, "Minimum for fit");
  auto* minimumLayout = new QGridLayout(minimumGroup);
  points_ = NewEdit(minimumGroup, 3190);
  range_ = NewEdit(minimumGroup, 3191);
  minimumLayout->addWidget(NewLabel(minimumGroup, "# points"), 0, 0);
  minimumLayout->addWidget(points_, 0, 1);
  minimumLayout->addWidget(NewLabel(minimumGroup, "Range of data"), 1, 0);
  minimumLayout->addWidget(range_, 1, 1);
  options->addWidget(minimumGroup);

  QLabel* scaleNote = CentredNote(this, "Scale to be used for plotting the input data", 3201);
  options->addWidget(scaleNote);
  auto* scaleRow = new QHBoxLayout;
  inputScale_ = new QButtonGroup(this);
  inputScale_->addButton(NewRadio(this, 3170, "log"), 0);
  inputScale_->addButton(NewRadio(this, 3171, "linear"), 1);
  for (QAbstractButton* b : inputScale_->buttons()) scaleRow->addWidget(b);
  options->addLayout(scaleRow);

  QLabel* sigmaNote = CentredNote(
      this,
      "The limits to be used for sigma in the 2-species plots. Leaving them blank means Quorbin will scale the data "
      "automatically.",
      3200);
  options->addWidget(sigmaNote);
  auto* limits = new QHBoxLayout;
  min_ = NewEdit(this, 3172);
  max_ = NewEdit(this, 3173);
  limits->addWidget(NewLabel(this, "min"));
  limits->addWidget(min_);
  limits->addWidget(NewLabel(this, "max"));
  limits->addWidget(max_);
  options->addLayout(limits);
  options->addStretch();
  layout->addLayout(options, 0, 2, 3, 1);

  QLabel* defaultsNote = CentredNote(this,
                                     "These are the default values that will be filled in when you start Quorbin. You "
                                     "can change them on the Quorbin screen.",
                                     3199);
  layout->addWidget(defaultsNote, 3, 0, 1, 3);
  layout->setColumnStretch(2, 1);
}

void CPreferenceQuorbin::Load(const PreferenceSet& set) {
  QuorbinButtons12 = set.QuorbinButtons12;
  QuorbinButtons3 = set.QuorbinButtons3;
  QuorbinErrorBars = set.QuorbinErrorBars;
  QuorbinLog = set.QuorbinLog;
  QuorbinMin = set.QuorbinMin;
  QuorbinMax = set.QuorbinMax;
  QuorbinFitDegree = set.QuorbinFitDegree;
  QuorbinNPoints = set.QuorbinNPoints;
  QuorbinRange = set.QuorbinRange;
}

void CPreferenceQuorbin::Store(PreferenceSet& set) const {
  set.QuorbinButtons12 = QuorbinButtons12;
  set.QuorbinButtons3 = QuorbinButtons3;
  set.QuorbinErrorBars = QuorbinErrorBars;
  set.QuorbinLog = QuorbinLog;
  set.QuorbinMin = QuorbinMin;
  set.QuorbinMax = QuorbinMax;
  set.QuorbinFitDegree = QuorbinFitDegree;
  set.QuorbinNPoints = QuorbinNPoints;
  set.QuorbinRange = QuorbinRange;
}

void CPreferenceQuorbin::OnInitDialog() {
  // The notes stand on the light green of the panels.
  for (int id : {3199, 3200, 3201}) {
    QLabel* note = findChild<QLabel*>(QString::number(id));
    QPalette palette = note->palette();
    palette.setColor(QPalette::Window, QColorOf(static_cast<COLORREF>(thePreferences.panelColours[3])));
    palette.setColor(QPalette::WindowText, Qt::black);
    note->setPalette(palette);
  }
  DigitsShow(plotButtons_, 6, QuorbinButtons12);
  DigitsShow(plotButtons_ + 6, 4, QuorbinButtons3);
  TextSet(min_, DoubleTextCompact6(QuorbinMin));
  TextSet(max_, DoubleTextCompact6(QuorbinMax));
  TextSet(points_, IntText(QuorbinNPoints, false));
  TextSet(range_, DoubleTextCompact6(QuorbinRange));
  inputScale_->button(QuorbinLog ? 0 : 1)->setChecked(true);
  fitDegree_->button(QuorbinFitDegree == 2 ? 0 : 1)->setChecked(true);
  errorBars_->setChecked(QuorbinErrorBars);
}

bool CPreferenceQuorbin::OnKillActive() {
  QuorbinButtons12 = DigitsRead(plotButtons_, 6);
  QuorbinButtons3 = DigitsRead(plotButtons_ + 6, 4);
  QuorbinMin = TextToDouble(TextOf(min_));
  QuorbinMax = TextToDouble(TextOf(max_));
  QuorbinLog = inputScale_->checkedId() == 0;
  QuorbinNPoints = CStringToInt(TextOf(points_));
  QuorbinRange = TextToDouble(TextOf(range_));
  QuorbinFitDegree = fitDegree_->checkedId() != 0 ? 3 : 2;
  QuorbinErrorBars = errorBars_->isChecked();
  return true;
}
