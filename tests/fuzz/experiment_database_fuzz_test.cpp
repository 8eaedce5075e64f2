// The experiment-database readers' fuzz entry over mutated databases: the XML
// form as the database writer writes it, and the older text form (which the
// program only reads) as the program that wrote it laid it out.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "config/preference_set.h"
#include "files/experiment_database.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(ExperimentDatabaseFuzz, MutatedDatabasesNeverBreakTheReaders) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  testing::TempDir dir;
  auto database = std::make_unique<ExperimentDatabase>();
  database->nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database->experimentFields));
  ASSERT_TRUE(ExperimentKeyWordsNew(*database));
  ExperimentField& investigator = database->experimentFields[0];
  investigator.nChoices = 2;
  investigator.code[0] = 1;
  investigator.description[0] = "A. Smith <lab 3> & co";
  investigator.code[1] = 7;
  investigator.description[1] = "B. Jones";
  const std::string path = (dir / "ExperimentDatabase.txt").string();
  ASSERT_EQ(ExperimentDatabaseWrite(*database, path), 0);
  std::ifstream in(path, std::ios::binary);
  const std::string xml(std::istreambuf_iterator<char>(in), {});
  const std::string text =
      "2 777 3\na 1b 2 3 4 5 6 deadbeef\nInvestigator 2   86   18    1\nBuffer 1  104    6    0\n"
      "1 Ann A.\n2 Bob B.\n3 PBS\n";
  testing::FuzzOverSeeds("experiment_database", {xml, text}, ExperimentDatabaseFuzzOne, 300);
}

}  // namespace
}  // namespace brunvel
