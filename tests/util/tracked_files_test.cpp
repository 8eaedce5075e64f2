/*
 * Exercises the tracking of open files together with the session log it reports to. Opening a name
 * that is still open, or closing a stream that is not registered, writes a line to the log, so the
 * tests judge the tracking by reading those lines back. The fixture supplies a temporary folder
 * and an anonymous log stream, attached before a test body runs and detached after it. Tests of
 * correct use therefore end by requiring an empty log.
 */
#include "util/tracked_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Attaches a session log for one test and reads back what was written to it.
class TrackedFiles : public ::testing::Test {
 protected:
  void SetUp() override { SessionLogStreamSet(log_); }
  void TearDown() override {
    // Detached before the close, since otherwise the session log would go on holding a closed
    // stream.
    SessionLogStreamSet(nullptr);
    std::fclose(log_);
  }
  std::vector<std::string> LogLines() {
    // The flush and the rewind are needed before reading a stream just written to. The seek to the
    // end afterwards lets later log lines append instead of overwriting.
    std::fflush(log_);
    std::rewind(log_);
    std::vector<std::string> lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, log_) != nullptr) lines.emplace_back(buffer);
    std::fseek(log_, 0, SEEK_END);
    return lines;
  }
  // The log's lines as one text, for a failure message.
  std::string LogText() {
    std::string text;
    for (const std::string& line : LogLines()) text += line;
    return text;
  }
  std::string Name(const char* file) const { return (dir_ / file).string(); }

  brunvel::testing::TempDir dir_;
  FILE* log_ = std::tmpfile();
};

TEST_F(TrackedFiles, ReopeningAfterACloseLogsNothing) {
  FILE* f = nullptr;
  const std::string name = Name("a.txt");
  ASSERT_EQ(FileOpen(f, name.c_str(), "w"), 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(FileClose(f), 0);
  ASSERT_EQ(FileOpen(f, name.c_str(), "r"), 0);
  // Asking for the name also takes the stream out of the register, as the second call shows. The
  // test then closes with std::fclose, because FileClose would report an unregistered stream.
  EXPECT_EQ(FileNameOfStream(f), name);
  EXPECT_EQ(FileNameOfStream(f), "");
  std::fclose(f);
  EXPECT_EQ(LogText(), "");
}

TEST_F(TrackedFiles, NameOpenedTwiceAndClosedTwice) {
  const std::string name = Name("b.txt");
  FILE* first = nullptr;
  FILE* second = nullptr;
  // The first open creates the file, so that the second, for reading, can succeed.
  ASSERT_EQ(FileOpen(first, name.c_str(), "w"), 0);
  ASSERT_EQ(FileOpen(second, name.c_str(), "r"), 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(FileClose(first), 0);
  EXPECT_EQ(FileClose(second), 0);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  // The first line names the first stream; the second names the second stream,
  // which was never registered.
  unsigned firstNumber = 0;
  unsigned secondNumber = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "FileOpen  ****Above file was already open: f=%X\n", &firstNumber), 1);
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "FileClose ****Closing a file which was already closed: stream=%X\n",
                        &secondNumber),
            1);
  EXPECT_GT(firstNumber, 0u);
  // Streams carry running numbers in the order of opening, which the log prints in hexadecimal.
  EXPECT_EQ(secondNumber, firstNumber + 1);
}

TEST_F(TrackedFiles, FailedOpenRegistersNothing) {
  const std::string name = Name("missing.txt");
  // A pointer that is not null shows that a failed open resets it. Opening the same name again
  // without a log line then shows that the failure left no entry.
  FILE* f = reinterpret_cast<FILE*>(1);
  EXPECT_EQ(FileOpen(f, name.c_str(), "r"), ENOENT);
  EXPECT_EQ(f, nullptr);
  ASSERT_EQ(FileOpen(f, name.c_str(), "w"), 0);
  EXPECT_EQ(FileClose(f), 0);
  EXPECT_EQ(LogText(), "");
}

