// The "Non-ideality" page: per species, the limits of the ratios of the
// concentration-dependent sedimentation and diffusion coefficients to their
// ideal values, in a grid. Its owner sets the species and the two limit
// arrays before the page is shown and reads them back afterwards.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/property_sheet.h"

class QLabel;
class QTableWidget;

class CPreferenceNonIdeality : public CPropertyPage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kInstructionsLabel = 3309,
    kGrid = 5718,
  };

  static constexpr int kMaxSpecies = 96;

  explicit CPreferenceNonIdeality(QWidget* parent = nullptr);

  void OnInitDialog() override;
  bool OnKillActive() override;

  void GridFill();
  // The limits from the grid; an empty cell is no limit (NO_VALUE).
  void LimitsRead();

  // Set by the owner: the species of the model (at most kMaxSpecies are listed).
  std::vector<std::string> speciesNames;
  double minSRatio[kMaxSpecies] = {};  // minimum s/so per species
  double maxDRatio[kMaxSpecies] = {};  // maximum D/Do per species

 private:
  int SpeciesCount() const;

  QTableWidget* grid_ = nullptr;
  QLabel* instructions_ = nullptr;
};
