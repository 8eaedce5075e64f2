// The child pages of the fitting control screen: the data rows of a fit
// (analysis page) and the conditions of a simulated run (simulation page),
// with the control helper all its pages share; the kinetics page is in
// fit_kinetics_page.h. They hold their controls and texts; the screen fills
// and reads them.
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

// One simulated data set: run conditions, scans, noise, output and the time estimate.
class CFitSimulateDialog : public QWidget {
  Q_OBJECT

 public:
  explicit CFitSimulateDialog(QWidget* parent);
  QScrollBar* ComponentBar() const { return componentBar_; }
  // The optics radio pair 1397 "Interference" / 1399 "Absorbance": 0, 1, or -1 none.
  int Optics() const;
  void OpticsSet(int optics);
  char RunType() const;
  void RunTypeSet(char type);
  // The estimate of the slowest species' time to the base (s), -1 none.
  double timeEstimate = -1.0;
  double previousTimeEstimate = -1.0;

 private:
  QScrollBar* componentBar_ = nullptr;
};

}  // namespace brunvel
