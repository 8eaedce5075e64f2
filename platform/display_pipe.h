// The client end of the pipe to the companion display program (PlotMonitor):
// a local sequenced-packet socket, one text per message with its terminating
// zero byte. The program never reads from it and never waits on it: a message
// that does not fit the socket's buffer is dropped, so a stalled reader cannot
// slow a computing thread. Only a listener of the same user is accepted.
#pragma once

#include <atomic>
#include <filesystem>
#include <string_view>

namespace brunvel {

class DisplayPipe {
 public:
  DisplayPipe() = default;
  ~DisplayPipe();
  DisplayPipe(const DisplayPipe&) = delete;
  DisplayPipe& operator=(const DisplayPipe&) = delete;

  // Connects once and sends hello as the first message. 0 when connected or
  // when no listener of this user is there; -1 when connected but the hello
  // could not be sent.
  int Connect(const std::filesystem::path& socketPath, std::string_view hello);
  // Writes one message from any thread. 1 without a connection (nothing
  // written); otherwise 1 when the message was sent, 0 when it was dropped.
  int Send(std::string_view text) const;
  bool connected() const { return descriptor_.load(std::memory_order_relaxed) >= 0; }
  void Disconnect();

 private:
  std::atomic<int> descriptor_{-1};
};

// $XDG_RUNTIME_DIR/PlotMonitorPipe; the per-user configuration folder in place
// of the runtime folder when that is not set.
std::filesystem::path DisplayPipePath();

// The process's pipe. ConnectPlotMonitor is called once at start-up (socketPath
// empty: DisplayPipePath()) and sends "Brunvel v7.94 has connected to PlotMonitor".
DisplayPipe& TheDisplayPipe();
int ConnectPlotMonitor(const std::filesystem::path& socketPath = {});
int SendPlotMonitor(std::string_view text);

}  // namespace brunvel
