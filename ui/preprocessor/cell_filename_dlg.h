// The dialog that names a new cell data file (and the dc/dt screen's report
// files): a fixed prefix, a suffix the user types, the folder, and the
// compress choice; the name rules live in cell_file_name_rules.h.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;

namespace brunvel {

class CCellFilenameDlg : public QDialog {
  Q_OBJECT

 public:
  // kindWord replaces "*" in the texts ("cell" for cell data files).
  CCellFilenameDlg(const std::string& kindWord, const std::string& prefix, const std::string& suffix,
                   const std::string& extension, const std::string& directory, bool compress,
                   QWidget* parent = nullptr);

  void accept() override;

  // After OK.
  std::string fileName;
  std::string directory;
  std::string suffix;
  bool compress = false;

 private:
  void OnSuffixChange();

  std::string prefix_;
  std::string extension_;
  QLineEdit* name_;       // 1209
  QLineEdit* suffix_;     // 1212
  QLineEdit* directory_;  // 3420
  QCheckBox* compress_;   // 6074
};

}  // namespace brunvel
