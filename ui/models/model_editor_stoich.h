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
  // The page's controls by their template identifiers. Reaction row r is its
  // first + r, species column c its first + c; the cell of column c and row
  // r is kCellFirst + 10 * c + r, its spin kCellSpinFirst + 10 * c + r.
  enum ControlId : int {
    kReactionCountSpin = 2080,
    kKineticCheck = 4714,
    kShowDetailsButton = 4715,
    kConstraintsButton = 4716,
    kColumnsDownButton = 2180,
    kColumnsUpButton = 2181,
    kSpeciesNumberFirst = 2330,
    kSpeciesNameFirst = 2090,
    kIsodesmicHeading = 4713,
    kIsoenthalpicHeading = 4712,
    kRowsDownButton = 2082,
    kRowsUpButton = 2083,
    kReactionLabelFirst = 2300,
    kCellFirst = 2500,
    kCellSpinFirst = 2700,
    kIsodesmicFirst = 2240,
    kIsoenthalpicFirst = 2270,
    kReactionTextFirst = 2060,
    kConstraintsPlace = 1162,
  };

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
  // The kinetic details' window, its text laid out to follow its size.
  void DetailsWindowCreate();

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
