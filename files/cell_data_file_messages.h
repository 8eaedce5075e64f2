// The texts the cell data file reader shows, and the text a caller shows for
// each reader code.
#pragma once

#include <string>

#include "core/data/services/prompt_types.h"

namespace brunvel {

// The texts that name a cell data file show it by its name and the folder it
// lies in, as the reader splits them once for a read.
// "The cell data file NAME was not found in directory FOLDER\n".
std::string CellFileNotFoundText(const std::string& folder, const std::string& name);
std::string CellFileOpenErrorText(int cause, int osError, const std::string& path);
// Step texts of a read that failed: "incomplete (index)", "got a read error
// (index)", "got a read error (body)" and, for damaged data, the reason.
std::string CellFileIncompleteText(const std::string& folder, const std::string& name);
std::string CellFileReadErrorText(const std::string& folder, const std::string& name, bool body);
std::string CellFileDamagedText(const std::string& folder, const std::string& name, const std::string& reason);
std::string CellFileLaterVersionText(int fileVersion);
std::string CellFileLaterProgramText(int vnRequired);
inline constexpr char kCellFileNotRecognizedText[] = "Cell data file format not recognized";
std::string CellFileBadDeletedPointsText(const std::string& name, int count, int dropped);
extern const char kCellFileMwlQuestionText[];
extern const char kCellFileMwlConvertedText[];

// What a caller shows for a nonzero reader code of the file at path.
std::string CellDataReadCodeText(int code, const std::string& path);

// Whether the reader itself has shown why a read ended with this code, so
// that a caller which names the code too would only say it a second time.
bool CellDataReadCodeShown(int code);

}  // namespace brunvel
