// The older text form of the experiment database, still read: a head with
// the counts, the key and the key words, one line per field with fixed-width
// number columns at its end, then the fields' choice blocks at the byte
// offsets those columns give.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/experiment_database.h"
#include "files/experiment_database_lines.h"

namespace brunvel {

namespace {

// The number that starts at position at of line (0 when at lies outside it).
long NumberAt(const std::string& line, long at) {
  if (at < 0 || static_cast<size_t>(at) >= line.size()) return 0;
  return std::strtol(line.c_str() + at, nullptr, 10);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The kind of a field line written before kinds had their own column.
int32_t KindFromName(std::string& line) {
  if (StartsWith(line, "Temperature")) return kFieldKindTemperature;
  if (StartsWith(line, "Viscosity ratio")) return kFieldKindViscosityRatio;
  if (StartsWith(line, "Viscosity ")) {
    line.replace(0, std::strlen("Viscosity"), "Viscosity ratio");
    return kFieldKindViscosityRatio;
  }
  if (StartsWith(line, "Density")) return kFieldKindDensity;
  if (StartsWith(line, "pH")) return kFieldKindPH;
  if (StartsWith(line, "Partial specific vol")) return kFieldKindPartialSpecificVolume;
  return 0;
}

struct ChoiceBlock {
  long offset = 0;
  long length = 0;
};

}  // namespace

ExperimentDatabaseReadResult ExperimentDatabaseTextRead(const std::string& contents, ExperimentDatabase& database) {
  ExperimentDatabaseReadResult result;
  DatabaseLines lines(contents);
  std::string line;
  long declared = 0, key = 0, version = 0;
  lines.next(line);
  if (std::sscanf(line.c_str(), "%ld %ld %ld", &declared, &key, &version) != 3) {
    lines.next(line);  // the second comment line
    lines.next(line);
    version = std::strtol(line.c_str(), nullptr, 10);
    lines.next(line);
    declared = std::strtol(line.c_str(), nullptr, 10);
    lines.next(line);
    key = std::strtol(line.c_str(), nullptr, 10);
  }
  database.loadedDatabaseKey = static_cast<int32_t>(key);
  lines.next(line);
  const char* at = line.c_str();
  for (uint32_t& word : database.encryptionWords) {
    char* end = nullptr;
    word = static_cast<uint32_t>(std::strtoul(at, &end, 16));
    at = end;
  }

  // The field lines: all that the head declares are passed, the first 25 kept.
  std::vector<ChoiceBlock> blocks;
  uint32_t kept = 0;
  for (long i = 0; i < declared && lines.next(line); ++i) {
    const long length = static_cast<long>(line.size());
    const bool kindColumn = version >= 3;
    const long cut = length - (kindColumn ? 16 : 11);
    ChoiceBlock block;
    block.offset = NumberAt(line, cut);
    block.length = NumberAt(line, cut + 5);
    int32_t kind = kindColumn ? static_cast<int32_t>(NumberAt(line, cut + 10)) : 0;
    std::string text = line.substr(0, static_cast<size_t>(std::max(cut, 0L)));
    if (!kindColumn) kind = KindFromName(text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const size_t blank = text.rfind(' ');
    const long count = blank == std::string::npos ? 0 : std::strtol(text.c_str() + blank + 1, nullptr, 10);
    if (blank != std::string::npos) text.resize(blank);
    if (kept == ExperimentDatabase::kMaxFields) continue;
    ExperimentField& field = database.experimentFields[kept];
    field = ExperimentField{};
    if (text.size() > ExperimentField::kMaxNameLength) {
      result.leftOut.push_back("the name of field " + std::to_string(kept) + " is cut to 29 characters");
      text.resize(ExperimentField::kMaxNameLength);
    }
    field.name = text;
    field.kind = kind;
    if (count >= 0)
      field.type = kFieldChoices;
    else if (count == -1)
      field.type = kept >= 14 && kept <= 17 ? kFieldReal : kFieldFreeText;
    blocks.push_back(block);
    ++kept;
  }
  if (declared > static_cast<long>(ExperimentDatabase::kMaxFields))
    result.leftOut.push_back("the file declares " + std::to_string(declared) + " fields; only the first 25 are read");
  database.nFields = kept;
  const long afterFields = static_cast<long>(lines.position());
  result.fieldsAppended = ExperimentDatabaseFieldsComplete(database) > 0;

  // Offsets written by a program that counted one byte per line end, in a
  // file that holds two, are corrected from where the first block must begin.
  bool corrected = false;
  long correction = 0;
  if (!blocks.empty()) {
    lines.seek(static_cast<size_t>(std::max(blocks[0].offset, 0L)));
    corrected = !lines.next(line) || !StartsWith(line, "1 ");
    correction = std::max(afterFields - blocks[0].offset, 0L);
  }
  long choiceLinesRead = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    ExperimentField& field = database.experimentFields[i];
    const long offset = blocks[i].offset + (corrected ? correction + choiceLinesRead : 0);
    if (blocks[i].length <= 0 || offset < 0 || static_cast<size_t>(offset) >= contents.size()) continue;
    lines.seek(static_cast<size_t>(offset));
    long consumed = 0;
    bool cutNoted = false;
    while (consumed < blocks[i].length && lines.next(line)) {
      consumed += static_cast<long>(line.size());
      ++choiceLinesRead;
      // Lines beyond the table are passed over so later blocks are still found.
      if (field.nChoices == ExperimentField::kMaxChoices) {
        if (!cutNoted)
          result.leftOut.push_back("field " + field.name + " has more than 100 choices; the first 100 are read");
        cutNoted = true;
        continue;
      }
      if (!line.empty() && line.back() == '\n') line.pop_back();
      char* end = nullptr;
      const long code = std::strtol(line.c_str(), &end, 10);
      const size_t textAt = std::min(static_cast<size_t>(end - line.c_str()) + 1, line.size());
      std::string description = line.substr(textAt);
      if (description.size() > ExperimentField::kMaxDescriptionLength) {
        result.leftOut.push_back("a choice text of field " + field.name + " is cut to 99 characters");
        description.resize(ExperimentField::kMaxDescriptionLength);
      }
      field.code[field.nChoices] = static_cast<uint8_t>(code);
      field.description[field.nChoices] = std::move(description);
      ++field.nChoices;
    }
  }
  return result;
}

}  // namespace brunvel