TEST_F(TrackedFiles, WholeFileReadGivesEveryByteOrNothing) {
  // Longer than one read, with a NUL and CR LF line ends.
  std::string bytes = std::string("line 1\r\nfield\0after\r\n", 22);
  while (bytes.size() < 200000) bytes += "0123456789abcdef\r\n";
  const std::string name = Name("whole.txt");
  FILE* f = nullptr;
  // Binary mode keeps the line ends as written; text mode on Windows would turn each LF into CR
  // LF.
  ASSERT_EQ(FileOpen(f, name.c_str(), "wb"), 0);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(FileClose(f), 0);

  // Text already in the target shows that a read replaces it, and that a failed read empties it.
  std::string read = "earlier text";
  EXPECT_EQ(FileReadWhole(name.c_str(), read), 0);
  EXPECT_EQ(read, bytes);

  read = "earlier text";
  EXPECT_EQ(FileReadWhole(Name("missing.txt").c_str(), read), ENOENT);
  EXPECT_EQ(read, "");
  // A folder opens but cannot be read: a failure, never an empty file.
  read = "earlier text";
  EXPECT_NE(FileReadWhole(dir_.path().string().c_str(), read), 0);
  EXPECT_EQ(read, "");
  EXPECT_TRUE(LogLines().empty()) << "every stream was closed once";
}

TEST_F(TrackedFiles, NullAndForeignStreams) {
  EXPECT_EQ(FileClose(nullptr), 0);
  EXPECT_TRUE(LogLines().empty());
  FILE* foreign = std::tmpfile();
  // A stream that never went through FileOpen has no number, so the line shows 0. The close still
  // reports success.
  EXPECT_EQ(FileClose(foreign), 0);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "FileClose ****Closing a file which was already closed: stream=0\n");
}

TEST_F(TrackedFiles, SessionLogWritesFormattedLinesAndTextsAsTheyAre) {
  SessionLogWrite(true, "Session %d started %s=ProcessID", 3, "2024-01-02 03:04:05 0000ABCD");
  // The text form does not interpret percent signs, so the "%s" reaches the log unchanged.
  SessionLogWriteText(false, "Script Load 100%s done");
  SessionLogWrite(false, "%d", std::string("not a number"));  // a misfit value does no harm
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Session 3 started 2024-01-02 03:04:05 0000ABCD=ProcessID\n");
  EXPECT_EQ(lines[1], "Script Load 100%s done\n");
  EXPECT_EQ(lines[2], "%d\n");
}

TEST_F(TrackedFiles, NothingIsWrittenWithoutASessionLog) {
  // Lines written while no log is attached are dropped, not kept for later: the log is still empty
  // after it is attached again.
  SessionLogStreamSet(nullptr);
  SessionLogWriteText(true, "lost");
  FILE* foreign = std::tmpfile();
  FileClose(foreign);
  SessionLogStreamSet(log_);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(TrackedFiles, LinesOfThreadsDoNotMix) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 200; ++i) {
        SessionLogWrite(false, "thread %d line %d %s", t, i, std::string(40, static_cast<char>('a' + t)));
        FILE* f = nullptr;
        // Each thread reopens its own file name, so the tracking adds no lines and the total stays
        // at 4 * 200 = 800. A shared name could be open twice at once and be logged.
        const std::string name = Name(("t" + std::to_string(t)).c_str());
        if (FileOpen(f, name.c_str(), "w") == 0) FileClose(f);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 800u);
  for (const auto& line : lines) {
    int t = -1;
    int i = -1;
    char rest[64] = {};
    // Thread 2 writes forty times 'c', for example, so a line mixed from two threads fails either
    // the scan or the comparison of letters.
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %63s", &t, &i, rest), 3) << line;
    EXPECT_EQ(std::string(rest), std::string(40, static_cast<char>('a' + t)));
  }
}

}  // namespace
