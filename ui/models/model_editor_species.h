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
