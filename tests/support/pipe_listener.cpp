#include "tests/support/pipe_listener.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace brunvel::testing {

PipeListener::PipeListener(const std::filesystem::path& path) {
  listening_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address and a copy one byte short of the field keep the path terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listening_, 4) != 0) {
    ::close(listening_);
    listening_ = -1;
  }
}

PipeListener::~PipeListener() {
  if (connection_ >= 0) ::close(connection_);
  if (listening_ >= 0) ::close(listening_);
}

void PipeListener::Accept() {
  if (listening_ >= 0) connection_ = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
}

std::string PipeListener::Next() {
  pollfd waiting{connection_, POLLIN, 0};
  if (connection_ < 0 || ::poll(&waiting, 1, 1000) != 1) return "<none>";
  char buffer[4096];
  const ssize_t size = ::recv(connection_, buffer, sizeof buffer, 0);
  return size < 0 ? std::string("<none>") : std::string(buffer, static_cast<size_t>(size));
}

}  // namespace brunvel::testing
