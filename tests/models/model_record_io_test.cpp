// Writing and reading model records: every kind of model reads back equal and
// is written again byte for byte; headers, dates and components lines have
// their exact forms; damaged records give code 2 with a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/data/services/prompt_services.h"
#include "models/model_record_io.h"
#include "tests/support/file_text.h"

namespace brunvel {
namespace {

// Rewinds before reading, so it gives the whole stream wherever the last write left it, and leaves
// the position at the end of the file.
std::string Contents(FILE* stream) {
  std::rewind(stream);
  std::string text;
  // An int keeps EOF apart from a data byte of 0xFF, which a char could not do.
  int c = 0;
  while ((c = std::fgetc(stream)) != EOF) text.push_back(static_cast<char>(c));
  return text;
}

// Builds the common part of each test model. Callers add the nonzero coefficients and the
// component species, since only zeroed reaction rows are set up here.
ModelRecord Base(const std::string& name, int species, int reactions, int components) {
  ModelRecord record;
  // The defaults set 95 reactions and 96 species, so they must come before the counts below, which
  // cut the model down to size.
  record.SetDefaults();
  record.name = name;
  record.alternateNames = {name + " alias", ""};
  record.comments = "made by the test";
  record.status = kModelNew;
  record.modelNumber = 7;
  record.linkValues = {-1, -1, -1};
  record.storedDate = {3, 14, 2023, 9, 5, 0};
  record.speciesCount = species;
  record.reactionCount = reactions;
  record.componentCount = components;
  for (int r = 0; r < reactions; ++r) record.stoichiometry[r].fill(0);
  // The second component differs from the first in its third and fourth fields, so a reader that
  // mixed up the components would fail the comparison.
  for (int k = 0; k < components; ++k) record.loadConcentrations[k] = {1e-20, 200.0, k == 1 ? 3 : 0, k, 1};
  record.velocityParams.paramCount = 4;
  const int types[] = {4, 30, 15, 6};
  const char* symbols[] = {"M", "s", "d", "e"};
  for (int p = 0; p < 4; ++p) {
    record.velocityParams.types[p] = types[p];
    record.velocityParams.symbols[p] = symbols[p];
    record.velocityParams.briefNames[p] = symbols[p];
    record.velocityParams.names[p] = std::string("param ") + symbols[p];
    // Nearly every cell gets its own value, so that swapped rows or columns show up: parameter 2
    // of species 1 is 1.25 * 2 + 2 = 4.5.
    for (int s = 0; s < species; ++s) record.velocityParams.defaultValue[p][s] = 1.25 * (s + 1) + p;
  }
  record.velocityParams.analysis = 'V';
  record.equilibriumParams.paramCount = 0;
  record.equilibriumParams.analysis = 'E';
  // A small value and one with nine significant digits have to survive the trip through text. Both
  // sit at reaction 0, which every model built here has.
  record.kineticValues[0][0][0] = 0.001;
  record.kineticValues[1][1][0] = 123456.789;
  record.fitFlags[2][0] = 1;
  record.allowBaseFit = 1;
  return record;
}

// A + B = C with both tables, a sum, a weight average and a copy.
ModelRecord Binding() {
  ModelRecord record = Base("A + B = C", 3, 1, 2);
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = -1;
  record.stoichiometry[0][2] = 1;
  record.componentSpecies[0] = 0;
  record.componentSpecies[1] = 1;
  record.velocityParams.calcType[0][2] = 1;   // M(3) = M(1) + M(2)
  record.velocityParams.calcType[1][2] = 2;   // s(3) weight average
  // A copy code is 10 plus the zero-based index of the species copied, so 10 is A and 11 would be
  // B.
  record.velocityParams.calcType[3][1] = 10;  // e of B copies A
  // The letter and the count are set after the copy so that they hold whatever it brings over. A
  // count of 3 leaves the fourth velocity parameter, e, out of the equilibrium table.
  ModelParamTable::Assign(record.equilibriumParams, record.velocityParams);
  record.equilibriumParams.analysis = 'E';
  record.equilibriumParams.paramCount = 3;
  return record;
}

// A + B = C, C = D kinetic, D an intermediate, with one constraint.
ModelRecord Kinetic() {
  ModelRecord record = Base("kinetic", 4, 2, 2);
  record.isKinetic = 1;
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = -1;
  record.stoichiometry[0][2] = 1;
  record.stoichiometry[1][2] = -1;
  record.stoichiometry[1][3] = 1;
  record.componentSpecies[0] = 0;
  record.componentSpecies[1] = 1;
  record.intermediateCount = 1;
  // Index 2 is the third species, C, which reaction 0 makes and reaction 1 uses up.
  record.intermediateSpecies[0] = 2;
  record.constraintCount = 1;
  // Spelled exactly as ConstraintTextBuild does for exponents 1 and -1, because ExpectRoundTrip
  // compares the text itself.
  record.constraintTexts[0] = "(kf(0)*kr(1))/(kr(0)*kf(1))";
  record.copyFrom[1][1] = 0;
  return record;
}

// Two self-associations: A and B each associating, A + B = C.
ModelRecord SelfAssociating() {
  ModelRecord record = Base("SA", 3, 3, 2);
  // A coefficient of -128 or -127 marks a whole self-association of that species instead of a
  // count of molecules.
  record.stoichiometry[0][0] = -128;
  record.stoichiometry[1][0] = -1;
  record.stoichiometry[1][1] = -1;
  record.stoichiometry[1][2] = 1;
  record.stoichiometry[2][1] = -127;
  record.componentSpecies[0] = 0;
  record.componentSpecies[1] = 1;
  record.selfAssociationCount = 2;
  // The two arrays run in parallel: reaction 0 belongs to species 0 and reaction 2 to species 1.
  // They must agree with the rows that hold the marks.
  record.selfAssociationReaction = {0, 2};
  record.selfAssociationSpecies = {0, 1};
  return record;
}

// Writes, reads, compares and writes again. A failing ASSERT leaves only this helper, so the
// calling test still goes on to its next model.
void ExpectRoundTrip(ModelRecord record) {
  FILE* first = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, record, first), 0) << record.name;
  const std::string text = Contents(first);
  ModelRecord back;
  std::vector<std::string> messages;
  // Contents left the stream at its end, so this passes only if the reader sets the position
  // itself.
  ASSERT_EQ(ModelRecordRead(back, 0, kModelFileVersion, 1, first, {&messages}), kModelReadDone) << text;
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(back.IsEqual(record)) << text;
  // Compared on their own, so the result does not depend on whether IsEqual looks at them.
  EXPECT_EQ(back.constraintTexts, record.constraintTexts);
  EXPECT_EQ(back.intermediateSpecies, record.intermediateSpecies);
  FILE* second = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, back, second), 0);
  // IsEqual passes over status, model number and stored date. Comparing the bytes covers them
  // through the header and date lines.
  EXPECT_EQ(Contents(second), text);
  std::fclose(first);
  std::fclose(second);
}

