// The Preprocessor preference page: guidance and step order, experiment
// information prompts, wavelength and speed tolerances for grouping scans,
// the initial plot settings and symbol, scan selection and rescaling, the
// summary and approach-to-equilibrium windows, and the output .abr files.
#pragma once

#include <QWidget>

#include "config/preference_ranges.h"
#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The ten plot symbols in two rows of five, the chosen one framed.
class PreprocessorSymbolPicker : public QWidget {
  Q_OBJECT

 public:
  explicit PreprocessorSymbolPicker(QWidget* parent = nullptr);

  // The cell that shows symbol value v, and the value a cell stands for.
  static int CellOfValue(int32_t value);
  static int32_t ValueOfCell(int cell);

  void CellSet(int cell);
  int cell() const { return cell_; }
  // A click at (x, y): the cell under it when it lies inside a cell's square, else -1.
  static int CellAt(int x, int y);

 Q_SIGNALS:
  void chosen(int cell);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int cell_ = 5;
};

class CPreferences_Preprocessor : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kScansToPlotEdit = 3005,
    kScansToPlotSpin = 3007,
    kXGridRadio = 3068,
    kYGridRadio = 3070,
    kYNoScaleRadio = 3071,
    kExperimentInfoOldFilesCheck = 3307,
    kExperimentInfoNewFilesCheck = 3308,
    kWarnAbrFormatChangeCheck = 3309,
    kInstructionsCheck = 3329,
    kStepsInOrderCheck = 3330,
    kAttentionBoxesCheck = 3331,
    kExperimentTreeDisableCheck = 3332,
    kWavelengthSwitchCheck = 3581,
    kWavelengthToleranceEdit = 3582,
    kWavelengthToleranceLabel = 3583,
    kWavelengthUnitLabel = 3584,
    kSpeedSwitchCheck = 3585,
    kSpeedToleranceEdit = 3586,
    kSpeedToleranceLabel = 3588,
    kShowXAxisCheck = 4826,
    kXTicksRadio = 4827,
    kYTicksRadio = 4828,
    kShowYAxisCheck = 4829,
    kShowNumberOfScansCheck = 4830,
    kXNoScaleRadio = 4831,
    kXAxisLabel = 4832,
    kYAxisLabel = 4833,
    kSymbolPicker = 4834,
    kCompressionLevelEdit = 5523,
    kScanSelectCheckBoxesRadio = 6035,
    kScanSelectGridRadio = 6036,
    kScanSelectBySizeRadio = 6037,
    kScanSummaryCheck = 6056,
    kApproachShowRmsdCheck = 6057,
    kApproachShowAngleCheck = 6058,
    kApproachAlwaysShowCheck = 6059,
    kCompressRunFilesCheck = 6070,
    kAbrNameDateRadio = 6071,
    kAbrNameRunIdRadio = 6072,
    kAbrNameNoPrefixRadio = 6073,
    kCompressionLevelLabel = 6075,
    kRescaleNeverRadio = 6109,
    kRescaleAlwaysRadio = 6110,
    kRescaleUnlessUserScaledRadio = 6111,
  };

  static inline const int kMaxScansToPlot = static_cast<int>(brunvel::PreferenceRangeOf("plotInitMax").high);

  explicit CPreferences_Preprocessor(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  // The page's copy of the preferences it edits.
  const brunvel::PreferenceValues& settings() const { return form_.settings(); }

 private:
  QCheckBox* Check(int id) const;
  void WavelengthControlsEnable();

  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
  QLineEdit* level_ = nullptr;
  QLabel* levelLabel_ = nullptr;
  PreprocessorSymbolPicker* picker_ = nullptr;
};
