// The "Kinetics/equilibrium control" page: the kinetic integrator's limits,
// the load equilibration's criteria and the method of each equilibration;
// it serves the control screen's advanced sheet and the preferences.
#pragma once

#include <array>
#include <cstdint>

#include "ui/preferences/preference_page.h"

class QButtonGroup;
class QLineEdit;

namespace brunvel {

struct KinIntPageData {
  int64_t maxKIntSteps = 10000;
  double NRfChgMin = 1e-10, NRChgMin = 1e-8, kIntAccuracy = 1e-6, minKIntStep = 1e-10, krEquilibrium = 0.01,
         equilMaxChg = 1e-13, stepChgLimit = 0.01;
  int32_t stepSizeHalved = 6;
  int32_t numSteps = 6;
  // Per equilibration (initial, during the run, equilibrium fitting):
  // element 0 for models without an analytic solution, 1 for those with one.
  std::array<std::array<int32_t, 2>, 3> methods{{{2, 2}, {2, 2}, {3, 3}}};
};

class CKinIntParams final : public CPreferencePage {
  Q_OBJECT

 public:
  explicit CKinIntParams(QWidget* parent = nullptr);

  KinIntPageData data;

  void Load(const PreferenceSet& set) override;
  void Store(PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

 private:
  std::array<QLineEdit*, 10> boxes_{};
  // Per equilibration: the analytic-solution row and the other row.
  std::array<QButtonGroup*, 3> analytic_{};
  std::array<QButtonGroup*, 3> noAnalytic_{};
  std::array<std::array<int32_t, 2>, 3> indices_{};
};

}  // namespace brunvel
