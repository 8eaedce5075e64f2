// The simulation defaults page.
#include "ui/preferences/preference_simulating.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>

#include <utility>

#include "config/preference_table.h"
#include "ui/preferences/page_controls.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// The labels of the edits of real numbers laid out in pairs.
struct EditLabel {
  int id;
  const char* label;
};
constexpr EditLabel kConditionEdits[] = {
    {5523, "Meniscus"}, {5524, "Base"}, {5525, "Scan interval"}, {5527, "Speed, RPM"}};
constexpr EditLabel kNoiseEdits[] = {{5528, "Signal"}, {5529, "Radius"}};

// The controls of the page's own switches and the preference each edits.
const SettingsBinding<PreferenceValues>& SimulatingBinding() {
  static const SettingsBinding<PreferenceValues> binding = [] {
    using P = PreferenceValues;
    SettingsBinding<P> b;
    b.Check(3605, &P::simulationWritesAbr, "simulationWritesAbr");
    b.Check(3604, &P::simulationWritesScans, "simulationWritesScans");
    b.Check(3606, &P::simulationWritesControl, "simulationWritesControl");
    b.Choice({6080, 6079, 3421}, &P::simulationAbrExists, "simulationAbrExists");
    return b;
  }();
  return binding;
}

// The controls of the default run conditions and the field of the simulation
// defaults each edits. Real numbers are read from their first 20 characters;
// nothing is refused.
const SettingsBinding<SimulationSettings>& DefaultsBinding() {
  static const SettingsBinding<SimulationSettings> binding = [] {
    using S = SimulationSettings;
    SettingsBinding<S> b;
    b.Choice({6115, 6116}, &S::type, "simDefType").Codes({'V', 'E'});
    b.Choice({1397, 1399}, &S::optics, "simDefOptics");
    b.Real(5523, &S::meniscus, "simDefMen").Digits(4).MaxChars(20);
    b.Real(5524, &S::base, "simDefBase").Digits(4).MaxChars(20);
    b.Real(5525, &S::timeInterval, "simDefInterval").Digits(4).MaxChars(20);
    b.Real(5527, &S::speed, "simDefSpeed").Digits(5).MaxChars(20);
    b.Real(5528, &S::noiseStdDev, "simDefNoiseSignal").Digits(6).MaxChars(20);
    b.Real(5529, &S::outputGridError, "simDefNoiseRadius").Digits(6).MaxChars(20);
    b.Real(3023, &S::signalLimit0, "simDefLimit0").Digits(4).MaxChars(20);
    b.Real(3024, &S::signalLimit1, "simDefLimit1").Digits(4).MaxChars(20);
    b.Integer(1393, &S::totalScans, "simDefTotScans");
    b.Integer(5532, &S::nOutputGridPts, "simDefNGrid");
    b.Check(5568, &S::multiWavelength, "simDefMWL");
    b.Check(6070, &S::abrCompressed, "simDefCompressAbr");
    return b;
  }();
  return binding;
}

}  // namespace

CPreferenceSimulating::CPreferenceSimulating(QWidget* parent)
    : CPreferencePage("Simulating", parent),
      form_(*this, SimulatingBinding(), PreferencesTable),
      defaultsForm_(*this, DefaultsBinding(), PreferencesTable) {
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
  auto* existsGroup = new QButtonGroup(this);
  for (auto [id, text] : {std::pair{6080, "Ask each time"},
                          std::pair{6079, "Keep the existing file, and number the new file"},
                          std::pair{3421, "Overwrite the existing file"}}) {
    QRadioButton* radio = NewRadio(exists, id, text);
    existsGroup->addButton(radio);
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
  // Two groups, as both sit in the one box.
  auto* runType = new QButtonGroup(this);
  runType->addButton(NewRadio(defaults_, 6115, "Velocity"));
  runType->addButton(NewRadio(defaults_, 6116, "Equilibrium"));
  auto* optics = new QButtonGroup(this);
  optics->addButton(NewRadio(defaults_, 1397, "Interference"));
  optics->addButton(NewRadio(defaults_, 1399, "Absorbance"));
  int column = 0;
  for (QButtonGroup* group : {runType, optics})
    for (QAbstractButton* radio : group->buttons()) grid->addWidget(radio, 0, column++);
  int row = 1;
  for (int k = 0; k < 4; ++k) {
    grid->addWidget(NewLabel(defaults_, kConditionEdits[k].label), row + k / 2, 2 * (k % 2));
    grid->addWidget(NewEdit(defaults_, kConditionEdits[k].id), row + k / 2, 2 * (k % 2) + 1);
  }
  row += 2;
  grid->addWidget(NewLabel(defaults_, "Total scans"), row, 0);
  grid->addWidget(NewEdit(defaults_, 1393), row, 1);
  grid->addWidget(NewLabel(defaults_, "Output grid size"), row, 2);
  grid->addWidget(NewEdit(defaults_, 5532), row, 3);
  ++row;
  grid->addWidget(NewLabel(defaults_, "Noise std dev for"), row++, 0, 1, 4);
  for (int k = 0; k < 2; ++k) {
    grid->addWidget(NewLabel(defaults_, kNoiseEdits[k].label), row, 2 * k);
    grid->addWidget(NewEdit(defaults_, kNoiseEdits[k].id), row, 2 * k + 1);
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

void CPreferenceSimulating::Load(const PreferenceSet& set) {
  form_.Load(set);
  defaultsForm_.Load(set.simDefaults);
}

void CPreferenceSimulating::Store(PreferenceSet& set) const {
  form_.Store(set);
  defaultsForm_.Store(set.simDefaults);
}

void CPreferenceSimulating::OnInitDialog() {
  defaults_->setEnabled(!readOnlyDefaults);
  notice_->setVisible(readOnlyDefaults);
  form_.Fill();
  defaultsForm_.Fill();
}

bool CPreferenceSimulating::OnKillActive() { return form_.Take() && defaultsForm_.Take(); }
