// The scan of the model file: header block, current instance of every model
// with its file positions, and the table of names in use.
#include <fmt/printf.h>

#include <cctype>
#include <cstring>

#include "core/data/services/prompt_services.h"
#include "models/model_file.h"
#include "models/model_file_lines.h"
#include "util/text_helpers.h"

namespace brunvel {

// Folds the records of a model file into one list entry per model, applying later copies,
// deletions and name links in file order. The version in the header block is read first, because
// it decides how records are numbered and whether a repeated model replaces the earlier copy
// (version 13 on) or is dropped. Names are indexed only once the list is final, in a comparison
// form that disregards spacing next to punctuation. The in-use check looks names up in the same
// form, so it needs a result the scan has filled.
std::string ModelNameNormalise(const std::string& name) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  std::string key;
  for (size_t i = 0; i < name.size(); ++i) {
    if (!space(name[i])) {
      key.push_back(name[i]);
      continue;
    }
    size_t end = i;
    while (end < name.size() && space(name[end])) ++end;
    // A run of whitespace survives, as its first character, only between two alphanumerics: "A + B
    // C" becomes "A+B C".
    if (i > 0 && end < name.size() && word(name[i - 1]) && word(name[end])) key.push_back(name[i]);
    i = end - 1;
  }
  return key;
}

// Leaves both position and the stream at the first line with text after the header block, ready
// for the first record. When nothing follows the header the result is 1.
int ModelFileVersionRead(FILE* stream, int64_t& position, int& version) {
  std::rewind(stream);
  version = 0;
  std::string line;
  while (ModelLineRead(stream, line) && !line.empty()) {
    // The last header line that begins with a digit wins; without one the version stays 0.
    if (std::isdigit(static_cast<unsigned char>(line[0]))) version = std::atoi(line.c_str());
  }
  while (true) {
    position = ModelFileTell(stream);
    if (!ModelLineReadTrimmed(stream, line)) return 1;
    if (!line.empty()) break;
  }
  ModelFileSeek(stream, position);
  return 0;
}

// Either match is enough, and the first such entry in list order is returned. To search by name
// alone, pass a number no entry has, as the scan does with -1.
int ModelListFind(int number, const std::string& name, const std::vector<ModelListEntry>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].names[0] == name || list[i].modelNumber == number) return static_cast<int>(i);
  }
  return -1;
}

namespace {

bool NextLine(FILE* stream, std::string& line, int64_t& position) {
  do {
    position = ModelFileTell(stream);
    if (!ModelLineReadTrimmed(stream, line)) return false;
  } while (line.empty());
  return true;
}

}  // namespace

void ModelFileScan(int capacity, FILE* stream, bool reportDuplicates, ModelFileScanResult& result) {
  result = ModelFileScanResult{};
  int64_t position = 0;
  if (ModelFileVersionRead(stream, position, result.version) != 0) return;
  const int version = result.version;
  std::string line;
  int64_t linePosition = 0;
  bool pending = false;  // line holds a line not yet classified
  int lastNumber = 0;
  while (static_cast<int>(result.list.size()) < capacity) {
    if (!pending && !NextLine(stream, line, linePosition)) break;
    pending = false;
    int number = 0;
    int status = 0;
    int64_t start = linePosition;
    if (version >= 4 && line.rfind("*MODEL", 0) == 0) {
      ModelHeaderFields header;
      ModelHeaderParse(line, header);
      number = header.number;
      status = ModelRecord::StatusParse(header.word);
      lastNumber = number;
      if (status == kModelNameLink) {
        // The linked model leaves the list, so its old names are not indexed. The writer puts such
        // a line ahead of the instance it appends, which can then enter as a fresh entry.
        for (size_t i = 0; i < result.list.size(); ++i) {
          if (result.list[i].modelNumber == header.links[0]) {
            result.list.erase(result.list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
        }
        continue;
      }
      if (!NextLine(stream, line, linePosition)) break;
    } else if (version <= 4) {
      number = static_cast<int>(result.list.size()) + 1;
      status = kModelNew;
    } else {
      number = lastNumber;
    }
    std::string names = line;
    CStringCommentStrip(names);
    if (names.empty() || names[0] != '"') {
      // A header is looked at again; any other stray line is passed over.
      pending = version >= 4 && line.rfind("*MODEL", 0) == 0 && start != linePosition;
      continue;
    }
    char slots[3][101] = {};
    TextTokenise(names.c_str(), &slots[0][0], 3, 101, ' ');
    // These lines are read without a look at their content, so a blank one here does not end the
    // record.
    if (version >= 13) ModelLineRead(stream, line);
    ModelLineRead(stream, line);
    // Files before version 13 have no numbers of their own (their headers, if
    // any, are ignored like the reader ignores them): an entry's number is its
    // ordinal, and a repeated name is found by the name alone.
    if (version < 13) number = static_cast<int>(result.list.size()) + 1;
    const int found = ModelListFind(version >= 13 ? number : -1, slots[0], result.list);
    ModelListEntry* entry = nullptr;
    bool skip = false;
    if (found >= 0 && version < 13) {
      if (reportDuplicates)
        CoreMessageShow(
            PromptIcon::Information,
            fmt::sprintf("The model \"%s\" appears more than once in the model file.\n"
                         "Only the first copy will be kept.",
                         static_cast<const char*>(slots[0])));
      ++result.duplicates;
      skip = true;
    } else if (found >= 0) {
      if (status == kModelDeleted) {
        // highestNumber is not lowered, so the number of a deleted model still counts when the
        // writer picks the next one.
        result.list.erase(result.list.begin() + found);
      } else {
        entry = &result.list[found];
        entry->start = start;
        entry->names = {slots[0], slots[1], slots[2]};
      }
    } else if (status != kModelDeleted) {
      result.list.push_back(ModelListEntry{number, status, {slots[0], slots[1], slots[2]}, start, 0});
      entry = &result.list.back();
      result.highestNumber = std::max(result.highestNumber, number);
    }
    // On to the empty line that ends the record.
    int64_t end = ModelFileTell(stream);
    // end stays just behind the last line with text, which keeps the blank separator out of the
    // record's range.
    while (ModelLineRead(stream, line)) {
      if (line.find_first_not_of(" \t") == std::string::npos) break;
      end = ModelFileTell(stream);
    }
    if (entry != nullptr && !skip) entry->end = end;
  }
  for (const ModelListEntry& entry : result.list) {
    for (int slot = 0; slot < 3; ++slot) {
      // Number and slot share one integer: model 12, slot 2 gives 1202, which the in-use check
      // splits again with / 100 and % 100.
      if (!entry.names[slot].empty())
        result.names.emplace(ModelNameNormalise(entry.names[slot]), entry.modelNumber * 100 + slot);
    }
  }
}

bool ModelNameInUseCheck(const ModelFileScanResult& scan, int number, int slot, const std::string& name) {
  const auto found = scan.names.find(ModelNameNormalise(name));
  // A model may keep a name in the slot it already has; the same name in another of its own slots
  // counts as in use.
  if (found == scan.names.end() || (found->second / 100 == number && found->second % 100 == slot)) return false;
  std::string text = fmt::sprintf("The name \"%s\" is already in use", name);
  if (found->second % 100 > 0) {
    std::string owner;
    for (const ModelListEntry& entry : scan.list) {
      if (entry.modelNumber == found->second / 100) owner = entry.names[0];
    }
    text += fmt::sprintf(" as an alias for model \"%s\".", owner);
  }
  text += "\n\nThe model has not been changed.";
  CoreMessageShow(PromptIcon::Error, text);
  return true;
}

}  // namespace brunvel
