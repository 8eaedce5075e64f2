// The fit input window: a small modeless window beside the fit screen that
// lists the data files being fitted with their descriptions, then a marker
// line under which the fit's output files are listed.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;

namespace brunvel {

struct ControlScreenRow;

inline constexpr const char* kOutputFilesMarker = "----- Output files";

class CFitInputWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit CFitInputWindow(QWidget* owner);

  // Lists the data rows ("File": name and extension, "Description"), then the marker line.
  void RowsSet(const std::vector<ControlScreenRow>& rows);
  QTreeWidget* list() const { return list_; }

 private:
  QTreeWidget* list_ = nullptr;
};

// "<base name>  Last modified Y-M-D  HH:MM:SS" with the data file's
// modification time (month and day without leading zeros, local time); the
// base name alone when the file's time cannot be read.
std::string RunFileNameText(const std::string& baseName, const std::string& path);

}  // namespace brunvel
