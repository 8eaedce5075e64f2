// The fit analysis page of the control screen: ten data rows over the 32 data
// sets of a fit with their cell data files, radii, loading concentrations of
// four components and y offsets. Right clicks mark fields fitted, held or in
// log form, Shift + left click edits a field's limits, the header buttons
// switch a component's type and units, the row numbers link runs that are one
// physical cell; every field explains itself in a tooltip. The decisions live
// in screens/control/; this page shows them.
#pragma once

#include <QWidget>

#include <array>
#include <optional>
#include <string>

#include "screens/control/analysis_field_marking.h"
#include "screens/control/analysis_rows.h"
#include "ui/control/fit_params_pages.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QScrollBar;

namespace brunvel {

class CFitParamsDlg;

class CFitAnalyzeDialog : public QWidget {
  Q_OBJECT

 public:
  // The page's own controls; its rows' edits and the loading-concentration
  // headers are named with the screen's rows.
  enum ControlId : int { kYOffsetLabel = 3045, kBrowseButton = 3099, kRowScrollBar = 3095, kComponentScrollBar = 3096 };
  // The commands of a row's cell menu.
  enum CellMenuCommand : int {
    kScansToFit = 32782,
    kWeights = 32783,
    kExtCoeffFile = 32805,
    kPreprocess = 32808,
    kSyntheticBoundary = 32809,
  };

  // screen: the owning control screen, whose working record the page edits.
  CFitAnalyzeDialog(QWidget* parent, CFitParamsDlg* screen = nullptr);
  QComboBox* FileCombo(int row) const { return fileCombos_[static_cast<size_t>(row)]; }
  QScrollBar* RowBar() const { return rowBar_; }
  QScrollBar* ComponentBar() const { return componentBar_; }
  // Row numbers "%2d" from the first shown row + 1.
  void RowNumbersSet(int firstRow);
  // Backgrounds, text colours and fonts of the visible fields by their state.
  void ColoursRefresh();
  // The tip of a control of the page, as the tooltip shows it.
  std::string TipText(int id) const;
  // A right click (with or without Shift) on a field of the page.
  void FieldRightClick(int id, bool shift);
  // Shift + left click: the limits dialog of the focused field.
  void FocusedFieldLimitsEdit();
  // A click on the number of visible row r.
  void OnRunNumberClick(int row);
  // A click at (x, y) in header button `column`.
  void OnLoadConcHeader(int column, int x, int y);
  // "Browse": a cell data file from any folder for the next data set.
  void OnBrowse();
  // The Delete key in the file box of visible row r: the data set goes and
  // the later ones move up; a beep for a row without a file.
  void DataSetDelete(int row);
  // The cell menu of visible row r's file box at a screen point: scans to
  // fit, weights, synthetic boundary, extinction-coefficient files and the
  // preprocessor for that data set; nothing for a row without a file.
  void RowMenuShow(int row, const QPoint& globalPos);
  // The files the rows offer.
  DataFileList& DataFiles() { return dataFiles_; }
  AnalysisRowState& RowState() { return rowState_; }

 Q_SIGNALS:
  // A row's file choice changed: -1 when cleared.

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A key typed into a read-only box: its tip shown, saying why it takes no typing.
  void ReadOnlyTypingExplain(QWidget& widget, const QKeyEvent& key);
  // The field kind, data set and component of a control; none for other controls.
  struct FieldAt {
    AnalysisField field;
    int cell = 0;
    int comp = 0;
  };
  std::optional<FieldAt> FieldOf(int id) const;
  QLineEdit* Edit(int id) const;
  void FieldPaint(QLineEdit* edit, const FieldColours& colours, std::optional<FieldFont> font);
  // The loading concentration of visible row `row`, header column `column`, as it will be stored.
  void LoadConcPaint(int row, int column);
  // A file taken into the row's data set: from Browse (the page's list) or
  // from the box (the screen's list of choices).
  void OnDataFileSelect(int row, int index, bool browsed);
  // One command of the cell menu for data set `cell`.
  void RowCommand(int cell, int command);
  void WeightsEditFor(int cell);
  // "Preprocess this cell": the screen closes, unless the user keeps it
  // open, and the preprocessor opens on the data set's file.
  void GoToPreprocessor(int cell);
  // Typing in a field that has the focus: loading concentrations spread a
  // constant ratio and a chain head's values; every field re-checks the
  // model's relations.
  void OnFieldEdited(int id);
  void OnVerticalScroll(int action);
  void OnHorizontalScroll(int action);
  // The box with the keyboard focus as its data set, the row-0 identifier of
  // its column and, for a loading concentration, its component; a scroll
  // gives the focus back to that box when it is still shown.
  struct FocusedBox {
    int dataSet = -1;
    int base = 0;
    int component = -1;
  };
  FocusedBox FocusedBoxGet() const;
  void FocusedBoxRestore(const FocusedBox& box);
  void RowsShow();
  void RowGeometryShow(int row);

  CFitParamsDlg* screen_ = nullptr;
  std::array<QComboBox*, kAnalysisRows> fileCombos_{};
  std::array<QLabel*, kAnalysisRows> rowNumbers_{};
  std::array<QPushButton*, kLoadConcColumns> headers_{};
  QScrollBar* rowBar_ = nullptr;
  QScrollBar* componentBar_ = nullptr;
  AnalysisRowState rowState_;
  DataFileList dataFiles_;
};

}  // namespace brunvel
