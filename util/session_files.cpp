// Opening and closing of a session, with the shared files read and rewritten
// whole while the lock file is held.
#include "util/session_files.h"
#include "util/box_list.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include <fmt/printf.h>

#include "platform/file_lock.h"
#include "core/data/services/whole_file_writer.h"
#include "util/program_texts.h"
#include "util/session_slot_queue.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Gives the running program a session number, a slot and a log file, and hands the slot back at
// the end. The ID file and the session list are shared between processes, so they are read and
// written only under the lock file's lock; the slot's own lock lasts as long as its log is open
// and shows others that the slot is taken. SessionOpen sets the session's number, slot and process
// text, which the log heading and SessionClose rely on. An open log is what both go by: with one
// SessionOpen does nothing, without one SessionClose does nothing.
constexpr char kListHeader[] = "Act   SessID ProcessInfo                  S#";
// The one log name of old versions, removed at each opening.
constexpr char kOldLogFileName[] = "BrunvelSessionFile.txt";
// SessionID.txt is a few lines; anything longer is not ours.
constexpr std::streamsize kIdFileLimit = 4096;

// The state of this process's one session. log is open only while logLock is held: opening takes
// the lock first, closing drops the log first.
struct OpenSession {
  std::filesystem::path dataDirectory;
  FILE* log = nullptr;
  FileLock logLock;  // held while the session runs: the slot is in use
};

OpenSession& Session() {
  static OpenSession session;
  return session;
}

// "%04d-%02d-%02d %02d:%02d:%02d %08X" of a time and this process; year gets the local year (0 if unknown).
std::string ProcessTimeText(std::time_t when, int32_t& year) {
  // Zeroed, so that a time that cannot be converted prints as 0000-00-00 00:00:00. tm_year counts
  // from 1900 and tm_mon from 0, hence the offsets below.
  std::tm local{};
  const bool known = ::localtime_r(&when, &local) != nullptr;
  year = known ? local.tm_year + 1900 : 0;
  return fmt::sprintf("%04d-%02d-%02d %02d:%02d:%02d %08X", year, known ? local.tm_mon + 1 : 0, local.tm_mday,
                      local.tm_hour, local.tm_min, local.tm_sec, static_cast<unsigned>(::getpid()));
}

// The file's contents, or nothing when it cannot be read.
std::optional<std::string> IdFileRead(const std::filesystem::path& path, int& error) {
  FILE* stream = nullptr;
  error = FileOpen(stream, path.c_str(), "rb");
  if (stream == nullptr) return std::nullopt;
  // Reads at most kIdFileLimit bytes, then shortens the text to what fread delivered. An empty
  // file gives an empty text and not nullopt, which is kept for a file that could not be opened.
  std::string text(static_cast<size_t>(kIdFileLimit), '\0');
  text.resize(std::fread(text.data(), 1, text.size(), stream));
  FileClose(stream);
  return text;
}

// Appends one line to SessionList.txt, with the header first in an empty file;
// reports the descriptor and the length found.
void ListLineAppend(const std::filesystem::path& path, const std::string& line, const SessionProgress& say) {
  FILE* stream = nullptr;
  const int error = FileOpen(stream, path.c_str(), "a+");
  if (say) say(fmt::sprintf("Brunvel has reached 5.91\nerr=%d f=%s File=\"%s\"", error, stream ? "open" : "none",
                            path.string()));
  if (stream == nullptr) return;
  // The first position of an append stream need not be its end; without the seek, ftell could give
  // 0 for a filled file and the header would be written again. Both callers hold the shared lock,
  // so two processes do not find the file empty at once.
  std::fseek(stream, 0, SEEK_END);
  const long length = std::ftell(stream);
  if (length == 0) std::fprintf(stream, "%s\n", kListHeader);
  std::fprintf(stream, "%s\n", line.c_str());
  if (say) say(fmt::sprintf("Brunvel has reached 5.92\nfd=%d len=%d", ::fileno(stream), length));
  FileClose(stream);
}

}  // namespace

std::string SessionLogFileName(int32_t slot) { return fmt::sprintf("BrunvelSessionFile%02d.txt", slot); }

bool SessionLogIsOpen() { return Session().log != nullptr; }

std::string SessionLogPath() {
  const OpenSession& session = Session();
  return session.log == nullptr ? std::string() : (session.dataDirectory / SessionLogFileName(SessionSlot)).string();
}

