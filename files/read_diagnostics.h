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
// shown already there (the same text) is not shown again.
void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics);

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
  friend void ReadDiagnosticsShow(const ReadDiagnostics& diagnostics);
  RefusalLedger told_;
  ReadMessagesOnceEach* outer_;
};

// Shows the messages of a read of many files in one box: heading, then the
// messages cut to what a person reads (util/box_list.h), with the most
// severe icon among them; nothing when there are none.
void ReadDiagnosticsShowTogether(const std::string& heading, const ReadDiagnostics& diagnostics);

}  // namespace brunvel
