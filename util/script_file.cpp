// Reading and preparing script files.
#include "util/script_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/data/services/regular_file_open.h"
#include "util/box_list.h"
#include "util/session_files.h"
#include "util/text_helpers.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Loads a script as a list of raw lines and refuses it as a whole when one of them cannot run.
// ScriptFileLoad takes a path already resolved, checks the identification line and passes each
// further line through ScriptLinePrepare and LineFault, while FaultList gathers the message. The
// rows returned are the unprepared texts, so playback prepares each one again; both have to use
// the same preparation, or a line that passed here could still fail when played. A result other
// than Loaded carries no rows.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One whole line of stream with its line end; false at the end of the file.
// ended tells whether the line closed with a line feed.
bool WholeLineRead(FILE* stream, std::string& line, bool& ended) {
  line.clear();
  // An int, because EOF has to differ from all byte values; in a char, the byte 0xFF could pass
  // for the end of the file.
  int c = 0;
  while ((c = std::fgetc(stream)) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  // At the end of the file c is EOF, so a last line without a line feed is still returned, with
  // ended false.
  ended = c == '\n';
  return !line.empty() || ended;
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Why a prepared line cannot run, or the empty text when it can.
std::string LineFault(const ScriptLineParts& parts) {
  // These lines carry no command, so their code 0 must not count as an unknown word.
  if (parts.finished || parts.skipped) return {};
  std::string fault;
  if (parts.word.size() > kScriptCommandWordMax)
    fault = "the command word is longer than 9 characters";
  else if (parts.code == 0)
    fault = "the command word is not MENU, LOAD, MODIFY or FIT";
  if (parts.value.size() > kScriptValueMax)
    fault += (fault.empty() ? "" : "; ") + std::string("the value is longer than 260 characters");
  return fault;
}

// The faulty lines a message names: the first kScriptFaultsShown, each line
// quoted as a box quotes a text (a line of megabytes shows its head and its
// tail), then the count of the others.
class FaultList {
 public:
  void Add(size_t lineNumber, const std::string& line, const std::string& fault) {
    // Past the limit only the count grows, so the message does not grow with the number of faulty
    // lines.
    if (shown_ == kScriptFaultsShown) {
      ++more_;
      return;
    }
    ++shown_;
    text_ += "\nline " + std::to_string(lineNumber) + ": " + BoxQuotedText(line) + "\n    " + fault;
  }
  // shown_ is enough, as more_ rises only after shown_ has reached its limit.
  bool Empty() const { return shown_ == 0; }
  std::string Text() const {
    if (more_ == 0) return text_;
    return text_ + "\n… and " + std::to_string(more_) + (more_ == 1 ? " more line" : " more lines") +
           " that cannot be run";
  }

 private:
  size_t shown_ = 0;
  size_t more_ = 0;
  std::string text_;
};

}  // namespace

bool ScriptIdentificationValid(const std::string& line) {
  // The field widths leave room for the terminator: %7s fits first and %6s fits second. In
  // "Brunvels script 1" the surplus "s" fills the second field, %d then meets "script" and the
  // count stays at 2.
  char first[8] = {};
  char second[7] = {};
  int version = 0;
  return std::sscanf(line.c_str(), "%7s %6s %d", first, second, &version) == 3 &&
         std::string(first) == "Brunvel" && std::string(second) == "script";
}

ScriptLineParts ScriptLinePrepare(const std::string& line) {
  ScriptLineParts parts;
  std::string text = line;
  // The remark goes before the trim, so that blanks in front of it become trailing ones and are
  // removed too.
  CStringCommentStrip(text);
  StringTrimChars(text, " \t");
  // Tested before the split, which would take "script" for an unknown command word.
  if (text == kScriptFinishedText) {
    parts.finished = true;
    return parts;
  }
  parts.word = StringFieldGet(text, ' ', 1);
  // Only a blank separates word and value; a tab does not. Further blanks are trimmed, so "LOAD
  // a b" has the value "a b".
  const size_t blank = text.find(' ');
  if (blank != std::string::npos) {
    parts.value = text.substr(blank + 1);
    StringTrimChars(parts.value, " \t");
  }
  if ((parts.word.empty() && parts.value.empty()) || StartsWith(parts.word, "//")) {
    parts.skipped = true;
    return parts;
  }
  // The closing quote may be missing. A value of one lone quote is empty after the erase, and the
  // second test then keeps pop_back off an empty text.
  if (StartsWith(parts.value, "\"")) {
    parts.value.erase(0, 1);
    if (EndsWith(parts.value, "\"")) parts.value.pop_back();
  }
  StringReplaceAll(parts.value, "\\", "/");
  // A word that matches nothing keeps code 0, which LineFault refuses.
  for (size_t code = 1; code < std::size(ScriptCommandNames); ++code)
    if (parts.word == ScriptCommandNames[code]) parts.code = static_cast<int32_t>(code);
  return parts;
}

ScriptPath ScriptPathResolve(const std::string& name, const std::string& currentDataDir,
                             const std::string& currentFolder) {
  ScriptPath result;
  std::string path = name;
  if (!EndsWith(path, ".abs")) path += ".abs";
  const bool share = StartsWith(path, "\\\\") || StartsWith(path, "//");
  // isalpha is undefined for negative values, which a non-ASCII byte can give as a plain char.
  const bool drive = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
  StringReplaceAll(path, "\\", "/");
  // Comes before the "/" case, because "//host/a.abs" begins with "/" as well and would be taken
  // for a local path.
  if (share || drive) {
    result.path = path;
    result.foreign = true;
  } else if (StartsWith(path, "/")) {
    result.path = path;
  } else if (StartsWith(path, "./") || StartsWith(path, "../")) {
    // Works on the text alone: "../a.abs" in /data/x becomes /data/a.abs, whether or not the file
    // exists.
    result.path = (std::filesystem::path(currentFolder) / path).lexically_normal().string();
  } else {
    result.path = currentDataDir;
    if (!EndsWith(result.path, "/")) result.path += '/';
    result.path += path;
  }
  return result;
}

ScriptPath ScriptPathResolve(const std::string& name) {
  // With an error_code a vanished current folder does not throw; the folder text is then empty and
  // a "./" name stays relative.
  std::error_code error;
  return ScriptPathResolve(name, CurrentDataDir, std::filesystem::current_path(error).string());
}

ScriptLoadResult ScriptFileLoad(const ScriptPath& path) {
  ScriptLoadResult result;
  // Also used after rows have been read, hence the clear: a read error halfway must not leave part
  // of a script.
  const auto cannotOpen = [&result, &path] {
    result.status = ScriptLoadStatus::CannotOpen;
    result.message = fmt::sprintf("Unable to open the script file %s", path.path);
    result.rows.clear();
  };
  FILE* stream = nullptr;
  const int openError = path.foreign ? 0 : FileOpen(stream, path.path.c_str(), "r");
  if (path.foreign || openError != 0 || stream == nullptr) {
    cannotOpen();
    // A pipe or a device chosen as the script is refused unread: say what it is.
    if (const std::string refusal = RefusalSentence(openError); !refusal.empty()) result.message += "\n\n" + refusal;
    return result;
  }
  std::string first;
  bool ended = false;
  WholeLineRead(stream, first, ended);
  // A read error ends the line as well, so it is tested before ended and not reported as an empty
  // file.
  if (std::ferror(stream) != 0) {
    cannotOpen();
  } else if (!ended) {
    // A first line without a line feed counts as empty even with the right words, since nothing
    // follows it.
    result.status = ScriptLoadStatus::Empty;
    result.message = fmt::sprintf("Script file %s is empty", path.path);
  } else if (!ScriptIdentificationValid(first)) {
    result.status = ScriptLoadStatus::BadIdentification;
    result.message = fmt::sprintf(
        "Script file %s does not have a correct initial identification line\n\nShould be \"Brunvel script 1\", but "
        "actually is\n\"%s\"",
        path.path, BoxQuotedText(first));
  } else {
    std::string line;
    FaultList faults;
    while (WholeLineRead(stream, line, ended)) {
      result.rows.push_back(WithoutLineEnd(line));
      const std::string fault = LineFault(ScriptLinePrepare(result.rows.back()));
      // Rows begin at the file's second line: after the first push the size is 1 and the line
      // number 2.
      if (!fault.empty()) faults.Add(result.rows.size() + 1, result.rows.back(), fault);
    }
    // fgetc gives EOF for an error too; only ferror tells a complete script from a broken-off one.
    if (std::ferror(stream) != 0) {
      cannotOpen();
    } else if (faults.Empty()) {
      result.status = ScriptLoadStatus::Loaded;
    } else {
      result.status = ScriptLoadStatus::BadLines;
      result.message = "Script file " + path.path + " has lines that cannot be run:\n" + faults.Text();
      result.rows.clear();
    }
  }
  FileClose(stream);
  return result;
}

}  // namespace brunvel
