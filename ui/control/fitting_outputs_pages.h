// The fit-output pages "Report", "conc(r)", "conc(t)" and "Log files"; each
// serves the control screen's output sheet and the preferences' Outputs sheet.
#pragma once

#include <string>

#include "screens/control/output_pages.h"
#include "ui/preferences/preference_page.h"

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace brunvel {

class CFittingOutputsReport final : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers.
  enum ControlId : int {
    kProduceCheck = 3080,
    kRtfRadio = 3067,
    kPlainTextRadio = 3068,
    kNumberSequentiallyCheck = 3069,
    kMultiFitCheck = 3081,
  };

  explicit CFittingOutputsReport(QWidget* parent = nullptr);
  ReportOutputPageData data;

  void Load(const PreferenceSet& set) override { data = ReportOutputLoad(set.reportOutput); }
  void Store(PreferenceSet& set) const override { ReportOutputStore(data, set.reportOutput); }
  void OnInitDialog() override;
  bool OnKillActive() override;

 private:
  QButtonGroup* format_ = nullptr;
  QCheckBox* numberSeq_ = nullptr;
  QCheckBox* produce_ = nullptr;
  QCheckBox* multiFit_ = nullptr;
};

class CFittingOutputsConcR final : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers.
  enum ControlId : int {
    kProduceCheck = 3076,
    kGramUnitsRadio = 3071,
    kMolarUnitsRadio = 3068,
    kScanUnitsRadio = 3069,
    kStartEdit = 3072,
    kEndEdit = 3073,
    kFrequencyEdit = 3074,
    kFrequencySpin = 3075,
    kCountEdit = 3082,
  };

  explicit CFittingOutputsConcR(QWidget* parent = nullptr);
  ConcROutputPageData data;

  // The preferences know no run: meniscus and base NO_VALUE, 1600 grid points.
  void Load(const PreferenceSet& set) override;
  void Store(PreferenceSet& set) const override { ConcROutputStore(data, set.concROutput); }
  void OnInitDialog() override;
  // Refuses a frequency that is not a whole number from 1 to 9999.
  bool OnKillActive() override;
  void RadialPointsShow();

 private:
  QCheckBox* produce_ = nullptr;
  QButtonGroup* units_ = nullptr;
  QLineEdit* start_ = nullptr;
  QLineEdit* end_ = nullptr;
  QLineEdit* frequency_ = nullptr;
  QSpinBox* spin_ = nullptr;
  QLineEdit* count_ = nullptr;
  bool ready_ = false;
  // The texts of radii shown as the run's defaults: left untouched they stay
  // defaults, so the next run takes its own meniscus and base.
  QString defaultStart_, defaultEnd_;
};

class CFittingOutputsConcT final : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers.
  enum ControlId : int { kProduceCheck = 3077, kGramUnitsRadio = 3081, kMolarUnitsRadio = 3068 };

  explicit CFittingOutputsConcT(QWidget* parent = nullptr);
  ConcTOutputPageData data;

  void Load(const PreferenceSet& set) override { data = ConcTOutputLoad(set.concTOutput); }
  void Store(PreferenceSet& set) const override { ConcTOutputStore(data, set.concTOutput); }
  void OnInitDialog() override;
  bool OnKillActive() override;

 private:
  QCheckBox* produce_ = nullptr;
  QButtonGroup* units_ = nullptr;
};

class CFittingOutputsLogs final : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers.
  enum ControlId : int {
    kGeneralLogCheck = 3083,
    kMinimisationLogCheck = 3078,
    kFStatLogCheck = 3080,
    kSymbolValuesCheck = 3589,
    kXmlLogCheck = 3084,
    kGeneralLogNote = 3590,
    kMinimisationLogNote = 3591,
    kLmLogNote = 6053,
    kFStatLogNote = 3592,
  };

  explicit CFittingOutputsLogs(QWidget* parent = nullptr);
  LogOutputPageData data;

  // The preferences have no control file to name the logs after and keep
  // no symbol-values switch.
  void Load(const PreferenceSet& set) override { data = LogOutputLoad(set.logsOutput, ""); }
  void Store(PreferenceSet& set) const override { LogOutputStore(data, set.logsOutput, true); }
  void OnInitDialog() override;
  bool OnKillActive() override;
  void OnGeneralLog();

 private:
  std::array<QCheckBox*, kLogSwitches> switches_{};
  std::array<QLabel*, 4> explanations_{};
};

// Sets a static text or button text, breaking its last line in two when it
// is wider than the control.
void StaticTextLastLineWrap(const std::string& text, QWidget* control, bool doubled);

}  // namespace brunvel
