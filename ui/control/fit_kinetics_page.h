// The kinetic calculator's page of the control screen: the initial
// concentration of each species, 28 shown of 96. The screen names the shown
// species, fills the texts and reads them back.
#pragma once

#include <QWidget>

#include <array>
#include <string>

namespace brunvel {

class CFitKineticsDialog : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShown = 28;
  // The page's controls: species i's name label and initial-concentration edit.
  enum ControlId : int { kSpeciesLabelFirst = 3434, kConcentrationEditFirst = 3537 };
  explicit CFitKineticsDialog(QWidget* parent);
  // The texts of all 96 species; the first 28 are the edits'.
  std::array<std::string, 96> texts;
  // Edits → texts (saving) or texts → edits.
  void Exchange(bool saving);
  // The screen's grid of kinetic constants, below the concentrations.
  void ConstantsGridPlace(QWidget* grid);
};

}  // namespace brunvel
