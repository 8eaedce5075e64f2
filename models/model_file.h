// The model file "ModelInfo.txt" as a whole: its header block, the scan that
// lists the current instance of every model with the names in use, and the
// rewrite that copies the stored records and appends a new instance.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "models/model_record.h"

namespace brunvel {

inline constexpr char kModelFileName[] = "ModelInfo.txt";
// The model number a caller passes to be given header number 1.
inline constexpr int kModelCounterFirstNumber = 999999999;

struct ModelListEntry {
  int32_t modelNumber = 0;
  int32_t status = 0;
  std::array<std::string, 3> names;
  int64_t start = 0;  // position of the header line of the current instance
  int64_t end = 0;    // position of the empty line that ends it
};

// Name key -> model number x 100 + name slot (0 name, 1 and 2 alternates).
using ModelNameTable = std::map<std::string, int>;

// The name without whitespace, except one whitespace character kept between
// two letters or digits ("A + B" and "A+B" share a key).
std::string ModelNameNormalise(const std::string& name);

// Reads the header block; the stream is left at the first record. Returns 0,
// or 1 when the file ends first.
int ModelFileVersionRead(FILE* stream, int64_t& position, int& version);

struct ModelFileScanResult {
  std::vector<ModelListEntry> list;
  ModelNameTable names;
  int version = 0;
  int duplicates = 0;
  int highestNumber = 0;
};

// Lists the current models (at most capacity). With reportDuplicates, each
// repeated name of a file older than version 13 is reported.
void ModelFileScan(int capacity, FILE* stream, bool reportDuplicates, ModelFileScanResult& result);

// The first entry whose first name is name or whose number is number; -1 when none.
int ModelListFind(int number, const std::string& name, const std::vector<ModelListEntry>& list);

// True (with a message shown) when name may not be used as slot of model number.
bool ModelNameInUseCheck(const ModelFileScanResult& scan, int number, int slot, const std::string& name);

struct ModelFileWriteFlags {
  bool deleting = false;
  bool purging = false;
  bool updateDate = false;
  bool nameLink = false;
  std::vector<ModelListEntry> purgeList;
  int32_t written = 0;   // out: instances copied
  int32_t examined = 0;  // out: non-deleted instances met while purging
  int32_t purged = 0;    // out: instances dropped while purging
};

// Results of ModelFileWrite.
inline constexpr int kModelFileWriteDone = 0;
inline constexpr int kModelFileWriteNoTemporary = -1;
inline constexpr int kModelFileWriteBackupFailed = 1;
inline constexpr int kModelFileWriteRenameFailed = 2;
inline constexpr int kModelFileWriteRefused = 3;  // the new record has no valid equilibrium information

// Rewrites the model file at path under its lock file: every stored record is
// copied (a record that cannot be read, line for line), then record (when
// given and named) is appended as a new instance; the old file is copied to
// "<stem>_previous.txt" first and the new one renamed into place. A new model
// (year 0) takes the number after both modelCounter and the highest number in
// the file, written back to modelCounter. openFile, when given, is closed and
// cleared. With a filter (a scan's list), only the instance the list holds
// for each name is copied. errorText receives the failure text.
int ModelFileWrite(ModelRecord* record, FILE** openFile, const std::string& path, std::string& errorText,
                   ModelFileWriteFlags& flags, const std::vector<ModelListEntry>* filter, int& modelCounter);

// ModelFileWrite of the file fileName in directory; the record is the
// caller's copy, given up to the writer and gone afterwards (the writer
// numbers and dates the record it writes, so the caller's own model stays as
// it was, whatever the result).
int ModelFileWriteAt(std::unique_ptr<ModelRecord> record, FILE** openFile, const std::string& directory,
                     const std::string& fileName, std::string& errorText, ModelFileWriteFlags& flags,
                     const std::vector<ModelListEntry>* filter, int& modelCounter);

// The diagnostic lines of the model-file events: the start line, the last
// trace text, an empty line and the 20 ring entries.
std::vector<std::string> ModelFileLogLines();

// Puts a text on the clipboard; false when the clipboard cannot be opened.
// Installed by the interface at start-up (empty: no clipboard).
std::function<bool(const std::string&)>& ModelFileClipboardWriter();

// Puts the event lines on the clipboard and appends "\nLog copied to
// clipboard" to errorText, or "\nCan't open clipboard for output".
void ModelFileLogToClipboard(std::string& errorText);

}  // namespace brunvel
