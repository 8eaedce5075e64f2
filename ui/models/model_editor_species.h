// The "Species" page of the model editor: the number of species, ten rows of
// species (name, component / intermediate / neither, load-concentration range
// and fit of a component) that scroll over the 96, and the per-species
// settings of the molecular parameters of the velocity or equilibrium table.
#pragma once

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace brunvel {
struct ModelParamTable;
struct ModelRecord;
}  // namespace brunvel

class CModelEditorSpecies : public QWidget {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers. Species row r is the
  // row's first + r; parameter i of the current species is its first + i;
  // the role choice k ("C" component, "I" intermediate, "N" neither) of row r is
  // kRoleFirst + 3 * r + k.
  enum ControlId : int {
    kSpeciesCountSpin = 2008,
    kResetComponentsButton = 4415,
    kRowsDownButton = 1830,
    kRowsUpButton = 1831,
    kSpeciesNumberFirst = 1880,
    kSpeciesNameFirst = 1790,
    kRoleFirst = 6601,
    kLoadConcLowFirst = 2010,
    kLoadConcHighFirst = 1978,
    kLoadConcFitFirst = 1918,
    kMolarUnitsRadio = 2021,
    kGramUnitsRadio = 2020,
    kVelocityRadio = 1771,
    kEquilibriumRadio = 1770,
    kTableTitle = 1860,
    kSpeciesTitle = 1832,
    kParamNameFirst = 1850,
    kParamFitFirst = 1910,
    kParamSumFirst = 1730,
    kParamAverageFirst = 1760,
    kParamCopyFirst = 1700,
    kParamRequiredFirst = 2030,
    kParamOmittedValueFirst = 1940,
    kParamLowFirst = 2000,
    kParamHighFirst = 1970,
  };

  static constexpr int kRows = 10;
  static constexpr int kParams = 8;

  CModelEditorSpecies(brunvel::ModelRecord& record, QWidget* parent = nullptr);

  // Every control from the record: rows, marks, load settings, the count and
  // the parameter panel of the current species.
  void Show();
  // Back to the first rows, the first species current.
  void ScrollReset();
  int FirstShown() const { return first_; }
  int CurrentSpecies() const { return current_; }
  bool VelocityShown() const { return velocity_; }
  // Shows the rows from first (0..86).
  void ScrollTo(int first);

 Q_SIGNALS:
  void speciesCountEdited(int count);
  void speciesNameEdited(int species, const QString& name);
  // The components changed by "Reset components".
  void componentsReset();

 private:
  brunvel::ModelParamTable& ShownTable();
  void RowsShow();
  // The parameter panel; the field being typed in keeps its text.
  void ParamsShow(const QLineEdit* typing = nullptr);
  void CurrentSet(int species);
  void RoleClicked(int row, int role);
  void LoadEdited(int row, const QLineEdit* edited);
  void ParamsGather(int param, const QLineEdit* edited);

  brunvel::ModelRecord& record_;
  int first_ = 0;
  int current_ = 0;
  bool velocity_ = true;
  bool ready_ = true;

  QSpinBox* count_ = nullptr;
  QPushButton* down_ = nullptr;
  QPushButton* up_ = nullptr;
  QRadioButton* molar_ = nullptr;
  QRadioButton* grams_ = nullptr;
  QRadioButton* velocityChoice_ = nullptr;
  QRadioButton* equilibriumChoice_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* speciesTitle_ = nullptr;
  struct Row {
    QLabel* number = nullptr;
    QLineEdit* name = nullptr;
    std::array<QRadioButton*, 3> roles{};  // C, I, N
    QButtonGroup* group = nullptr;
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
    QCheckBox* fit = nullptr;
  };
  std::array<Row, kRows> rows_;
  struct ParamRow {
    QLabel* name = nullptr;
    QCheckBox* fit = nullptr;
    QCheckBox* sum = nullptr;
    QCheckBox* average = nullptr;
    QCheckBox* copy = nullptr;
    QCheckBox* required = nullptr;
    QLineEdit* omitted = nullptr;
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
  };
  std::array<ParamRow, kParams> params_;
};
