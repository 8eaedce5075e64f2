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
// The order is the order in the grid, two to a row: Meniscus and Base, then Scan interval and
// Speed. The constructor's loop runs to a literal 4, so a new entry needs a change there too.
constexpr EditLabel kConditionEdits[] = {{CPreferenceSimulating::kMeniscusEdit, "Meniscus"},
                                         {CPreferenceSimulating::kBaseEdit, "Base"},
                                         {CPreferenceSimulating::kScanIntervalEdit, "Scan interval"},
                                         {CPreferenceSimulating::kSpeedEdit, "Speed, RPM"}};
// Both share one grid row below their heading; the loop that lays them out runs to a literal 2.
constexpr EditLabel kNoiseEdits[] = {{CPreferenceSimulating::kSignalNoiseEdit, "Signal"},
                                     {CPreferenceSimulating::kRadiusNoiseEdit, "Radius"}};

// The controls of the page's own switches and the preference each edits.
const SettingsBinding<PreferenceValues>& SimulatingBinding() {
  // Built once, on the first call, and shared by later pages, as it describes controls and holds
  // no values.
  static const SettingsBinding<PreferenceValues> binding = [] {
    using P = PreferenceValues;
    using Page = CPreferenceSimulating;
    SettingsBinding<P> b;
    b.Check(Page::kWriteAbrCheck, &P::simulationWritesAbr, "simulationWritesAbr");
    b.Check(Page::kWriteScanFilesCheck, &P::simulationWritesScans, "simulationWritesScans");
    b.Check(Page::kWriteControlFileCheck, &P::simulationWritesControl, "simulationWritesControl");
    // Without codes the stored number is the position in this list: 0 asks, 1 numbers the new
    // file, 2 overwrites. Reordering the radios here would change the meaning of stored
    // preferences.
    b.Choice({Page::kAskEachTimeRadio, Page::kNumberNewFileRadio, Page::kOverwriteRadio}, &P::simulationAbrExists,
             "simulationAbrExists");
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
    using Page = CPreferenceSimulating;
    SettingsBinding<S> b;
    // Stored as the characters 'V' and 'E', not as positions; each code belongs to the radio at
    // the same place in the list.
    b.Choice({Page::kVelocityRadio, Page::kEquilibriumRadio}, &S::type, "simDefType").Codes({'V', 'E'});
    // No codes here, so interference is stored as 0 and absorbance as 1.
    b.Choice({Page::kInterferenceRadio, Page::kAbsorbanceRadio}, &S::optics, "simDefOptics");
    b.Real(Page::kMeniscusEdit, &S::meniscus, "simDefMen").Digits(4).MaxChars(20);
    b.Real(Page::kBaseEdit, &S::base, "simDefBase").Digits(4).MaxChars(20);
    b.Real(Page::kScanIntervalEdit, &S::timeInterval, "simDefInterval").Digits(4).MaxChars(20);
    b.Real(Page::kSpeedEdit, &S::speed, "simDefSpeed").Digits(5).MaxChars(20);
    b.Real(Page::kSignalNoiseEdit, &S::noiseStdDev, "simDefNoiseSignal").Digits(6).MaxChars(20);
    b.Real(Page::kRadiusNoiseEdit, &S::outputGridError, "simDefNoiseRadius").Digits(6).MaxChars(20);
    // No number is given for an empty limit, as the page's label says that blank means no limit.
    b.Real(Page::kSignalLimit0Edit, &S::signalLimit0, "simDefLimit0").Digits(4).MaxChars(20);
    b.Real(Page::kSignalLimit1Edit, &S::signalLimit1, "simDefLimit1").Digits(4).MaxChars(20);
    b.Integer(Page::kTotalScansEdit, &S::totalScans, "simDefTotScans");
    b.Integer(Page::kOutputGridSizeEdit, &S::nOutputGridPts, "simDefNGrid");
    b.Check(Page::kMultiwavelengthCheck, &S::multiWavelength, "simDefMWL");
    b.Check(Page::kCompressAbrCheck, &S::abrCompressed, "simDefCompressAbr");
    return b;
  }();
  return binding;
}

}  // namespace

