// The cell data files of an experiment, listed for the dc/dt and Quorbin
// screens from the experiment's own flags, over temporary folders laid out as
// the instrument and the preprocessor leave them.
#include "config/cell_data_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

TEST(CellDataListing, AnExperimentListsTheCellDataFilesWhereItsLayoutKeepsThem) {
  struct Case {
    const char* layout;
    std::vector<const char*> files;  // under the experiment folder
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"a run folder: the file beside its scans", {"121526/080000/00001.RA1", "121526/080000/eq.abr"}, {"eq.abr"}},
      {"two runs", {"121526/080000/a.abr", "121626/093000/b.abr"}, {"a.abr", "b.abr"}},
      {"loose files", {"eq.abr", "notes.txt"}, {"eq.abr"}},
      {"scans loose beside a run folder", {"00001.RA1", "121526/080000/eq.abr"}, {"eq.abr"}},
      // Both: the files of the folder itself, as the folder tree's choice gives them.
      {"loose files beside a run folder", {"121526/080000/run.abr", "loose.abr"}, {"loose.abr"}},
      {"scans without a cell data file", {"121526/080000/00001.RA1"}, {"(no files found)"}},
      {"an empty folder", {}, {"(no files found)"}},
  };
  const RunFileFilter filter(2, thePreferences.abrFileNamePattern);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    testing::TempDir dir;
    const fs::path experiment = dir / "experiment";
    fs::create_directories(experiment);
    for (const char* file : c.files) {
      fs::create_directories((experiment / file).parent_path());
      std::ofstream(experiment / file) << "x";
    }
    RunFileList list;
    CellDataFilesList(experiment.string(), CellDataFolderFlags(experiment.string()), filter, list);
    std::vector<std::string> texts;
    for (const RunFileListEntry& entry : list) {
      texts.push_back(entry.text);
      // A listed file's record names the folder it lies in; the notice has none.
      EXPECT_EQ(entry.record == nullptr, entry.text == "(no files found)");
      if (entry.record) EXPECT_TRUE(fs::exists(fs::path(entry.record->directory) / entry.text)) << entry.text;
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, c.listed);
  }
}

}  // namespace
}  // namespace brunvel
