// The self-association page's controls, its checks on leaving, and the sheet
// the control screen opens.
#include "ui/control/self_assoc_prop_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

#include "config/preference_table.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/self_association_coefficients.h"
#include "ui/preferences/page_controls.h"

namespace brunvel {

using namespace pages;

namespace {

using SelfAssocId = CSelfAssocPropPage::ControlId;

// The n-mer count and the method. The count is checked when the page is
// left, by the reader that gives its messages, before the form takes it; the
// coefficients are read by their own reader.
const SettingsBinding<PreferenceValues>& SelfAssociationBinding() {
  // Built on the first call and then shared by every page, since it describes the fields and holds
  // no page's values.
  static const SettingsBinding<PreferenceValues> binding = [] {
    using P = PreferenceValues;
    SettingsBinding<P> b;
    b.Integer(SelfAssocId::kMaxNMersEdit, &P::maxNMers, "maxNMers").Blank(-1);
    // Buttons 3059, 3060 and 3061 pair in order with the codes 1, 2 and 3, so a further method
    // needs an entry in both lists.
    b.Choice({SelfAssocId::kMethodFirst, SelfAssocId::kMethodFirst + 1, SelfAssocId::kMethodFirst + 2}, &P::polyMeth, "polyMeth")
        .Codes({1, 2, 3})
        .Otherwise(-1);
    return b;
  }();
  return binding;
}

QFont HeadingFont() {
  QFont face("Tahoma");
  // Lets Qt choose another sans-serif face where Tahoma is not installed.
  face.setStyleHint(QFont::SansSerif);
  face.setPointSize(16);
  face.setBold(true);
  return face;
}

}  // namespace

// The form is bound in the initialiser list, before the body creates any control; the two meet
// through the control identifiers, so the n-mer edit and the method buttons must carry those the
// binding names. The coefficient edits are outside the binding, which is why loading, filling,
// leaving and storing each handle them separately beside the form.
CSelfAssocPropPage::CSelfAssocPropPage(const QString& caption, QWidget* parent)
    : CPreferencePage(caption, parent), form_(*this, SelfAssociationBinding(), PreferencesTable) {
  setObjectName("173");
  auto* layout = new QVBoxLayout(this);
  heading_ = NewLabel(this, "Rxn name goes here", kHeading);
  heading_->setFont(HeadingFont());
  layout->addWidget(heading_);

  auto* nMersRow = new QGridLayout;
  nMers_ = NewEdit(this, kMaxNMersEdit);
  nMers_->setMaximumWidth(80);
  nMersRow->addWidget(NewLabel(this, "Maximum number of n-mers (10 - 1000)"), 0, 0);
  nMersRow->addWidget(nMers_, 0, 1, Qt::AlignLeft);
  layout->addLayout(nMersRow);

  methodGroup_ = NewGroup(this, "Polymerization method", kMethodGroup);
  auto* methodLayout = new QVBoxLayout(methodGroup_);
  auto* methods = new QButtonGroup(this);
  // The order matters: text m goes to button kMethodFirst + m, which the binding pairs with code m
  // + 1.
  const char* methodTexts[3] = {"Conservation of radius", "Conservation of length", "Conservation of length / radius"};
  for (int m = 0; m < 3; ++m) {
    QRadioButton* radio = NewRadio(methodGroup_, kMethodFirst + m, methodTexts[m]);
    methods->addButton(radio);
    methodLayout->addWidget(radio);
  }
  layout->addWidget(methodGroup_);

  auto* coefficients = NewGroup(this, "s(i) = s(1) exp(a3 x\u00b3 + a2 x\u00b2 + a1 x + a0), x = ln i");
  auto* grid = new QGridLayout(coefficients);
  grid->addWidget(NewLabel(coefficients, "numerator"), 0, 1);
  grid->addWidget(NewLabel(coefficients, "denominator"), 0, 2);
  for (int k = 0; k < 4; ++k) {
    grid->addWidget(NewLabel(coefficients, ("a" + std::to_string(k)).c_str()), k + 1, 0);
    // The two edits of a coefficient have neighbouring identifiers: for k = 2 they are 3054 and
    // 3055.
    numerators_[k] = NewEdit(coefficients, kCoefficientFirst + 2 * k);
    denominators_[k] = NewEdit(coefficients, kCoefficientFirst + 2 * k + 1);
    grid->addWidget(numerators_[k], k + 1, 1);
    grid->addWidget(denominators_[k], k + 1, 2);
  }
  layout->addWidget(coefficients);
  layout->addStretch(1);
}

void CSelfAssocPropPage::Load(const PreferenceSet& set) {
  form_.Load(set);
  // The form knows only the n-mer count and the method, so the coefficients are copied by hand, as
  // in Store.
  std::copy(std::begin(set.expCoeffsS), std::end(set.expCoeffsS), std::begin(settings().expCoeffsS));
}

void CSelfAssocPropPage::Store(PreferenceSet& set) const {
  // A page never shown holds what it was given.
  form_.Store(set);
  std::copy(std::begin(settings().expCoeffsS), std::end(settings().expCoeffsS), std::begin(set.expCoeffsS));
}

// Fills the controls from the page's copy, so data, preferenceUse and settings() must be set
// before the page is first shown.
void CSelfAssocPropPage::OnInitDialog() {
  heading_->setText(QString::fromStdString(data.reactionName));
  form_.Fill();
  for (int k = 0; k < 4; ++k) {
    const CoefficientTexts shown = CoefficientShow(settings().expCoeffsS[k]);
    TextSet(numerators_[k], shown.numerator);
    TextSet(denominators_[k], shown.denominator);
  }
  const bool methodChoice = preferenceUse || data.modelCode == 9 || data.modelCode == 10;
  // Disabling the group disables the radio buttons inside it as well.
  methodGroup_->setEnabled(methodChoice);
}

// Every text is checked before anything is taken: a refused page keeps its copy.
bool CSelfAssocPropPage::OnKillActive() {
  const NMersReading nMers = MaxNMersRead(TextOf(nMers_));
  // Returning false refuses to leave the page; the focus goes to the box that caused the message.
  if (!nMers.value) {
    Error(nMers.error);
    nMers_->setFocus();
    return false;
  }
  // The fractions are collected here first, so a bad a3 does not leave a0 to a2 already changed in
  // the settings.
  std::array<FRACTION, 4> coefficients{};
  std::vector<std::string> warnings;
  for (int k = 0; k < 4; ++k) {
    const CoefficientReading reading = CoefficientRead(k, TextOf(numerators_[k]), TextOf(denominators_[k]));
    if (!reading.value) {
      Error(reading.error);
      // The focus goes to the numerator even when the message concerns the denominator.
      numerators_[k]->setFocus();
      return false;
    }
    coefficients[static_cast<size_t>(k)] = *reading.value;
    // Warnings do not refuse the page. They wait until all four coefficients have been read, so
    // none is shown ahead of an error in a later one.
    if (!reading.warning.empty()) warnings.push_back(reading.warning);
  }
  for (const std::string& warning : warnings) Message(PromptIcon::Information, warning);
  // The last step that can refuse; the coefficients enter the settings only after it, so both
  // parts are taken together.
  if (!form_.Take()) return false;
  std::copy(coefficients.begin(), coefficients.end(), std::begin(settings().expCoeffsS));
  return true;
}

CSelfAssocPropPage* SelfAssociationPreferencePage() {
  // Created without a parent, so whoever receives the page has to give it an owner or delete it.
  auto* page = new CSelfAssocPropPage("Indefinite self-association");
  page->preferenceUse = true;
  return page;
}

bool SelfAssociationEdit(ControlScreenModel& screen, QWidget* parent) {
  const ModelRecord& model = screen.currentModel();
  // The count indexes the model's reaction list and the record's specs, so it is held within
  // kMaxSelfAssociations; at 0 no sheet is opened.
  const int count = std::clamp(model.selfAssociationCount, 0, kMaxSelfAssociations);
  if (count == 0) return false;
  ControlFileRecord& record = screen.record();
  CPropertySheet sheet("Parameters for infinite self-association reactions", parent);
  std::vector<CSelfAssocPropPage*> pages;
  for (int i = 0; i < count; ++i) {
    const int reaction = model.selfAssociationReaction[static_cast<size_t>(i)];
    // Reactions count from 0 but are shown from 1: reaction 4 gets the title "Rxn 5".
    auto* page = new CSelfAssocPropPage(QString("Rxn %1").arg(reaction + 1));
    // Specs go by the position among the self-associations, not by reaction number: if reaction 4
    // is the second one, its spec is at index 1.
    const SelfAssociationSpec& spec = record.selfAssociation[static_cast<size_t>(i)];
    page->data.modelCode = model.analyticSolution[0];
    page->data.reactionName = screen.ControlTextItemGet(reaction);
    // The page edits its own copy, so the record is untouched while the sheet is open and after
    // Cancel.
    PreferenceValues& values = page->settings();
    values.maxNMers = spec.maxNMers;
    values.polyMeth = spec.polyMeth;
    std::copy(std::begin(spec.expCoeffsS), std::end(spec.expCoeffsS), std::begin(values.expCoeffsS));
    sheet.AddPage(page);
    pages.push_back(page);
  }
  if (sheet.DoModal() != CPropertySheet::kResultOk) return false;
  for (int i = 0; i < count; ++i) {
    const CSelfAssocPropPage& page = *pages[static_cast<size_t>(i)];
    // pages runs parallel to the specs, so a page that was not opened is skipped here and its spec
    // stays as it was.
    if (!page.initialised()) continue;
    SelfAssociationSpec& spec = record.selfAssociation[static_cast<size_t>(i)];
    const PreferenceValues& values = page.settings();
    spec.maxNMers = values.maxNMers;
    spec.polyMeth = values.polyMeth;
    std::copy(std::begin(values.expCoeffsS), std::end(values.expCoeffsS), std::begin(spec.expCoeffsS));
  }
  // True means that the sheet was closed with OK, even if no value differs from before.
  return true;
}

}  // namespace brunvel
