// A file is replaced whole or left as it was.
#include "core/data/services/whole_file_writer.h"
#include "core/data/services/whole_file_read.h"
#include "core/data/services/regular_file_open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

std::string ReadAll(const std::filesystem::path& path) { return ReadFileWhole(path).value_or("(unreadable)"); }

size_t FilesIn(const std::filesystem::path& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(WholeFileWriter, ReplacesTheTargetOnSuccess) {
  testing::TempDir dir;
  const auto target = dir / "Preferences.txt";
  ASSERT_TRUE(WriteFileWhole(target, "old\n").ok);
  const auto result = WriteFileWhole(target, "new contents\n");
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadAll(target), "new contents\n");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(WholeFileWriter, FailedProducerLeavesOldFileIntact) {
  testing::TempDir dir;
  const auto target = dir / "run.abr";
  ASSERT_TRUE(WriteFileWhole(target, "the old run").ok);
  const auto result = WriteFileWhole(target, [](WholeFileWriter& writer) {
    writer.write("half of a new ru");
    return false;  // the producer met bad data halfway
  });
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(ReadAll(target), "the old run");
  EXPECT_EQ(FilesIn(dir.path()), 1u) << "the temporary file must be gone";
}

TEST(WholeFileWriter, WriterDestroyedWithoutCommitChangesNothing) {
  testing::TempDir dir;
  const auto target = dir / "a.txt";
  {
    WholeFileWriter writer(target);
    writer.write("never committed");
  }
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(FilesIn(dir.path()), 0u);
}

// A caller may back the old file up between finishing and replacing; a failed
// replacement (here the target has become a folder) keeps what was there and
// tells the system's error.
TEST(WholeFileWriter, FinishThenReplaceWithAStepBetween) {
  testing::TempDir dir;
  const auto target = dir / "models.txt";
  ASSERT_TRUE(WriteFileWhole(target, "old models").ok);
  {
    WholeFileWriter writer(target);
    writer.write("new models");
    ASSERT_TRUE(writer.finish()) << writer.error();
    EXPECT_EQ(ReadAll(writer.temporaryPath()), "new models");
    std::filesystem::copy_file(target, dir / "models_previous.txt");
    ASSERT_TRUE(writer.replace()) << writer.error();
  }
  EXPECT_EQ(ReadAll(target), "new models");
  EXPECT_EQ(ReadAll(dir / "models_previous.txt"), "old models");

  const auto folder = dir / "folder";
  std::filesystem::create_directories(folder / "inside");
  WholeFileWriter writer(folder);
  writer.write("text");
  ASSERT_TRUE(writer.finish());
  EXPECT_FALSE(writer.replace());
  EXPECT_NE(writer.errorNumber(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
  EXPECT_EQ(FilesIn(dir.path()), 3u) << "the temporary file must be gone";
}

TEST(WholeFileWriter, LinesAndLargePiecesArriveInOrder) {
  testing::TempDir dir;
  const auto target = dir / "dump.txt";
  std::string expected;
  const auto result = WriteFileWhole(target, [&](WholeFileWriter& writer) {
    for (int piece = 0; piece < 3; ++piece) {
      for (int line = 0; line < 5000; ++line) {
        const std::string text = std::to_string(piece) + ":" + std::to_string(line) + "\n";
        expected += text;
        if (!writer.write(text)) return false;
      }
      const std::string block(200000 + piece, static_cast<char>('a' + piece));
      expected += block;
      if (!writer.write(block)) return false;
    }
    return true;
  });
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadAll(target), expected);
}

TEST(WholeFileWriter, MissingFolderIsReportedNotCreated) {
  testing::TempDir dir;
  const auto result = WriteFileWhole(dir / "no-such-folder" / "a.txt", "x");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("no-such-folder"), std::string::npos);
}

TEST(WholeFileWriter, ModeIsKeptOrSet) {
  testing::TempDir dir;
  const auto secret = dir / "ExperimentDatabase.txt";
  ASSERT_TRUE(WriteFileWhole(secret, "x", 0600).ok);
  ASSERT_TRUE(WriteFileWhole(secret, "y").ok);  // an existing file keeps its mode
  struct stat info {};
  ASSERT_EQ(::stat(secret.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The process's umask as the system lists it, read without setting it.
mode_t UmaskListed() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  ADD_FAILURE() << "no Umask line in /proc/self/status";
  return 0;
}

// Writers on several threads at once (a fit's files and its minimum files are
// written so) leave the user's umask as it was and give every new file the
// modes that umask leaves; a folder made meanwhile gets them too.
TEST(WholeFileWriter, WritersOnSeveralThreadsLeaveTheUmaskAndItsModes) {
  testing::TempDir dir;
  const mode_t before = ::umask(027);
  constexpr int kThreads = 6, kFiles = 40;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([&dir, t] {
      for (int k = 0; k < kFiles; ++k)
        WriteFileWhole(dir / ("t" + std::to_string(t) + "_" + std::to_string(k) + ".txt"), "x");
    });
  std::filesystem::create_directory(dir / "made meanwhile");
  for (std::thread& writer : writers) writer.join();
  const mode_t listed = UmaskListed();
  ::umask(before);

  EXPECT_EQ(listed, 027u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    struct stat info{};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    const mode_t expected = S_ISDIR(info.st_mode) ? 0750u : 0640u;
    EXPECT_EQ(info.st_mode & 0777, expected) << entry.path();
    files += S_ISREG(info.st_mode) ? 1 : 0;
  }
  EXPECT_EQ(files, kThreads * kFiles);
}

TEST(WholeFileWriter, CopyIsWholeAndAMissingSourceIsNamed) {
  testing::TempDir dir;
  const std::string bytes = std::string(300000, 'm') + std::string("\0tail", 5);
  ASSERT_TRUE(WriteFileWhole(dir / "ModelInfo.txt", bytes).ok);
  ASSERT_TRUE(WriteFileWhole(dir / "ModelInfo_previous.txt", "older").ok);
  const WholeFileResult copied = CopyFileWhole(dir / "ModelInfo.txt", dir / "ModelInfo_previous.txt");
  ASSERT_TRUE(copied.ok) << copied.error;
  EXPECT_EQ(ReadAll(dir / "ModelInfo_previous.txt"), bytes);
  const WholeFileResult missing = CopyFileWhole(dir / "absent.txt", dir / "ModelInfo_previous.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.errorNumber, ENOENT);
  EXPECT_NE(missing.error.find("absent.txt"), std::string::npos);
  EXPECT_EQ(ReadAll(dir / "ModelInfo_previous.txt"), bytes);
}

TEST(WholeFileRead, BytesAsWrittenOrNothing) {
  testing::TempDir dir;
  const std::string bytes = std::string("line\r\n\0binary\xff", 14) + std::string(100000, 'x');
  ASSERT_TRUE(WriteFileWhole(dir / "run.abr", bytes).ok);
  EXPECT_EQ(ReadFileWhole(dir / "run.abr"), bytes);
  ASSERT_TRUE(WriteFileWhole(dir / "empty.txt", "").ok);
  EXPECT_EQ(ReadFileWhole(dir / "empty.txt"), "");
  EXPECT_EQ(ReadFileWhole(dir / "absent.txt"), std::nullopt);
  EXPECT_EQ(ReadFileWhole(dir.path()), std::nullopt);
}

// A named pipe with no writer, a device and a folder are refused at once by
// every form of the checked open, each with its reason; a regular file (also
// through a link) opens in blocking mode and reads whole.
TEST(RegularFileOpen, OnlyARegularFileOpensAndNothingWaits) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileWhole(dir / "file.txt", "bytes").ok);
  std::filesystem::create_symlink(dir / "file.txt", dir / "link.txt");
  struct Case {
    std::filesystem::path path;
    int error;
    const char* reason;
  };
  const Case cases[] = {{dir / "pipe", kNotRegularFileError, "it is a named pipe, a device or a socket, not a file"},
                        {"/dev/null", kNotRegularFileError, "it is a named pipe, a device or a socket, not a file"},
                        {dir.path(), EISDIR, "it is a folder, not a file"},
                        {dir / "absent", ENOENT, "No such file or directory"},
                        {dir / "file.txt", 0, ""},
                        {dir / "link.txt", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int error = -1;
    const std::optional<std::string> bytes = ReadFileWhole(c.path, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(bytes.has_value(), c.error == 0);
    std::ifstream stream;
    EXPECT_EQ(RegularFileOpen(stream, c.path, error), c.error == 0);
    std::FILE* file = RegularFileStream(c.path, "rb", error);
    EXPECT_EQ(file != nullptr, c.error == 0);
    if (file != nullptr) {
      EXPECT_EQ(::fcntl(::fileno(file), F_GETFL) & O_NONBLOCK, 0);
      std::fclose(file);
    }
    if (c.error == 0) {
      EXPECT_EQ(*bytes, "bytes");
      std::string line;
      EXPECT_TRUE(std::getline(stream, line));
      EXPECT_EQ(line, "bytes");
    } else {
      EXPECT_EQ(OpenFailureReason(c.error), c.reason);
    }
  }
  EXPECT_EQ(RefusalSentence(EISDIR), "It is a folder, not a file.");
  EXPECT_EQ(RefusalSentence(ENOENT), "");
}

// Leftovers of writers that were killed are removed by the next save of the
// same file once they are old and unlocked; anything that may still be in use
// or belongs to another file stays.
TEST(WholeFileWriter, ASaveRemovesStaleTemporariesOfItsFileOnly) {
  testing::TempDir dir;
  const auto target = dir / "run1.abc";
  const auto twoMinutesAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);

  // A writer in a process killed in the middle of its write.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WholeFileWriter writer(target);
    writer.write("half a control fi");
    writer.finish();
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::filesystem::path> killed;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) killed.push_back(entry.path());
  ASSERT_EQ(killed.size(), 1u);
  ASSERT_EQ(killed[0].filename().string().rfind(".run1.abc.", 0), 0u);
  std::filesystem::last_write_time(killed[0], twoMinutesAgo);

  const struct {
    const char* name;
    bool old;
    bool locked;
    bool kept;
  } cases[] = {
      {".run1.abc.Xy12Zq", true, false, false},   // an old leftover
      {".run1.abc.Ab34Cd", false, false, true},   // young: its writer may have just begun
      {".run1.abc.Ef56Gh", true, true, true},     // a live writer's lock
      {".run1.abc.toolong7", true, false, true},  // not a name the writer makes
      {".run2.abc.Ij78Kl", true, false, true},    // another file's
      {"run1.abc.Mn90Op", true, false, true},
  };
  std::vector<int> locks;
  for (const auto& c : cases) {
    const auto path = dir / c.name;
    ASSERT_TRUE(WriteFileWhole(path, "left over").ok);
    if (c.old) std::filesystem::last_write_time(path, twoMinutesAgo);
    if (c.locked) {
      locks.push_back(::open(path.c_str(), O_RDONLY));
      ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
    }
  }
  ASSERT_TRUE(WriteFileWhole(target, "control\r\n").ok);
  EXPECT_FALSE(std::filesystem::exists(killed[0]));
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(dir / c.name), c.kept) << c.name;
  EXPECT_EQ(ReadAll(target), "control\r\n");
  for (const int descriptor : locks) ::close(descriptor);
}

}  // namespace
}  // namespace brunvel
