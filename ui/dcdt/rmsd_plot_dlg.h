// "Scans' approach to equilibrium": the RMSD and the angle of each scan of an
// equilibrium run against a reference scan, plotted against scan number; the
// preprocessor embeds it and hands over the curves, "Replot" recomputes them.
#pragma once

#include <QDialog>
#include <QFont>

#include <cstdint>
#include <utility>
#include <vector>

class CMyStatic;
class CPlotWindow;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brunvel {
class CellScanData2;
}

class RMSDPlotDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kSpeedEdit = 1405,
    kFirstScanEdit = 2501,
    kReferenceScanEdit = 2505,
    kReplotButton = 2941,
    kWavelengthEdit = 3097,
    kRadiusFromEdit = 5523,
    kRadiusToEdit = 5524,
    kPlot = 6038,
    kConnectPointsCheck = 6039,
    kLeftAxisLabel = 6040,
    kBottomAxisLabel = 6041,
    kRightAxisLabel = 6042,
    kSpeedLabel = 6043,
    kWavelengthLabel = 6044,
    kShowRmsdCheck = 6054,
    kShowAngleCheck = 6055,
  };

  // The approach-to-equilibrium preferences this dialog works with.
  struct Settings {
    int32_t dScan0 = 0;  // scans from the final scan back to the first compared scan
    int32_t dScan1 = 0;  // scans from the final scan back to the reference
    double dr0 = 0.0;    // cm from the meniscus to the first radius used
    double dr1 = 0.0;    // cm from the last radius used to the cell base
    double dr = 0.0;     // cm, spacing of the comparison grid
    int32_t plotWhich = 0;  // bit 0 RMSD shown, bit 1 angle shown
    int32_t colour[2] = {0, 0};
    int32_t markerType[2] = {0, 0};
    bool connect[2] = {false, false};
  };

  explicit RMSDPlotDlg(QWidget* parent = nullptr);
  ~RMSDPlotDlg() override;

  // Set by the preprocessor before FieldsShow and RangeReplot.
  std::vector<double> rmsd;   // from the first compared scan on; NO_VALUE for scans left out
  std::vector<double> angle;  // degrees, same indexing
  const brunvel::CellScanData2* cellData = nullptr;
  int nScans = 0;
  Settings settings;

  void OnInitDialog();
  void FieldsShow(int speedIndex, int column, std::pair<int, int> scanRange, const double radii[2]);
  // Plots the stored curves for scan positions range.first up to, not including, range.last.
  void RangeReplot(std::pair<int, int> range);
  void TextsClear(bool enableReplot, bool clearFrom, bool clearTo);
  // Checks the ranges typed, recomputes the curves and plots them; input
  // errors are shown and leave curves and settings unchanged.
  void OnReplot();

  std::pair<int, int> shownRange() const { return shownRange_; }
  CPlotWindow* plot() const { return plot_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* Edit(int id) const;
  void AxisLabelsUpdate();
  void PlotAttach();
  void ScanEdited(QLineEdit* edit);
  void CurvesChosen();

  CPlotWindow* plot_;
  QPushButton* replot_;
  QCheckBox* connect_;
  QCheckBox* showRmsd_;
  QCheckBox* showAngle_;
  QLabel* speedLabel_;
  CMyStatic* leftLabel_;
  CMyStatic* rightLabel_;
  QFont boldFont_;
  QFont labelFont_;
  bool initDone_ = false;
  std::pair<int, int> shownRange_{0, 0};
};
