// The fit input window: a small modeless window beside the fit screen that
// lists the data files being fitted with their descriptions, then a marker
// line under which the fit's output files are listed; a tip follows the
// pointer over the list with the whole text of the cell under it.
#pragma once

#include <QDialog>
#include <QPoint>

#include <array>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"

class QTreeWidget;

namespace brunvel {

struct ControlScreenRow;

inline constexpr const char* kOutputFilesMarker = "----- Output files";

class CFitInputWindow final : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by their template identifiers.
  enum ControlId : int { kInputList = 3569 };

  static constexpr const char* kCaption = "Input data being fit / Output files produced";

  explicit CFitInputWindow(QWidget* owner);

  // Lists the data rows ("File": name and extension, "Description"), then the marker line.
  void RowsSet(const std::vector<ControlScreenRow>& rows);
  // The whole texts the tip shows for the first kMaxRuns rows: per data row
  // the file name with its time, and the description.
  void FullTextsSet(const std::array<std::string, kMaxRuns>& fileNames,
                    const std::array<std::string, kMaxRuns>& descriptions);
  // The tip of a list cell: empty from row kMaxRuns on and for other columns.
  std::string TipText(int row, int column) const;
  QTreeWidget* list() const { return list_; }
  bool tracking() const { return tracking_; }
  // Where the tip was last shown, in screen pixels.
  QPoint tipPosition() const { return tipPosition_; }

  // The close box or Escape: the tip stops following the pointer, the window hides.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HotCellTrack(QPoint at, QPoint global);

  QTreeWidget* list_ = nullptr;
  std::array<std::string, kMaxRuns> fileNames_;
  std::array<std::string, kMaxRuns> descriptions_;
  bool tracking_ = false;
  int hotRow_ = -1;
  int hotColumn_ = -1;
  QPoint tipPosition_;
};

// "<base name>  Last modified Y-M-D  HH:MM:SS" with the data file's
// modification time (month and day without leading zeros, local time); the
// base name alone when the file's time cannot be read.
std::string RunFileNameText(const std::string& baseName, const std::string& path);

}  // namespace brunvel
