// The package tests' shared folders, model and archive reader.
#include "tests/files/package/package_fixture.h"

#include <minizip/unzip.h>

#include <fstream>
#include <sstream>

#include "tests/support/files/model_test_records.h"

namespace brunvel::testing {

namespace fs = std::filesystem;

ArchiveContents ArchiveRead(const fs::path& path) {
  ArchiveContents contents;
  unzFile zip = unzOpen64(path.c_str());
  if (zip == nullptr) return contents;
  unz_global_info64 global{};
  unzGetGlobalInfo64(zip, &global);
  std::string comment(global.size_comment, '\0');
  unzGetGlobalComment(zip, comment.data(), comment.size() + 1);
  contents.comment = comment;
  for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[1024] = {};
    char extra[256] = {};
    char entryComment[256] = {};
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, extra, sizeof extra, entryComment, sizeof entryComment);
    ArchiveEntry entry;
    entry.name = name;
    entry.comment = entryComment;
    entry.extra.assign(extra, info.size_file_extra);
    entry.flag = info.flag;
    entry.externalAttributes = info.external_fa;
    entry.method = static_cast<int>(info.compression_method);
    unzOpenCurrentFile(zip);
    char block[4096];
    int count = 0;
    while ((count = unzReadCurrentFile(zip, block, sizeof block)) > 0) entry.bytes.append(block, count);
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << entry.name;
    contents.entries.push_back(std::move(entry));
  }
  unzClose(zip);
  contents.read = true;
  return contents;
}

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
