// The one checked open of a file the program reads: a named pipe, a device
// or a socket put where a file is expected would otherwise block the reader
// (and the window that waits for it) for good. The open itself does not wait,
// and anything but a regular file is refused.
#pragma once

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace brunvel {

// The error number of a refused open of something that is not a regular file
// (a pipe, a device or a socket); a folder gives EISDIR.
inline constexpr int kNotRegularFileError = ENODEV;

// Opens path for reading: a descriptor in blocking mode (close-on-exec), or
// -1 with error set to the system's error number, kNotRegularFileError or EISDIR.
int RegularFileOpen(const std::filesystem::path& path, int& error);

// Opens stream on path (binary, for reading) through RegularFileOpen, so a
// reader that parses a stream gets the same refusal; false with error set.
bool RegularFileOpen(std::ifstream& stream, const std::filesystem::path& path, int& error);

// A stdio stream on path through RegularFileOpen, with a reading fopen mode
// ("r", "rb"); null with error set.
std::FILE* RegularFileStream(const std::filesystem::path& path, const char* mode, int& error);
std::FILE* RegularFileStream(const std::filesystem::path& path, const char* mode);

// The error RegularFileOpen gives for path (0 for a regular file that opens),
// for a caller that hands the path to a reader of its own: the file is closed
// again at once.
int RegularFileOpenError(const std::filesystem::path& path);

// Why an open for reading failed, in words ("it is a named pipe, a device or a
// socket, not a file" for kNotRegularFileError; the system's text otherwise).
std::string OpenFailureReason(int error);

// For a refused open (kNotRegularFileError, EISDIR): the reason as a sentence
// of its own ("It is a folder, not a file."); empty for any other error.
std::string RefusalSentence(int error);

}  // namespace brunvel
