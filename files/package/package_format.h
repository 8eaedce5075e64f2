// The package file's format shared by its writer and reader: the kind tags of
// the entries, how a source path becomes an entry name, the file record and
// NTFS time extra field stored with each entry, and the archive comment.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel {

enum PackageEntryKind : int32_t {
  kPackageUnknown = 0,
  kPackagePreferences = 1,
  kPackageSessionFile = 2,
  kPackageSession = 3,
  kPackageFitControl = 4,
  kPackageDcdtControl = 5,
  kPackageCellData = 6,
  kPackageExtinction = 7,
  kPackageExperimentDatabase = 8,
  kPackageModel = 9,
  kPackageSyntheticBoundary = 10,
  kPackageMinimumFile = 11,
};

// "UNKN", "PREF", "SES#", "SESS", "FITC", "DCDC", "CELL", "EXTC", "EXDB", "MODL", "SYNB", "MINF".
inline constexpr std::array<const char*, 12> kPackageKindTags = {
    "UNKN", "PREF", "SES#", "SESS", "FITC", "DCDC", "CELL", "EXTC", "EXDB", "MODL", "SYNB", "MINF"};

// The kind whose tag equals comment (codes 1 to 11); kPackageUnknown when none does.
int32_t PackageKindOfTag(std::string_view comment);

// The temporary files a package is built with, in the current data folder,
// and the file the model entry is read into, in the model folder.
inline constexpr char kPackageExperimentDatabaseTemporary[] = "ExperimentDatabase.tmp";
inline constexpr char kPackageModelTemporary[] = "ModelInfo.tmp";
inline constexpr char kPackagePreferencesTemporary[] = "Preferences.tmp";

// The file's record as a directory search gives it: attribute word, times as
// file times (100 ns ticks since 1601, UTC), size and name.
struct PackageFileRecord {
  uint32_t attributes = 0;  // 0x20 archive, plus 0x01 when read-only
  uint64_t creationTime = 0;  // birth time when the file system knows it, else the last write
  uint64_t lastAccessTime = 0;
  uint64_t lastWriteTime = 0;
  uint64_t size = 0;
  std::string name;
};

// The record of the file at path; false when it is not a readable regular file.
bool PackageFileRecordRead(const std::string& path, PackageFileRecord& record);

// The entry names of a package's files, given by their paths in list order:
// a path below root is named by its place relative to root; any other by its
// folder's name and its file name, with more of its folders in front while
// an earlier name has it. Names are "/"-separated, relative and distinct, so
// they carry neither the sender's home folder nor his drive. (Packages of
// older writers named every file by its full path with "\" separators; the
// reader still takes them.)
std::vector<std::string> PackageEntryNames(const std::vector<std::string>& paths, const std::string& root);

// The 36-byte NTFS extra field: id 0x000A, size 32, 4 reserved bytes, tag
// 0x0001 of size 24, then last-write, last-access and creation times.
std::array<uint8_t, 36> PackageNtfsExtraField(const PackageFileRecord& record);

// The file's last-write time as a DOS date and time (high and low word), local time.
uint32_t PackageDosDateTime(uint64_t fileTime);

// "Produced by Brunvel <identification> <credits>".
std::string PackageArchiveComment();

}  // namespace brunvel
