// The Control preference page.
#include "ui/preferences/preference_control.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

#include "config/control_screen_preferences.h"
#include "config/preference_ranges.h"
#include "config/preference_table.h"
#include "ui/preferences/page_controls.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

using ControlPage = CPreferenceControl;
// Builds the Control preference page and moves its values between the controls and a preference
// set. The binding table ties control identifiers to preference members, and form_ uses it to fill
// the controls and take them back into its own settings. The two screen sizes bypass that path and
// are converted by hand, while standard deviations and significant figures are corrected after
// being taken. The usual order is Load, OnInitDialog, the user's edits, OnKillActive, then Store,
// which hands on whatever form_ holds by then.
const PreferenceRange kRecent = PreferenceRangeOf("recentControlFilesMax");
// Must stay below kRecent: constants in one file are initialised in the order they are declared.
// Both the binding's clamp and the arrow buttons use these limits, so typing and stepping agree on
// the range.
const int kRecentMin = static_cast<int>(kRecent.low), kRecentMax = static_cast<int>(kRecent.high);

// Joins an edit's identifier to its caption. The order of the table is the order of the rows on
// the page.
struct StdDevEdit {
  int id;
  const char* label;
};
constexpr StdDevEdit kStdDevEdits[] = {{ControlPage::kAbsorbanceStdDevEdit, "Absorbance data"},
                                       {ControlPage::kInterferenceStdDevEdit, "Interference data"},
                                       {ControlPage::kIntensityStdDevEdit, "Intensity data"},
                                       {ControlPage::kFluorescenceStdDevEdit, "Fluorescence data"},
                                       {ControlPage::kOtherStdDevEdit, "Anything else"}};

// The controls and the preference each edits. A choice the page cannot show
// is stored as its default; the standard deviations and the significant
// figures are repaired after they are taken.
const SettingsBinding<PreferenceValues>& ControlBinding() {
  // Built on the first call and shared by later ones, so each page instance works from the same
  // table.
  static const SettingsBinding<PreferenceValues> binding = [] {
    using P = PreferenceValues;
    SettingsBinding<P> b;
    // The identifiers and the codes are matched by position, so the two lists must be changed
    // together.
    b.Choice({ControlPage::kNoWeighting, ControlPage::kWeightByType, ControlPage::kWeightPlateau}, &P::weightingChoice, "weightingChoice")
        .Codes({0, 1, 2})
        .Otherwise(0)
        .NoneAs(0);
    // The stored code is not the button's position: mol/L is 1 and g/L is 0.
    b.Choice({ControlPage::kMolPerL, ControlPage::kGPerL}, &P::concUnitsControl, "concUnitsControl")
        .Codes({1, 0})
        .Otherwise(-1)
        .NoneAs(0);
    // The codes are not consecutive here either: the ratio to component 1 is stored as 3, the
    // absolute concentration as 0.
    b.Choice({ControlPage::kRatioInput, ControlPage::kAbsoluteInput}, &P::loadConcInputType, "loadConcInputType")
        .Codes({3, 0})
        .Otherwise(-1)
        .NoneAs(0);
    b.Check(ControlPage::kUseScanErrorsCheck, &P::weightUseError, "weightUseError");
    b.Real(ControlPage::kAbsorbanceStdDevEdit, &P::stdDevAbsorbanceScans, "stdDevAbsorbanceScans");
    b.Real(ControlPage::kInterferenceStdDevEdit, &P::stdDevInterferenceScans, "stdDevInterferenceScans");
    b.Real(ControlPage::kIntensityStdDevEdit, &P::stdDevIntensityScans, "stdDevIntensityScans");
    b.Real(ControlPage::kFluorescenceStdDevEdit, &P::stdDevFluorescenceScans, "stdDevFluorescenceScans");
    b.Real(ControlPage::kOtherStdDevEdit, &P::stdDevOtherScans, "stdDevOtherScans");
    // This plain binding is not the last word on the field: OnKillActive reads the text again with
    // SignificantFiguresRead and overwrites the result.
    b.Integer(ControlPage::kSignificantFigures, &P::controlScreenNSigDig, "controlScreenNSigDig");
    b.Check(ControlPage::kNumberedCopyCheck, &P::controlFileCopy, "controlFileCopy");
    b.Check(ControlPage::kValidOnlyInLastListCheck, &P::showOnlyValidInLastList, "showOnlyValidInLastList");
    b.Check(ControlPage::kMissingModelLookupCheck, &P::missingModelLookup, "missingModelLookup");
    b.Check(ControlPage::kNumberKineticsOutputCheck, &P::numberKCOutputFiles, "numberKCOutputFiles");
    // An up-down control's position always lies in its range.
    b.Integer(ControlPage::kRecentEdit, &P::recentControlFilesMax, "recentControlFilesMax").Clamp(kRecentMin, kRecentMax);
    // The sizes have no control in this table because their edits also accept the word "max".
    // Holding them keeps the members among the form's settings, where OnInitDialog and
    // OnKillActive convert them.
    b.Held(&P::controlScreenSizeX, "controlScreenSizeX");
    b.Held(&P::controlScreenSizeY, "controlScreenSizeY");
    return b;
  }();
  return binding;
}

