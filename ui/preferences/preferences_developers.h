// The "Developers" preference page, shown in developer mode: one row per
// debugging output in use, with its switch, numbering and settings.
#pragma once

#include <memory>
#include <vector>

#include "ui/framework/settings_form.h"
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

  // The page's controls by identifier (their object names): one of each per
  // row, the parameters' kParamCount columns kParameterIdStep apart.
  enum ControlId : int {
    kEnabledCheckFirst = 6200,
    kBaseNameLabelFirst = 6250,
    kParameterEditFirst = 6300,
    kParameterLabelFirst = 6450,
    kNumberingComboFirst = 6608,
  };
  static constexpr int kParameterIdStep = 50;

  explicit Preferences_Developers(QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  bool OnKillActive() override;

  // The page's copy of the outputs in use: their switches, numbering and
  // parameters (never an open file).
  const brunvel::PreferenceValues& settings() const { return form_->settings(); }

 private:
  struct RowControls {
    QCheckBox* enabled = nullptr;
    QLabel* baseName = nullptr;
    QComboBox* numbering = nullptr;
    QLabel* labels[kParams] = {};
    QLineEdit* edits[kParams] = {};
  };
  // Shows a row for each record of set in use, with its texts.
  void RowsShow(const brunvel::PreferenceSet& set);

  RowControls rows_[kRows];
  // The record each shown row stands for, and the binding of the rows to
  // them, made when the preferences are loaded.
  std::vector<int> recordOfRow_;
  brunvel::SettingsBinding<brunvel::PreferenceValues> binding_;
  std::unique_ptr<brunvel::SettingsForm<brunvel::PreferenceValues>> form_;
};
