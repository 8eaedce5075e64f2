// File-exception cause texts, simulated file names and detail-file numbering.
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "config/preference_set.h"
#include "files/detail_files.h"
#include "files/file_exception_text.h"
#include "files/scan_file_runs.h"
#include "files/simulated_file_name.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

TEST(FileExceptionText, CausesAndErrnoValues) {
  EXPECT_EQ(FileExceptionCauseText(2), "The file could not be located");
  EXPECT_EQ(FileExceptionCauseText(14), "The end of file was reached");
  EXPECT_EQ(FileErrorText(13), "The disk is full");
  EXPECT_EQ(FileExceptionCauseText(0), "[unknown error code]");
  EXPECT_EQ(FileExceptionCauseText(15), "[unknown error code]");
  EXPECT_EQ(FileExceptionCauseText(-1), "[unknown error code]");
  EXPECT_EQ(FileExceptionCauseFromErrno(ENOENT), kFileCauseNotFound);
  EXPECT_EQ(FileExceptionCauseFromErrno(EACCES), kFileCauseAccessDenied);
  EXPECT_EQ(FileExceptionCauseFromErrno(ENOSPC), kFileCauseDiskFull);
  EXPECT_EQ(FileExceptionCauseFromErrno(ENOTDIR), kFileCauseBadPath);
  EXPECT_EQ(FileExceptionCauseFromErrno(EMFILE), kFileCauseTooManyOpen);
  EXPECT_EQ(FileExceptionCauseFromErrno(EXDEV), kFileCauseGeneric);
  EXPECT_EQ(FileExceptionCauseFromErrno(0), kFileCauseNone);
}

TEST(SimulatedFileName, DateStemAndTime) {
  std::tm fields{};
  fields.tm_year = 2023 - 1900;
  fields.tm_mon = 0;
  fields.tm_mday = 15;
  fields.tm_hour = 13;
  fields.tm_min = 45;
  fields.tm_sec = 2;
  fields.tm_isdst = -1;
  EXPECT_EQ(SimulatedFileNameMake(std::mktime(&fields), "Cell2"), "20230115_Cell2_sim134502.abr");
}

TEST(DetailFiles, NextNumberAndOpenModes) {
  testing::TempDir dir;
  for (const char* name : {"Deconv_Detail000.txt", "Deconv_Detail007.txt", "Deconv_Detail0012.txt",
                           "Deconv_Detail01a.txt", "AppEq_Detail050.txt"})
    std::ofstream(dir / name) << "x";
  EXPECT_EQ(DetailFileNextNumber(dir.path().string(), "Deconv_Detail"), 8);
  EXPECT_EQ(DetailFileNextNumber((dir / "none").string(), "Deconv_Detail"), 0);

  const std::string userData = (dir / "data").string();
  DebugOutputFile record;
  record.baseFileName = "Deconv_Detail";
  record.directoryChoice = 2;
  record.directory = "details";
  record.numbering = 2;
  EXPECT_EQ(DetailFileOpen(record, (dir / "run.abr").string(), userData), 0);
  EXPECT_EQ(record.filePath, (dir / "details/Deconv_Detail000.txt").string());
  ASSERT_TRUE(record.openFile);
  *record.openFile << "first";
  record.openFile.reset();
  EXPECT_EQ(DetailFileOpen(record, (dir / "run.abr").string(), userData), 0);
  EXPECT_EQ(record.filePath, (dir / "details/Deconv_Detail001.txt").string());

  record.numbering = 1;  // append, no number
  record.directoryChoice = 0;
  record.directory = dir.path().string();
  for (const char* text : {"a", "b"}) {
    ASSERT_EQ(DetailFileOpen(record, "", userData), 0);
    *record.openFile << text;
    record.openFile.reset();
  }
  std::ifstream appended(dir / "Deconv_Detail.txt");
  std::string content;
  appended >> content;
  EXPECT_EQ(content, "ab");

  // The debugging folder of the user data directory the job was given.
  record.directoryChoice = 1;
  record.numbering = 0;
  ASSERT_EQ(DetailFileOpen(record, "", userData), 0);
  EXPECT_EQ(record.filePath, userData + "/.Brunvel debugging/Deconv_Detail.txt");
  record.openFile.reset();

  // A path without a folder: the directory text says so, and no such folder is made.
  record.directoryChoice = 2;
  record.directory = "x";
  EXPECT_EQ(DetailFileOpen(record, "run.abr", userData), ENOENT);
  EXPECT_EQ(record.filePath, "[invalid directory]/Deconv_Detail.txt");
  EXPECT_FALSE(record.openFile);

  record.directoryChoice = 0;
  record.directory = (dir / "Deconv_Detail000.txt").string();  // a file, not a folder
  EXPECT_NE(DetailFileOpen(record, "", userData), 0);
  EXPECT_FALSE(record.openFile);
}

TEST(ScanFileRuns, ConsecutiveScansMerge) {
  testing::TempDir dir;
  for (const char* name : {"00005.RA1", "00001.RA1", "00003.RA1", "00002.RA1", "00004.RA1", "00007.RA1",
                           "A00001.RA1", "A00002.RA1", "00001.IP2", "run.2.A.001.mwrs", "run.2.A.002.MWRS"})
    std::ofstream(dir / name) << "x";
  fs::create_directory(dir / "00006.RA1");  // a folder is not a scan file
  const auto runs = ScanFilesInFolder(dir.path().string(), {"RA1", "IP1", "mwrs"});
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].kind, 0);
  EXPECT_EQ(runs[0].firstScan, 1);
  EXPECT_EQ(runs[0].lastScan, 5);
  EXPECT_EQ(runs[1].firstScan, 7);  // after a gap
  EXPECT_EQ(runs[1].lastScan, 7);
  EXPECT_EQ(runs[2].kind, 'A');
  EXPECT_EQ(runs[2].lastScan, 2);
  EXPECT_EQ(runs[3].mwrs, 1);
  EXPECT_EQ(runs[3].stem, "run.2.A.");
  EXPECT_EQ(runs[3].lastScan, 2);
}

// A run folder of two cells: their names interleave in the listing, and each
// cell is one record of its own extension.
TEST(ScanFileRuns, EachCellOfARunFolderIsOneRecord) {
  testing::TempDir dir;
  for (int scan = 1; scan <= 3; ++scan) {
    for (const char* extension : {"RA7", "RA1"}) std::ofstream(dir / ("0000" + std::to_string(scan) + "." + extension));
  }
  std::ofstream(dir / "00004.ra1");  // the same cell, whatever the case of its extension
  const auto runs = ScanFilesInFolder(dir.path().string(), {"RA1", "RA7"});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].extension, "RA1");
  EXPECT_EQ(runs[0].firstScan, 1);
  EXPECT_EQ(runs[0].lastScan, 4);
  EXPECT_EQ(runs[1].extension, "RA7");
  EXPECT_EQ(runs[1].firstScan, 1);
  EXPECT_EQ(runs[1].lastScan, 3);
}

}  // namespace
}  // namespace brunvel
