// The file-size signal turned into the write's error.
#include "platform/file_size_signal.h"

#include <signal.h>

namespace brunvel {

void FileSizeSignalIgnore() {
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace brunvel
