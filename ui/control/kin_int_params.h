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
  // The page's controls by their template identifiers. Each method group has a radio per integrator with an analytic
  // solution (Analytic, BulSt, SEulEx, NR) and without one (NoAnalytic...).
  enum ControlId : int {
    kMaxStepsEdit = 1389,
    kFunctionChangeEdit = 3615,
    kComponentChangeEdit = 3617,
    kAccuracyEdit = 1390,
    kMinStepEdit = 1391,
    kReverseRateEdit = 1407,
    kEquilibratedChangeEdit = 3612,
    kConcTChangeLimitEdit = 3613,
    kStepHalvingsEdit = 3614,
    kStepDoublingsEdit = 3616,
    kNewtonGroup = 3652,
    kAnalyticLabel = 3650,
    kNoAnalyticLabel = 3651,
    kInitialGroup = 3647,
    kInitialAnalyticRadio = 3623,
    kInitialBulStRadio = 3640,
    kInitialSEulExRadio = 3653,
    kInitialNRRadio = 3625,
    kInitialNoAnalyticBulStRadio = 3642,
    kInitialNoAnalyticSEulExRadio = 3654,
    kInitialNoAnalyticNRRadio = 3628,
    kRunGroup = 3648,
    kRunAnalyticRadio = 3629,
    kRunBulStRadio = 3645,
    kRunSEulExRadio = 3658,
    kRunNRRadio = 3631,
    kRunNoAnalyticBulStRadio = 3646,
    kRunNoAnalyticSEulExRadio = 3659,
    kRunNoAnalyticNRRadio = 3633,
    kFitGroup = 3649,
    kFitAnalyticRadio = 3634,
    kFitBulStRadio = 3635,
    kFitSEulExRadio = 3660,
    kFitNRRadio = 3636,
    kFitNoAnalyticBulStRadio = 3637,
    kFitNoAnalyticSEulExRadio = 3661,
    kFitNoAnalyticNRRadio = 3638,
  };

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