TEST(ModelRecordIo, EveryKindOfModelRoundTrips) {
  ModelRecord velocityOnly = Base("velocity only", 2, 1, 1);
  velocityOnly.stoichiometry[0][0] = -2;
  velocityOnly.stoichiometry[0][1] = 1;
  velocityOnly.componentSpecies[0] = 0;
  ExpectRoundTrip(velocityOnly);
  ExpectRoundTrip(Binding());
  ExpectRoundTrip(Kinetic());
  ExpectRoundTrip(SelfAssociating());
}

TEST(ModelRecordIo, HeaderOnlyRecords) {
  ModelRecord link;
  link.status = kModelNameLink;
  link.linkValues = {3, 9, 0};
  FILE* stream = std::tmpfile();
  // A nonzero second argument supplies the number in the header, here 003. With 0 the record's own
  // number is used, as the 007 in ExactLineForms shows.
  ASSERT_EQ(ModelRecordWrite(false, 3, false, link, stream), 0);
  // The 41 characters before the dashes and the 59 dashes make 100, the same header length that
  // ExactLineForms checks.
  EXPECT_EQ(Contents(stream), "*MODEL003   NameLink      3      9      0" + std::string(59, '-') + "\n");
  std::fclose(stream);

  ModelRecord deleted = Binding();
  deleted.status = kModelDeleted;
  stream = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, deleted, stream), 0);
  const std::string text = Contents(stream);
  // Binding has full tables, yet once deleted it is cut to four lines, which still hold the status
  // and name read back below.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  ModelRecord back;
  EXPECT_EQ(ModelRecordRead(back, 0, 16, 1, stream), kModelReadDone);
  EXPECT_EQ(back.status, kModelDeleted);
  EXPECT_EQ(back.name, "A + B = C");
  std::fclose(stream);
}

