// The dialog that names a new cell data file, or the files of a dc/dt or WDA
// report: a fixed prefix, a suffix the user types (for reports a choice of
// alternatives such as "{ WDA | WDA-avg }", one file each), the folder, and
// the choices its mode shows; the name rules live in cell_file_name_rules.h.
// The composed name may be typed over whole (a name chosen in "Save cell
// data as" is typed again here); a change of the suffix composes it anew.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace brunvel {

class CCellFilenameDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kBrowseButton = 1130,
    kFileNameEdit = 1209,
    kSuffixEdit = 1212,
    kDirectoryEdit = 3420,
    kAllRadialPointsCheck = 5569,
    kCompressCheck = 6074,
  };

  // Mode bits: which of the two check boxes the dialog shows.
  static constexpr int kAllPointsChoice = 1;  // a WDA report's "all radial points"
  static constexpr int kCompressChoice = 2;   // a cell data file's compression

  // kindWord replaces "*" in the texts ("cell" for cell data files).
  // expectedFiles above 1 lets the name hold that many alternatives.
  CCellFilenameDlg(int mode, const std::string& kindWord, const std::string& prefix, const std::string& suffix,
                   const std::string& extension, const std::string& directory, bool compress, int expectedFiles = 1,
                   QWidget* parent = nullptr);

  void accept() override;

  // After OK.
  std::string fileName;
  std::string directory;
  std::string suffix;
  std::vector<std::string> paths;  // one full path per expected file, in the order of the alternatives
  bool compress = false;
  bool allPoints = false;

 private:
  void OnSuffixChange();

  std::string prefix_;
  std::string extension_;
  int expectedFiles_;
  QLineEdit* name_;        // 1209
  QLineEdit* suffix_;      // 1212
  QLineEdit* directory_;   // 3420
  QCheckBox* allPoints_;   // 5569
  QCheckBox* compress_;    // 6074
};

}  // namespace brunvel
