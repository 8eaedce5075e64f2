// The Compressibility preference page.
#include "ui/preferences/preferences_compressibility.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>

#include "ui/preferences/page_controls.h"
#include "util/value_text_formats.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

struct Row {
  const char* title;
  int radios[3];
  int edit;
  int label;
};
constexpr Row kRowControls[Preferences_Compressibility::kRows] = {
    {"For dc/dt", {5667, 5671, 5675}, 5523, 5691},
    {"For WDA", {5668, 5672, 5676}, 5524, 5692},
    {"For sedimentation equilibrium", {5669, 5673, 5677}, 5525, 5693},
    {"For sedimentation velocity", {5670, 5674, 5678}, 5526, 5694}};
constexpr const char* kChoiceTexts[3] = {"Do not use compressibility",
                                         "Use compressibility for the solvent specified in Experimental information",
                                         "Use this value for compressibility"};

}  // namespace

Preferences_Compressibility::Preferences_Compressibility(QWidget* parent)
    : CPreferencePage("Compressibility", parent) {
  auto* layout = new QVBoxLayout(this);
  QLabel* notice = NewLabel(
      this,
      "For each type of analysis, choose the default method for dealing with solvent compressibility. The default "
      "will be used for each cell data file unless you use the Preprocessor's Experiment information window to "
      "override it.\n\nCompressibility is measured in units of 1/barye (Ba^-1); 1 barye = 1 dyne/cm\xC2\xB2. The "
      "compressibility of water at 20\xC2\xB0 C  and 1 atmosphere is 4.591\xC3\x97"
      "10^-11 Ba^-1.\n\nGrayed choices are not yet implemented in Brunvel.",
      3309);
  notice->setWordWrap(true);
  layout->addWidget(notice);
  for (int r = 0; r < kRows; ++r) {
    const Row& row = kRowControls[r];
    QGroupBox* group = NewGroup(this, row.title);
    auto* grid = new QGridLayout(group);
    choices_[r] = new QButtonGroup(this);
    for (int c = 0; c < 3; ++c) {
      QRadioButton* radio = NewRadio(group, row.radios[c], kChoiceTexts[c]);
      choices_[r]->addButton(radio, c);
      grid->addWidget(radio, c, 0);
    }
    values_[r] = NewEdit(group, row.edit);
    values_[r]->setMaximumWidth(140);
    units_[r] = NewLabel(group, "1/Ba", row.label);
    grid->addWidget(values_[r], 2, 1);
    grid->addWidget(units_[r], 2, 2);
    grid->setColumnStretch(3, 1);
    connect(choices_[r], &QButtonGroup::idClicked, this, [this, r] { RowEnable(r); });
    layout->addWidget(group);
  }
  layout->addStretch();
}

void Preferences_Compressibility::Load(const PreferenceSet& set) {
  choice[0] = set.ComprChoiceDcdt;
  value[0] = set.ComprValueDcdt;
  choice[1] = set.ComprChoiceWDA;
  value[1] = set.ComprValueWDA;
  choice[2] = set.ComprChoiceSE;
  value[2] = set.ComprValueSE;
  choice[3] = set.ComprChoiceSV;
  value[3] = set.ComprValueSV;
}

void Preferences_Compressibility::Store(PreferenceSet& set) const {
  set.ComprChoiceDcdt = choice[0];
  set.ComprValueDcdt = value[0];
  set.ComprChoiceWDA = choice[1];
  set.ComprValueWDA = value[1];
  set.ComprChoiceSE = choice[2];
  set.ComprValueSE = value[2];
  set.ComprChoiceSV = choice[3];
  set.ComprValueSV = value[3];
}

void Preferences_Compressibility::OnInitDialog() {
  // Only "none" is implemented for dc/dt, WDA and equilibrium, and the
  // solvent's compressibility not yet for velocity.
  for (int r = 0; r < 3; ++r) {
    choice[r] = 0;
    choices_[r]->button(1)->setEnabled(false);
    choices_[r]->button(2)->setEnabled(false);
  }
  choices_[3]->button(1)->setEnabled(false);
  for (int r = 0; r < kRows; ++r) {
    if (QAbstractButton* button = choices_[r]->button(choice[r])) button->setChecked(true);
    if (choice[r] == 2) TextSet(values_[r], DoubleTextCompact6(value[r]));
    RowEnable(r);
  }
}

void Preferences_Compressibility::RowEnable(int row) {
  const bool own = choices_[row]->checkedId() == 2;
  values_[row]->setEnabled(own);
  units_[row]->setEnabled(own);
}

bool Preferences_Compressibility::OnKillActive() {
  for (int r = 0; r < kRows; ++r) {
    choice[r] = choices_[r]->checkedId();
    if (choice[r] == 2) value[r] = TextToDouble(TextOf(values_[r]));
  }
  return true;
}
