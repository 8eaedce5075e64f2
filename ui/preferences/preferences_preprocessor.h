// The Preprocessor preference page: guidance and step order, experiment
// information prompts, wavelength and speed tolerances for grouping scans,
// the initial plot settings and symbol, scan selection and rescaling, the
// summary and approach-to-equilibrium windows, and the output .abr files.
#pragma once

#include <QWidget>

#include "ui/preferences/preference_page.h"

class QButtonGroup;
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

  // Working copies, named by their preference keys.
  int32_t plotInitMax = 30;
  bool experimentInfoOldFiles = false;
  bool experimentInfoNewFiles = false;
  bool preprocessorInstructions = true;
  bool stepsInPreprocessor = true;
  bool showAttentionBoxes = true;
  double sameWavelengthTolerance = 4.0;  // nm; below 0: off
  int32_t speedTolerance = 0;            // rpm; 0 or less: off
  int32_t scanSelectChoice = 2;
  bool showScanSummary = true;
  bool showAppEqWindow = true;
  bool compressRunFiles = false;
  int32_t compressionRunFilesLevel = 22;
  int32_t nameAbrChoice = 0;
  int32_t rescaleAfterScanSelect = 2;
  bool noWarnAbrFormatChange = false;
  bool showAxisX = true;
  bool showAxisY = false;
  bool showNumberOfScans = true;
  int32_t showScaleX = 2;
  int32_t showScaleY = 2;
  int32_t preprocPlotPointSize = 100;
  bool exptTreeDisable = false;
  int32_t apprEqPlotWhich = 1;  // bit 0 RMSD, bit 1 angle

 private:
  QCheckBox* Check(int id) const;
  void WavelengthControlsEnable();

  QLineEdit* scansToPlot_ = nullptr;
  QLineEdit* wavelength_ = nullptr;
  QLineEdit* speed_ = nullptr;
  QLineEdit* level_ = nullptr;
  QLabel* levelLabel_ = nullptr;
  QButtonGroup* scaleX_ = nullptr;
  QButtonGroup* scaleY_ = nullptr;
  QButtonGroup* scanSelect_ = nullptr;
  QButtonGroup* nameAbr_ = nullptr;
  QButtonGroup* rescale_ = nullptr;
  PreprocessorSymbolPicker* picker_ = nullptr;
};