TEST(ModelRecordIo, ExactLineForms) {
  ModelRecord record = Kinetic();
  record.status = kModelEdited;
  record.componentSpecies = {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  record.intermediateSpecies[0] = 2;
  FILE* stream = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, record, stream), 0);
  const std::string text = Contents(stream);
  // The status word is right-aligned in 11 columns, five blanks before Edited here and three
  // before NameLink above.
  EXPECT_EQ(text.substr(0, 42), "*MODEL007     Edited     -1     -1     -1-");
  EXPECT_EQ(text.find('\n'), 100u);
  // The record holds month, day, year, but the line starts with the year. Month and day are not
  // padded, while the hour is, so 9 becomes 09.
  EXPECT_NE(text.find("\n2023-3-14  09:05:00"), std::string::npos);
  // Species are written one-based: components 0 and 1 appear as 1 and 2, and intermediate 2
  // follows the semicolon as 3. Unused entries of -1 do not appear between them.
  EXPECT_NE(text.find("\n  1  2;  3 "), std::string::npos);
  EXPECT_NE(text.find("\nConstraint 1 1 1 -1\n"), std::string::npos);
  std::fclose(stream);
  // A date in the older order reads the same.
  std::string older = text;
  // Two trailing blanks bring the older form to the same 19 characters, so the rest of the record
  // keeps its offsets.
  older.replace(older.find("2023-3-14  09:05:00"), 19, "3/14/2023 9:05:00  ");
  FILE* olderFile = testing::StreamWith(older);
  ModelRecord back;
  ASSERT_EQ(ModelRecordRead(back, 0, 16, 1, olderFile), kModelReadDone);
  EXPECT_EQ(back.storedDate, (std::array<int32_t, 6>{3, 14, 2023, 9, 5, 0}));
  std::fclose(olderFile);
}

TEST(ModelRecordIo, NonKineticModelsAreStoredInEchelonOrder) {
  // A in no reaction, B = C: the echelon form exchanges A and B; the copy
  // code of C (copy of A) follows A to its new place.
  ModelRecord record = Base("exchange", 3, 1, 2);
  record.stoichiometry[0][1] = -1;
  record.stoichiometry[0][2] = 1;
  record.componentSpecies[0] = 0;
  record.componentSpecies[1] = 1;
  // C copies A, which is species 0 before the exchange, hence 10. Once A has moved to place 1 the
  // code has to become 11, or C would copy B.
  record.velocityParams.calcType[3][2] = 10;
  FILE* stream = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, record, stream), 0);
  ModelRecord back;
  ASSERT_EQ(ModelRecordRead(back, 0, 16, 1, stream), kModelReadDone);
  EXPECT_EQ(back.speciesNames[0], "B");
  EXPECT_EQ(back.speciesNames[1], "A");
  EXPECT_EQ(back.stoichiometry[0][0], -1);
  EXPECT_EQ(back.velocityParams.calcType[3][2], 11);
  // The components keep their order, A then B, and only their species indices change: A is now 1
  // and B is 0.
  EXPECT_EQ(back.componentSpecies[0], 1);
  EXPECT_EQ(back.componentSpecies[1], 0);
  std::fclose(stream);
}

// Both reactions are A = B, so the second row adds nothing to the first and the reactions are not
// independent.
TEST(ModelRecordIo, ModelsWithoutEquilibriumInformationAreRefused) {
  ModelRecord record = Base("dependent", 2, 2, 0);
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = 1;
  record.stoichiometry[1][0] = -1;
  record.stoichiometry[1][1] = 1;
  FILE* stream = std::tmpfile();
  EXPECT_NE(ModelRecordWrite(false, 0, false, record, stream), 0);
  // The refusal has to come before the first byte is written, or the file would be left with part
  // of a record.
  EXPECT_EQ(Contents(stream), "");
  std::fclose(stream);
}

// The text of a record with one line replaced.
std::string WithLine(const std::string& text, const std::string& start, const std::string& replacement) {
  std::string changed = text;
  // Searching with the newline in front ties the match to the start of a line. It also means that
  // the header, having no newline before it, cannot be chosen.
  const size_t at = changed.find("\n" + start);
  EXPECT_NE(at, std::string::npos) << start;
  const size_t end = changed.find('\n', at + 1);
  changed.replace(at + 1, end - at - 1, replacement);
  return changed;
}

