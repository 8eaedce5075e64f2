// The "F-statistics" running-fit window: one list row per parameter and
// direction of the limit search as the core's status table holds it, the
// button that shows or hides the F-statistics plot window and the one that
// opens the F calculator.
#pragma once

#include <QDialog>
#include <QPointer>

#include <array>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace brunvel {

class CFitFStatPlotWindow;

class CFitFStatWindow final : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by their template identifiers.
  enum ControlId : int { kValueList = 3433, kShowPlotButton = 4415, kCalculatorButton = 4420, kUnusedEdit = 4421 };

  static constexpr const char* kShowPlot = "Show plot";
  static constexpr const char* kHidePlot = "Hide plot";

  explicit CFitFStatWindow(QWidget* owner);

  // The plot window the "Show plot" button toggles; closing it resets the caption.
  void PlotWindowSet(CFitFStatPlotWindow* plot);
  // The list rebuilt from the status table's rows, first cell the item.
  void RowsSet(const std::vector<std::vector<std::string>>& rows);

  // Button 4415: shows the plot window when the button last hid it (or the
  // plot's close box did), hides it when the button last showed it.
  void OnShowPlot();
  // Button 4420: the F calculator, modally; its own OK stores its choice.
  void OnFCalculator();

  QTreeWidget* list() const { return list_; }
  QPushButton* showPlotButton() const { return showPlot_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Both on show, the plot lying over this list is moved beside it: left
  // where it first opens, over the middle of the fit screen, it would cover
  // the list's buttons and the F calculator they open.
  void PlotKeepClear();
  // "Hide plot" while the button's own show holds, "Show plot" otherwise.
  void ShowPlotCaptionSet();

  QTreeWidget* list_ = nullptr;
  // The columns' design widths: the rows widen a column past its width only.
  std::array<int, 7> widths_{};
  QPushButton* showPlot_ = nullptr;
  QPointer<CFitFStatPlotWindow> plot_;
  // Shown through the button and not hidden since; the fit's own showing of
  // the plot leaves it alone, so the button then still offers "Show plot".
  bool plotShownByButton_ = false;
};

}  // namespace brunvel
