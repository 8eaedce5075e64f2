// Check and repair of the model file's numbers, names and name links.
#include "models/model_file_repair.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

#include "config/file_header.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_writer.h"
#include "models/model_file.h"
#include "models/model_file_lines.h"
#include "models/model_record_io.h"
#include "platform/file_lock.h"
#include "util/text_helpers.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Collects one entry for each header line in file order; an entry's index is the e shown in the
// repair messages. The stream is put back where it was, and highest is raised to the largest
// number met.
std::vector<ModelHeaderEntry> ModelHeadersRead(FILE* stream, int& highest) {
  std::vector<ModelHeaderEntry> entries;
  const int64_t saved = ModelFileTell(stream);
  std::string line;
  while (true) {
    const int64_t position = ModelFileTell(stream);
    if (!ModelLineReadTrimmed(stream, line)) break;
    CStringCommentStrip(line);
    if (line.rfind("*MODEL", 0) != 0) continue;
    ModelHeaderEntry entry;
    entry.position = position;
    ModelHeaderFields header;
    // Seeded with the entry's own defaults, because ModelHeaderParse leaves the fields it cannot
    // read untouched and they are copied back below.
    header.number = entry.modelNumber;
    header.links = entry.headerValues;
    ModelHeaderParse(line, header);
    entry.modelNumber = header.number;
    entry.headerValues = header.links;
    const auto& v = entry.headerValues;
    entry.status = ModelRecord::StatusParse(header.word);
    highest = std::max(highest, entry.modelNumber);
    if (entry.status != kModelNameLink) {
      std::string names;
      ModelLineRead(stream, names);
      CStringCommentStrip(names);
      // Zeroed, so a name that is absent from the line becomes an empty string.
      char slots[3][101] = {};
      TextTokenise(names.c_str(), &slots[0][0], 3, 101, ' ');
      entry.names = {slots[0], slots[1], slots[2]};
    } else if (v[0] != entry.modelNumber) {
      // The first value of a name link must be its own model number. Action 6 has
      // ModelFileRepairWrite set it so.
      entry.action = 6;
    }
    entries.push_back(std::move(entry));
  }
  // The loop ran to the end of the file, so the end-of-file state is cleared before the stream is
  // used again.
  std::clearerr(stream);
  ModelFileSeek(stream, saved);
  return entries;
}

// Walks from the back, so the last instance of a number and first name is the current one and
// takes in the earlier ones. If entries 0, 3 and 5 match, entry 5 stays current with members 5, 3,
// 0, newest first. Name links are not current.
void ModelHeadersGroup(std::vector<ModelHeaderEntry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].members = {static_cast<int>(i)};
    entries[i].current = entries[i].status != kModelNameLink;
  }
  for (size_t i = entries.size(); i-- > 0;) {
    if (!entries[i].current) continue;
    for (size_t j = i; j-- > 0;) {
      if (entries[j].current && entries[j].modelNumber == entries[i].modelNumber &&
          entries[j].names[0] == entries[i].names[0]) {
        entries[j].current = false;
        entries[i].members.push_back(static_cast<int>(j));
      }
    }
  }
}

// Reading moves the stream, so callers must seek before they rely on its position. A record that
// cannot be read counts as different, so such entries are not treated as equal.
bool BodiesEqual(FILE* stream, int version, const ModelHeaderEntry& a, const ModelHeaderEntry& b) {
  ModelRecord first;
  ModelRecord second;
  std::vector<std::string> quiet;
  const bool read = ModelRecordRead(first, a.position, version, 1, stream, {&quiet}) == kModelReadDone &&
                    ModelRecordRead(second, b.position, version, 1, stream, {&quiet}) == kModelReadDone;
  std::clearerr(stream);
  return read && first.IsEqualBody(second);
}

