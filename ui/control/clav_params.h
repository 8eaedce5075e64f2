// The "Claverie control" page: the Claverie integrator's time stepping, the
// grid regions with their point counts, and (in the preferences) the default
// numbers of grid points.
#pragma once

#include <array>
#include <functional>

#include "files/control/control_sub_records.h"
#include "screens/control/claverie_grid.h"
#include "ui/preferences/preference_page.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace brunvel {

class CClavParams final : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers; grid region r is its first + r.
  enum ControlId : int {
    kInitialTimeStepEdit = 1391,
    kConcentrationChangeEdit = 1388,
    kMinimumFractionEdit = 1389,
    kSedimentationStepFirstEdit = 1386,
    kSedimentationStepNextEdit = 1387,
    kHalvingTriesEdit = 1390,
    kContinueRadio = 3169,
    kStopRadio = 3069,
    kPointsLabel = 3209,
    kFractionFirst = 3109,
    kDensityFirst = 3106,
    kPointsFirst = 3132,
    kDefaultPointsGroup = 5695,
    kFitDataLabel = 5698,
    kSimulateDataLabel = 5699,
    kEquilibriumLabel = 5696,
    kVelocityLabel = 5697,
    kFitEquilibriumPointsEdit = 5523,
    kFitVelocityPointsEdit = 5525,
    kSimulateEquilibriumPointsEdit = 5524,
    kSimulateVelocityPointsEdit = 5526,
    kBaseConcButton = 4418,
  };

  explicit CClavParams(QWidget* parent = nullptr);

  ClaverieParams data;
  int32_t totalPoints = 0;     // between meniscus and base, for the point counts
  bool preferenceUse = false;  // the preferences edit the default points, not the counts
  // The control screen's near-base dialog over the page's block; without it
  // the button stays hidden.
  std::function<void()> baseConcEdit;

  // The preferences' page: its own settings, no point counts.
  void Load(const PreferenceSet& set) override;
  void Store(PreferenceSet& set) const override { set.claverie = data; }

  void OnInitDialog() override;
  // Compacts the grid regions, with a message when it had to change them.
  bool OnKillActive() override;

  void GridSpacingShow();
  void GridPointsUpdate();

 private:
  ClaverieGrid Grid() const;
  void GridSet(const ClaverieGrid& grid);
  void OnGridFractionChange(int region);
  void OnGridDensityChange(int region);

  std::array<QLineEdit*, 5> doubles_{};
  QLineEdit* tries_ = nullptr;
  QButtonGroup* negative_ = nullptr;
  std::array<QLineEdit*, kGridRegions> fractions_{};
  std::array<QLineEdit*, kGridRegions> densities_{};
  std::array<QLineEdit*, kGridRegions> points_{};
  QWidget* pointsLabel_ = nullptr;
  QGroupBox* defaults_ = nullptr;
  std::array<QLineEdit*, 4> defaultPoints_{};
  QPushButton* baseButton_ = nullptr;
  bool ready_ = false;
};

}  // namespace brunvel