// Finds a control by its number written as its object name, searching inside the group boxes too.
// The result is null if no such control exists yet, and the callers use it unchecked, so the
// control must be created first.
QRadioButton* Radio(const QWidget& page, int id) { return page.findChild<QRadioButton*>(QString::number(id)); }
QLineEdit* Edit(const QWidget& page, int id) { return page.findChild<QLineEdit*>(QString::number(id)); }

// The screen sizes: the edit and the member each shows.
constexpr std::pair<int, float PreferenceValues::*> kSizes[] = {{ControlPage::kSizeX, &PreferenceValues::controlScreenSizeX},
                                                                {ControlPage::kSizeY, &PreferenceValues::controlScreenSizeY}};

// The style names QGroupBox, so the blue applies to the group's title and not to the labels and
// buttons inside it. That is why the input note in the constructor gets a style of its own.
QGroupBox* BlueGroup(QWidget* parent, const char* title, int id) {
  QGroupBox* group = NewGroup(parent, title, id);
  group->setStyleSheet("QGroupBox { color: rgb(0, 0, 255); }");
  return group;
}

}  // namespace

// Creates the controls with their identifiers as object names and leaves them empty; OnInitDialog
// supplies the values. An identifier used here has to match the one in the binding or in kSizes.
CPreferenceControl::CPreferenceControl(QWidget* parent)
    : CPreferencePage("Control", parent), form_(*this, ControlBinding(), PreferencesTable) {
  auto* layout = new QGridLayout(this);

  QGroupBox* units = BlueGroup(this, "Loading concentration units", kUnitsGroup);
  auto* unitsLayout = new QVBoxLayout(units);
  // The button group makes its radio buttons exclusive among themselves. Owned by the page, it is
  // not a visible control and needs no place in a layout.
  auto* unitsGroup = new QButtonGroup(this);
  for (auto [id, text] : {std::pair{kMolPerL, "mol/L"}, std::pair{kGPerL, "g/L (mg/ml)"}}) {
    QRadioButton* radio = NewRadio(units, id, text);
    unitsGroup->addButton(radio);
    unitsLayout->addWidget(radio);
  }
  QGroupBox* input = BlueGroup(this, "Loading concentration input", kInputGroup);
  auto* inputLayout = new QVBoxLayout(input);
  QLabel* inputNote = NewLabel(input, "for components > 1", kInputNote);
  inputNote->setStyleSheet("color: rgb(0, 0, 255);");
  inputLayout->addWidget(inputNote);
  auto* inputGroup = new QButtonGroup(this);
  for (auto [id, text] : {std::pair{kRatioInput, "Ratio to component 1"}, std::pair{kAbsoluteInput, "Absolute concentration"}}) {
    QRadioButton* radio = NewRadio(input, id, text);
    inputGroup->addButton(radio);
    inputLayout->addWidget(radio);
  }
  layout->addWidget(units, 0, 0);
  layout->addWidget(input, 0, 1);

  QGroupBox* weights = BlueGroup(this, "Defaults for weighting (can be overridden on control screen)", kWeightsGroup);
  auto* weightsLayout = new QGridLayout(weights);
  auto* weighting = new QButtonGroup(this);
  const std::pair<int, const char*> weightButtons[] = {
      {kNoWeighting, "No weighting (i e, all points are weighted equally)"},
      {kWeightByType,
       "Assign weight based on scan type (interference, absorbance, etc). The weight will be 1/(std dev)²."},
      {kWeightPlateau, "Determine weights automatically from plateau region\n [not yet implemented]"}};
  // Running grid row of the group: the three choices take rows 0 to 2, the scan-error check box 3,
  // the caption 4 and the five standard deviations 5 to 9.
  int row = 0;
  for (int k = 0; k < 3; ++k) {
    QRadioButton* radio = NewRadio(weights, weightButtons[k].first, weightButtons[k].second);
    radio->setMinimumHeight(radio->sizeHint().height());  // two-line captions keep both lines
    weighting->addButton(radio, k);
    weightsLayout->addWidget(radio, row++, 0, 1, 2);
  }
  // Looks the button up by identifier, so it has to come after the loop that creates it. The user
  // cannot pick this choice, though it keeps its code in the binding.
  Radio(*this, kWeightPlateau)->setEnabled(false);
  weightsLayout->addWidget(NewCheck(weights, kUseScanErrorsCheck, "Use errors from scan if available"), row++, 0, 1, 2);
  weightsLayout->addWidget(NewLabel(weights, "Default standard deviation for"), row++, 0, 1, 2);
  for (const StdDevEdit& edit : kStdDevEdits) {
    // The caption uses the row without advancing it; the edit added below advances it, so both
    // share one line.
    weightsLayout->addWidget(NewLabel(weights, edit.label), row, 0);
    QLineEdit* value = NewEdit(weights, edit.id);
    value->setMaximumWidth(160);
    weightsLayout->addWidget(value, row++, 1, Qt::AlignLeft);
  }
  layout->addWidget(weights, 1, 0, 1, 2);

  auto* recent = new QHBoxLayout;
  recent->addWidget(NewLabel(this, "Maximum number of fitting control files to keep in the \"last-used\" list"));
  QLineEdit* recentEdit = NewEdit(this, kRecentEdit);
  recentEdit->setMaximumWidth(60);
  auto* upDown = new UpDownButtons(this, kRecentUpDown);
  // A step stops at either limit, and a text that is not a whole number becomes kRecentMin
  // whichever arrow is pressed.
  UpDownBuddy(upDown, recentEdit, kRecentMin, kRecentMax);
  recent->addWidget(recentEdit);
  recent->addWidget(upDown);
  recent->addStretch();
  layout->addLayout(recent, 2, 0, 1, 2);
  layout->addWidget(
      NewCheck(this, kValidOnlyInLastListCheck,
               "Last list shows only valid\ncontrol files for the function\n(fit / simulate or kinetics)"),
      3, 0, 1, 2);
  layout->addWidget(
      NewCheck(this, kNumberedCopyCheck, "Store a numbered copy of the control file each time a fit is done."), 4, 0, 1,
      2);
  QLabel* copyNote = NewLabel(this,
                              "The number corresponds to the report and log numbers. For example, fitting with "
                              "MyControl.abc will store MyControl_001.abc, MyControl_002.abc, etc.");
  copyNote->setWordWrap(true);
  layout->addWidget(copyNote, 5, 0, 1, 2);

  auto* figures = new QHBoxLayout;
  figures->addWidget(NewLabel(this, "Number of significant figures to display (all are used internally)"));
  QLineEdit* figuresEdit = NewEdit(this, kSignificantFigures);
  figuresEdit->setMaximumWidth(60);
  figures->addWidget(figuresEdit);
  figures->addStretch();
  layout->addLayout(figures, 6, 0, 1, 2);

  auto* size = new QHBoxLayout;
  size->addWidget(NewLabel(this, "Size of control screen relative to normal ( e g, 1.2). Use \"max\" for maximized.."));
  // Horizontal size first, then vertical; the identifiers are the ones kSizes pairs with the two
  // members.
  for (int id : {kSizeX, kSizeY}) {
    QLineEdit* edit = NewEdit(this, id);
    edit->setMaximumWidth(60);
    size->addWidget(edit);
  }
  size->addStretch();
  layout->addLayout(size, 7, 0, 1, 2);
  layout->addWidget(NewCheck(this, kNumberKineticsOutputCheck,
                             "The output files from the Kinetic calculator are numbered.\nFor example, "
                             "MyControlFile_Equilibration123.txt."),
                    8, 0, 1, 2);
  layout->addWidget(NewCheck(this, kMissingModelLookupCheck,
                             "When a control file is loaded and the model is not found in ModelInfo.txt, locate the "
                             "model in another ModelInfo.txt.\nMainly for developer use."),
                    9, 0, 1, 2);
  // The empty row 10 takes up spare height, so the rows above stay together at the top when the
  // page is tall.
  layout->setRowStretch(10, 1);
}

