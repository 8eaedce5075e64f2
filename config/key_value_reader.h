// Applies a key-and-value file to a key table: defaults first, then every
// statement found by its key and subscripts and parsed by its record's type.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <set>
#include <string>
#include <vector>

#include "config/preference_record.h"

namespace brunvel {

// One entry of a type-48 list as the owner receives it.
struct KeyTableQuadruple {
  int32_t first;   // b - 1
  int32_t second;  // 10 x a
  double third;
  double fourth;
};

struct KeyTableReader {
  std::string kindName;  // names the kind of file in messages ("preferences")
  std::istream* file = nullptr;
  std::string path;  // shown in messages
  int32_t fileVersion = 0;
  int32_t highestVersion = 0;
  PreferenceRecord* table = nullptr;
  bool reportUnknownKeys = false;
  // Numbers are checked against their keys' ranges (config/preference_ranges.h)
  // and the range of their storage: a value outside is replaced by the key's
  // default, with one line per key in one message naming the file. The file
  // itself is never changed by a read.
  bool checkRanges = false;
  // Receives type-48 lists; empty when the caller has none.
  std::function<void(const KeyTableQuadruple&)> owner;

  // The physical lines after the identification line, and where reading stands.
  std::vector<std::string> lines;
  size_t nextLine = 0;
  size_t statementEnd = 0;  // the line after the statement being applied
};

struct KeyTableReaderState {
  int32_t recordCount = 0;
  int32_t currentIndex = 0;  // element an unsubscripted array key addresses, from 1
  int32_t addendumCount = 0;
  int32_t linesConsumed = 0;  // lines the last statement used beyond itself
  std::vector<std::string> unknownLines;
  // What the statements refused, one text each, for the caller to show once.
  std::vector<std::string> messages;
  // The message that lists the values replaced by defaults (an index into
  // messages, -1 while none was), and the keys it names.
  int32_t replacedMessage = -1;
  std::set<std::string, std::less<>> replacedKeys;
};

void KeyTableReaderReset(KeyTableReaderState& state);

struct KeyTableLine {
  std::string text;
  int32_t lineNumber = 0;  // physical lines read so far; line 1 follows the identification line
  bool atEnd = false;
  bool continues = false;
};

// Reads the rest of reader.file; true when every statement was accepted.
// What was refused is collected in state.messages, never shown mid-read.
bool PreferenceFileParse(KeyTableReader& reader, KeyTableReaderState& state);

// Shows the collected messages of a read in one warning, when there are any,
// cut to what a person reads (util/box_list.h).
void KeyTableMessagesShow(const KeyTableReaderState& state);

// The next non-empty line without comment, line end and surrounding blanks;
// false (text "END", atEnd set) at the end of the file.
bool PreferenceLineRead(KeyTableReader& reader, KeyTableLine& line);

// Walks the statements of the lines read so far: continuation lines are joined
// to their statement, apply gets each statement whole, and when a statement
// took the lines after it (state.linesConsumed, an addendum block) the walk
// goes on after them.
void PreferenceStatementsWalk(KeyTableReader& reader, KeyTableReaderState& state,
                              const std::function<void(const KeyTableLine&)>& apply);

// Applies one statement; true when it was accepted.
bool PreferenceLineParse(const KeyTableLine& statement, KeyTableReader& reader, KeyTableReaderState& state);

// The text between the first two double quotes of line, and what follows the closing quote.
void QuotedValueSplit(const std::string& line, std::string& quoted, std::string& rest);

// Reads the addendum block whose key line is keyLine from the line after it
// up to its "AddendumEnd" line; counter receives the lines it took.
void PreferenceAddendumRead(KeyTableReader& reader, const std::string& keyLine, AddendumBlock blocks[2],
                            int32_t& counter);

}  // namespace brunvel
