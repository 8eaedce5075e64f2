// The "Kinetic constants" page of the model editor: for ten reactions at a
// time (scrolling over 95), the range, fit flag and copy-from reaction of the
// equilibrium constant Keq and of the rate constants kf and kr.
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brunvel {
struct ModelRecord;
}

class CModelEditorKinetics : public QWidget {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers; row r of a column is
  // its first + r.
  enum ControlId : int {
    kRowsDownButton = 1160,
    kRowsUpButton = 1161,
    kKeqCaption = 6670,
    kReactionLabelFirst = 1180,
    kReactionNameFirst = 1150,
    kKeqLowFirst = 1120,
    kKeqHighFirst = 1090,
    kKeqFitFirst = 1000,
    kKeqCopyFirst = 1010,
    kKfLowFirst = 1240,
    kKfHighFirst = 1210,
    kKfFitFirst = 1030,
    kKfCopyFirst = 1040,
    kKrLowFirst = 1300,
    kKrHighFirst = 1270,
    kKrFitFirst = 1060,
    kKrCopyFirst = 1070,
  };

  static constexpr int kRows = 10;

  CModelEditorKinetics(brunvel::ModelRecord& record, QWidget* parent = nullptr);

  // Names, values, flags and copy-from reactions of the shown rows; rows
  // enabled for the reaction count, kf and kr hidden for self-associations.
  void Show();
  void ScrollReset() { first_ = 0; }
  void ScrollTo(int first);
  int FirstShown() const { return first_; }

 private:
  struct Constant {
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
    QCheckBox* fit = nullptr;
    QLineEdit* copy = nullptr;
  };
  struct Row {
    QLabel* label = nullptr;
    QLineEdit* name = nullptr;
    std::array<Constant, 3> constants;  // Keq, kf, kr
  };
  brunvel::ModelRecord& record_;
  int first_ = 0;
  std::array<Row, kRows> rows_;
  QPushButton* down_ = nullptr;
  QPushButton* up_ = nullptr;
};
