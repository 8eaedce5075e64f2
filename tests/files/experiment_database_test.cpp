// The experiment database: the XML file written and read back, the older text
// form read (offsets counted with one-byte and two-byte line ends), the
// standard fields completed, and what the table cannot hold refused or cut.
#include "files/experiment_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "config/preference_set.h"
#include "tests/support/file_text.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

// Checks the experiment database in both its forms: databases are written as XML and read back
// through files, while the older text form is built by OldTextForm and handed to its reader as a
// string. Both readers add the standard fields Compressibility and Flotation where they are
// missing, and both stop at the limits of the in-memory table. The file tests share a fixture that
// fixes the global preference key, which the writer puts into the file, and collects the messages
// shown to the user. The last tests cover the cipher key text and the drawing of new key words.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

ExperimentDatabase StandardDatabase() {
  ExperimentDatabase database;
  database.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database.experimentFields));
  // Each word differs, and each needs leading zeros: word 1 is 0x100A and appears in the file as
  // 0000100a. A wrong order or lost padding would therefore show.
  for (int k = 0; k < 8; ++k) database.encryptionWords[k] = 0x1000u * k + 0xA;
  ExperimentField& investigator = database.experimentFields[0];
  investigator.nChoices = 2;
  investigator.code[0] = 1;
  // The angle brackets and the ampersand have to be escaped in the XML and restored on reading.
  // The second choice has code 7, so a reader that numbered the choices by position would be
  // caught.
  investigator.description[0] = "A. Smith <lab 3> & co";
  investigator.code[1] = 7;
  investigator.description[1] = "B. Jones";
  database.experimentFields[14].kind = kFieldKindPH;
  return database;
}

// thePreferences is global, so the key is saved before each test and put back after it; otherwise
// later tests would see 424242. prompt_ refers to answerer_ and must be declared after it.
class ExperimentDatabaseFile : public ::testing::Test {
 protected:
  void SetUp() override {
    savedKey_ = thePreferences.databaseKey;
    thePreferences.databaseKey = 424242;
  }
  void TearDown() override { thePreferences.databaseKey = savedKey_; }

  testing::TempDir dir_;
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompt_{answerer_};
  int32_t savedKey_ = 0;
};

