// The "F-statistics" running-fit window: one list row per parameter and
// direction of the limit search as the core's status table holds it, the
// button that shows or hides the F-statistics plot window and the one that
// opens the F calculator.
#pragma once

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace brunvel {

class CFitFStatPlotWindow;

class CFitFStatWindow final : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kShowPlot = "Show plot";
  static constexpr const char* kHidePlot = "Hide plot";

  explicit CFitFStatWindow(QWidget* owner);

  // The plot window the "Show plot" button toggles; closing it resets the caption.
  void PlotWindowSet(CFitFStatPlotWindow* plot);
  // The list rebuilt from the status table's rows, first cell the item.
  void RowsSet(const std::vector<std::vector<std::string>>& rows);

  // Button 4415: "Show plot" shows the plot window, "Hide plot" hides it.
  void OnShowPlot();
  // Button 4420: the F calculator, modally; its own OK stores its choice.
  void OnFCalculator();

  QTreeWidget* list() const { return list_; }
  QPushButton* showPlotButton() const { return showPlot_; }

 private:
  QTreeWidget* list_ = nullptr;
  QPushButton* showPlot_ = nullptr;
  QPointer<CFitFStatPlotWindow> plot_;
};

}  // namespace brunvel
