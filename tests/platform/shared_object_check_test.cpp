// A module file is whole only when every part its headers place in it lies
// within its size: cut copies of a real module are found, whatever the cut,
// and files of other kinds are left to the loader's own refusal. Given the
// checksum the build recorded, a module whose content differs from the one
// built is found too.
#include "platform/shared_object_check.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/module_checksums.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

std::string ModuleBytes() {
  std::ifstream in(std::filesystem::path(BRUNVEL_PROGRAM_DIRECTORY) / "libbrunvel_network_module.so", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Elf64_Ehdr HeaderOf(const std::string& bytes) {
  Elf64_Ehdr header{};
  std::memcpy(&header, bytes.data(), sizeof header);
  return header;
}

std::string WithHeader(std::string bytes, const Elf64_Ehdr& header) {
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

TEST(SharedObjectCheck, ACutOrChangedModuleIsNamedAndAWholeOneOrAnotherKindOfFileIsNot) {
  const std::string whole = ModuleBytes();
  // Recorded by the build with CMake's own SHA-256, compared by OpenSSL's.
  const std::string_view built = ModuleBuiltChecksum("libbrunvel_network_module.so");
  ASSERT_EQ(built.size(), 64u);
  EXPECT_EQ(ModuleBuiltChecksum("libbrunvel_absent_module.so"), "");
  const std::string differs = "not the file this program was built with: its SHA-256 checksum differs";
  ASSERT_GT(whole.size(), 5000u);
  const Elf64_Ehdr header = HeaderOf(whole);
  // The section-header table is the last part the linker writes: one byte
  // short of the file cuts it.
  ASSERT_EQ(header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize, whole.size());
  const std::string size = std::to_string(whole.size());

  Elf64_Ehdr farTable = header;
  farTable.e_phoff = UINT64_MAX - 8;  // an extent that wraps round when added up carelessly
  Elf64_Ehdr otherClass = header;
  otherClass.e_ident[EI_CLASS] = ELFCLASS32;
  Elf64_Ehdr otherMachine = header;
  otherMachine.e_machine = EM_RISCV;
  std::string oneBit = whole;
  oneBit[whole.size() / 2] ^= 1;

  const struct {
    const char* what;
    std::string bytes;
    std::string damage;
    std::string_view checksum = {};  // the build's, or none
  } cases[] = {
      {"the module as built", whole, ""},
      {"its first 5000 bytes", whole.substr(0, 5000), "5000 bytes long where its own headers need at least " + size},
      {"one byte short", whole.substr(0, whole.size() - 1),
       std::to_string(whole.size() - 1) + " bytes long where its own headers need at least " + size},
      {"cut inside its header", whole.substr(0, 40), "40 bytes long where its own headers need at least 64"},
      {"program headers beyond any file", WithHeader(whole, farTable),
       size + " bytes long where its own headers need at least " + std::to_string(UINT64_MAX)},
      {"a 32-bit library", WithHeader(whole, otherClass), ""},
      {"another processor's library", WithHeader(whole, otherMachine), ""},
      {"a text file", "not a library at all\n", ""},
      {"an empty file", "", ""},
      // Against the checksum the build recorded.
      {"the module as built, checked against its checksum", whole, "", built},
      {"one bit changed in its middle", oneBit, differs, built},
      {"a byte added at its end", whole + '\0', differs, built},
      {"cut: its size is told", whole.substr(0, 5000), "5000 bytes long where its own headers need at least " + size,
       built},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    const auto file = dir / "libbrunvel_network_module.so";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(SharedObjectDamage(file, c.checksum), c.damage) << c.what;
  }
  EXPECT_EQ(SharedObjectDamage(dir / "missing.so", built), "") << "the loader says a file is missing";
  // A named pipe in the module's place: refused at once, not waited on.
  const auto pipe = dir / "libbrunvel_print_module.so";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(SharedObjectDamage(pipe, built), differs);
}

}  // namespace
}  // namespace brunvel
