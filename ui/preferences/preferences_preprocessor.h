// The Preprocessor preference page: guidance and step order, experiment
// information prompts, wavelength and speed tolerances for grouping scans,
// the initial plot settings and symbol, scan selection and rescaling, the
// summary and approach-to-equilibrium windows, and the output .abr files.
#pragma once

#include <QWidget>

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
  static constexpr int kMaxScansToPlot = 9801;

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
