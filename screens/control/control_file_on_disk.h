// What the control screen last read from or wrote to its control file, so that
// a store can tell a file someone else has changed since (another copy of the
// program, an editor) from the one the screen holds, and asks before it
// writes over that change.
#pragma once

#include <optional>
#include <string>

namespace brunvel {

struct ControlFileSeen {
  std::string path;                 // the file the screen read or stored last; empty for none
  std::optional<std::string> text;  // its bytes then
};

// Notes the bytes of the file at path as the screen's own from now on.
void ControlFileSeenTake(ControlFileSeen& seen, const std::string& path);

enum class StoreOverAnswer {
  kStore,   // nothing stands in the way, or the user chose to store anyway
  kReread,  // the file as it is now is to be read into the screen instead
  kCancel,  // neither: the screen stays as it is
};

// Before a store writes path: nothing is asked when no file stands there or
// it still holds what the screen read or stored last. Otherwise the user is
// asked, the file named: go back, reread it, or store anyway.
StoreOverAnswer StoreOverAsk(const ControlFileSeen& seen, const std::string& path);

}  // namespace brunvel
