// Reading a package: listing its entries, and placing its control file, cell
// data files, extinction-coefficient files and the fit's minimum files (its
// best fit) under the current data folder in
// the sender's layout, the placed control file naming the placed files, then
// merging its model into the model file and the control screen's model list.
// Every target is planned and checked before anything is written; the user is
// told what was placed where, or why nothing was.
#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "files/package/package_export.h"
#include "models/model_record.h"

namespace brunvel {

// Results of PackageImport.
inline constexpr int kPackageImportDone = 0;
inline constexpr int kPackageImportDamaged = 1;         // an entry failed its check
inline constexpr int kPackageImportModelFileFull = 2;
inline constexpr int kPackageImportModelNotWritten = 3;
inline constexpr int kPackageImportUnreadable = 5;      // not an archive, or no entry
inline constexpr int kPackageImportNotCreated = 6;      // an output file could not be created
inline constexpr int kPackageImportNoPackage = 7;
inline constexpr int kPackageImportUnsafeEntry = 8;     // an entry would be placed outside the data folder
inline constexpr int kPackageImportTooLarge = 9;        // an entry or the package exceeds its size limit
inline constexpr int kPackageImportDeclined = 10;       // the user kept the existing files
inline constexpr int kPackageImportNothingToPlace = 11;  // no file of the package is placed, no model merged
inline constexpr int kPackageImportStopped = 12;        // stopped by the user before any file was placed

inline constexpr int kPackageMaxModels = 500;
inline constexpr char kPackageNoPackageText[] = "You have to select a package file to import first.";

// The control screen's model list as the model merge sees it.
class PackageModelList {
 public:
  virtual ~PackageModelList() = default;
  virtual int ModelCount() const = 0;
  virtual const ModelRecord& ModelAt(int slot) const = 0;
  // The screen's model counter, which the merge raises for a new model.
  virtual int& ModelCounter() = 0;
  // Copies the model into the slot behind the last one, makes it the current
  // model and shows it in the model list; returns its slot.
  virtual int ModelAdd(const ModelRecord& model) = 0;
};

// The largest entry and the largest package an import writes, in bytes.
struct PackageImportLimits {
  uint64_t entryBytes = uint64_t{2} << 30;
  uint64_t packageBytes = uint64_t{4} << 30;
};

struct PackageImportResults {
  std::vector<std::string> listLines;  // listing: one line per entry
  std::string controlFilePath;         // where the control file was placed
  bool dcdt = false;                   // a dc/dt package
  ModelRecord model;                   // the package's model, named as merged
  std::string modelNameAsRead;
  int modelIndex = -1;                 // its slot in the control screen's list
  // What PackageImportFiles placed, for PackageImportFinish to tell.
  std::string packagePath;
  std::vector<std::string> placedPaths;
  std::vector<std::string> createdFolders;
  bool modelToMerge = false;  // the package's model waits for the merge
};

// How an import's file work reports and is stopped: progress(done, total)
// after each chunk of the entries staged; a stop requested before the files
// are put in place leaves nothing of the package behind.
struct PackageImportWork {
  std::function<void(int64_t done, int64_t total)> progress;
  std::stop_token stop;
};

// Lists (listing: a line per entry, every entry's data read through for its
// check, nothing written) or imports the package at packagePath. models may
// be null for a dc/dt import or a listing. A dc/dt control file placed by an
// import becomes the newest entry of the dc/dt recent control files
// (kRecentDcdtControlFilesList), so that the dc/dt screen's "Last" opens it,
// and the import's message says so.
int PackageImport(const std::string& packagePath, bool listing, const PackagePlaces& places,
                  const PackageImportLimits& limits, PackageModelList* models, PackageImportResults& results);

// The two halves of an import: the files (any thread; it asks and tells
// through the prompt service) with the model read for the merge when
// mergeModel, then on the interface thread the recent list, the message of
// what was placed and the model merge into models.
int PackageImportFiles(const std::string& packagePath, const PackagePlaces& places, const PackageImportLimits& limits,
                       bool mergeModel, PackageImportResults& results, const PackageImportWork& work = {});
int PackageImportFinish(const PackagePlaces& places, PackageModelList* models, PackageImportResults& results);

// The sender's root in a comparable form: "/" separators, without a drive, a
// share's server part or a leading "/", and without a final "/".
std::string PackageRootNormalise(const std::string& root);

// True when name (either separator) is a relative path of plain components:
// not empty, no drive, share or leading separator, no "." or ".." component,
// no control character.
bool PackageEntryNameSafe(const std::string& name);

}  // namespace brunvel
