// The Compressibility preference page.
#include "ui/preferences/preferences_compressibility.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>

#include "config/preference_table.h"
#include "ui/preferences/page_controls.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

using P = PreferenceValues;

// One kind of analysis: the title of its box, the identifiers of its controls, and the two
// preferences they edit. The binding, the constructor and OnInitDialog() all go through the same
// table, so a row's index means the same analysis everywhere, also in choices_, values_ and
// units_.
struct Row {
  const char* title;
  int radios[3];
  int edit;
  int label;
  // Pointers to members let one loop serve four differently named preferences; OnInitDialog() also
  // uses this one to set the choice directly.
  int32_t P::*choice;
  double P::*value;
  const char* choiceKey;
  const char* valueKey;
};
using CompressibilityPage = Preferences_Compressibility;
// A control's identifier is the first of its block plus the row: for velocity, row 3, the radios
// are 5670, 5674 and 5678 and the edit is 5526. The radio blocks are four apart, so a fifth row
// would get 5671 for its first radio, which is already the solvent radio of row 0.
constexpr Row kRowControls[Preferences_Compressibility::kRows] = {
    {"For dc/dt",
     {CompressibilityPage::kNoCompressibilityRadioFirst, CompressibilityPage::kSolventCompressibilityRadioFirst, CompressibilityPage::kOwnValueRadioFirst},
     CompressibilityPage::kValueEditFirst,
     CompressibilityPage::kUnitLabelFirst,
     &P::ComprChoiceDcdt,
     &P::ComprValueDcdt,
     "ComprChoiceDcdt",
     "ComprValueDcdt"},
    {"For WDA",
     {CompressibilityPage::kNoCompressibilityRadioFirst + 1, CompressibilityPage::kSolventCompressibilityRadioFirst + 1, CompressibilityPage::kOwnValueRadioFirst + 1},
     CompressibilityPage::kValueEditFirst + 1,
     CompressibilityPage::kUnitLabelFirst + 1,
     &P::ComprChoiceWDA,
     &P::ComprValueWDA,
     "ComprChoiceWDA",
     "ComprValueWDA"},
    {"For sedimentation equilibrium",
     {CompressibilityPage::kNoCompressibilityRadioFirst + 2, CompressibilityPage::kSolventCompressibilityRadioFirst + 2, CompressibilityPage::kOwnValueRadioFirst + 2},
     CompressibilityPage::kValueEditFirst + 2,
     CompressibilityPage::kUnitLabelFirst + 2,
     &P::ComprChoiceSE,
     &P::ComprValueSE,
     "ComprChoiceSE",
     "ComprValueSE"},
    {"For sedimentation velocity",
     {CompressibilityPage::kNoCompressibilityRadioFirst + 3, CompressibilityPage::kSolventCompressibilityRadioFirst + 3, CompressibilityPage::kOwnValueRadioFirst + 3},
     CompressibilityPage::kValueEditFirst + 3,
     CompressibilityPage::kUnitLabelFirst + 3,
     &P::ComprChoiceSV,
     &P::ComprValueSV,
     "ComprChoiceSV",
     "ComprValueSV"}};
// Text c belongs to radios[c] of a row and to button id c in its group.
constexpr const char* kChoiceTexts[3] = {"Do not use compressibility",
                                         "Use compressibility for the solvent specified in Experimental information",
                                         "Use this value for compressibility"};

// Each row's choice, and its value, shown and read only while the third
// choice is made.
const SettingsBinding<P>& CompressibilityBinding() {
  static const SettingsBinding<P> binding = [] {
    SettingsBinding<P> b;
    for (const Row& row : kRowControls) {
      // The position of the checked radio, 0 to 2, is what gets stored.
      b.Choice({row.radios[0], row.radios[1], row.radios[2]}, row.choice, row.choiceKey);
      b.Real(row.edit, row.value, row.valueKey).SwitchedBy(row.radios[2]);
    }
    return b;
  }();
  return binding;
}

}  // namespace

Preferences_Compressibility::Preferences_Compressibility(QWidget* parent)
    : CPreferencePage("Compressibility", parent), form_(*this, CompressibilityBinding(), PreferencesTable) {
  auto* layout = new QVBoxLayout(this);
  QLabel* notice = NewLabel(
      this,
      "For each type of analysis, choose the default method for dealing with solvent compressibility. The default "
      "will be used for each cell data file unless you use the Preprocessor's Experiment information window to "
      "override it.\n\nCompressibility is measured in units of 1/barye (Ba^-1); 1 barye = 1 dyne/cm². The "
      "compressibility of water at 20° C  and 1 atmosphere is 4.591×"
      "10^-11 Ba^-1.\n\nGrayed choices are not yet implemented in Brunvel.",
      kNoticeLabel);
  notice->setWordWrap(true);
  layout->addWidget(notice);
  for (int r = 0; r < kRows; ++r) {
    const Row& row = kRowControls[r];
    QGroupBox* group = NewGroup(this, row.title);
    auto* grid = new QGridLayout(group);
    choices_[r] = new QButtonGroup(this);
    for (int c = 0; c < 3; ++c) {
      QRadioButton* radio = NewRadio(group, row.radios[c], kChoiceTexts[c]);
      // The explicit id makes checkedId() return the choice itself, which RowEnable() compares
      // with 2. Ids assigned by Qt would be negative.
      choices_[r]->addButton(radio, c);
      grid->addWidget(radio, c, 0);
    }
    values_[r] = NewEdit(group, row.edit);
    values_[r]->setMaximumWidth(140);
    units_[r] = NewLabel(group, "1/Ba", row.label);
    // Grid row 2 is that of the third radio, whose value this is.
    grid->addWidget(values_[r], 2, 1);
    grid->addWidget(units_[r], 2, 2);
    grid->setColumnStretch(3, 1);
    // idClicked comes only from a user's click, not from a radio set by code, so OnInitDialog()
    // has to call RowEnable() itself. The row is captured by value because the loop variable is
    // gone when the click comes.
    connect(choices_[r], &QButtonGroup::idClicked, this, [this, r] { RowEnable(r); });
    layout->addWidget(group);
  }
  layout->addStretch();
}

void Preferences_Compressibility::Load(const PreferenceSet& set) { form_.Load(set); }

void Preferences_Compressibility::Store(PreferenceSet& set) const { form_.Store(set); }

void Preferences_Compressibility::OnInitDialog() {
  // Only "none" is implemented for dc/dt, WDA and equilibrium, and the
  // solvent's compressibility not yet for velocity.
  for (int r = 0; r < 3; ++r) {
    // Changes the page's copy and not just the display, and must come before Fill(). A loaded
    // choice of 2 is shown as 0, and 0 is what Store() then writes.
    form_.settings().*kRowControls[r].choice = 0;
    choices_[r]->button(1)->setEnabled(false);
    choices_[r]->button(2)->setEnabled(false);
  }
  // Velocity keeps its loaded choice; 0 and 2 remain open to the user.
  choices_[3]->button(1)->setEnabled(false);
  form_.Fill();
  // Needs the radios that Fill() has just set.
  for (int r = 0; r < kRows; ++r) RowEnable(r);
}

void Preferences_Compressibility::RowEnable(int row) {
  // With no radio checked the id is -1, so the edit and its unit are disabled then too.
  const bool own = choices_[row]->checkedId() == 2;
  values_[row]->setEnabled(own);
  units_[row]->setEnabled(own);
}

bool Preferences_Compressibility::OnKillActive() { return form_.Take(); }
