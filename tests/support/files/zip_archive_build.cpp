#include "tests/support/files/zip_archive_build.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

namespace brunvel::testing {

void ArchiveBuild(const std::filesystem::path& path, const std::vector<ArchiveSource>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const ArchiveSource& entry : entries) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, entry.comment.c_str(),
                                    entry.stored ? 0 : Z_DEFLATED, entry.stored ? 0 : 9, 0),
              ZIP_OK);
    zipWriteInFileInZip(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
    zipCloseFileInZip(zip);
  }
  zipClose(zip, "test archive");
}

}  // namespace brunvel::testing
