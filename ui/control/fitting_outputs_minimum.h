// The "Minima" page of the fit-output sheets: the minimum-file switches, the
// pairs whose dc/dt the files add and the schedule of the pairs they list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screens/control/minimum_output_page.h"
#include "ui/preferences/preference_page.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;

namespace brunvel {

class CFittingOutputsMinimum final : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers; the schedule's box in row r, column c is kScheduleFirst + 4 *
  // r + c.
  enum ControlId : int {
    kProduceCheck = 3078,
    kGramUnitsRadio = 3079,
    kMolarUnitsRadio = 3068,
    kNumberSequentiallyCheck = 3070,
    kExampleText = 3084,
    kBriefFormCheck = 3622,
    kIncludeDcdtCheck = 3333,
    kFirstPairCheck = 3334,
    kLastPairCheck = 3335,
    kMiddlePairCheck = 3336,
    kExplicitPairFirst = 3337,
    kChoiceLabel = 3741,
    kAllPairsRadio = 3710,
    kEveryNthRadio = 3071,
    kUniformRadio = 3073,
    kSelectedRadio = 3712,
    kEveryNthEdit = 3353,
    kUniformCountEdit = 3352,
    kUniformLabel = 3720,
    kScheduleLabelFirst = 3713,
    kScheduleFirst = 3721,
  };

  explicit CFittingOutputsMinimum(QWidget* parent = nullptr);

  // Before the sheet runs: the minimum record, the control file's path (for
  // the example name), the dc/dt list and the schedule.
  void SettingsLoad(const OUTPUTSWITCHTYPE& record, const std::string& controlPath, int32_t dcdtCount,
                    const int32_t* dcdtList, const std::array<int32_t, 16>& schedule);
  // After OK: dcdtList has room for kMinimumDcdtCapacity codes.
  void SettingsStore(OUTPUTSWITCHTYPE& record, int32_t& dcdtCount, int32_t* dcdtList,
                     std::array<int32_t, 16>& schedule) const;

  // The preferences' defaults (they keep no dc/dt list).
  void Load(const PreferenceSet& set) override;
  void Store(PreferenceSet& set) const override;

  void OnInitDialog() override;
  bool OnKillActive() override;

  void FileNameExampleShow();
  void OnBriefForm();
  void OnScheduleAll();
  // 0 nothing, 1 the every-nth box, 2 the largest-count box, 3 the twelve schedule boxes.
  void ScheduleEnable(int choice);

  const MinimumOutputPageData& data() const { return data_; }

 private:
  void ChecksRead();
  int ChoiceIndex() const;

  MinimumOutputPageData data_;
  QCheckBox* produce_ = nullptr;
  std::array<QRadioButton*, 2> units_{};
  QCheckBox* numberSeq_ = nullptr;
  QCheckBox* brief_ = nullptr;
  QCheckBox* includeDcdt_ = nullptr;
  QCheckBox* first_ = nullptr;
  QCheckBox* last_ = nullptr;
  QCheckBox* middle_ = nullptr;
  std::array<QLineEdit*, 3> explicit_{};
  QTextEdit* example_ = nullptr;
  QLabel* choiceLabel_ = nullptr;
  QButtonGroup* choice_ = nullptr;
  std::array<QRadioButton*, 4> choiceRadios_{};
  QLabel* uniformLabel_ = nullptr;
  QLineEdit* everyNth_ = nullptr;
  QLineEdit* largest_ = nullptr;
  std::array<QLineEdit*, 12> schedule_{};
  std::array<QLabel*, 7> scheduleLabels_{};
};

}  // namespace brunvel
