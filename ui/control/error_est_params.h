// The "Error estimation control" page: the method of estimating the fitted
// parameters' errors and the settings of the F-statistics search; it serves
// the control screen's advanced sheet and the preferences' Advanced sheet.
#pragma once

#include <array>
#include <functional>

#include "screens/control/error_estimation_page.h"
#include "ui/preferences/preference_page.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brunvel {

struct ControlFileRecord;

inline constexpr int kFStatIncrements = 20;

struct ErrorEstPageData {
  int32_t errEstMethod = 0;
  bool fStatistics = false;
  int32_t fFormula = 0;
  double noiseStdDev = 0.0;  // NO_VALUE when empty
  double confidenceLevel = 0.95;
  int32_t nSubsets = 0;  // -1 when empty
  int32_t triesMax = 16;
  double errInConf = 0.01;
  std::array<PreferenceSet::FStatIncrement, kFStatIncrements> increments{};  // in the page's order
};

class CErrorEstParams final : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers (the increment boxes of the other parameter classes are
  // numbered in the page's table).
  enum ControlId : int {
    kNoErrorEstimationRadio = 3026,
    kBootstrapRadio = 3027,
    kMonteCarloRadio = 3028,
    kFStatisticsRadio = 3223,
    kAdditionalFitsLabel = 3033,
    kAdditionalFitsEdit = 3021,
    kNoiseLabel = 3032,
    kNoiseEdit = 3030,
    kConfidenceLabel = 3225,
    kConfidenceEdit = 3031,
    kMaxTriesLabel = 3357,
    kMaxTriesEdit = 3355,
    kConfidenceErrorLabel = 3358,
    kConfidenceErrorEdit = 3356,
    kFormulaGroup = 4804,
    kBrunvelFRadio = 4429,
    kPemberlyQuillRadio = 4430,
    kNonLinF1Radio = 4433,
    kNonLinF2Radio = 4434,
    kMarrowTesselRadio = 4446,
    kIncrementsGroup = 3396,
    kMeniscusBaseAbsLabel = 3397,
    kYOffsetAbsLabel = 3398,
    kMolarMassIncrementEdit = 3366,
    kMeniscusBaseIncrementEdit = 3372,
    kAux2IncrementEdit = 3381,
    kTestGridButton = 4415,
  };

  explicit CErrorEstParams(QWidget* parent = nullptr);

  ErrorEstPageData data;
  // The control screen's settings grid, shown by "Test FStat grid" in
  // developer mode; without it (the preferences) the button stays hidden.
  std::function<void(const ErrorEstPageData&)> testGrid;

  // The preferences keep no noise standard deviation; the page shows it empty.
  void Load(const PreferenceSet& set) override;
  void Store(PreferenceSet& set) const override;

  void OnInitDialog() override;
  // Warnings for Monte Carlo without noise and a corrected confidence level.
  // The first warning about the noise keeps the page open on the noise box,
  // so that the user can give one; leaving again without one is their choice.
  bool OnKillActive() override;
  void MethodShow(int method);

 private:
  QButtonGroup* method_ = nullptr;
  QButtonGroup* formula_ = nullptr;
  QLineEdit* noise_ = nullptr;
  QLineEdit* confidence_ = nullptr;
  QLineEdit* nSubsets_ = nullptr;
  QLineEdit* tries_ = nullptr;
  QLineEdit* errInConf_ = nullptr;
  std::array<QLineEdit*, kFStatIncrements> increments_{};
  QWidget* fitsLabel_ = nullptr;
  QWidget* noiseLabel_ = nullptr;
  std::vector<QWidget*> fstatControls_;
  QPushButton* testGridButton_ = nullptr;
  bool noiseMissingTold_ = false;
};

// After the advanced sheet's OK: when parameters have their own F-statistics
// confidence level other than the record's new one, asks whether they all
// take the new level, and on Yes gives it to every level that is set.
void ConfidenceLevelsOffer(ControlFileRecord& record);

}  // namespace brunvel
