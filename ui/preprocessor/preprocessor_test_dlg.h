// "Preprocessor tests (developer only)": reads a second run into slot 1 of
// the preprocessor and compares it with the first, point by point; a match
// shows the table of both runs' signals in a text window.
#pragma once

#include <QDialog>

class RichEditWindow;

namespace brunvel {

class PreprocessorEngine;

class Preprocessor_TestDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kAddRunButton = 4415,       // "Add or replace a 2nd .abr file"
    kInterpolateButton = 6689,  // "Interpolate 2nd scan times to those of 1st"
  };

  Preprocessor_TestDlg(PreprocessorEngine& engine, QWidget* parent);

  void OnSecondRunAdd();
  void OnCompare();

  RichEditWindow* TableWindow() const { return table_; }

 private:
  PreprocessorEngine& engine_;
  RichEditWindow* table_ = nullptr;  // made on the first match
};

}  // namespace brunvel
