// The model-file reader's fuzz entry over mutated model files that the model
// file writer made.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "models/model_file.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(ModelFileFuzz, MutatedModelFilesNeverBreakTheReader) {
  testing::TempDir dir;
  const std::string path = (dir / kModelFileName).string();
  int counter = 0;
  for (ModelRecord record : {testing::DimerModelRecord("dimer"), testing::AssociationModelRecord("A + B <-> C")}) {
    ModelFileWriteFlags flags;
    flags.updateDate = true;
    std::string error;
    ASSERT_EQ(ModelFileWrite(&record, nullptr, path, error, flags, nullptr, counter), kModelFileWriteDone) << error;
  }
  // The seed itself lists both models, so the mutations start from a file the
  // reader takes whole.
  {
    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    ModelFileScanResult scan;
    ModelFileScan(500, stream, false, scan);
    std::fclose(stream);
    ASSERT_EQ(scan.list.size(), 2u);
    EXPECT_EQ(scan.list[0].names[0], "dimer");
    EXPECT_EQ(scan.list[1].names[0], "A + B <-> C");
  }
  std::ifstream in(path, std::ios::binary);
  testing::FuzzOverSeeds("model_file", {std::string(std::istreambuf_iterator<char>(in), {})}, ModelFileFuzzOne, 400);
}

}  // namespace
}  // namespace brunvel
