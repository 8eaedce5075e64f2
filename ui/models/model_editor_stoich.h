// The "Reactions" page of the model editor: the number of reactions, a grid of
// ten reactions by ten species (scrolling over 95 x 96) taking stoichiometric
// numbers and "SA", the kind of each infinite self-association, the reaction
// texts, the "Kinetic model" choice and the kinetic-model details.
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;
class RichEditWindow;

namespace brunvel {
class ModelEditorModel;
}

class CModelEditorStoich : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRows = 10;
  static constexpr int kColumns = 10;

  CModelEditorStoich(brunvel::ModelEditorModel& model, QWidget* parent = nullptr);

  // Every control from the working model.
  void Show();
  void ScrollReset();
  int FirstReaction() const { return firstReaction_; }
  int FirstSpecies() const { return firstSpecies_; }
  void RowsScrollTo(int first);
  void ColumnsScrollTo(int first);
  // The constraints box made by the last details command; none before.
  QTextEdit* ConstraintsBox() const { return constraints_; }
  RichEditWindow* DetailsWindow() const { return details_; }

 Q_SIGNALS:
  void reactionCountEdited(int count);
  // A reaction's numbers or text changed (the components may have too).
  void reactionChanged(int reaction);

 private:
  void CellEdited(int column, int row, QLineEdit* cell);
  void CellStep(int column, int row, int step);
  void RowShow(int row, const QLineEdit* except);
  void Details(bool show);

  brunvel::ModelEditorModel& model_;
  int firstReaction_ = 0;
  int firstSpecies_ = 0;
  bool filling_ = false;

  QSpinBox* count_ = nullptr;
  QCheckBox* kinetic_ = nullptr;
  QPushButton* rowsDown_ = nullptr;
  QPushButton* rowsUp_ = nullptr;
  QPushButton* columnsDown_ = nullptr;
  QPushButton* columnsUp_ = nullptr;
  QLabel* isodesmicLabel_ = nullptr;
  QLabel* isoenthalpicLabel_ = nullptr;
  QLabel* placeholder_ = nullptr;
  std::array<QLabel*, kRows> rowLabels_{};
  std::array<QLineEdit*, kRows> texts_{};
  std::array<QRadioButton*, kRows> isodesmic_{};
  std::array<QRadioButton*, kRows> isoenthalpic_{};
  std::array<QLabel*, kColumns> columnLabels_{};
  std::array<QLineEdit*, kColumns> names_{};
  std::array<std::array<QLineEdit*, kRows>, kColumns> cells_{};  // [column][row]
  std::array<std::array<QWidget*, kRows>, kColumns> spins_{};
  QTextEdit* constraints_ = nullptr;
  RichEditWindow* details_ = nullptr;
};
