// The "Developers" preference page, shown in developer mode: one row per
// debugging output in use, with its switch, numbering and settings.
#pragma once

#include <vector>

#include "ui/preferences/preference_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class Preferences_Developers : public CPreferencePage {
  Q_OBJECT

 public:
  static constexpr int kRows = brunvel::PreferenceValues::kDebugOutputFiles;
  static constexpr int kParams = brunvel::DebugOutputFile::kParamCount;

  explicit Preferences_Developers(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  // Working copies of the records (their settings; never an open file).
  brunvel::DebugOutputFile debugOutputFiles[kRows];

 private:
  struct RowControls {
    QCheckBox* enabled = nullptr;
    QLabel* baseName = nullptr;
    QComboBox* numbering = nullptr;
    QLabel* labels[kParams] = {};
    QLineEdit* edits[kParams] = {};
  };
  RowControls rows_[kRows];
  std::vector<int> recordOfRow_;  // the record each shown row stands for
};
