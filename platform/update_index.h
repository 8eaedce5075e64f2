// The version index downloaded at start-up: where it comes from, what counts
// as an index, and storing it in the user data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brunvel {

inline constexpr char kUpdateIndexFileName[] = "ChangeLogIndex.txt";
inline constexpr char kUpdateIndexSitePath[] = "/BrunvelUpdates/ChangeLogIndex.txt";
// The application profile's place of the update site's address ("https://host").
inline constexpr char kUpdateProfileSection[] = "Updates";
inline constexpr char kUpdateProfileSiteKey[] = "Site";
inline constexpr size_t kUpdateIndexMaxBytes = size_t{1} << 20;

// Exit codes of the download.
inline constexpr int kUpdateIndexWritten = 0;
inline constexpr int kUpdateNothingReceived = 255;  // the index file was written empty
inline constexpr int kUpdateIndexOpenFailed = 254;  // the index file could not be written; the old one stays

// A version as the updates page shows one: 1-3 digits, ".", 2 digits and up
// to 8 letters or digits ("7.94", "7.94RC1").
bool UpdateVersionTextValid(std::string_view version);

// True for an index: at most kUpdateIndexMaxBytes, at least one line, each
// line a version, blanks and a date (printable text); empty lines and CR LF
// line ends are accepted.
bool UpdateIndexValid(std::string_view body);

// Writes the index file at path whole: the body when it was received and is
// an index (kUpdateIndexWritten), otherwise an empty file
// (kUpdateNothingReceived); kUpdateIndexOpenFailed when it cannot be written.
int UpdateIndexStore(const std::string& path, bool received, std::string_view body);

}  // namespace brunvel
