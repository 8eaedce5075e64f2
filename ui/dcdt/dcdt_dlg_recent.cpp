// The dc/dt screen's recent control files as a drop-down over its file
// choice, and "Package ...", which keeps the session in a .dbc first and
// opens an imported one.
#include <QComboBox>
#include <QPushButton>

#include <string>

#include "files/package/package_export.h"
#include "files/recent_file_list.h"
#include "ui/controls/recent_files_combo.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/files/package_dlg.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

constexpr const char* kNoRecentFiles = "[no recent files]";
// The controls the open recent list lies over.
constexpr int kCoveredControls[] = {CdcdtDlg::kCellDataCombo, CdcdtDlg::kBrowseButton, CdcdtDlg::kLastControlFileButton,
                                    CdcdtDlg::kRecentControlFileButton, CdcdtDlg::kCellDataLabel};

}  // namespace

void CdcdtDlg::OnLastShowList() {
  SessionLogWrite(true, "dc/dt LastShowList");
  for (const int id : kCoveredControls)
    if (auto* control = findChild<QWidget*>(QString::number(id))) control->hide();
  RecentFilesComboFill(kRecentDcdtControlFilesList, *recentCombo_, {}, "DW", ".dbc", *this, nullptr, QRect());
}

void CdcdtDlg::OnLastListSelect(int index) {
  SessionLogWrite(true, "dc/dt LastListSelect");
  const QString text = recentCombo_->itemText(index);
  const bool suffixCut = recentCombo_->itemData(index).toInt() == 2;
  RecentListClose();
  if (text.isEmpty() || text == kNoRecentFiles) return;
  ControlFileLoad(text.toStdString() + (suffixCut ? ".dbc" : ""));
}

void CdcdtDlg::RecentListClose() {
  if (!recentCombo_->isVisible()) return;
  recentCombo_->hide();
  for (const int id : kCoveredControls)
    if (auto* control = findChild<QWidget*>(QString::number(id))) control->show();
}

void CdcdtDlg::OnPackage() {
  SessionLogWrite(true, "dc/dt Package");
  PackageExportInput input;
  input.dcdt = true;
  // Without an analysis there is nothing to send, but a colleague's package
  // can still be brought in: the dialog opens for the import alone.
  std::string exportRefusal;
  if (!dataLoaded_) {
    exportRefusal = "You have to load a cell data file before you can create a package.";
  } else {
    if (!ControlFileSave()) return;
    input.controlFilePath = controlFilePath_;
    input.runs.push_back(cellDataFile_);
  }
  CPackageDlg dialog(std::move(input), nullptr, this, exportRefusal);
  dialog.exec();
  // An imported dc/dt session is opened at once, as "Last" would open it.
  if (dialog.imported() && dialog.importResults().dcdt) ControlFileLoad(dialog.importResults().controlFilePath);
  SessionLogWrite(true, "Done dc/dt package");
}

}  // namespace brunvel