void CPreferenceControl::Load(const PreferenceSet& set) { form_.Load(set); }

// Passes on the form's settings without reading the size edits. Their text reaches the settings
// only in OnKillActive, so that must run first for new sizes to be stored.
void CPreferenceControl::Store(PreferenceSet& set) const { form_.Store(set); }

// Fills the bound controls, then the two size edits, which the form does not know as controls.
void CPreferenceControl::OnInitDialog() {
  form_.Fill();
  for (auto [id, size] : kSizes) TextSet(Edit(*this, id), ScreenSizeText(form_.settings().*size));
}

// Always lets the user leave the page: unusable input brings a message and a substitute value, not
// a refusal.
bool CPreferenceControl::OnKillActive() {
  // The bound fields refuse nothing; what cannot be used is mended below.
  form_.Take();
  PreferenceValues& taken = form_.settings();
  // Works on the values just taken, so it has to follow Take; the message appears only when
  // something was repaired.
  if (ScanStdDevsRepair(taken)) Message(PromptIcon::Information, kStdDevBlankMessage);
  for (auto [id, size] : kSizes) {
    const std::optional<float> read = ScreenSizeRead(TextOf(Edit(*this, id)));
    if (!read) Message(PromptIcon::None, kScreenSizeMessage);
    // An unreadable size is stored as 1.0, the normal size in the page's own terms. Each edit is
    // judged separately, so two bad texts bring the message twice. The text in the edit is left as
    // typed.
    taken.*size = read.value_or(1.0f);
  }
  const std::optional<int32_t> figures = SignificantFiguresRead(TextOf(Edit(*this, kSignificantFigures)));
  if (!figures) Message(PromptIcon::None, kSignificantFiguresMessage);
  // Has to come after Take so that this checked value replaces the one taken through the binding.
  // A text that cannot be used gives 9 figures.
  taken.controlScreenNSigDig = figures.value_or(9);
  return true;
}
