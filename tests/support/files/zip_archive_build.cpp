/*
 * Writes a ZIP archive from a list of entries and reads one back into plain structures, both
 * through minizip calls. The writer finishes each entry before opening the next, and the reader
 * walks the central directory in order, so entries come back in the order they were written.
 */
#include "tests/support/files/zip_archive_build.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

namespace brunvel::testing {

void ArchiveBuild(const std::filesystem::path& path, const std::vector<ArchiveSource>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const ArchiveSource& entry : entries) {
    zip_fileinfo info{};
    // Stored entries use method 0, the others deflate at level 9. A failure here ends the function
    // before the archive is closed.
    ASSERT_EQ(zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, entry.comment.c_str(),
                                    entry.stored ? 0 : Z_DEFLATED, entry.stored ? 0 : 9, 0),
              ZIP_OK);
    zipWriteInFileInZip(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, "test archive");
}

ArchiveContents ArchiveRead(const std::filesystem::path& path) {
  ArchiveContents contents;
  unzFile zip = unzOpen64(path.c_str());
  if (zip == nullptr) return contents;
  unz_global_info64 global{};
  unzGetGlobalInfo64(zip, &global);
  std::string comment(global.size_comment, '\0');
  // The extra byte is for the terminator minizip adds, which lands on the string's own closing
  // zero.
  unzGetGlobalComment(zip, comment.data(), comment.size() + 1);
  contents.comment = comment;
  for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[1024] = {};
    char extra[256] = {};
    char entryComment[256] = {};
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, extra, sizeof extra, entryComment, sizeof entryComment);
    ArchiveEntry entry;
    entry.name = name;
    entry.comment = entryComment;
    // Taken by length because the extra field is binary and may contain zero bytes.
    entry.extra.assign(extra, info.size_file_extra);
    entry.flag = info.flag;
    entry.externalAttributes = info.external_fa;
    entry.method = static_cast<int>(info.compression_method);
    unzOpenCurrentFile(zip);
    char block[4096];
    int count = 0;
    while ((count = unzReadCurrentFile(zip, block, sizeof block)) > 0) entry.bytes.append(block, count);
    // Closing is where minizip reports a checksum mismatch, once the entry has been read to its
    // end. The entry is still added and reading goes on.
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << entry.name;
    contents.entries.push_back(std::move(entry));
  }
  unzClose(zip);
  contents.read = true;
  return contents;
}

}  // namespace brunvel::testing
