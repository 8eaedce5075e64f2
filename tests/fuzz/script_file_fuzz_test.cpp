// The script-file reader's fuzz entry over mutated scripts. Scripts are
// written by people, not by the program: the seeds are laid out as the help
// shows them.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

TEST(ScriptFileFuzz, MutatedScriptsNeverBreakTheReader) {
  testing::FuzzOverSeeds("script_file",
                         {"Brunvel script 1\r\n// fit two runs\r\nMENU fit\r\nLOAD \"Exp1\\run 1.abc\"  // first\r\n"
                          "MODIFY s(1) = 4.5\r\nFIT\r\nscript has finished\r\n",
                          "  Brunvel script 2 extra\nLOAD ../other.abc\n\nFIT\n"},
                         ScriptFileFuzzOne, 800);
}

}  // namespace
}  // namespace brunvel
