// The package reader's fuzz entry over mutated packages that the package
// writer made of a small fitting set-up.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "files/package/package_export.h"
#include "tests/files/package/package_fixture.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

// Lays four small files in a temporary data folder, describes each as a list entry, names the
// entries and writes them as one package, whose bytes are the only seed for 200 mutations. The
// asserts stop the test before fuzzing if a file record or the package fails.
TEST(PackageFuzz, MutatedPackagesNeverBreakTheReader) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  testing::TempDir dir;
  const std::filesystem::path data = dir / "Data";
  const struct {
    const char* name;
    int32_t kind;
    // Held as a string, not a char pointer, so the cell data keeps its embedded zero: its length
    // of 12 is 11 written bytes plus the literal's closing zero.
    std::string bytes;
  } files[] = {{"Exp1/run1.abc", kPackageFitControl, "Brunvel 5 794 F \"C:\\\\Data\\\\Exp1\\\\run1.abc\"\r\n"},
               {"Exp1/cell1.abr", kPackageCellData, std::string("cell\0data\x01\xff", 12)},
               {"ext/coef.txt", kPackageExtinction, "280 43824\n"},
               {"ModelInfo.tmp", kPackageModel,
                "// File C:\\Data\\ModelInfo.tmp contains model information\n16\n\n*MODEL001 New 0 0 0\n\"dimer\"\n"}};
  std::vector<FileListEntry> list;
  for (const auto& file : files) {
    testing::FilePut(data / file.name, file.bytes);
    FileListEntry entry;
    entry.path = (data / file.name).string();
    entry.kind = file.kind;
    if (file.kind == kPackageModel) entry.namedAs = "/opt/Brunvel/Models/ModelInfo.txt";
    ASSERT_TRUE(PackageFileRecordRead(entry.path, entry.record));
    list.push_back(entry);
  }
  // Runs once the list is complete and before the write, which takes the named entries.
  PackageEntriesName(list, data.string());
  const std::filesystem::path package = dir / "fit_Package.zip";
  ASSERT_EQ(PackageWrite(list, package.string(), {}), kPackageWriteDone);
  testing::FuzzOverSeeds("package", {testing::FileGet(package)}, PackageFuzzOne, 200);
}

}  // namespace
}  // namespace brunvel
