// The experiment information a package carries.
#include "files/package/package_experiment.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "core/data/services/whole_file_read.h"
#include "core/data/services/whole_file_writer.h"
#include "files/byte_codec.h"
#include "files/cell_data_file_format.h"
#include "files/cell_data_file_reader.h"
#include "files/cell_scan_data.h"
#include "files/experiment_info_section.h"
#include "util/block_cipher.h"

namespace brunvel {

namespace {

constexpr int kHeaderSection = static_cast<int>(CellFileSection::experimentalInfoHdr);
constexpr int kDataSection = static_cast<int>(CellFileSection::experimentalInfo);
constexpr size_t kHeaderKeyOffset = 20;

// The database text: counts, key words, one line per category with the
// offset and length of its (empty) item section.
std::string DatabaseText(const ExperimentDatabase& package, int sectionOffset) {
  const uint32_t fields = std::min(package.nFields, ExperimentDatabase::kMaxFields);
  std::string text;
  char line[160];
  std::snprintf(line, sizeof line, "%d %d %d\n", static_cast<int>(fields), 0, 1);
  text += line;
  for (const uint32_t word : package.encryptionWords) {
    std::snprintf(line, sizeof line, "%08x ", word);
    text += line;
  }
  text += "\n";
  for (uint32_t f = 0; f < fields; ++f) {
    const ExperimentField& field = package.experimentFields[f];
    const int count = field.type == kFieldChoices ? 0 : -1;
    std::snprintf(line, sizeof line, "%s %d%5d%5d\n", field.name.substr(0, 30).c_str(), count, sectionOffset, 0);
    text += line;
  }
  OPENSSL_cleanse(line, sizeof line);
  return text;
}

bool KeyUsable(const ExperimentDatabase& package, const ExperimentDatabase& user) {
  const auto& words = package.encryptionWords;
  const bool zero = std::all_of(std::begin(words), std::end(words), [](uint32_t word) { return word == 0; });
  return !zero && !std::equal(std::begin(words), std::end(words), std::begin(user.encryptionWords));
}

}  // namespace

bool PackageExperimentDatabaseWrite(const ExperimentDatabase& user, const std::string& path,
                                    ExperimentDatabase& package, std::string& error) {
  package = ExperimentDatabase{};
  package.nFields = std::min(user.nFields, ExperimentDatabase::kMaxFields);
  for (uint32_t f = 0; f < package.nFields; ++f) {
    package.experimentFields[f].name = user.experimentFields[f].name;
    package.experimentFields[f].kind = user.experimentFields[f].kind;
    package.experimentFields[f].type = user.experimentFields[f].type;
  }
  for (int attempt = 0; attempt < 4 && !KeyUsable(package, user); ++attempt) ExperimentKeyWordsNew(package);
  if (!KeyUsable(package, user)) {
    error = "No cipher key could be made for the package's experiment information.";
    return false;
  }
  // Written twice: the first text gives where the item sections begin.
  std::string text = DatabaseText(package, 0);
  text = DatabaseText(package, static_cast<int>(text.size()));
  const WholeFileResult written = WriteFileWhole(path, text, 0600);
  OPENSSL_cleanse(text.data(), text.size());
  if (!written.ok) error = written.error;
  return written.ok;
}

bool PackageCellDataBytes(const std::string& path, const ExperimentDatabase& user, const ExperimentDatabase& package,
                          std::string& bytes) {
  std::optional<std::string> read = ReadFileWhole(path);
  if (!read) return false;
  bytes = std::move(*read);

  CellDataReadOptions options;
  options.fetchExperimentInfo = true;
  options.database = &user;
  const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const CellDataLoadResult loaded = CellDataFileLoadBytes(path, view, options);
  if (loaded.code != 0 || !loaded.run) return true;
  const CellScanData2& run = *loaded.run;
  const int64_t header = run.fileIndex.sectionOffset[kHeaderSection];
  const int64_t data = run.fileIndex.sectionOffset[kDataSection];
  const int64_t length = run.fileIndex.sectionLength[kDataSection];
  if (run.fileIndex.sectionLength[kHeaderSection] != kExperimentInfoHeaderBytes || header <= 0 || data <= 0 ||
      length <= 0 || data + length > static_cast<int64_t>(bytes.size()))
    return true;
  // Texts under another database's key were never deciphered; they stay as they are.
  if (run.experimentalInfoHdr.key != user.loadedDatabaseKey) return true;

  std::span<uint8_t> entries(reinterpret_cast<uint8_t*>(bytes.data()) + data, static_cast<size_t>(length));
  const ExperimentCipherKey key(package);
  size_t at = 0;
  for (int e = 0; e < run.experimentalInfo.n && at + 4 <= entries.size(); ++e) {
    const int16_t code = static_cast<int16_t>(entries[at + 2] | (entries[at + 3] << 8));
    at += 4;
    if (code < 0) at += code >= kExperimentEntryLowestAmount ? 9 : 8;
    if (code != 0) continue;
    if (at + 2 > entries.size()) break;
    const size_t textLength = entries[at] | (entries[at + 1] << 8);
    at += 2;
    if (at + textLength > entries.size()) break;
    const std::string& plain = run.experimentalInfo.text[e];
    unsigned char enciphered[kExperimentInfoMaxTextBytes + 16] = {};
    const int produced =
        BlockEncipher(key.text(), reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(std::min(plain.size(), size_t{kExperimentInfoMaxTextBytes})), enciphered);
    // Never more than the record holds; a shorter cipher text leaves zero bytes.
    const size_t copied = std::min(static_cast<size_t>(std::max(produced, 0)), textLength);
    std::memset(&entries[at], 0, textLength);
    std::memcpy(&entries[at], enciphered, copied);
    OPENSSL_cleanse(enciphered, sizeof enciphered);
    at += textLength;
  }
  ByteWriter keyField;
  keyField.field(package.loadedDatabaseKey);
  std::memcpy(bytes.data() + header + kHeaderKeyOffset, keyField.bytes().data(), 4);
  return true;
}

}  // namespace brunvel
