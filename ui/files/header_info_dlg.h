// The cell data file header viewer: every field of an in-memory run in a
// property grid, and the multi-wavelength header viewer beside it on demand.
// A developer's window, modeless on its opener, which attaches the run.
#pragma once

#include <QDialog>

#include <cstdint>

#include "screens/preprocessor/property_list.h"

class QPushButton;

namespace brunvel {

class CellScanData2;
class MWLHeaderDlg;
class PropertyGrid;

class CHeaderInfoDlg : public QDialog {
 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kShowMwlHeaderButton = 4415,
    kHeaderGrid = 5565,
  };

  explicit CHeaderInfoDlg(QWidget* parent = nullptr);

  // The run shown (not owned; it must outlive the viewer's use of it) and the
  // extra-data tag bits its load met.
  void CellSet(const CellScanData2* run, uint32_t extraDataTags) {
    run_ = run;
    extraDataTags_ = extraDataTags;
  }
  // Shows the attached run anew; 11 with no run attached (nothing changes).
  int FieldsShow();
  void MwlHeaderShow();

  const PropertyList& properties() const { return properties_; }
  MWLHeaderDlg* mwlHeaderWindow() const { return mwlHeader_; }

 private:
  const CellScanData2* run_ = nullptr;
  uint32_t extraDataTags_ = 0;
  PropertyList properties_;
  PropertyGrid* grid_;
  QPushButton* mwlButton_;
  MWLHeaderDlg* mwlHeader_ = nullptr;  // made on the first press, a child of this window
};

}  // namespace brunvel