TEST_F(ExperimentDatabaseFile, WrittenAndReadBack) {
  const std::string path = (dir_ / "ExperimentDatabase.txt").string();
  ExperimentDatabase written = StandardDatabase();
  ASSERT_EQ(ExperimentDatabaseWrite(written, path), 0);

  // The word struct is needed because stat is also the name of the function called below.
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The file carries the encryption words, so only its owner may read or write it.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  const std::string text = FileText(path);
  EXPECT_EQ(text.rfind("<ExperimentDatabase>\n<header>\n  <version>5</version>\n  <info>\n    <line1>// File ", 0), 0u);
  // The key written is the one from the preferences; StandardDatabase sets none itself. Every
  // encryption word is followed by a blank, the last one included.
  EXPECT_NE(text.find("  <nFields>22</nFields>\n  <key>424242</key>\n"
                      "  <encryption>0000000a 0000100a 0000200a 0000300a 0000400a 0000500a 0000600a 0000700a "
                      "</encryption>\n</header>\n<field>\n  <name>Investigator</name>\n  <type>choices</type>\n"
                      "  <kind>0</kind>\n  <choice>\n    <code>1</code>\n"
                      "    <description>A. Smith &lt;lab 3&gt; &amp; co</description>\n  </choice>\n"),
            std::string::npos);
  EXPECT_NE(text.find("<name>Flotation</name>\n  <type>bool</type>\n  <kind>0</kind>\n</field>\n"
                      "</ExperimentDatabase>\n"),
            std::string::npos);

  ExperimentDatabase read;
  ASSERT_EQ(ExperimentDatabaseRead(read, path), 0);
  EXPECT_EQ(read.nFields, 22u);
  EXPECT_EQ(read.loadedDatabaseKey, 424242);
  // The six real fields are the ones in namedKinds: indices 14 to 18 and 20.
  EXPECT_EQ(read.realFieldCount, 6);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(read.encryptionWords[k], written.encryptionWords[k]);
  // The file stored kind 0 for all but pH: every real field is read with the
  // kind its name names, so the readers of solvent values find it.
  const std::map<uint32_t, int32_t> namedKinds = {{14, kFieldKindPH},
                                                  {15, kFieldKindTemperature},
                                                  {16, kFieldKindViscosityRatio},
                                                  {17, kFieldKindDensity},
                                                  {18, kFieldKindPartialSpecificVolume},
                                                  {20, kFieldKindCompressibility}};
  for (uint32_t i = 0; i < 22; ++i) {
    const ExperimentField& a = written.experimentFields[i];
    const ExperimentField& b = read.experimentFields[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.type, b.type);
    // For a field outside the map the kind must come back as it was written. For the six in it,
    // the name decides, even where the file says 0.
    EXPECT_EQ(b.kind, namedKinds.contains(i) ? namedKinds.at(i) : a.kind) << a.name;
    // Stops here if the counts differ, since the loop below uses the written count to index both
    // fields.
    ASSERT_EQ(a.nChoices, b.nChoices);
    for (int c = 0; c < a.nChoices; ++c) {
      EXPECT_EQ(a.code[c], b.code[c]);
      EXPECT_EQ(a.description[c], b.description[c]);
    }
  }
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(ExperimentDatabaseFile, MissingStandardFieldsAreAddedAndStored) {
  const std::string path = (dir_ / "ExperimentDatabase.txt").string();
  // Tag forms the reader must take: tags with nothing between them, a bare
  // tag, and CR LF line ends.
  WriteText(path,
            "<ExperimentDatabase>\r\n<header>\r\n  <version>4</version>\r\n  <nFields>2</nFields>\r\n"
            "  <key>-5</key>\r\n  <encryption>ffffffff 1 2 3 4 5 6 7 </encryption>\r\n</header>\r\n"
            "<field>\r\n  <name>Rotor</name>\r\n  <type>choices</type>\r\n  <kind>0</kind>\r\n"
            "  <choice>\r\n    <code>3</code>\r\n    <description></description>\r\n  </choice>\r\n"
            "  <choice>\r\n    <code>4</code>\r\n    <description>An-50</description>\r\n  </choice>\r\n</field>\r\n"
            "<field>\r\n  <name>Notes</name>\r\n  <type>memo</type>\r\n  <kind></kind>\r\n</field>\r\n"
            "</ExperimentDatabase>\r\n");
  ExperimentDatabase database;
  ASSERT_EQ(ExperimentDatabaseRead(database, path), 0);
  // Two fields from the file plus the two that were missing. The reader does not add the rest of
  // the 22 standard fields.
  ASSERT_EQ(database.nFields, 4u);
  EXPECT_EQ(database.loadedDatabaseKey, 424242);  // the rewritten file carries the preference key
  EXPECT_EQ(database.encryptionWords[0], 0xFFFFFFFFu);
  EXPECT_EQ(database.encryptionWords[7], 7u);
  EXPECT_EQ(database.experimentFields[0].nChoices, 2);
  // An empty description is still a choice: it keeps its place and its code, and the next choice
  // stays at index 1.
  EXPECT_EQ(database.experimentFields[0].description[0], "");
  EXPECT_EQ(database.experimentFields[0].code[1], 4);
  EXPECT_EQ(database.experimentFields[0].description[1], "An-50");
  // Slots beyond the last choice hold a marker code, so they cannot be taken for a real choice.
  EXPECT_EQ(database.experimentFields[0].code[2], ExperimentField::kUnusedCode);
  // The type word "memo" is not one the reader knows. The field is kept with an unknown type
  // instead of being dropped or failing the whole read.
  EXPECT_EQ(database.experimentFields[1].type, kFieldUnknown);
  EXPECT_EQ(database.experimentFields[2].name, "Compressibility");
  EXPECT_EQ(database.experimentFields[2].kind, kFieldKindCompressibility);
  EXPECT_EQ(database.experimentFields[2].type, kFieldReal);
  EXPECT_EQ(database.experimentFields[3].name, "Flotation");
  EXPECT_EQ(database.experimentFields[3].type, kFieldBool);
  const std::string text = FileText(path);
  EXPECT_NE(text.find("<nFields>4</nFields>"), std::string::npos);
  EXPECT_NE(text.find("<name>Flotation</name>"), std::string::npos);
  // Adding fields made the reader store the file again, and the writer ends lines with LF alone,
  // so no CR of the original is left.
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

// The -1 must come before anything is cleared: a caller whose file is absent keeps the fields and
// choices it already had.
TEST_F(ExperimentDatabaseFile, MissingFileChangesNothing) {
  ExperimentDatabase database = StandardDatabase();
  EXPECT_EQ(ExperimentDatabaseRead(database, (dir_ / "none.txt").string()), -1);
  EXPECT_EQ(database.nFields, 22u);
  EXPECT_EQ(database.experimentFields[0].nChoices, 2);
}

TEST_F(ExperimentDatabaseFile, WhatTheFileCannotCarryIsRefusedBeforeWriting) {
  const std::string path = (dir_ / "ExperimentDatabase.txt").string();
  // The old content is a witness: had the writer opened the file before checking the database,
  // "old" would be gone.
  WriteText(path, "old");
  struct Case {
    const char* what;
    void (*spoil)(ExperimentDatabase&);
  };
  // Each entry goes just past a limit of the table: 25 fields, 100 choices, 29 characters in a
  // name and 99 in a description. A line end inside a description is refused at any length.
  const Case cases[] = {
      {"26 fields", [](ExperimentDatabase& d) { d.nFields = 26; }},
      {"101 choices", [](ExperimentDatabase& d) { d.experimentFields[3].nChoices = 101; }},
      {"long name", [](ExperimentDatabase& d) { d.experimentFields[3].name = std::string(30, 'n'); }},
      {"long text", [](ExperimentDatabase& d) { d.experimentFields[0].description[1] = std::string(100, 't'); }},
      {"line end", [](ExperimentDatabase& d) { d.experimentFields[0].description[0] = "a\nb"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a good database, so exactly one thing is wrong with it.
    ExperimentDatabase database = StandardDatabase();
    c.spoil(database);
    // The answerer keeps its messages from case to case, so each case is judged by the one message
    // it adds.
    const size_t before = answerer_.messages().size();
    EXPECT_EQ(ExperimentDatabaseWrite(database, path), -1);
    EXPECT_EQ(FileText(path), "old");
    ASSERT_EQ(answerer_.messages().size(), before + 1);
    EXPECT_EQ(answerer_.messages().back().icon, PromptIcon::Error);
  }
}

TEST_F(ExperimentDatabaseFile, OverfullFileIsReadAsFarAsItFitsAndNotRewritten) {
  std::ostringstream text;
  text << "<ExperimentDatabase>\n<header>\n  <version>5</version>\n  <nFields>30</nFields>\n  <key>1</key>\n"
       << "  <encryption>1 2 3 4 5 6 7 8 </encryption>\n</header>\n";
  // Field 0 gets 105 choices, the third with 120 characters of text, and field 1 gets a name of 47
  // characters. All other fields are ordinary, so what is cut can be told from what must survive.
  for (int i = 0; i < 30; ++i) {
    text << "<field>\n  <name>Field " << i << (i == 1 ? std::string(40, 'x') : "") << "</name>\n";
    text << "  <type>choices</type>\n  <kind>0</kind>\n";
    for (int c = 0; c < (i == 0 ? 105 : 1); ++c)
      text << "  <choice>\n    <code>" << c << "</code>\n    <description>" << std::string(c == 2 ? 120 : 3, 'd')
           << "</description>\n  </choice>\n";
    text << "</field>\n";
  }
  const std::string path = (dir_ / "ExperimentDatabase.txt").string();
  WriteText(path, text.str());
  ExperimentDatabase database;
  ASSERT_EQ(ExperimentDatabaseRead(database, path), 0);
  EXPECT_EQ(database.nFields, 25u);
  EXPECT_EQ(database.experimentFields[0].nChoices, 100);
  EXPECT_EQ(database.experimentFields[0].description[2].size(), 99u);
  EXPECT_EQ(database.experimentFields[1].name.size(), 29u);
  // The last field that fits is still read correctly, which shows that the reader passed over the
  // five surplus choices of field 0 without losing its place.
  EXPECT_EQ(database.experimentFields[24].name, "Field 24");
  EXPECT_EQ(database.experimentFields[24].nChoices, 1);
  // However many things were cut, the user sees one warning.
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Warning);
  EXPECT_NE(answerer_.messages()[0].text.find("declares 30 fields"), std::string::npos);
  // Storing the shortened table would destroy fields 25 to 29 and the cut texts for good, so the
  // file has to stay byte for byte as it was.
  EXPECT_EQ(FileText(path), text.str());
}

// The older text form with choice-block offsets counted with one byte per line
// end, as the program that wrote it counted them.
struct OldField {
  std::string name;
  // Written as given, even if it differs from the number of choices. A count of -1 marks a field
  // without a choice list.
  int count;
  // Reaches the text only from version 3 on; earlier versions have no column for it.
  int kind;
  std::vector<std::string> choices;  // "code text"
};

std::string OldTextForm(const std::vector<OldField>& fields, int version, const std::string& lineEnd,
                        bool commentHead) {
  std::vector<std::string> head;
  if (commentHead) {
    // This head puts version, field count and key on lines of their own; the other form has them
    // on one line in the order count, key, version.
    head = {"// experiment database", "// second comment", std::to_string(version), std::to_string(fields.size()),
            "777"};
  } else {
    head = {std::to_string(fields.size()) + " 777 " + std::to_string(version)};
  }
  head.push_back("a 1b 2 3 4 5 6 deadbeef");
  size_t position = 0;
  // One is added per line whatever lineEnd is, so with CR LF the declared offsets are smaller than
  // the true ones.
  for (const std::string& line : head) position += line.size() + 1;
  // The numbers at the end of a field line are five characters wide each: offset, length and kind
  // from version 3, offset and length before that.
  const size_t fieldLineEnd = version >= 3 ? 15 : 10;
  for (const OldField& f : fields) position += f.name.size() + 1 + std::to_string(f.count).size() + fieldLineEnd + 1;
  std::string text;
  for (const std::string& line : head) text += line + lineEnd;
  std::string blocks;
  for (const OldField& f : fields) {
    size_t length = 0;
    for (const std::string& c : f.choices) length += c.size() + 1;
    char columns[32];
    if (version >= 3)
      std::snprintf(columns, sizeof columns, "%5zu%5zu%5d", position, length, f.kind);
    else
      std::snprintf(columns, sizeof columns, "%5zu%5zu", position, length);
    text += f.name + " " + std::to_string(f.count) + columns + lineEnd;
    for (const std::string& c : f.choices) blocks += c + lineEnd;
    // A field without choices has length 0 and shares its offset with the next field.
    position += length;
  }
  return text + blocks;
}

TEST(ExperimentDatabaseTextForm, ChoiceBlocksWithEitherLineEnd) {
  const std::vector<OldField> fields = {
      {"Investigator", 2, 0, {"1 Alice", "2 Bob B."}},
      {"Lab notebook reference", -1, 0, {}},
      {"Solvent", 3, 0, {"1 water", "12 D2O", "13 "}},
  };
  // With CR LF, five lines come before the first block, so it really starts at byte 133 while the
  // field line says 128. The reader has to make up for that shift, which grows by one with each
  // further line, or the choices would be cut in the wrong places.
  for (const char* lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
    ExperimentDatabase database;
    const ExperimentDatabaseReadResult result =
        ExperimentDatabaseTextRead(OldTextForm(fields, 3, lineEnd, false), database);
    EXPECT_TRUE(result.fieldsAppended);
    EXPECT_TRUE(result.leftOut.empty());
    ASSERT_EQ(database.nFields, 5u);
    EXPECT_EQ(database.loadedDatabaseKey, 777);
    // The words are hexadecimal without leading zeros, so "1b" is 27.
    EXPECT_EQ(database.encryptionWords[1], 0x1bu);
    EXPECT_EQ(database.encryptionWords[7], 0xdeadbeefu);
    const ExperimentField& investigator = database.experimentFields[0];
    EXPECT_EQ(investigator.name, "Investigator");
    EXPECT_EQ(investigator.type, kFieldChoices);
    ASSERT_EQ(investigator.nChoices, 2);
    EXPECT_EQ(investigator.description[1], "Bob B.");
    // The name contains blanks, so the reader cannot end it at the first one.
    EXPECT_EQ(database.experimentFields[1].name, "Lab notebook reference");
    EXPECT_EQ(database.experimentFields[1].type, kFieldFreeText);
    const ExperimentField& solvent = database.experimentFields[2];
    ASSERT_EQ(solvent.nChoices, 3);
    EXPECT_EQ(solvent.code[1], 12);
    EXPECT_EQ(solvent.description[1], "D2O");
    // The line "13 " has a code and no text, and still counts as the third choice.
    EXPECT_EQ(solvent.description[2], "");
    EXPECT_EQ(database.experimentFields[3].name, "Compressibility");
  }
}

TEST(ExperimentDatabaseTextForm, KindsFromNamesBeforeVersionThree) {
  std::vector<OldField> fields;
  // Fourteen fillers put pH at index 14, since in this old form the type of a field with count -1
  // depends on its position.
  for (int i = 0; i < 14; ++i) fields.push_back({"F" + std::to_string(i), 0, 0, {}});
  fields.push_back({"pH", -1, 0, {}});
  fields.push_back({"Temperature", -1, 0, {}});
  fields.push_back({"Viscosity", -1, 0, {}});
  fields.push_back({"Density", -1, 0, {}});
  fields.push_back({"Partial specific vol", -1, 0, {}});
  fields.push_back({"Compressibility", -1, 0, {}});
  ExperimentDatabase database;
  const ExperimentDatabaseReadResult result = ExperimentDatabaseTextRead(OldTextForm(fields, 2, "\n", true), database);
  EXPECT_TRUE(result.fieldsAppended);  // Flotation only
  // Twenty fields were in the text; Compressibility was among them, so only one is added.
  ASSERT_EQ(database.nFields, 21u);
  const ExperimentField* f = database.experimentFields;
  EXPECT_EQ(f[14].kind, kFieldKindPH);
  EXPECT_EQ(f[15].kind, kFieldKindTemperature);
  // The old name "Viscosity" is replaced by the present one, and the kind is found although the
  // file has no kind column.
  EXPECT_EQ(f[16].name, "Viscosity ratio");
  EXPECT_EQ(f[16].kind, kFieldKindViscosityRatio);
  EXPECT_EQ(f[17].kind, kFieldKindDensity);
  EXPECT_EQ(f[17].type, kFieldReal);
  EXPECT_EQ(f[18].kind, kFieldKindPartialSpecificVolume);
  EXPECT_EQ(f[18].type, kFieldFreeText);  // a count of -1 outside 14..17
  EXPECT_EQ(f[20].name, "Flotation");
  EXPECT_EQ(f[3].type, kFieldChoices);
}

TEST(ExperimentDatabaseTextForm, DamagedFileStaysWithinTheTable) {
  std::vector<OldField> fields;
  for (int i = 0; i < 27; ++i) fields.push_back({"F" + std::to_string(i), 1, 0, {"1 a"}});
  // The field line still declares one choice while the block holds 120. The 100 read below shows
  // that the block decides, up to the limit of the table.
  fields[0].choices.assign(120, "1 c");
  const std::string good = OldTextForm(fields, 3, "\n", false);
  ExperimentDatabase database;
  const ExperimentDatabaseReadResult result = ExperimentDatabaseTextRead(good, database);
  EXPECT_EQ(database.nFields, 25u);
  EXPECT_EQ(database.experimentFields[0].nChoices, 100);
  EXPECT_EQ(database.experimentFields[24].nChoices, 1);
  EXPECT_EQ(result.leftOut.size(), 2u);
  // Cut anywhere, or with the head claiming a huge count, the read ends quietly.
  for (size_t cut = 0; cut < good.size(); cut += 11) {
    ExperimentDatabase part;
    ExperimentDatabaseTextRead(good.substr(0, cut), part);
    EXPECT_LE(part.nFields, 25u);
  }
  ExperimentDatabase huge;
  // The head claims over two thousand million fields, only one key word follows, and the single
  // field points far beyond the end of the text. Neither number may be used for indexing
  // unchecked, so the field ends up with no choices.
  ExperimentDatabaseTextRead("2147483647 1 3\n0\nx 1    9999999 99999    0\n", huge);
  EXPECT_EQ(huge.experimentFields[0].nChoices, 0);
}

TEST(ExperimentCipherKey, SixtyFourDigitsWordZeroFirst) {
  ExperimentDatabase database;
  for (int k = 0; k < 8; ++k) database.encryptionWords[k] = static_cast<uint32_t>(k);
  database.encryptionWords[0] = 0xABC;
  database.encryptionWords[7] = 0xFFFFFFFF;
  const ExperimentCipherKey key(database);
  // Eight words of eight hexadecimal digits each make 64. 0xABC becomes 00000abc: without the
  // padding the digits of later words would move and the key would be shorter.
  EXPECT_STREQ(key.text(), "00000abc000000010000000200000003000000040000000500000006ffffffff");
}

TEST(ExperimentKeyWordsNew, EveryDrawGivesFreshWords) {
  ExperimentDatabase first;
  ExperimentDatabase second;
  // A failed draw ends the test here, because the comparisons below would say nothing about words
  // that were not drawn.
  ASSERT_TRUE(ExperimentKeyWordsNew(first));
  ASSERT_TRUE(ExperimentKeyWordsNew(second));
  // 256 random bits: equal draws or an all-zero draw mean the source is not used.
  EXPECT_FALSE(std::equal(std::begin(first.encryptionWords), std::end(first.encryptionWords),
                          std::begin(second.encryptionWords)));
  EXPECT_TRUE(std::any_of(std::begin(first.encryptionWords), std::end(first.encryptionWords),
                          [](uint32_t word) { return word != 0; }));
}

}  // namespace
}  // namespace brunvel