TEST(ModelRecordIo, DamagedRecordsGiveCodeTwoWithAMessage) {
  ModelRecord record = SelfAssociating();
  FILE* stream = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, record, stream), 0);
  const std::string text = Contents(stream);
  std::fclose(stream);
  // Each pair holds the start of a line and the full line put in its place. Turning -1 -1 1 into
  // -127 0 0 adds a third self-association to those in reactions 0 and 2, and 99999999999 exceeds
  // 2147483647, the largest signed 32-bit value.
  const std::pair<std::string, std::string> faults[] = {
      {"  3   3", "  3 200   4   0   2   0"},                     // species count
      {"  -1  -1   1", "-127   0   0"},                           // a third SA reaction
      {"Rxn  2", "Rxn  2 Species 300 1 1 1 |   1 1 1"},           // bad species
      {"Rxn  2", "Rxn  2 Species  3 1 1/0 1 |   1 1 1"},          // zero denominator
      {"Rxn  2", "Rxn  2 Species  3 1 99999999999 1 |   1 1 1"},  // beyond 32 bits
  };
  for (const auto& [start, replacement] : faults) {
    FILE* damaged = testing::StreamWith(WithLine(text, start, replacement));
    ModelRecord back;
    std::vector<std::string> messages;
    const int result = ModelRecordRead(back, 0, 16, 1, damaged, {&messages});
    EXPECT_EQ(result, kModelReadDamaged) << replacement;
    // Stops here when there is no message, as the next line reads the first one.
    ASSERT_FALSE(messages.empty()) << replacement;
    EXPECT_NE(messages[0].find("\"SA\""), std::string::npos) << messages[0];
    std::fclose(damaged);
  }
}

TEST(ModelRecordIo, AnnouncedEquationCountsAreOnlyHints) {
  ModelRecord record = Binding();
  FILE* stream = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, record, stream), 0);
  const std::string text = Contents(stream);
  std::fclose(stream);
  const size_t at = text.find("// Dependent parameters for sedimentation velocity run (");
  const size_t end = text.find('\n', at);
  std::string huge = text;
  // The largest signed 32-bit counts would show up a reader that sized or looped by them instead
  // of by the lines present.
  huge.replace(at, end - at, "// Dependent parameters for sedimentation velocity run (2147483647,2147483647)");
  FILE* damaged = testing::StreamWith(huge);
  ModelRecord back;
  ASSERT_EQ(ModelRecordRead(back, 0, 16, 1, damaged), kModelReadDone);
  FILE* intact = testing::StreamWith(text);
  ModelRecord expected;
  ASSERT_EQ(ModelRecordRead(expected, 0, 16, 1, intact), kModelReadDone);
  EXPECT_EQ(back.velocityParams.equationBlock, expected.velocityParams.equationBlock);
  // Without this, two empty blocks would satisfy the comparison above.
  EXPECT_FALSE(EquationBlockLines(back.velocityParams.equationBlock).empty());
  std::fclose(intact);
  std::fclose(damaged);
}

TEST(ModelRecordIo, AConstraintNamingAMissingReactionIsDropped) {
  ModelRecord record = Kinetic();
  // Kinetic has only two reactions, so index 200 names none. The write still returns 0, but leaves
  // the constraint out and reports it once.
  record.constraintTexts[0] = "(kf(200))/(kr(200))";
  std::vector<std::string> messages;
  PromptServices saved = promptServices();
  // The prompt services are shared by the whole program, and this handler refers to the local
  // messages. It must be taken out again before the test returns.
  promptServices().message = [&](const PromptRequest& request) {
    messages.push_back(request.text);
    return PromptAnswer::Ok;
  };
  FILE* stream = std::tmpfile();
  // An ASSERT here could return before the next line puts the saved services back.
  EXPECT_EQ(ModelRecordWrite(false, 0, false, record, stream), 0);
  promptServices() = saved;
  EXPECT_EQ(Contents(stream).find("Constraint"), std::string::npos);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("\"kinetic\""), std::string::npos);
  std::fclose(stream);
}

TEST(ModelRecordIo, TruncatedRecordsNeverCrash) {
  ModelRecord record = Binding();
  FILE* stream = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, record, stream), 0);
  const std::string text = Contents(stream);
  std::fclose(stream);
  // A cut inside the last line still leaves a readable line.
  const size_t lastLine = text.rfind('\n', text.size() - 2);
  // The limit is the newline that ends the last line but one, since the search starts before the
  // closing newline. Steps of 7 cut at varying places within lines, and length 0 tries an empty
  // file.
  for (size_t length = 0; length <= lastLine; length += 7) {
    FILE* cut = testing::StreamWith(text.substr(0, length));
    ModelRecord back;
    std::vector<std::string> messages;
    EXPECT_NE(ModelRecordRead(back, 0, 16, 1, cut, {&messages}), kModelReadDone) << length;
    std::fclose(cut);
  }
}

}  // namespace
}  // namespace brunvel
