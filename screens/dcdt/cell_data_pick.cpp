// Refusing a picked path before the cell data reader meets it.
#include "screens/dcdt/cell_data_pick.h"

#include <filesystem>

#include "util/text_helpers.h"

namespace brunvel {

// Turns a picked path into a refusal message by testing first for a folder and then for the
// control file extension; any other path gives an empty string.
std::string CellDataPickRefusal(const std::string& path) {
  namespace fs = std::filesystem;
  // With an error_code, is_directory returns false instead of throwing when the path cannot be
  // queried, so the extension test still runs.
  std::error_code error;
  if (fs::is_directory(path, error)) return path + " is a folder, not a cell data file: choose a cell data file in it.";
  std::string extension = fs::path(path).extension().string();
  StringToLower(extension);
  if (extension == ".dbc")
    return path +
           " is a dc/dt control file, not a cell data file.\n\nA dc/dt control file is opened with \"Last\" (the "
           "newest one) or from the list of recent dc/dt control files beside it; a dc/dt control file imported "
           "from a package is put on that list.";
  return {};
}

}  // namespace brunvel
