// A package's files written beside their targets and put in place together:
// until every entry has been written and checked, no target is touched, and a
// staging given up removes its temporary files and the folders it created.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/services/whole_file_writer.h"

namespace brunvel {

// True when candidate (both paths absolute and without "." or "..") lies
// below root.
bool PackagePathInside(const std::filesystem::path& root, const std::filesystem::path& candidate);

class PackageStaging {
 public:
  explicit PackageStaging(std::filesystem::path root);
  ~PackageStaging();  // unless placed: the temporary files and the created folders go
  PackageStaging(const PackageStaging&) = delete;
  PackageStaging& operator=(const PackageStaging&) = delete;

  // Creates the missing folders of target's folder, each of which must lie
  // inside the root (symbolic links resolved). False with the reason, and
  // outside set when a folder leads out of the root.
  bool FoldersCreate(const std::filesystem::path& target, std::string& reason, bool& outside);
  // A fresh temporary file beside target; null with the reason when it
  // cannot be made. The caller has removed the leftover temporaries of all
  // its targets beforehand (StaleTemporariesRemove over them, each folder
  // listed once), and finishes the file (WholeFileWriter::finish).
  WholeFileWriter* Add(const std::filesystem::path& target, std::optional<mode_t> mode, std::string& reason);
  // Renames every finished file over its target, in the order added. On a
  // failure returns false with the failed file's position and the reason.
  bool Place(size_t& failed, std::string& reason);

  // The folders created, outermost first.
  const std::vector<std::string>& createdFolders() const { return created_; }

 private:
  std::filesystem::path root_;
  std::vector<std::string> created_;
  std::vector<std::unique_ptr<WholeFileWriter>> files_;
  bool placed_ = false;
};

}  // namespace brunvel
