// The simulation defaults page.
#include "ui/preferences/preference_simulating.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>

#include "ui/preferences/page_controls.h"
#include "util/value_text_formats.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// The double fields: edit, label, digits shown.
struct DoubleField {
  int id;
  const char* label;
  int digits;
};
constexpr DoubleField kDoubles[] = {{5523, "Meniscus", 4},       {5524, "Base", 4},
                                    {5525, "Scan interval", 4},  {5527, "Speed, RPM", 5},
                                    {5528, "Signal", 6},         {5529, "Radius", 6},
                                    {3023, "", 4},               {3024, "", 4}};

// The longest valid decimal integer after leading white space; 0 when there is none.
int32_t IntegerPrefix(const std::string& text) { return DecimalValue(text); }

}  // namespace

CPreferenceSimulating::CPreferenceSimulating(QWidget* parent) : CPreferencePage("Simulating", parent) {
  auto* layout = new QVBoxLayout(this);
  for (auto [id, text] :
       {std::pair{3605,
                  "Output a cell data file (*.abr), setting the base, meniscus and range to fit automatically (these "
                  "can be changed using the Preprocessor)"},
        std::pair{3604, "Output individual scan files (*.IPS, *.RAS, etc)"},
        std::pair{3606,
                  "Output a prototype control file (*.abc), which can be used to fit the simulated data. If you choose "
                  "this, you probably also want to select \"Output a cell data file\"."}}) {
    QCheckBox* check = NewCheck(this, id, text);
    layout->addWidget(check);
  }
  QGroupBox* exists = NewGroup(this, "If the output cell data file exists");
  auto* existsLayout = new QVBoxLayout(exists);
  exists_ = new QButtonGroup(this);
  int index = 0;
  for (auto [id, text] : {std::pair{6080, "Ask each time"},
                          std::pair{6079, "Keep the existing file, and number the new file"},
                          std::pair{3421, "Overwrite the existing file"}}) {
    QRadioButton* radio = NewRadio(exists, id, text);
    exists_->addButton(radio, index++);
    existsLayout->addWidget(radio);
  }
  layout->addWidget(exists);

  notice_ = NewLabel(this,
                     " The defaults for new control files can are a Preference setting;\n they are not applicable for "
                     "individual control files.",
                     6132);
  NoticeLook(notice_);
  layout->addWidget(notice_);

  defaults_ = NewGroup(this, "Default conditions of simulated runs");
  auto* grid = new QGridLayout(defaults_);
  runType_ = new QButtonGroup(this);
  runType_->addButton(NewRadio(defaults_, 6115, "Velocity"), 0);
  runType_->addButton(NewRadio(defaults_, 6116, "Equilibrium"), 1);
  optics_ = new QButtonGroup(this);
  optics_->addButton(NewRadio(defaults_, 1397, "Interference"), 0);
  optics_->addButton(NewRadio(defaults_, 1399, "Absorbance"), 1);
  grid->addWidget(runType_->button(0), 0, 0);
  grid->addWidget(runType_->button(1), 0, 1);
  grid->addWidget(optics_->button(0), 0, 2);
  grid->addWidget(optics_->button(1), 0, 3);
  int row = 1;
  for (int k = 0; k < 4; ++k) {
    grid->addWidget(NewLabel(defaults_, kDoubles[k].label), row + k / 2, 2 * (k % 2));
    grid->addWidget(NewEdit(defaults_, kDoubles[k].id), row + k / 2, 2 * (k % 2) + 1);
  }
  row += 2;
  grid->addWidget(NewLabel(defaults_, "Total scans"), row, 0);
  grid->addWidget(NewEdit(defaults_, 1393), row, 1);
  grid->addWidget(NewLabel(defaults_, "Output grid size"), row, 2);
  grid->addWidget(NewEdit(defaults_, 5532), row, 3);
  ++row;
  grid->addWidget(NewLabel(defaults_, "Noise std dev for"), row++, 0, 1, 4);
  for (int k = 4; k < 6; ++k) {
    grid->addWidget(NewLabel(defaults_, kDoubles[k].label), row, 2 * (k - 4));
    grid->addWidget(NewEdit(defaults_, kDoubles[k].id), row, 2 * (k - 4) + 1);
  }
  ++row;
  grid->addWidget(NewLabel(defaults_, "Signal limits (leave blank for no limits)"), row++, 0, 1, 4);
  grid->addWidget(NewEdit(defaults_, 3023), row, 1);
  grid->addWidget(NewEdit(defaults_, 3024), row, 3);
  ++row;
  grid->addWidget(NewCheck(defaults_, 5568, "Multiwavelength"), row, 0, 1, 2);
  grid->addWidget(NewCheck(defaults_, 6070, "Compress .abr"), row, 2, 1, 2);
  layout->addWidget(defaults_);
  layout->addStretch();
}

