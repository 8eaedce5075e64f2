// The Control extended preference page and its two embedded sheets.
#include "ui/preferences/preference_control_ext.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "ui/preferences/page_controls.h"
#include "ui/preferences/preference_fitting.h"
#include "ui/preferences/preference_non_ideality.h"
#include "ui/preferences/preference_simulating.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// One page that a subsystem adds to a sheet. It holds the maker and not a finished page, because
// SheetBuild calls the maker once for each Control extended page it builds.
struct Registered {
  CPreferenceControlExt::Sheet sheet;
  int place;
  CPreferenceControlExt::PageMaker make;
};

// The list is a function-local static, so it is constructed on the first call, even when that call
// comes from static initialisation in another source file.
std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}

}  // namespace

// Places are not checked against each other: two entries for one place both get a tab, in the
// order they were registered.
void CPreferenceControlExt::PageRegister(Sheet sheet, int place, PageMaker make) {
  Registry().push_back({sheet, place, std::move(make)});
}

CPreferenceControlExt::CPreferenceControlExt(QWidget* parent) : CPreferencePage("Control extended", parent) {
  auto* layout = new QVBoxLayout(this);
  // The embedded sheets bring their own frame and margins: none around them
  // leaves their pages the width a small screen has.
  layout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  advancedButton_ = NewRadio(this, kAdvancedButton, "Advanced...");
  outputsButton_ = NewRadio(this, kOutputsButton, "Outputs...");
  for (QRadioButton* radio : {advancedButton_, outputsButton_}) {
    group->addButton(radio);
    buttons->addWidget(radio);
  }
  buttons->addStretch();
  layout->addLayout(buttons);

  // Both sheets lie over the one place the marker stands for.
  auto* place = Named(new QWidget(this), kSheetMarker);
  auto* stack = new QStackedLayout(place);
  // StackAll lets both sheets be visible at once as far as the layout is concerned, which leaves
  // SheetsShow to decide by setVisible which one is seen.
  stack->setStackingMode(QStackedLayout::StackAll);
  advanced_ = SheetBuild(Sheet::kAdvanced, advancedPages_);
  outputs_ = SheetBuild(Sheet::kOutputs, outputsPages_);
  stack->addWidget(advanced_);
  stack->addWidget(outputs_);
  layout->addWidget(place, 1);
  // Nothing to show while no output page is registered.
  outputsButton_->setEnabled(!outputsPages_.empty());

  // The clicked signal comes from the user and not from setChecked, so the choice made in
  // OnInitDialog takes effect through OnSetActive.
  connect(advancedButton_, &QRadioButton::clicked, this, [this] { SheetsShow(); });
  connect(outputsButton_, &QRadioButton::clicked, this, [this] { SheetsShow(); });
}

QTabWidget* CPreferenceControlExt::SheetBuild(Sheet sheet, std::vector<Embedded>& pages) {
  std::vector<std::pair<int, PageMaker>> places;
  if (sheet == Sheet::kAdvanced) {
    places.emplace_back(kFittingPlace, [] { return new CPreferenceFitting; });
    places.emplace_back(kSimulatingPlace, [] { return new CPreferenceSimulating; });
    // The null maker marks the non-ideality page, which is handled apart below because it is held
    // as a CPropertyPage and a PageMaker returns a CPreferencePage.
    places.emplace_back(kNonIdealityPlace, nullptr);
  }
  for (const Registered& entry : Registry())
    if (entry.sheet == sheet) places.emplace_back(entry.place, entry.make);
  // The built-in places 3, 4 and 5 were added first, so registered pages at 0, 1 and 2 have to be
  // moved ahead of them. The stable sort keeps entries of equal place in the order they were
  // added.
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(sheet == Sheet::kAdvanced ? "Advanced" : "Outputs");
  for (const auto& [place, make] : places) {
    Embedded embedded;
    if (make) {
      embedded.preferencePage = make();
      embedded.page = embedded.preferencePage;
    } else {
      nonIdeality_ = new CPreferenceNonIdeality;
      nonIdeality_->speciesNames = {kDefaultSpeciesName};
      embedded.page = nonIdeality_;
    }
    // The tab and its entry in pages are added together, so a tab index is also the index into
    // pages that EmbeddedShown uses.
    tabs->addTab(embedded.page, embedded.page->caption());
    pages.push_back(embedded);
  }
  // Connected after the tabs are in, because adding the first tab already emits currentChanged.
  // The lambda keeps a reference to pages, which must therefore be a member of this object and not
  // a local.
  connect(tabs, &QTabWidget::currentChanged, this, [this, &pages](int index) { EmbeddedShown(pages, index); });
  return tabs;
}

// A page is initialised when it is first shown, and on later showings it just becomes active
// again. The index is -1 for a sheet without tabs.
void CPreferenceControlExt::EmbeddedShown(std::vector<Embedded>& pages, int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  Embedded& shown = pages[static_cast<size_t>(index)];
  if (!shown.initialised) {
    shown.initialised = true;
    shown.page->OnInitDialog();
  }
  shown.page->OnSetActive();
}

void CPreferenceControlExt::Load(const PreferenceSet& set) {
  for (std::vector<Embedded>* pages : {&advancedPages_, &outputsPages_})
    for (Embedded& embedded : *pages)
      if (embedded.preferencePage) embedded.preferencePage->Load(set);
  // Element 0 belongs to the single species name given in SheetBuild, so the default limits travel
  // through the page as if they were one species' limits.
  nonIdeality_->minSRatio[0] = set.sRatioDefaultLimit;
  nonIdeality_->maxDRatio[0] = set.DRatioDefaultLimit;
}

// Pages that were never shown store too, so Load has to have run before.
void CPreferenceControlExt::Store(PreferenceSet& set) const {
  for (const std::vector<Embedded>* pages : {&advancedPages_, &outputsPages_})
    for (const Embedded& embedded : *pages)
      if (embedded.preferencePage) embedded.preferencePage->Store(set);
  set.sRatioDefaultLimit = nonIdeality_->minSRatio[0];
  set.DRatioDefaultLimit = nonIdeality_->maxDRatio[0];
}

void CPreferenceControlExt::OnInitDialog() { advancedButton_->setChecked(true); }

void CPreferenceControlExt::OnSetActive() { SheetsShow(); }

// Switching sheets changes no tab, so currentChanged is not emitted and EmbeddedShown has to be
// called here. Without output pages the Advanced sheet shows, whatever the radio buttons say.
void CPreferenceControlExt::SheetsShow() {
  const bool outputs = outputsButton_->isChecked() && !outputsPages_.empty();
  advanced_->setVisible(!outputs);
  outputs_->setVisible(outputs);
  QTabWidget* shown = outputs ? outputs_ : advanced_;
  std::vector<Embedded>& pages = outputs ? outputsPages_ : advancedPages_;
  EmbeddedShown(pages, shown->currentIndex());
}

// Pages not yet initialised are skipped, since their OnInitDialog has not run. The sheets hidden
// here come back through SheetsShow when the page is next activated.
bool CPreferenceControlExt::OnKillActive() {
  for (std::vector<Embedded>* pages : {&advancedPages_, &outputsPages_})
    for (Embedded& embedded : *pages)
      if (embedded.initialised) embedded.page->OnKillActive();
  advanced_->hide();
  outputs_->hide();
  return true;
}
