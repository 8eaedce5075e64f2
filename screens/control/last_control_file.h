// The control file stored last since the program started, with its analysis
// letter: what "Last" reloads before it looks at the recent list.
#pragma once

#include <string>

namespace brunvel {

struct LastControlFile {
  std::string path;         // empty until a control file is stored
  char analysisLetter = 0;  // the stored file's analysis letter
};

// The program's one record; the interface thread alone reads and writes it.
LastControlFile& TheLastControlFile();

}  // namespace brunvel
