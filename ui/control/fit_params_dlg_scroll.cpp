// The control screen's window onto its reactions and species: the two scroll
// bars move it, keeping what was typed in the boxes that scroll away.
#include "ui/control/fit_params_dlg.h"

#include <QScrollBar>

#include "screens/control/control_screen_scroll.h"
#include "ui/control/fit_params_pages.h"

namespace brunvel {

namespace {

// Moves the bar to the shown first item; the bar itself never decides it.
void BarPlace(QScrollBar* bar, int first) {
  const QSignalBlocker blocker(bar);
  bar->setSliderPosition(first);
  bar->setValue(first);
}

}  // namespace

void CFitParamsDlg::OnReactionScroll(int action) {
  const ControlFileRecord& c = Record();
  const std::optional<int> first = ScrollFirstFor(SliderScrollCode(action), reactionBar_->sliderPosition(), c.firstReaction,
                                                  model_.currentModel().reactionCount, kVisibleReactionRows);
  if (first) ReactionRowsScroll(*first);
  BarPlace(reactionBar_, Record().firstReaction);
}

void CFitParamsDlg::OnSpeciesScroll(int action) {
  const ControlFileRecord& c = Record();
  const std::optional<int> first = ScrollFirstFor(SliderScrollCode(action), speciesBar_->sliderPosition(), c.firstSpecies,
                                                  model_.currentModel().speciesCount, kVisibleSpeciesColumns);
  if (first) SpeciesColumnsScroll(*first);
  BarPlace(speciesBar_, Record().firstSpecies);
}

void CFitParamsDlg::ReactionRowsScroll(int newFirst) {
  KineticEditsToData();
  Record().firstReaction = newFirst;
  ReactionRowsShow(true, false);
  KineticConstantsShow(model_.currentModel().reactionCount);
  ParameterBoxesPaint();
}

void CFitParamsDlg::SpeciesColumnsScroll(int newFirst) {
  MolecularGridToData();
  Record().firstSpecies = newFirst;
  SpeciesNamesShow();
  MolecularRowsLayout();
  MolecularGridShow();
  ParameterBoxesPaint();
}

}  // namespace brunvel
