// The store's check for a control file changed on disk since the screen had it.
#include "screens/control/control_file_on_disk.h"

#include <filesystem>
#include <system_error>

#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_read.h"

namespace brunvel {

void ControlFileSeenTake(ControlFileSeen& seen, const std::string& path) {
  seen.path = path;
  seen.text = ReadFileWhole(path);
}

StoreOverAnswer StoreOverAsk(const ControlFileSeen& seen, const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return StoreOverAnswer::kStore;
  // What the screen last read or stored there; nothing when that read failed,
  // and then no change can be told from it.
  const bool ours = seen.path == path && seen.text;
  // Compared by content: two stores within one tick of the file clock leave
  // the same time stamp, and a file written whole is a new inode every time.
  if (ours && ReadFileWhole(path) == seen.text) return StoreOverAnswer::kStore;
  ChoiceRequest box;
  box.caption = "Store the control file";
  box.texts = {ours ? "The control file\n" + path +
                          "\nhas been changed since this screen read or stored it (by another copy of Brunvel or "
                          "another program)."
                    : "The control file\n" + path + "\nalready exists, and this screen did not read it.",
               "\"Reread\" reads the file as it is now into the screen, in place of what the screen shows; "
               "\"Store anyway\" replaces the file with what the screen shows."};
  box.buttons = {"Go back", "Reread", "Store anyway"};
  switch (CoreChoice(box).button) {
    case 1: return StoreOverAnswer::kReread;
    case 2: return StoreOverAnswer::kStore;
    default: return StoreOverAnswer::kCancel;
  }
}

}  // namespace brunvel
