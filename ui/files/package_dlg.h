// The dialog "Import or export a package file": makes a package of the
// current fitting set-up or dc/dt session, or brings one from another machine
// in. The fitting control screen and the dc/dt screen open it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "files/package/package_export.h"
#include "files/package/package_import.h"
#include "ui/framework/worker_job.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace brunvel {

class CPackageDlg : public QDialog {
 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kBrowseButton = 1130,
    kDescriptionLabel = 3309,
    kExperimentInfoCheck = 3310,
    kPathEdit = 3312,
    kPathCaption = 3742,
    kListCaption = 3743,
    kImportRadio = 3744,
    kExportRadio = 3745,
    kFileList = 5719,
    kSessionFilesCheck = 6114,
  };

  // input: what the opener's set-up holds (input.dcdt chooses the package's
  // kind); models: the fitting control screen's model list for the model
  // merge (null for a dc/dt package). The dialog opens in export mode with
  // the export list built. exportRefusal, when not empty, says why the
  // opener has nothing to export: the dialog then opens in import mode and
  // the export choice is disabled, with that reason as its tip.
  CPackageDlg(PackageExportInput input, PackageModelList* models, QWidget* parent = nullptr,
              std::string exportRefusal = {});
  // The export list's temporary copies go however the dialog ended.
  ~CPackageDlg() override;

  // Export mode: builds the export list and shows it; the list is built
  // again whenever a box changes what the package holds.
  void OnCreatePackage();
  // Import mode.
  void OnImportPackage();
  // Picks a package to import and lists it.
  void OnBrowse();
  // Writes the package or imports the chosen one; closes on success only.
  // The import's files are placed on a worker while the dialog shows how far
  // it has come; leaving then stops it before any file is put in place.
  void accept() override;
  void reject() override;
  // True while an import's files are being placed.
  bool importRunning() const { return importJob_.running(); }

  // What the opener reads after the dialog has closed.
  bool imported() const { return imported_; }
  const PackageImportResults& importResults() const { return importResults_; }
  const std::string& packagePath() const { return packagePath_; }
  const std::vector<FileListEntry>& exportList() const { return exportList_; }
  int exportListResult() const { return listResult_; }

  // The largest entry and package an import may write; from the profile
  // section "Packages", keys "EntryLimitMiB" and "PackageLimitMiB".
  static PackageImportLimits ImportLimits();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool importMode() const;
  // The boxes' states with the user's experiment database.
  PackageOptions Options() const;
  // Builds the export list for the boxes' states and shows it.
  void ExportListShow();
  // Lists the package at packagePath_ in the list box.
  void PackageList();
  // Takes the path field's text as the package path and lists that package.
  void TypedPackageList();
  void ModeTextsSet(bool import);

  // The import's worker: what it reads, and what it gives back.
  struct ImportInput {
    std::string packagePath;
    PackagePlaces places;
    PackageImportLimits limits;
    bool mergeModel = false;
    std::shared_ptr<std::stop_source> userStop;  // Cancel while the files are staged
  };
  struct ImportOutcome {
    int code = 0;
    PackageImportResults results;
  };
  using ImportProgress = std::pair<int64_t, int64_t>;  // entries staged, entries to stage
  static ImportOutcome ImportWork(const ImportInput& input, ProgressReporter<ImportProgress>& reporter,
                                  std::stop_token stop);
  void ImportStart();
  void ImportEnded(ImportOutcome outcome);
  // The controls that would change the import are off while it runs.
  void ImportControlsEnable(bool enable);

  PackageExportInput input_;
  PackageModelList* models_;
  PackagePlaces places_;
  std::string packagePath_;
  std::vector<FileListEntry> exportList_;
  int listResult_ = 0;
  bool imported_ = false;
  bool exportRadioEnabled_ = true;  // as the import found it
  bool leaveWhenEnded_ = false;     // the user left during the import
  PackageImportResults importResults_;

  QRadioButton* exportRadio_;
  QRadioButton* importRadio_;
  QLabel* description_;
  QCheckBox* experimentInformation_;
  QCheckBox* sessionFiles_;
  QLineEdit* path_;
  QLabel* pathCaption_;
  QLabel* listCaption_;
  QListWidget* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* browse_;
  QProgressBar* progress_;
  std::shared_ptr<std::stop_source> importStop_;
  WorkerJob<ImportInput, ImportProgress, ImportOutcome> importJob_{&CPackageDlg::ImportWork};
};

}  // namespace brunvel
