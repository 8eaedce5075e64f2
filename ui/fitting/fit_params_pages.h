// The child pages of the fitting control screen: the conditions of a
// simulated run (simulation page), with the control helper all its pages
// share; the analysis page is in fit_analyze_page.h, the kinetics page in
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
