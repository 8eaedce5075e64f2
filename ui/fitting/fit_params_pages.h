// The analysis page of the fitting control screen (the data rows of a fit)
// and the control helpers all its pages share; the simulation and kinetics
// pages have files of their own. The pages hold their controls and texts;
// the screen fills and reads them.
#pragma once

#include <QWidget>

#include <array>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace brunvel {

// Builds a page control with its identifier as object name.
template <class Widget, class... Args>
Widget* NamedControl(QWidget* parent, int id, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::number(id));
  return widget;
}

inline constexpr int kAnalysisRows = 10;
inline constexpr int kLoadConcColumns = 4;
inline constexpr int kLoadConcEditId = 2800;
inline constexpr int kLoadConcHeadingId = 3403;

// An edit of fixed width, and the heading button of loading-concentration column.
QLineEdit* FixedWidthEdit(QWidget* parent, int id, int width);
QPushButton* LoadConcHeadingButton(QWidget* parent, int column);
// The scroll code of a scroll bar's action (0 line back, 1 line on, 2 page
// back, 3 page on, 5 thumb, 6 first, 7 last); -1 for none.
int SliderScrollCode(int action);

// Ten data rows of the 32 data sets: file, description, meniscus, fit range,
// base, four loading concentrations and the y offset.
class CFitAnalyzeDialog : public QWidget {
  Q_OBJECT

 public:
  explicit CFitAnalyzeDialog(QWidget* parent);
  QComboBox* FileCombo(int row) const { return fileCombos_[static_cast<size_t>(row)]; }
  QScrollBar* RowBar() const { return rowBar_; }
  QScrollBar* ComponentBar() const { return componentBar_; }
  // Row numbers "%2d" from the first shown row + 1.
  void RowNumbersSet(int firstRow);

 Q_SIGNALS:
  // A row's file choice changed: -1 when cleared.
  void fileChosen(int row, int index);

 private:
  std::array<QComboBox*, kAnalysisRows> fileCombos_{};
  QScrollBar* rowBar_ = nullptr;
  QScrollBar* componentBar_ = nullptr;
};

}  // namespace brunvel
