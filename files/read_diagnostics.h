// The messages a file reader collects for the user while it parses: the
// reader only parses, and its caller shows what it collected once the read is
// over, so a parse never waits on a message box and a test or fuzz run reads
// the messages instead of answering them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data/services/prompt_types.h"
#include "core/data/services/refusal_ledger.h"

namespace brunvel {

// Each message as the box would show it (an OK box: text, caption, icon).
using ReadDiagnostics = std::vector<PromptRequest>;

// Appends an OK box with the program's caption, as CoreMessageShow shows it.
void ReadDiagnosticAdd(ReadDiagnostics& diagnostics, PromptIcon icon, std::string text);

// Text from outside as a message quotes it, every byte not kept shown as its
// code (\x1B), so that an ESC a terminal would obey or a line end that would
// split the message never reaches the box as itself. A line of a text file
// keeps printable ASCII and TAB (a binary file named like a text file then
// shows a readable box); a name keeps every byte from space up but DEL, so
// that a UTF-8 name reads as it is.
enum class QuotedText { Line, Name };
std::string BytesShown(std::string_view text, QuotedText kind);

// A line of a file as a message quotes it: BytesShown of the line, cut to at
// most 100 shown characters (then "...") between two bytes' forms.
std::string LineForMessage(std::string_view line);

// Shows the messages one after the other through the core's prompt service;
// while a job holds the job gate, or within a ReadMessagesOnceEach, a message
// shown already there (the same text) is not shown again. file: the file the
// messages are about, by which a ReadMessagesByFile groups them.
void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics, const std::string& file = {});

// While one lives on a thread, the readers' messages on that thread are shown
// once each, as within a job: a screen that checks the file of each of its
// data sets tells a missing file that many of them name once.
//
//   const ReadMessagesOnceEach once;
//   for (int d = 0; d < dataSets; ++d) RunTypeCheck(d, false);
class ReadMessagesOnceEach {
 public:
  ReadMessagesOnceEach();
  ~ReadMessagesOnceEach();
  ReadMessagesOnceEach(const ReadMessagesOnceEach&) = delete;
  ReadMessagesOnceEach& operator=(const ReadMessagesOnceEach&) = delete;

 private:
  friend void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics, const std::string& file);
  friend class ReadMessagesByFile;
  RefusalLedger told_;
  ReadMessagesOnceEach* outer_;
};

// While one lives on a thread, the readers' messages on that thread are kept
// and shown when it ends: of a caller that reads one file after another (the
// file of each run of a fit), the messages that differ only in the file they
// are about (its name and folder) are one box, the first file's message
// followed by the other files, cut as long lists are (util/box_list.h). A
// message shown already, as ReadDiagnosticsShow knows it, is not shown again.
//
//   const ReadMessagesByFile together;
//   for (const std::string& path : paths) CellDataFileWavelengthsGet(path);
class ReadMessagesByFile {
 public:
  ReadMessagesByFile();
  ~ReadMessagesByFile();
  ReadMessagesByFile(const ReadMessagesByFile&) = delete;
  ReadMessagesByFile& operator=(const ReadMessagesByFile&) = delete;

 private:
  friend void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics, const std::string& file);
  // Where the messages told on this thread are counted; none when each is shown.
  static RefusalLedger* TellingLedger();
  struct Kept {
    PromptRequest request;
    std::string path;
  };
  std::vector<Kept> kept_;
  ReadMessagesByFile* outer_;
};

// Shows the messages of a read of many files in one box: heading, then the
// messages cut to what a person reads (util/box_list.h), with the most
// severe icon among them; nothing when there are none.
void ReadDiagnosticsShowTogether(const std::string& heading, const ReadDiagnostics& diagnostics);

}  // namespace brunvel
