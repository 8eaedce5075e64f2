// Staged package files: whole-file writers finished but not yet renamed, and
// the folders made for them.
#include "files/package/package_staging.h"

#include <system_error>

namespace brunvel {

namespace fs = std::filesystem;

// The comparison is by whole components and purely lexical: with root /data, /data/x gives "x" and
// is inside, /data2/x gives "../data2/x" and is not; root itself gives "." and counts as inside.
bool PackagePathInside(const fs::path& root, const fs::path& candidate) {
  const fs::path relative = candidate.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

PackageStaging::PackageStaging(fs::path root) : root_(std::move(root)) {}

PackageStaging::~PackageStaging() {
  if (placed_) return;
  files_.clear();  // each writer removes its temporary file
  std::error_code error;
  // Deepest folders go first, since remove takes only empty directories; one that holds anything
  // else stays.
  for (auto folder = created_.rbegin(); folder != created_.rend(); ++folder) fs::remove(*folder, error);
}

bool PackageStaging::FoldersCreate(const fs::path& target, std::string& reason, bool& outside) {
  outside = false;
  fs::path folder = root_;
  for (const fs::path& part : target.parent_path().lexically_relative(root_)) {
    folder /= part;
    std::error_code error;
    // symlink_status doesn't follow links, so a dangling link counts as existing and then fails in
    // canonical below.
    if (!fs::exists(fs::symlink_status(folder, error))) {
      if (!fs::create_directory(folder, error)) {
        reason = "needs the folder " + folder.string() + ", which cannot be created: " + error.message();
        return false;
      }
      created_.push_back(folder.string());
    }
    // Resolving each level before descending stops a link from leading later folders outside;
    // root_ must itself be canonical for this to match.
    const fs::path real = fs::canonical(folder, error);
    if (error || !PackagePathInside(root_, real)) {
      outside = true;
      return false;
    }
  }
  return true;
}

WholeFileWriter* PackageStaging::Add(const fs::path& target, std::optional<mode_t> mode, std::string& reason) {
  auto writer = std::make_unique<WholeFileWriter>(target, mode, StaleTemporaries::RemovedAlready);
  if (!writer->ok()) {
    reason = "cannot be written: " + writer->error();
    return nullptr;
  }
  // The returned pointer survives growth of files_, which moves only the unique_ptrs.
  files_.push_back(std::move(writer));
  return files_.back().get();
}

bool PackageStaging::Place(size_t& failed, std::string& reason) {
  for (size_t k = 0; k < files_.size(); ++k) {
    if (!files_[k]->replace()) {
      // Index in Add order; files before it are already in place.
      failed = k;
      reason = "cannot be put in place: " + files_[k]->error();
      return false;
    }
  }
  placed_ = true;
  return true;
}

}  // namespace brunvel
