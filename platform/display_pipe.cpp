// AF_UNIX SOCK_SEQPACKET keeps each text one message, as the original named
// pipe in message mode did; sends never block and never raise SIGPIPE.
#include "platform/display_pipe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fmt/printf.h>

#include "platform/paths.h"
#include "util/program_texts.h"

namespace brunvel {

namespace {

// The listener must run as this user: trace lines carry paths and values.
bool PeerIsThisUser(int descriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // For a client socket the kernel reports the credentials the listener had when it called listen.
  // If they cannot be had, the peer counts as another user.
  if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return peer.uid == ::getuid();
}

}  // namespace

DisplayPipe::~DisplayPipe() { Disconnect(); }

// Any earlier connection is closed first, so a failed attempt leaves the pipe unconnected.
int DisplayPipe::Connect(const std::filesystem::path& socketPath, std::string_view hello) {
  Disconnect();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socketPath.string();
  // The path must leave room for its terminating zero, which the copy below includes.
  if (path.empty() || path.size() >= sizeof address.sun_path) return 0;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  // Non-blocking from the start, so that connect fails at once on a full queue instead of waiting.
  const int descriptor = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descriptor < 0) return 0;
  // A listener whose queue is full counts as absent: the program does not wait.
  if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(descriptor);
    return 0;
  }
  if (!PeerIsThisUser(descriptor)) {
    std::fputs("PlotMonitorPipe is served by another user; trace lines are not sent.\n", stdout);
    ::close(descriptor);
    return 0;
  }
  // Published only after the peer check, so that no other thread can send to a listener not yet
  // accepted.
  descriptor_.store(descriptor, std::memory_order_relaxed);
  // When the hello fails the connection stays open, and later texts are still tried.
  return Send(hello) == 1 ? 0 : -1;
}

int DisplayPipe::Send(std::string_view text) const {
  const int descriptor = descriptor_.load(std::memory_order_relaxed);
  if (descriptor < 0) return 1;
  static const char kZero = '\0';
  // Two parts in one call make one message, which adds the zero byte without copying the text. The
  // const_casts are needed because iovec holds plain pointers, though sendmsg only reads them.
  iovec parts[2] = {{const_cast<char*>(text.data()), text.size()}, {const_cast<char*>(&kZero), 1}};
  msghdr message{};
  message.msg_iov = parts;
  message.msg_iovlen = 2;
  const ssize_t sent = ::sendmsg(descriptor, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
  // The count includes the zero: a text of 5 bytes must report 6. An error, -1, gives 0.
  return sent == static_cast<ssize_t>(text.size() + 1) ? 1 : 0;
}

void DisplayPipe::Disconnect() {
  // The exchange hands the descriptor to one caller only, so a second Disconnect finds -1 and
  // closes nothing.
  const int descriptor = descriptor_.exchange(-1);
  if (descriptor >= 0) ::close(descriptor);
}

std::filesystem::path DisplayPipePath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative runtime folder is passed over like an unset one. If the fallback is empty too, the
  // empty path makes Connect return 0 without trying.
  const std::filesystem::path folder =
      runtime != nullptr && runtime[0] == '/' ? std::filesystem::path(runtime) : UserConfigDirectory();
  return folder.empty() ? folder : folder / "PlotMonitorPipe";
}

DisplayPipe& TheDisplayPipe() {
  static DisplayPipe pipe;
  return pipe;
}

int ConnectPlotMonitor(const std::filesystem::path& socketPath) {
  const std::string hello = fmt::sprintf("Brunvel %s has connected to PlotMonitor", VersionNumberText(0));
  return TheDisplayPipe().Connect(socketPath.empty() ? DisplayPipePath() : socketPath, hello);
}

int SendPlotMonitor(std::string_view text) { return TheDisplayPipe().Send(text); }

}  // namespace brunvel
