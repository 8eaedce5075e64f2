// The rules of new cell data file names: composition, refusals, and a folder
// probe that never writes at the target.
#include "screens/preprocessor/cell_file_name_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// Checks the text rules for file names: composing a name from parts, expanding a braced group of
// choices, refusing a bad name with a message, and replacing a wavelength ending. Most cases are
// plain text in and text out; the refusal test also needs a real folder, whose path appears in one
// expected message. In composing, the separator is dropped when the prefix is empty, and the extra
// text can take the suffix's place.
TEST(CellFileNameRules, ComposesPrefixSuffixExtraAndExtension) {
  EXPECT_EQ(CellFileNameCompose("20261214", "_", "bsa", "", "abr"), "20261214_bsa.abr");
  EXPECT_EQ(CellFileNameCompose("", "_", "bsa", "", "abr"), "bsa.abr");
  EXPECT_EQ(CellFileNameCompose("20261214", "_", "", "report", "txt"), "20261214_report.txt");
}

// Text outside the braces is repeated in each name, and spaces around a choice are trimmed. A name
// without braces gives itself.
TEST(CellFileNameRules, AlternativesGiveOneNamePerChoice) {
  using Names = std::vector<std::string>;
  const struct {
    const char* name;
    Names expected;
  } cases[] = {
      {"run_cell2_{ WDA | WDA-avg }.txt", {"run_cell2_WDA.txt", "run_cell2_WDA-avg.txt"}},
      {"a{x||y}.txt", {"ax.txt", "ay.txt"}},  // a run of bars is one separator
      {"a{x| |y}.txt", {"ax.txt"}},           // an empty choice after the first ends the list
      {"a{|x}.txt", {"a.txt", "ax.txt"}},     // an empty first choice is a name
      {"plain.txt", {"plain.txt"}},
  };
  for (const auto& k : cases) EXPECT_EQ(CellFileNameAlternatives(k.name), k.expected) << k.name;
  std::string many = "f{";
  // Well over the cap: of the 1200 choices, 999 names are kept.
  for (int i = 0; i < 1200; ++i) many += std::to_string(i) + "|";
  EXPECT_EQ(CellFileNameAlternatives(many + "}").size(), 999u);
}

TEST(CellFileNameRules, RefusesBadNamesAndNeverWritesAtTheTarget) {
  testing::TempDir dir;
  const std::string folder = dir.path().string();
  // An empty message means that the name is accepted. The null character is added as a char
  // because a literal holding it would end there when turned into a string.
  const std::vector<std::tuple<std::string, std::string>> cases = {
      {"", "The file name is missing"},
      {".abr", "The file name is missing"},
      {"a?b.abr", "File names cannot contain any of the characters \\ / : * ? \" < >"},
      {std::string("a\tb.abr"), "File names cannot contain any of the characters \\ / : * ? \" < >"},
      {std::string("a") + '\0' + "b.abr", "File names cannot contain any of the characters \\ / : * ? \" < >"},
      {"run.txt", "The file type (extension) must be .abr"},
      {"a|b.abr", "Invalid file name; cannot contain any of the characters <>:\"/|\\"},
      {std::string(300, 'x') + ".abr", "Complete path \"" + folder + "/" + std::string(300, 'x') +
                                           ".abr\" is too long.\nShorten either directory or filename."},
      {"good.abr", ""},
  };
  for (const auto& [name, message] : cases) EXPECT_EQ(CellFileNameProblem(folder, name, "abr"), message) << name;
  // Even the accepted name must leave no file behind, and the folder must end up as empty as it
  // began.
  EXPECT_FALSE(std::filesystem::exists(dir / "good.abr"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// An ending is replaced when it has three digits before the unit, with or without a decimal part;
// after "_28nm" or "_1000nm" the new one is appended. Wavelengths are written to one decimal with
// a trailing zero dropped, so 280.0 gives "280" and 230.26 gives "230.3".
TEST(CellFileNameRules, WavelengthSuffixReplacesItsOwnEndingOnly) {
  const struct {
    const char* remembered;
    double wavelength;
    const char* offered;
  } cases[] = {
      {"abc_260nm", 280.0, "abc_280nm"},     {"abc_260.5nm", 280.0, "abc_280nm"},
      {"abc_1000nm", 280.0, "abc_1000nm_280nm"},  // four digits are not its own ending
      {"", 280.5, "_280.5nm"},                {"run", 1000.0, "run_1000nm"},
      {"x_28nm", 230.26, "x_28nm_230.3nm"},
  };
  for (const auto& c : cases) EXPECT_EQ(WavelengthSuffixApply(c.remembered, c.wavelength), c.offered) << c.remembered;
}

}  // namespace
}  // namespace brunvel
