// The package tests' shared folders and model.
#include "tests/files/package/package_fixture.h"

#include <fstream>
#include <sstream>

#include "tests/support/files/model_test_records.h"

namespace brunvel::testing {

namespace fs = std::filesystem;

void FilePut(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string FileGet(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(folder))
    if (item.is_regular_file()) files.push_back(item.path().lexically_relative(folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

ModelRecord DimerModel(const std::string& name) {
  ModelRecord record = DimerModelRecord(name);
  record.comments = "monomer and dimer";
  return record;
}

PackagePlaces PackageTest::Places(const std::string& side) const {
  const fs::path root = temp_ / side;
  PackagePlaces places;
  places.userDataDir = (root / "user").string();
  places.currentDataDir = (root / "user" / "Data").string();
  places.modelDir = (root / "models").string();
  places.preferencesFile = (root / "config" / "Brunvel_prefs.txt").string();
  fs::create_directories(places.currentDataDir);
  fs::create_directories(places.modelDir);
  FilePut(places.preferencesFile, "Brunvel 10\nkey\t424242\tfor developer use\nmaxRunsToPlot\t6\n");
  return places;
}

}  // namespace brunvel::testing