void SessionOpen(const std::string& userDataDirectory, const SessionProgress& progress) {
  OpenSession& session = Session();
  if (session.log != nullptr) return;
  const auto say = [&](const std::string& text) {
    if (progress) progress(text);
  };
  session.dataDirectory = userDataDirectory;
  const std::filesystem::path idPath = session.dataDirectory / kSessionIdFileName;
  const std::filesystem::path listPath = session.dataDirectory / kSessionListFileName;

  SessionStartTime = std::time(nullptr);
  SessionProcessText = ProcessTimeText(SessionStartTime, SessionYear);
  say("Brunvel has reached 5.4");
  {
    // Held to the end of the block, which makes reading the ID file, taking a slot and writing the
    // file back one step for other processes. Without it two sessions could take the same number.
    const FileLock shared(session.dataDirectory / kSessionLockFileName, FileLock::Wait::Block);
    int error = 0;
    const std::optional<std::string> text = IdFileRead(idPath, error);
    say(fmt::sprintf("Brunvel has reached 5.5\nerr=%d fSessionID=%s File=\"%s\"", error, text ? "open" : "none",
                     idPath.string()));
    // A file that could not be opened is parsed as an empty text, so a first session takes the
    // same path as later ones.
    const SessionIdContents contents = SessionIdParse(text.value_or(""));
    if (!text) say(fmt::sprintf("Brunvel has reached 5.6\nFile=\"%s\" is made new", idPath.string()));
    const bool queueRead = contents.queueState == SessionIdContents::Queue::Valid;
    say(fmt::sprintf("Brunvel has reached 5.8\nn=%d len=%d errSeek=0", queueRead ? 2 : (text ? 1 : 0),
                     contents.queue.size()));

    // Starts again at 1 after the largest number, where adding 1 would overflow.
    SessionId = contents.lastSessionId == INT32_MAX ? 1 : contents.lastSessionId + 1;
    // The callback tries the slot's lock without waiting and answers false when it is held
    // elsewhere. A lock it gets is moved into the session, because the local one ends with the
    // callback. Without a valid queue in the file a new one is used.
    const SlotTaken taken = SlotQueueTake(queueRead ? contents.queue : SlotQueueNew(), [&](int32_t slot) {
      FileLock lock(session.dataDirectory / SessionLogFileName(slot), FileLock::Wait::NoWait);
      if (!lock.locked()) return false;
      session.logLock = std::move(lock);
      return true;
    });
    // Slot 0 also stands for having got none, so SessionSlot alone does not tell; logLock decides
    // below whether a log may be written.
    SessionSlot = taken.slot < 0 ? 0 : taken.slot;
    // A failed write is only reported through progress; the session goes on with its number.
    const WholeFileResult written = WriteFileWhole(idPath, SessionIdText(SessionId, taken.queue));
    say(fmt::sprintf("Brunvel has reached 5.9 sessionID=%d%s", SessionId, written.ok ? "" : "\n" + written.error));

    ListLineAppend(listPath, fmt::sprintf("OPEN  %6d %s %02d", SessionId, SessionProcessText, SessionSlot), say);
  }
  say("Brunvel has reached 5.93");

  // A missing old log is no error for remove, and other failures are only reported.
  std::error_code removeError;
  std::filesystem::remove(session.dataDirectory / kOldLogFileName, removeError);
  say(fmt::sprintf("Brunvel has reached 5.94\nerrRemove=%d errno=%d File=\"%s\"", removeError ? -1 : 0,
                   removeError.value(), (session.dataDirectory / kOldLogFileName).string()));

  // Without its slot's lock the session has no log of its own to write.
  if (!session.logLock.locked()) return;
  const std::filesystem::path logPath = session.dataDirectory / SessionLogFileName(SessionSlot);
  // Opened only once the slot's lock is held, since "w+" empties the file and would wipe the log
  // of a session still running.
  const int error = FileOpen(session.log, logPath.c_str(), "w+");
  say(fmt::sprintf("Brunvel has reached 5.95\nerr=%d fSession=%s File=\"%s\"", error,
                   session.log ? "open" : "none", logPath.string()));
  // SessionClose returns early when there is no log, so the slot's lock has to be given up here or
  // it would stay held.
  if (session.log == nullptr) {
    session.logLock.Release();
    return;
  }
  std::fprintf(session.log, "Brunvel %s session file\n", DateStampText().c_str());
  std::fprintf(session.log, "Session %d started %s=ProcessID\n", SessionId, SessionProcessText.c_str());
  std::fprintf(session.log,
               "Each time you start Brunvel, this file is created in your user data directory. It records what you "
               "did. The file is overwritten after %d sessions.\n",
               kSessionSlots);
  // The heading is complete and flushed before the stream is handed to other writers, so it stands
  // first in the file.
  std::fflush(session.log);
  SessionLogStreamSet(session.log);
  BoxListPendingWrite();
  say("Brunvel has reached 5.96");
}

void SessionClose() {
  OpenSession& session = Session();
  if (session.log == nullptr) return;
  // Taken before the wait for the lock, so the list shows when the session ended and not when its
  // turn came. SessionYear changes to the year of closing.
  const std::string closing = ProcessTimeText(std::time(nullptr), SessionYear) + fmt::sprintf(" %02d", SessionSlot);
  const std::filesystem::path idPath = session.dataDirectory / kSessionIdFileName;
  {
    const FileLock shared(session.dataDirectory / kSessionLockFileName, FileLock::Wait::Block);
    // Withdrawn before the stream is closed, so that no later log text goes to a closed FILE.
    SessionLogStreamSet(nullptr);
    FileClose(session.log);
    session.log = nullptr;
    ListLineAppend(session.dataDirectory / kSessionListFileName,
                   fmt::sprintf("CLOSE %6d %s", SessionId, closing), {});

    int error = 0;
    // Read again and not remembered from the opening, as other sessions may have changed the
    // number and the queue meanwhile. The last number goes back as found; only the queue changes,
    // by this session's slot.
    if (const std::optional<std::string> text = IdFileRead(idPath, error)) {
      const SessionIdContents contents = SessionIdParse(*text);
      // A damaged queue is left for the next opening, which makes it new.
      if (contents.queueState != SessionIdContents::Queue::Damaged)
        WriteFileWhole(idPath, SessionIdText(contents.lastSessionId, SlotQueueReturn(contents.queue, SessionSlot)));
    }
    // The slot is free again only once the queue holds it.
    session.logLock.Release();
  }
}

}  // namespace brunvel
