// The grid form of scan selection: one small box per scan number, coloured by
// speed set; a click selects, a right click marks bad, a pasted list marks
// several scans bad.
#pragma once

#include <QFont>

#include <cstdint>
#include <vector>

#include "screens/preprocessor/scan_grid_layout.h"
#include "ui/preprocessor/scan_select_class.h"

class CMyStatic;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brunvel {

class ScanGridCanvas;

class CScanSelectDlg : public ScanSelectClass {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kInstructionsLabel = 3353,
    kScanGrid = 3660,
    kBadScansEdit = 5523,
    kBadScansLabel = 6032,
    kColumnHeader = 6033,
    kRowHeader = 6034,
  };

  explicit CScanSelectDlg(QWidget* parent = nullptr);

  int pinkCross = 1;  // the preprocessor sets 0: a mark changed here is drawn red like the others

  int DoModal() override;
  void AllScansSelect(int scanSet) override;
  void AllScansUnselect(int scanSet) override;
  void ScanStrideSelect(int scanSet, int first, int step, int last) override;

  struct Box {
    bool exists = false;
    bool bad = false;
    bool justToggled = false;
    bool selected = false;
    int set = 0;
    int number = 0;
  };
  const std::vector<Box>& Boxes() const { return boxes_; }
  const ScanGridLayout& Layout() const { return layout_; }
  QWidget* Canvas() const;
  // The centre of a box in the canvas's coordinates.
  QPoint BoxCentre(int box) const;

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class ScanGridCanvas;
  // Builds the grid and the model; false when the grid cannot be used.
  bool Setup();
  void BoxesFill();
  void BoxesSelect(bool value, int first, int step, int limit);
  int BoxAt(QPoint point) const;
  void BoxClicked(int box);
  void BadMarkToggleAt(int box);
  bool BadMarkApply(int box, bool bad);
  // Reads the pasted list whole: the scans it names become bad.
  void BadListRead();
  void OnCopyPlotList();
  QString TipAt(QPoint point) const;

  ScanGridLayout layout_;
  std::vector<Box> boxes_;
  ScanGridCanvas* canvas_;
  QLabel* instructions_;     // 3353
  CMyStatic* columnHeader_;  // 6033
  CMyStatic* rowHeader_;     // 6034
  QFont headerFont_;         // the headers' font, set for each layout
  QLineEdit* badList_;       // 5523
  QPushButton* copyPlot_;    // 2945
  QPushButton* ok_;          // 1
  QString badListText_;      // the list as last read
};

}  // namespace brunvel
