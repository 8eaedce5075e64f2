// The fuzz entry of the package reader. Built with BRUNVEL_FUZZ_TARGET it is
// also libFuzzer's entry point.
#include <filesystem>

#include "files/package/package_import.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

namespace fs = std::filesystem;

int PackageFuzzOne(const uint8_t* data, size_t size) {
  // A folder of its own: other entries of the same process use the scratch folder too.
  const fs::path root = FuzzScratch::Folder() / "package";
  const fs::path receiver = root / "receiver";
  std::error_code error;
  fs::remove_all(root, error);
  PackagePlaces places;
  places.userDataDir = (receiver / "user").string();
  places.currentDataDir = (receiver / "user" / "Data").string();
  places.modelDir = (receiver / "models").string();
  fs::create_directories(places.currentDataDir);
  fs::create_directories(places.modelDir);
  const std::string package = FuzzInputFile(data, size, "package/package.zip");
  PackageImportLimits limits;
  limits.entryBytes = limits.packageBytes = 1 << 20;
  PackageImportResults results;
  PackageImport(package, true, places, limits, nullptr, results);
  PackageImport(package, false, places, limits, nullptr, results);
  // Whatever the archive says, nothing lands beside the receiver's folders.
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.path() != receiver && entry.path() != package) return FuzzFinding();
  for (const auto& entry : fs::directory_iterator(receiver))
    if (entry.path().filename() != "user" && entry.path().filename() != "models") return FuzzFinding();
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return brunvel::PackageFuzzOne(data, size); }
#endif
