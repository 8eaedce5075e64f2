// Under a file-size limit (ulimit -f) the system stops a write that would make
// a file larger than the limit by sending SIGXFSZ, which ends the program at
// once: no message, and the temporary file of a whole-file write left beside
// the old file. Ignored, the signal becomes the write's error EFBIG, which
// every writer reports as it reports a full disk.
#pragma once

namespace brunvel {

// Called once at start-up, before any file is written.
void FileSizeSignalIgnore();

}  // namespace brunvel
