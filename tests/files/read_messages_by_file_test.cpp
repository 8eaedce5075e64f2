// Reads of many cell data files told together: files that fail alike are one
// box naming them, cut as long lists are with the count of the rest; files
// that fail otherwise have a box of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/cell_data_file_reader.h"
#include "files/read_diagnostics.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

TEST(ReadMessagesByFile, FilesFailingAlikeAreOneBoxAndAnotherFailureItsOwn) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  std::vector<std::string> missing;
  for (int k = 1; k <= 50; ++k) missing.push_back((dir.path() / ("run " + std::to_string(k) + ".abr")).string());
  std::vector<std::string> damaged;
  for (const char* name : {"damaged 1.abr", "damaged 2.abr"}) {
    damaged.push_back((dir.path() / name).string());
    std::ofstream(damaged.back(), std::ios::binary) << "not a cell data file at all";
  }
  {
    const ReadMessagesByFile together;
    for (const std::string& path : {missing[0], damaged[0], damaged[1]}) CellDataFileWavelengthsGet(path);
    for (size_t k = 1; k < missing.size(); ++k) CellDataFileWavelengthsGet(missing[k]);
    EXPECT_TRUE(answerer.messages().empty()) << "told before the reads ended";
  }
  const std::vector<PromptRequest> messages = answerer.messages();
  ASSERT_EQ(messages.size(), 2u);
  const std::string& notFound = messages[0].text;
  EXPECT_NE(notFound.find("The cell data file run 1.abr was not found in directory " + dir.path().string()),
            std::string::npos)
      << notFound;
  EXPECT_NE(notFound.find("The same holds for 49 other files:\n" + missing[1] + "\n"), std::string::npos) << notFound;
  // The box lists 40 of the 49 and counts the rest.
  EXPECT_NE(notFound.find(missing[40]), std::string::npos) << notFound;
  EXPECT_EQ(notFound.find(missing[41]), std::string::npos) << notFound;
  EXPECT_NE(notFound.find("… and 9 more"), std::string::npos) << notFound;
  // The reader's message of a file it does not recognise names no file: the
  // box lists both it was met for.
  EXPECT_NE(messages[1].text.find("This holds for 2 files:\n" + damaged[0] + "\n" + damaged[1]), std::string::npos)
      << messages[1].text;
}

}  // namespace
}  // namespace brunvel
