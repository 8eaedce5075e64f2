// The texts the cell data file reader shows, and the text a caller shows for
// each reader code.
#pragma once

#include <string>

#include "core/data/services/prompt_types.h"

namespace brunvel {

// "The cell data file NAME was not found in directory FOLDER\n": name and
// folder are the parts of fileName after and before its last separator, or
// fileName and directory when it has none.
std::string CellFileNotFoundText(const std::string& directory, const std::string& fileName);
std::string CellFileOpenErrorText(int cause, int osError, const std::string& path);
// Step texts of a read that failed: "incomplete (index)", "got a read error
// (index)", "got a read error (body)" and, for damaged data, the reason; the
// file's name and folder are shown as in the not-found text.
std::string CellFileIncompleteText(const std::string& directory, const std::string& fileName);
std::string CellFileReadErrorText(const std::string& directory, const std::string& fileName, bool body);
std::string CellFileDamagedText(const std::string& directory, const std::string& fileName, const std::string& reason);
std::string CellFileLaterVersionText(int fileVersion);
std::string CellFileLaterProgramText(int vnRequired);
inline constexpr char kCellFileNotRecognizedText[] = "Cell data file format not recognized";
std::string CellFileBadDeletedPointsText(const std::string& fileName, int count, int dropped);
extern const char kCellFileMwlQuestionText[];
extern const char kCellFileMwlConvertedText[];

// What a caller shows for a nonzero reader code of the file at path.
std::string CellDataReadCodeText(int code, const std::string& path);

}  // namespace brunvel
