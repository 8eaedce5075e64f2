// "Advanced settings" of the dc/dt screen: solvent values for one analysis,
// points averaged around each WDA radius and, for developers, the WDA debug
// listings; Apply hands them to the screen.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/data/numerics/physical_constants.h"
#include "screens/dcdt/dcdt_solvent.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CdcdtAdvancedDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kDensityEdit = 3267,
    kCompressibilityEdit = 3271,
    kRestoreButton = 3695,
    kViscosityRatioEdit = 3707,
    kWarningLabel = 3740,
    kVbarEdit = 4411,
    kWdaDataGroup = 4418,
    kAverageMinusEdit = 4824,
    kAveragePlusEdit = 4825,
    kSgLimitMinusEdit = 4826,
    kSgLimitPlusEdit = 4827,
    kUnusedOnRadio = 4836,
    kUnusedOffRadio = 4837,
    kOutputRadiusEdit = 4838,
    kOutputWavelengthEdit = 4839,
    kDumpCheckFirst = 4840,  // one per item appended to the WDA data file
    kComputedRadiiRadio = 6067,
    kPlottedRadiiRadio = 6068,
  };

  static constexpr int kAppliedMessage = 33034;
  static constexpr int kNoRadius = 200;

  explicit CdcdtAdvancedDlg(QWidget* parent = nullptr);

  // Values in use and the experiment's values, set by the screen before showing.
  double viscosityRatio = 1.0, density = brunvel::kWaterDensity, compressibility = brunvel::kWaterCompressibility,
         vbar = brunvel::kReferencePartialSpecificVolume;
  double expViscosityRatio = 1.0, expDensity = brunvel::kWaterDensity, expCompressibility = brunvel::kWaterCompressibility,
         expVbar = brunvel::kReferencePartialSpecificVolume;
  int32_t avgConcMinus = 5, avgConcPlus = 5;
  double sgLimitMinus, sgLimitPlus;  // the no-value mark when empty
  bool firstOutputSwitch = false;
  int32_t dumpFlags = 0;
  int32_t dumpSelectedOnly = 1;
  int32_t dumpRadiusIndex = kNoRadius;
  int32_t dumpWavelength = 0;  // minus the listed wavelength in tenths of a nm

  void OnInitDialog();
  void FieldsShow();
  // Takes the fields; refused (warning shown, nothing sent) while v-bar x
  // density lies within 0.001 of 1. Returns whether the values were taken.
  bool OnApply();
  void OnRestoreExperimentValues();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* Edit(int id) const;

  QLabel* warning_;
  QCheckBox* dumps_[8];
  QRadioButton* unusedOn_;
  QRadioButton* unusedOff_;
  QRadioButton* computed_;
  QRadioButton* plotted_;
};