// Text beyond 699 characters is cut. Strings must be passed as c_str(), since the values go
// straight to a printf-style call.
std::string Formatted(const char* format, auto... values) {
  char text[700];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Writes one repaired file whole (built in memory, then put in place through a
// temporary file); returns its path, empty on failure.
std::string ModelFileRepairWrite(int version, const std::string& directory, const char* fileName, bool purged,
                                 std::vector<ModelHeaderEntry>& entries, FILE* stream, int& highest,
                                 std::set<std::string> names) {
  // The names set arrives by value: the purged and the corrected file both start from the same
  // set, so names reserved for one do not push up the suffixes in the other.
  const std::string path = directory + "/" + fileName;
  char* contents = nullptr;
  size_t contentsSize = 0;
  FILE* out = open_memstream(&contents, &contentsSize);
  if (out == nullptr) return "";
  FileHeaderWrite(path, "model information", kModelFileVersion, out, nullptr);
  for (ModelHeaderEntry& entry : entries) {
    if (purged && !entry.current) continue;
    ModelRecord record;
    std::vector<std::string> quiet;
    if (ModelRecordRead(record, entry.position, version, 1, stream, {&quiet}) != kModelReadDone) continue;
    // Stays 0 unless the action gives the record a new number. Actions 2 and 4 have no case of
    // their own and take the default branch.
    int number = 0;
    switch (entry.action) {
      case 1:
        // No name-link record here: the old number still belongs to the other
        // copy, which a link would take out of the model list.
        number = ++highest;
        record.status = kModelNameChg;
        record.linkValues[0] = entry.linkTarget;
        break;
      case 3:
        number = ++highest;
        break;
      case 5: {
        const int old = record.modelNumber;
        record.name = ModelNameUnique(record.name, names);
        record.status = kModelNameChg;
        record.linkValues[0] = old;
        // Leaves the record out before highest is raised, so no number is used up for it.
        if (old == record.linkValues[1]) continue;
        number = ++highest;
        break;
      }
      case 6:
        record.linkValues[0] = record.modelNumber;
        if (record.linkValues[0] == record.linkValues[1]) continue;
        break;
      default:
        break;
    }
    // The empty line ends the record before it, as the scan of the model file expects.
    std::fprintf(out, "\n");
    ModelRecordWrite(false, number, false, record, out);
  }
  std::clearerr(stream);
  // The buffer and its size are valid only once the memory stream is flushed or closed, so
  // contents is not touched before this. The caller must free the buffer, also when closing
  // failed.
  const bool built = std::fclose(out) == 0;
  std::unique_ptr<char, decltype(&std::free)> text(contents, &std::free);
  if (!built) return "";
  WholeFileWriter file(path);
  return file.write(std::string_view(text.get(), contentsSize)) && file.commit() ? path : "";
}

}  // namespace

// The insert both tests a candidate and reserves it, so a second model with the same name gets the
// next suffix: "A + B" gives "A+B (name change 1)", then "A+B (name change 2)".
std::string ModelNameUnique(const std::string& name, std::set<std::string>& names) {
  const std::string base = ModelNameNormalise(name);
  std::string candidate;
  for (int k = 1; k <= 499; ++k) {
    candidate = base + " (name change " + std::to_string(k) + ")";
    if (names.insert(candidate).second) return candidate;
  }
  return candidate;
}

// Finds the problems, asks the user and writes two new files beside the model file, which itself
// is left unchanged; ModelFileScanChecked puts the corrected one in place. Returns 0 when nothing
// is wrong, when the user declines and when the corrected file could not be written.
int ModelFileCheckRepair(int version, FILE* stream, const std::string& path, std::string& correctedPath,
                         std::string& purgedPath) {
  int highest = 0;
  std::rewind(stream);
  std::vector<ModelHeaderEntry> entries = ModelHeadersRead(stream, highest);
  ModelHeadersGroup(entries);
  std::string text;
  int problems = 0;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (!entries[e].current && entries[e].action == 6) {
      text += "\n\n" + Formatted("Model %03d [e=%d] name link is incorrect due to a program error",
                                 entries[e].modelNumber, static_cast<int>(e));
      ++problems;
    }
  }
  // Same number.
  std::vector<int> current;
  for (size_t e = 0; e < entries.size(); ++e) {
    if (entries[e].current) current.push_back(static_cast<int>(e));
  }
  // Brings equal numbers together and keeps file order among them, so f below is the earliest
  // entry in the file. ModelHeadersGroup has already joined entries that share number and first
  // name, so the entries of one run differ in first name.
  std::stable_sort(current.begin(), current.end(),
                   [&](int a, int b) { return entries[a].modelNumber < entries[b].modelNumber; });
  std::vector<std::pair<int, int>> sameNumberEqual;
  std::vector<int> sameNumberDifferent;
  for (size_t i = 0; i < current.size();) {
    size_t end = i + 1;
    while (end < current.size() && entries[current[end]].modelNumber == entries[current[i]].modelNumber) ++end;
    if (end - i >= 2) {
      const int f = current[i];
      std::string paragraph = Formatted("Model %03d [e=%d] refers to\n%s [e=%d] ", entries[f].modelNumber, f,
                                        entries[f].names[0].c_str(), f);
      for (size_t j = i + 1; j < end; ++j) {
        const int g = current[j];
        if (BodiesEqual(stream, version, entries[g], entries[f])) {
          sameNumberEqual.emplace_back(g, f);
        } else {
          sameNumberDifferent.push_back(g);
        }
        ++problems;
        paragraph += "\n" + entries[g].names[0] + Formatted(" [e=%d]", g);
      }
      text += "\n\n" + paragraph;
    }
    i = end;
  }
  // Same name.
  std::vector<std::pair<std::string, int>> keys;
  for (size_t e = 0; e < entries.size(); ++e) {
    // Entries that are not current share one key, so that they fall into a single run which the
    // loop below skips.
    const std::string name = entries[e].current ? ModelNameNormalise(entries[e].names[0]) : "IGNORE";
    keys.emplace_back(name, static_cast<int>(e));
  }
  // Pairs sort by name and then by index, so the first entry of a run is the earliest in the file.
  std::sort(keys.begin(), keys.end());
  std::vector<std::pair<int, int>> sameNameEqual;
  std::vector<int> sameNameRename;
  for (size_t i = 0; i < keys.size();) {
    size_t end = i + 1;
    while (end < keys.size() && keys[end].first == keys[i].first) ++end;
    if (end - i >= 2 && keys[i].first != "IGNORE") {
      const int f = keys[i].second;
      std::string paragraph =
          Formatted("Model name \"%s\" [e=%d] appears as model numbers", entries[f].names[0].c_str(), f);
      // Starts at i, so the first entry is compared with itself and listed too. Two readable
      // entries of one name add 2 to problems, while a pair with the same number adds 1.
      for (size_t j = i; j < end; ++j) {
        const int g = keys[j].second;
        const bool equal = BodiesEqual(stream, version, entries[f], entries[g]);
        if (equal) {
          sameNameEqual.emplace_back(f, g);
        } else {
          sameNameRename.push_back(g);
        }
        ++problems;
        paragraph += "\n" + Formatted("%03d [e=%d] (%s)", entries[g].modelNumber, g, equal ? "combine" : "rename");
      }
      text += "\n\n" + paragraph;
    }
    i = end;
  }
  ModelFileSeek(stream, 0);
  if (problems == 0) return 0;
  PromptRequest question;
  question.text =
      "The Model editor has detected inconsistencies in your model file:" + text + "\n\nDo you want to fix these?";
  question.buttons = PromptButtons::YesNo;
  question.icon = PromptIcon::Warning;
  if (CorePrompt(question) != PromptAnswer::Yes) {
    CoreMessageShow(PromptIcon::Information, "Your model file was not changed.");
    return 0;
  }
  // The order of these loops matters, as a later action replaces an earlier one. An entry found
  // under both sameNumberDifferent and sameNameRename ends with action 5, which gives it a new
  // number as well as a new name.
  for (const auto& [g, f] : sameNumberEqual) {
    const std::vector<int>& members = entries[g].members;
    // Members run from newest to oldest, so with members 5, 3, 0 entries 5 and 3 get action 2, and
    // entry 0, the oldest, gets action 1 and the link.
    for (size_t m = 0; m + 1 < members.size(); ++m) entries[members[m]].action = 2;
    entries[members.back()].action = 1;
    entries[members.back()].linkTarget = entries[f].modelNumber;
  }
  for (int g : sameNumberDifferent) entries[g].action = 3;
  for (const auto& [f, g] : sameNameEqual) entries[f].action = entries[g].action = 4;
  for (int g : sameNameRename) entries[g].action = 5;
  std::set<std::string> names;
  for (const ModelHeaderEntry& entry : entries) {
    for (const std::string& name : entry.names) {
      if (!name.empty()) names.insert(ModelNameNormalise(name));
    }
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A path without a directory has an empty parent, and joining that with "/" would point to the
  // root directory.
  const std::string directory = parent.empty() ? std::string(".") : parent.string();
  // Each file counts on from the same highest number: if it is 40, the first new number is 41 in
  // both.
  int purgedHighest = highest;
  const std::string purged =
      ModelFileRepairWrite(version, directory, "ModelInfo_Purged.txt", true, entries, stream, purgedHighest, names);
  correctedPath =
      ModelFileRepairWrite(version, directory, "ModelInfo_Corrected.txt", false, entries, stream, highest, names);
  ModelFileSeek(stream, 0);
  // Only the corrected file decides the result. If the purged one could not be written, purgedPath
  // is merely empty.
  if (correctedPath.empty()) return 0;
  purgedPath = purged;
  return problems;
}

// Each round repairs the file once and then examines the result again, since a repair can bring
// out a further problem; it ends when nothing is left to repair, on a failure, or after three
// rounds. The scan at the end runs on whatever file is then open.
void ModelFileScanChecked(int capacity, const std::string& path, FILE*& stream, bool reportDuplicates,
                          ModelFileScanResult& result) {
  namespace fs = std::filesystem;
  const fs::path model(path);
  const fs::path directory = model.has_parent_path() ? model.parent_path() : fs::path(".");
  for (int round = 0; round < 3 && stream != nullptr; ++round) {
    int64_t position = 0;
    int version = 0;
    ModelFileVersionRead(stream, position, version);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%4d-%d-%d_%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    const std::string backup = (directory / (model.stem().string() + "_before_correction_" + stamp + ".txt")).string();
    std::error_code error;
    // Taken before the check because the question to the user can stay open for long, and another
    // program may store a model meanwhile.
    const auto writtenBefore = fs::last_write_time(model, error);
    // file_size is not called after a failure, as its success would clear error and hide that the
    // write time is unknown.
    const auto sizeBefore = error ? 0 : fs::file_size(model, error);
    std::string corrected;
    std::string purged;
    if (ModelFileCheckRepair(version, stream, path, corrected, purged) <= 0) break;
    FileClose(stream);
    stream = nullptr;
    {
      // Under the model file's lock, as every rewrite of it: a file another
      // program stored since it was examined is left alone; otherwise the old
      // file is copied to the backup and the corrected one renamed over it, so
      // the model file is never missing and never half written.
      FileLock lock(directory / (model.stem().string() + ".lock"), FileLock::Wait::Block);
      // Each call is followed by a test of error before the next can reset it. A time or size that
      // cannot be read counts as a change, so the file is not replaced on doubt.
      const bool unchanged = !error && fs::last_write_time(model, error) == writtenBefore && !error &&
                             fs::file_size(model, error) == sizeBefore && !error;
      if (!unchanged) {
        fs::remove(corrected, error);
        CoreMessageShow(PromptIcon::Warning, "The model file " + path +
                                                 " was changed by another program while it was examined, so it "
                                                 "was not corrected.");
        FileOpen(stream, path.c_str(), "r");
        break;
      }
      fs::copy_file(model, backup, fs::copy_options::overwrite_existing, error);
      // The rename waits for a successful backup. If the copy fails, the model file stays as it
      // was and error leads to the message below.
      if (!error) fs::rename(corrected, model, error);
    }
    // The lock has been released by now, so the messages below do not keep other programs waiting.
    // The path is opened in either case, because it holds the old file when the replacement
    // failed.
    FileOpen(stream, path.c_str(), "r");
    if (error) {
      CoreMessageShow(PromptIcon::Error, "The corrected model file could not be put in place of\n" + path + "\n\n" +
                                             error.message() + "\n\nThe corrected file is\n" + corrected);
      break;
    }
    CoreMessageShow(PromptIcon::Information,
                    "Your model file has been corrected\n\nThe model file before correction is\n" + backup +
                        "\n\nA purged version is in\n" + purged);
  }
  if (stream != nullptr) ModelFileScan(capacity, stream, reportDuplicates, result);
}

}  // namespace brunvel
