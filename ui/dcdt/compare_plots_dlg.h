// The plot comparison: curves of stored dc/dt or WDA reports from the report
// library overlaid in one plot, picked in a separate selector window.
#pragma once

#include <QDialog>
#include <QFont>

#include <functional>
#include <string>
#include <vector>

#include "files/report_file_parse.h"

class CMyStatic;
class CPlotWindow;
class ComparePlotsFilePicker;
class QButtonGroup;
class QLabel;
class QMenu;
class QRadioButton;

class ComparePlotsDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kPlot = 1020,
    kXAxisLabel = 5523,
    kYAxisLabel = 5524,
    kWdaRadio = 5561,
    kDcdtRadio = 5562,
    kPlotKindRadioFirst = 5732,  // one per plot kind, in the order of the kinds
  };

  // The opener of a report in the user's program: 0, or an error number.
  using ReportOpenerFn = std::function<int(const std::string& path)>;
  // Replaceable (tests record the paths); the default opens the file through
  // the desktop's association, never through a shell command.
  static ReportOpenerFn& ReportOpener();

  // isWda: the kind shown first; plotKind the first WDA quantity (0..7).
  explicit ComparePlotsDlg(bool isWda, int plotKind = 6, QWidget* parent = nullptr);
  ~ComparePlotsDlg() override;

  int ListPlots(bool isWda);
  void PlotsRedraw();
  int ReportPlot(const brunvel::ComparePlotRecord& record, unsigned colour);
  void ModeControlsSet(bool isWda);
  void YLabelSet();
  void PlotKindChoose(int kind);
  void LibraryMaintenance();

  bool isWda() const { return isWda_; }
  int xAxisKind() const { return xAxisKind_; }
  const std::vector<brunvel::ComparePlotRecord>& records() const { return records_; }
  ComparePlotsFilePicker* picker() const { return picker_; }
  CPlotWindow* plotWindow() const { return plot_; }
  QString xLabel() const;
  QString yLabel() const;
  QMenu* viewMenu() const { return viewMenu_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PlotAttach();
  void AxesDraw();
  void ViewCommand(unsigned command);
  void ReportOpen(int row);
  void PathsFill();

  bool initialised_ = false;
  bool isWda_ = false;
  int xAxisKind_ = 0;  // 0 ln s*, 2 s*
  int plotKind_ = 6;
  std::vector<brunvel::ComparePlotRecord> records_;
  CPlotWindow* plot_;
  ComparePlotsFilePicker* picker_;
  bool pickerShown_ = false;  // the selector opened with the comparison's first showing
  QRadioButton* dcdtRadio_;
  QRadioButton* wdaRadio_;
  QButtonGroup* kinds_;
  QLabel* xLabel_;
  CMyStatic* yLabel_;
  QMenu* viewMenu_;
  QFont legendFont_;
  QFont labelFont_;  // the axis labels'; the y label's reads upwards
};
