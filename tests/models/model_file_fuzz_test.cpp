// Damaged model files never crash the reader or the scan, and large files
// (far beyond 520 headers) scan and repair completely.
#include <gtest/gtest.h>

#include <random>

#include "config/file_header.h"
#include "core/data/services/prompt_services.h"
#include "models/model_file.h"
#include "models/model_file_repair.h"
#include "models/model_record_io.h"
#include "tests/support/file_text.h"
#include "tests/support/scoped_table.h"

namespace brunvel {
namespace {

// Writes valid model files in memory, then feeds them to the scan, the record reader and the
// repair. In the first test random edits damage the text, and reaching the end without a crash is
// the success; in the second, 600 intact models must all be found. Both start from the model built
// here, A + B = C with a calculated first parameter for C, and vary it by name and number.
ModelRecord Model(const std::string& name, int number) {
  ModelRecord record;
  record.SetDefaults();
  record.name = name;
  record.status = kModelNew;
  record.modelNumber = number;
  record.linkValues = {-1, -1, -1};
  record.storedDate = {1, 2, 2022, 3, 4, 5};
  record.speciesCount = 3;
  record.reactionCount = 1;
  record.componentCount = 2;
  record.componentSpecies[0] = 0;
  record.componentSpecies[1] = 1;
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = -1;
  record.stoichiometry[0][2] = 1;
  record.velocityParams.paramCount = 2;
  record.velocityParams.types = {4, 6};
  record.velocityParams.calcType[0][2] = 1;
  record.equilibriumParams.paramCount = 0;
  return record;
}

std::string FileText(int models) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  FileHeaderWrite("ModelInfo.txt", "model information", 16, out, nullptr);
  for (int i = 1; i <= models; ++i) {
    ModelRecord record = Model("model " + std::to_string(i), i);
    std::fprintf(out, "\n");
    ModelRecordWrite(false, 0, false, record, out);
  }
  // The memory stream sets buffer and size reliably on flush or close, so the close has to come
  // before the text is copied. The buffer belongs to the caller and is freed below.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(ModelFileFuzz, MutatedFilesNeverCrash) {
  testing::ScopedTable<PromptServices> prompts(promptServices());
  promptServices().message = [](const PromptRequest&) { return PromptAnswer::No; };
  const std::string original = FileText(3);
  // A fixed seed repeats the same edits on each run, so a failing trial can be reproduced.
  std::mt19937 random(2024);
  const char replacements[] = {'9', '-', '0', '"', '\n', ' ', '/', '|', 'x', '7'};
  for (int trial = 0; trial < 300; ++trial) {
    std::string text = original;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      // The position is below the current length, which keeps all three edits in range; erase cuts
      // its count short at the end of the text.
      const size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = replacements[random() % sizeof replacements];
          break;
        case 1:
          text.insert(at, std::string(1 + random() % 12, replacements[random() % sizeof replacements]));
          break;
        default:
          text.erase(at, 1 + random() % 40);
          break;
      }
    }
    FILE* stream = testing::StreamWith(text);
    ModelFileScanResult scan;
    ModelFileScan(500, stream, false, scan);
    // Start positions come from the scan of the damaged text, so the reader is sent to whatever
    // the scan took for a record.
    for (const ModelListEntry& entry : scan.list) {
      ModelRecord record;
      std::vector<std::string> messages;
      ModelRecordRead(record, entry.start, scan.version, 1, stream, {&messages});
      // A broken record can leave the end-of-file or error flag set; clearing it keeps one read
      // from affecting the next.
      std::clearerr(stream);
    }
    std::string corrected;
    std::string purged;
    // The path does not exist, so no real model file is within reach of the repair.
    ModelFileCheckRepair(scan.version, stream, "/nonexistent/ModelInfo.txt", corrected, purged);
    std::fclose(stream);
  }
}

TEST(ModelFileFuzz, FilesWithManyInstancesScanWhole) {
  FILE* stream = testing::StreamWith(FileText(600));
  ModelFileScanResult scan;
  ModelFileScan(1000, stream, false, scan);
  EXPECT_EQ(scan.list.size(), 600u);
  // Models are numbered from 1, so the highest number equals the count. The repair returns 0 here,
  // with unique names and numbers throughout.
  EXPECT_EQ(scan.highestNumber, 600);
  std::string corrected;
  std::string purged;
  EXPECT_EQ(ModelFileCheckRepair(scan.version, stream, "/nonexistent/ModelInfo.txt", corrected, purged), 0);
  std::fclose(stream);
}

}  // namespace
}  // namespace brunvel