QLineEdit* CPreferenceSimulating::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }
QCheckBox* CPreferenceSimulating::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }

void CPreferenceSimulating::Load(const PreferenceSet& s) {
  simulationWritesAbr = s.simulationWritesAbr;
  simulationWritesScans = s.simulationWritesScans;
  simulationWritesControl = s.simulationWritesControl;
  simulationAbrExists = s.simulationAbrExists;
  simDefType = s.simDefType;
  simDefOptics = s.simDefOptics;
  simDefMen = s.simDefMen;
  simDefBase = s.simDefBase;
  simDefInterval = s.simDefInterval;
  simDefTotScans = s.simDefTotScans;
  simDefSpeed = s.simDefSpeed;
  simDefNoiseSignal = s.simDefNoiseSignal;
  simDefNoiseRadius = s.simDefNoiseRadius;
  simDefLimit0 = s.simDefLimit0;
  simDefLimit1 = s.simDefLimit1;
  simDefNGrid = s.simDefNGrid;
  simDefMWL = s.simDefMWL;
  simDefCompressAbr = s.simDefCompressAbr;
}

void CPreferenceSimulating::Store(PreferenceSet& s) const {
  s.simulationWritesAbr = simulationWritesAbr;
  s.simulationWritesScans = simulationWritesScans;
  s.simulationWritesControl = simulationWritesControl;
  s.simulationAbrExists = simulationAbrExists;
  s.simDefType = simDefType;
  s.simDefOptics = simDefOptics;
  s.simDefMen = simDefMen;
  s.simDefBase = simDefBase;
  s.simDefInterval = simDefInterval;
  s.simDefTotScans = simDefTotScans;
  s.simDefSpeed = simDefSpeed;
  s.simDefNoiseSignal = simDefNoiseSignal;
  s.simDefNoiseRadius = simDefNoiseRadius;
  s.simDefLimit0 = simDefLimit0;
  s.simDefLimit1 = simDefLimit1;
  s.simDefNGrid = simDefNGrid;
  s.simDefMWL = simDefMWL;
  s.simDefCompressAbr = simDefCompressAbr;
}

void CPreferenceSimulating::OnInitDialog() {
  defaults_->setEnabled(!readOnlyDefaults);
  notice_->setVisible(readOnlyDefaults);
  Check(3605)->setChecked(simulationWritesAbr);
  Check(3604)->setChecked(simulationWritesScans);
  Check(3606)->setChecked(simulationWritesControl);
  if (QAbstractButton* button = exists_->button(simulationAbrExists)) button->setChecked(true);
  runType_->button(simDefType == 'V' ? 0 : 1)->setChecked(true);
  if (QAbstractButton* button = optics_->button(simDefOptics)) button->setChecked(true);
  const double values[8] = {simDefMen,         simDefBase,        simDefInterval, simDefSpeed,
                            simDefNoiseSignal, simDefNoiseRadius, simDefLimit0,   simDefLimit1};
  for (int k = 0; k < 8; ++k) TextSet(Edit(kDoubles[k].id), DoubleString(values[k], kDoubles[k].digits));
  TextSet(Edit(1393), std::to_string(simDefTotScans));
  TextSet(Edit(5532), std::to_string(simDefNGrid));
  Check(5568)->setChecked(simDefMWL);
  Check(6070)->setChecked(simDefCompressAbr);
}

bool CPreferenceSimulating::OnKillActive() {
  simulationWritesAbr = Check(3605)->isChecked();
  simulationWritesScans = Check(3604)->isChecked();
  simulationWritesControl = Check(3606)->isChecked();
  simulationAbrExists = exists_->checkedId();
  simDefOptics = optics_->checkedId();
  double* values[8] = {&simDefMen,         &simDefBase,        &simDefInterval, &simDefSpeed,
                       &simDefNoiseSignal, &simDefNoiseRadius, &simDefLimit0,   &simDefLimit1};
  for (int k = 0; k < 8; ++k) *values[k] = TextToDouble(TextOf(Edit(kDoubles[k].id)).substr(0, 20));
  simDefTotScans = IntegerPrefix(TextOf(Edit(1393)));
  simDefNGrid = IntegerPrefix(TextOf(Edit(5532)));
  simDefMWL = Check(5568)->isChecked();
  simDefCompressAbr = Check(6070)->isChecked();
  simDefType = runType_->checkedId() == 0 ? 'V' : 'E';
  return true;
}
