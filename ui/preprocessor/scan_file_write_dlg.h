// The dialog that sets up writing a run as XL-I scan files: directory, file
// names, group of scans, original or corrected data, and what is left out.
#pragma once

#include <QDialog>

#include "screens/preprocessor/scan_file_export.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace brunvel {

class CScanFileWriteDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kBrowseButton = 1130,
    kSuffixEdit = 1212,
    kBrowseAnchorLabel = 1417,
    kRemoveDeletedPointsCheck = 3418,
    kRemoveDeletedScansCheck = 3419,
    kDirectoryEdit = 3420,
    kOverwriteCheck = 3421,
    kExampleEdit = 3423,
    kPrefixEdit = 3424,
    kDigitsSpin = 3425,
    kExtensionEdit = 3427,
    kScanKindRadioFirst = 3429,  // identical to the input scan files, corrected data
    kDeletedPointsNote = 3431,
    kStartNumberEdit = 4436,
    kOriginalNumbersCheck = 4437,
    kScanGroupRadioFirst = 4438,  // "Data", "Data - blank", "Blank set 1", "Blank set 2", "Blank set 3"
    kStartNumberLabel = 4444,
    kWavelengthNameCheck = 5518,
    kWavelengthNameLabel = 5519,
    kWavelengthsRadioFirst = 5524,  // all wavelengths, selected wavelengths
    kSeparateDirectoriesCheck = 5526,
  };

  // choice holds the initial values; equilibrium runs offer their groups.
  CScanFileWriteDlg(const ScanExportChoice& initial, bool equilibrium, int blankSets, bool multiWavelength,
                    QWidget* parent = nullptr);

  // After OK: everything the user chose.
  ScanExportChoice choice;

  void accept() override;

 private:
  void ExampleNameUpdate();
  void OnBrowse();
  void Take();

  bool multiWavelength_;
  bool initialised_ = false;
  QLineEdit* directory_;      // 3420
  QLineEdit* prefix_;         // 3424
  QSpinBox* digits_;          // 3425
  QCheckBox* original_;       // 4437
  QLineEdit* start_;          // 4436
  QLabel* startLabel_;        // 4444
  QLineEdit* suffix_;         // 1212
  QLineEdit* extension_;      // 3427
  QCheckBox* wavelengthName_; // 5518
  QLineEdit* example_;        // 3423
  QButtonGroup* group_;       // 4438-4442
  QButtonGroup* kind_;        // 3429, 3430
  QCheckBox* overwrite_;      // 3421
  QCheckBox* removePoints_;   // 3418
  QCheckBox* removeScans_;    // 3419
  QButtonGroup* wavelengths_; // 5524, 5525
  QCheckBox* separate_;       // 5526
};

}  // namespace brunvel
