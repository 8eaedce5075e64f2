// The user's experiment database: the fields that experiment-information
// entries of cell data files refer to by index, their choice lists, the
// database key and the words of the cipher key of the enciphered free texts.
// Stored as ExperimentDatabase.txt in the user data directory: line-oriented
// XML (written and read) or an older text form (read only). The file is
// created readable by its owner alone; the cipher key text is built only for
// the moment it is used and wiped afterwards. The cipher obscures the free
// texts of a cell data file travelling without its database; it does not
// protect them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

enum ExperimentFieldType : uint8_t {
  kFieldUnknown = 0,
  kFieldChoices = 1,
  kFieldFreeText = 2,
  kFieldReal = 3,
  kFieldBool = 4,
};

// What a numeric field measures (ExperimentField::kind).
inline constexpr int32_t kFieldKindTemperature = 1;
inline constexpr int32_t kFieldKindViscosityRatio = 2;
inline constexpr int32_t kFieldKindDensity = 3;
inline constexpr int32_t kFieldKindPartialSpecificVolume = 5;
inline constexpr int32_t kFieldKindPH = 13;
inline constexpr int32_t kFieldKindFlotation = 21;
inline constexpr int32_t kFieldKindCompressibility = 41;

struct ExperimentField {
  static constexpr size_t kMaxNameLength = 29;
  static constexpr int kMaxChoices = 100;
  static constexpr size_t kMaxDescriptionLength = 99;
  static constexpr uint8_t kUnusedCode = 255;

  ExperimentField();

  std::string name;  // also the key for matching with the dialog's fields
  int32_t kind = 0;
  uint8_t type = kFieldUnknown;
  uint16_t nChoices = 0;
  uint8_t code[kMaxChoices];             // choice codes; kUnusedCode in an unused slot
  std::string description[kMaxChoices];  // choice texts
};

struct ExperimentDatabase {
  static constexpr uint32_t kMaxFields = 25;
  static constexpr int kKeyWords = 8;

  int32_t loadedDatabaseKey = 0;  // the key found in the file when it was last read
  uint32_t nFields = 0;
  uint32_t encryptionWords[kKeyWords] = {};
  std::string experimentDatabasePath;
  ExperimentField experimentFields[kMaxFields];
  int32_t realFieldCount = 0;  // fields of type real counted while the XML form was read
};

// The process's database. Its key (databaseKey) and whether it was loaded
// (experimentDatabaseLoaded) are members of the global preference set.
extern ExperimentDatabase theExperimentDatabase;

// The fields the experiment conditions dialog knows, at their fixed indexes:
// fields[0..21] are replaced; returns 22.
inline constexpr int kStandardExperimentFields = 22;
int ExperimentStandardFieldsFill(ExperimentField* fields);
// Indexes of the standard fields that several routines address directly.
inline constexpr int kStandardFieldPH = 14;
inline constexpr int kStandardFieldTemperature = 15;
inline constexpr int kStandardFieldViscosityRatio = 16;
inline constexpr int kStandardFieldDensity = 17;
inline constexpr int kStandardFieldPartialSpecificVolume = 18;
inline constexpr int kStandardFieldCompressibility = 20;
inline constexpr int kStandardFieldFlotation = 21;

// Draws the eight key words of a new database from the system's
// cryptographically secure random source; false (words unchanged) when the
// source fails.
bool ExperimentKeyWordsNew(ExperimentDatabase& database);

// Frees every field's choice texts and sets every choice count to 0.
void ExperimentFieldChoicesFree(ExperimentDatabase& database);

// Appends "Compressibility" (kind 41, real) and "Flotation" (bool) when no
// field has that name and the table has room; returns how many were appended.
int ExperimentDatabaseFieldsComplete(ExperimentDatabase& database);

// Gives every field of type real the kind its name names, by the first of
// "PH", "TEMP", "VISC", "DENS", "PARTIAL", "COMPRESS" that its upper-case name
// contains; a name holding none keeps its kind. The experiment conditions
// dialog names its fields so, and the readers of solvent values find them by
// kind.
void ExperimentFieldKindsFromNames(ExperimentDatabase& database);

// The kind of each field in use (the first nFields), in field order: what an
// experiment-information entry measures is the kind of the field it names.
std::vector<int32_t> ExperimentDatabaseKinds(const ExperimentDatabase& database);

// Reads the database file into database: 0 when it was read, -1 when it does
// not exist or cannot be read (the database then keeps what it held). A file
// that holds more than the table can keep (fields, choices, name or text
// lengths) is read as far as it fits and the user is told what was left out.
// When reading added the missing standard fields, the file is written back
// at once (not when anything was left out, so the file never loses data).
// Every real field then has the kind its name gives
// (ExperimentFieldKindsFromNames), also in a database that stored kind 0.
int ExperimentDatabaseRead(ExperimentDatabase& database, const std::string& path);

// Writes the database as XML with mode 0600, whole or not at all, then reads
// it back. Returns 0; -1 when the database exceeds what the file format can
// carry (refused before anything is written) or the write failed; the user is
// told why and any old file stays as it was.
int ExperimentDatabaseWrite(ExperimentDatabase& database, const std::string& path);

// The readers behind ExperimentDatabaseRead, over the file's bytes. They fill
// database and report whether standard fields were appended and what could
// not be kept.
struct ExperimentDatabaseReadResult {
  bool fieldsAppended = false;
  std::vector<std::string> leftOut;
};
ExperimentDatabaseReadResult ExperimentDatabaseXmlRead(const std::string& contents, ExperimentDatabase& database);
ExperimentDatabaseReadResult ExperimentDatabaseTextRead(const std::string& contents, ExperimentDatabase& database);

// The cipher key text of the database: its eight key words as 64 lower-case
// hexadecimal digits. Lives only as long as the object and is wiped when it goes.
class ExperimentCipherKey {
 public:
  explicit ExperimentCipherKey(const ExperimentDatabase& database);
  ~ExperimentCipherKey();
  ExperimentCipherKey(const ExperimentCipherKey&) = delete;
  ExperimentCipherKey& operator=(const ExperimentCipherKey&) = delete;
  const char* text() const { return text_; }

 private:
  char text_[65] = {};
};

}  // namespace brunvel