// Two forms share the page because the values live in two structures, the general preferences and
// the simulation defaults. No control is bound in both. Each step of the page, from Load() to
// Store(), has to be done for both forms, or half of the controls would be left out.
CPreferenceSimulating::CPreferenceSimulating(QWidget* parent)
    : CPreferencePage("Simulating", parent),
      form_(*this, SimulatingBinding(), PreferencesTable),
      defaultsForm_(*this, DefaultsBinding(), PreferencesTable) {
  auto* layout = new QVBoxLayout(this);
  // std::pair deduces const char* from each literal, so the entries have one type although the
  // texts differ in length, as a braced list in a loop requires.
  for (auto [id, text] :
       {std::pair{kWriteAbrCheck,
                  "Output a cell data file (*.abr), setting the base, meniscus and range to fit automatically (these "
                  "can be changed using the Preprocessor)"},
        std::pair{kWriteScanFilesCheck, "Output individual scan files (*.IPS, *.RAS, etc)"},
        std::pair{kWriteControlFileCheck,
                  "Output a prototype control file (*.abc), which can be used to fit the simulated data. If you choose "
                  "this, you probably also want to select \"Output a cell data file\"."}})
    NewWrappingCheck(this, layout, id, text);
  QGroupBox* exists = NewGroup(this, "If the output cell data file exists");
  auto* existsLayout = new QVBoxLayout(exists);
  auto* existsGroup = new QButtonGroup(this);
  for (auto [id, text] : {std::pair{kAskEachTimeRadio, "Ask each time"},
                          std::pair{kNumberNewFileRadio, "Keep the existing file, and number the new file"},
                          std::pair{kOverwriteRadio, "Overwrite the existing file"}}) {
    QRadioButton* radio = NewRadio(exists, id, text);
    existsGroup->addButton(radio);
    existsLayout->addWidget(radio);
  }
  layout->addWidget(exists);

  notice_ = NewLabel(this,
                     " The defaults for new control files can are a Preference setting;\n they are not applicable for "
                     "individual control files.",
                     kNoticeLabel);
  // OnInitDialog() decides whether this notice is seen.
  NoticeLook(notice_);
  layout->addWidget(notice_);

  // Every control of the run conditions is a child of this box, so enabling or disabling the box
  // alone switches them all.
  defaults_ = NewGroup(this, "Default conditions of simulated runs");
  auto* grid = new QGridLayout(defaults_);
  // Two groups, as both sit in the one box.
  auto* runType = new QButtonGroup(this);
  runType->addButton(NewRadio(defaults_, kVelocityRadio, "Velocity"));
  runType->addButton(NewRadio(defaults_, kEquilibriumRadio, "Equilibrium"));
  auto* optics = new QButtonGroup(this);
  optics->addButton(NewRadio(defaults_, kInterferenceRadio, "Interference"));
  optics->addButton(NewRadio(defaults_, kAbsorbanceRadio, "Absorbance"));
  int column = 0;
  // The column runs on across both groups: Velocity 0, Equilibrium 1, Interference 2, Absorbance
  // 3.
  for (QButtonGroup* group : {runType, optics})
    for (QAbstractButton* radio : group->buttons()) grid->addWidget(radio, 0, column++);
  int row = 1;
  // k / 2 picks the row and k % 2 the left or right pair of columns. For Speed, k is 3: row 1 + 1
  // = 2, label in column 2, edit in column 3.
  for (int k = 0; k < 4; ++k) {
    grid->addWidget(NewLabel(defaults_, kConditionEdits[k].label), row + k / 2, 2 * (k % 2));
    grid->addWidget(NewEdit(defaults_, kConditionEdits[k].id), row + k / 2, 2 * (k % 2) + 1);
  }
  // The four conditions filled rows 1 and 2, so the next free row is 3.
  row += 2;
  grid->addWidget(NewLabel(defaults_, "Total scans"), row, 0);
  grid->addWidget(NewEdit(defaults_, kTotalScansEdit), row, 1);
  grid->addWidget(NewLabel(defaults_, "Output grid size"), row, 2);
  grid->addWidget(NewEdit(defaults_, kOutputGridSizeEdit), row, 3);
  ++row;
  // The heading takes row 4 across all four columns, and the increment after its use puts the
  // noise edits into row 5.
  grid->addWidget(NewLabel(defaults_, "Noise std dev for"), row++, 0, 1, 4);
  for (int k = 0; k < 2; ++k) {
    grid->addWidget(NewLabel(defaults_, kNoiseEdits[k].label), row, 2 * k);
    grid->addWidget(NewEdit(defaults_, kNoiseEdits[k].id), row, 2 * k + 1);
  }
  ++row;
  grid->addWidget(NewLabel(defaults_, "Signal limits (leave blank for no limits)"), row++, 0, 1, 4);
  // Columns 1 and 3 are the edit columns of the rows above, so the two limits line up with them
  // although they have no labels.
  grid->addWidget(NewEdit(defaults_, kSignalLimit0Edit), row, 1);
  grid->addWidget(NewEdit(defaults_, kSignalLimit1Edit), row, 3);
  ++row;
  grid->addWidget(NewCheck(defaults_, kMultiwavelengthCheck, "Multiwavelength"), row, 0, 1, 2);
  grid->addWidget(NewCheck(defaults_, kCompressAbrCheck, "Compress .abr"), row, 2, 1, 2);
  layout->addWidget(defaults_);
  layout->addStretch();
}

// The second form works on the simDefaults structure inside the set, not on the set as a whole.
void CPreferenceSimulating::Load(const PreferenceSet& set) {
  form_.Load(set);
  defaultsForm_.Load(set.simDefaults);
}

// Both copies go back whatever readOnlyDefaults says; the flag acts on the controls alone.
void CPreferenceSimulating::Store(PreferenceSet& set) const {
  form_.Store(set);
  defaultsForm_.Store(set.simDefaults);
}

void CPreferenceSimulating::OnInitDialog() {
  // The flag is read only at this point, so the owner has to set it before the page is
  // initialised. A later change would show neither in the box nor in the notice.
  defaults_->setEnabled(!readOnlyDefaults);
  notice_->setVisible(readOnlyDefaults);
  form_.Fill();
  defaultsForm_.Fill();
}

// If the first form refuses its entries, the second is not read at all and its copy keeps the
// earlier values. Only when both succeed is the result true.
bool CPreferenceSimulating::OnKillActive() { return form_.Take() && defaultsForm_.Take(); }
