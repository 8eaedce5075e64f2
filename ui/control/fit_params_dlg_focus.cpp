// The control screen's Tab order. Its controls are made in another order than
// they are laid out: the reactions and the settings before the molecular
// parameters laid out above them, the pages after the buttons laid out below
// them. The focus walks them as they are read instead: the file row, the
// molecular parameters, the reactions and the settings, the page, then the
// buttons.
#include <QAbstractSpinBox>
#include <QComboBox>

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/control/control_screen_panes.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {

namespace {

// A part of a compound control (a combo box's or a spin box's own edit) moves with it.
bool InsideCompound(const QWidget& widget, const QWidget& window) {
  for (const QWidget* above = widget.parentWidget(); above != nullptr && above != &window; above = above->parentWidget())
    if (qobject_cast<const QComboBox*>(above) != nullptr || qobject_cast<const QAbstractSpinBox*>(above) != nullptr)
      return true;
  return false;
}

}  // namespace

void CFitParamsDlg::FocusChainInReadingOrder() {
  const QWidget* molecular = Control(ControlPage::kScreen, kMolecularParametersGroup);
  const QWidget* parameters = molecular != nullptr ? molecular->parentWidget() : nullptr;
  if (molecular == nullptr || parameters == nullptr || pageFrame_ == nullptr || panes_ == nullptr) return;
  enum Place { kFileRow, kMolecular, kReactionsAndSettings, kPage, kButtons };
  std::vector<std::pair<Place, QWidget*>> chain;
  bool pastPanes = false;
  for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
    if ((widget->focusPolicy() & Qt::TabFocus) == 0 || widget->window() != this || InsideCompound(*widget, *this))
      continue;
    Place place = pastPanes ? kButtons : kFileRow;
    if (molecular->isAncestorOf(widget)) {
      place = kMolecular;
    } else if (parameters->isAncestorOf(widget)) {
      place = kReactionsAndSettings;
    } else if (pageFrame_->isAncestorOf(widget)) {
      place = kPage;
    } else if (panes_->isAncestorOf(widget)) {
      pastPanes = true;  // the panes' own scroll areas: the buttons follow them
    }
    chain.emplace_back(place, widget);
  }
  std::stable_sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 1; k < chain.size(); ++k) setTabOrder(chain[k - 1].second, chain[k].second);
}

}  // namespace brunvel
