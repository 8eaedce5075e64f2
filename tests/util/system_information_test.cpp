/*
 * Tests what the program finds out about its host: processor, operating system and stack room.
 * Processor detection reads its registers through a replaceable source, so most cases run on
 * invented processors, and one asks the real machine. The operating system text is likewise built
 * from strings passed in before the live call is tried. The stack test measures in a thread of its
 * own, at the top and again after a recursion of known depth.
 */
#include "util/system_information.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <thread>

namespace {

// A processor described by the registers of its leaves.
struct FakeProcessor {
  std::map<uint32_t, CpuIdRegisters> leaves;
  uint64_t xcr0 = 0;
  int xgetbvCalls = 0;

  CpuIdSource Source() {
    CpuIdSource source;
    // A leaf that was not set answers with zeros, and the subleaf is ignored. Both functions point
    // back to this object, so it must outlive the source.
    source.query = [this](uint32_t leaf, uint32_t) {
      const auto it = leaves.find(leaf);
      return it == leaves.end() ? CpuIdRegisters{} : it->second;
    };
    source.extendedControlRegister0 = [this] {
      ++xgetbvCalls;
      return xcr0;
    };
    return source;
  }
};

// CPUID gives the vendor in the order EBX, EDX, ECX: "Genu", "ineI", "ntel". The text must have at
// least 12 characters.
CpuIdRegisters Vendor(const char* text) {
  CpuIdRegisters r;
  std::memcpy(&r.ebx, text, 4);
  std::memcpy(&r.edx, text + 4, 4);
  std::memcpy(&r.ecx, text + 8, 4);
  return r;
}

constexpr uint32_t kOsxsave = 1u << 27;
constexpr uint32_t kAvx = 1u << 28;

TEST(CpuIdentify, FieldsOfLeafOne) {
  FakeProcessor cpu;
  cpu.leaves[0] = Vendor("GenuineIntel");
  // In 0x00800F25 the stepping is the lowest digit, 5, then come model 2 and base family 15, with
  // 8 in the extended family bits. The expected family sets the 8 above the base: 8 * 16 + 15 =
  // 0x8F. The last register holds the MMX, SSE and SSE2 bits, the one before it SSE3.
  cpu.leaves[1] = CpuIdRegisters{0x00800F25u, 0x11u, 0x1u, (1u << 23) | (1u << 25) | (1u << 26)};
  CpuIdInfo info;
  const int32_t features = CpuIdentifyFrom(cpu.Source(), &info);
  EXPECT_STREQ(info.vendor, "GenuineIntel");
  EXPECT_EQ(info.family, 0x8F);  // base 15 with extended family 8
  EXPECT_EQ(info.model, 2);
  EXPECT_EQ(info.stepping, 5);
  EXPECT_EQ(features, CPU_MMX | CPU_SSE | CPU_SSE2 | CPU_SSE3);
  EXPECT_EQ(info.features, features);
  EXPECT_EQ(info.ebx1, 0x11u);
  EXPECT_EQ(info.checks, 31u);
  EXPECT_EQ(info.osSupport, 0u);
  EXPECT_STREQ(info.name, "Unknown");
}

TEST(CpuIdentify, ThreeDNowOnlyWithTheExtendedLeaf) {
  FakeProcessor cpu;
  cpu.leaves[0x80000001u] = CpuIdRegisters{0, 0, 0, 1u << 31};
  // This leaf reports the highest extended leaf. While that is 0x80000000 itself, the 3DNow bit in
  // the next leaf must not be believed, although it is set.
  cpu.leaves[0x80000000u] = CpuIdRegisters{0x80000000u, 0, 0, 0};
  EXPECT_EQ(CpuIdentifyFrom(cpu.Source(), nullptr) & CPU_3DNOW, 0);
  cpu.leaves[0x80000000u].eax = 0x80000008u;
  EXPECT_EQ(CpuIdentifyFrom(cpu.Source(), nullptr) & CPU_3DNOW, CPU_3DNOW);
}

TEST(CpuIdentify, AvxFamilyNeedsTheOperatingSystemAndItsPredecessors) {
  FakeProcessor cpu;
  cpu.leaves[1] = CpuIdRegisters{0, 0, kOsxsave | kAvx, 0};
  // Each level depends on the one below: without AVX2, bit 5, the AVX-512 bits count for nothing
  // even when all are set.
  cpu.leaves[7] = CpuIdRegisters{0, 0xFFFFFFFFu & ~(1u << 5), 0, 0};  // every AVX-512 bit, no AVX2
  cpu.xcr0 = 0x2;                                                     // AVX state not enabled
  EXPECT_EQ(CpuIdentifyFrom(cpu.Source(), nullptr), 0);
  // Bits 1 and 2 say that the system saves the SSE and AVX registers. The earlier 0x2 lacked bit
  // 2, so not even AVX was reported.
  cpu.xcr0 = 0x7;
  EXPECT_EQ(CpuIdentifyFrom(cpu.Source(), nullptr), CPU_AVX);
  cpu.leaves[7].ebx = 0xFFFFFFFFu;
  EXPECT_EQ(CpuIdentifyFrom(cpu.Source(), nullptr), CPU_AVX | CPU_AVX2 | CPU_AVX512F | CPU_AVX512DQ | CPU_AVX512_IFMA |
                                                        CPU_AVX512CD | CPU_AVX512BW | CPU_AVX512VL);
  // XGETBV is only asked when the processor reports OSXSAVE.
  cpu.leaves[1].ecx = kAvx;
  // Executing XGETBV without OSXSAVE raises an invalid instruction fault, so the count of calls
  // matters as well as the result.
  cpu.xgetbvCalls = 0;
  EXPECT_EQ(CpuIdentifyFrom(cpu.Source(), nullptr), 0);
  EXPECT_EQ(cpu.xgetbvCalls, 0);
}

TEST(CpuIdentify, ThisProcessorAnswers) {
  CpuIdInfo info;
  const int32_t features = CpuIdentify(&info);
  EXPECT_EQ(info.features, features);
  EXPECT_EQ(std::strlen(info.vendor) <= 12, true);
  EXPECT_GT(std::strlen(info.name), 0u);
#if defined(__x86_64__)
  EXPECT_NE(features & CPU_SSE2, 0);  // every x86-64 processor has SSE2
#endif
}

TEST(CpuNames, ByVendorFamilyAndModel) {
  const struct {
    const char* vendor;
    int family;
    int model;
    const char* name;
  } cases[] = {{"GenuineIntel", 6, 14, "Unknown"},         {"GenuineIntel", 6, 10, "INTEL Pentium-III"},
               {"GenuineIntel", 6, 5, "INTEL Pentium-II"}, {"GenuineIntel", 15, 0, "INTEL Pentium-4"},
               {"AuthenticAMD", 6, 99, "AMD Athlon"},      {"AuthenticAMD", 5, 12, "AMD K6-3"},
               {"AuthenticAMD", 5, 4, "Unknown"},          {"CyrixInstead", 3, 3, "Cyrix"},
               {"CentaurHauls", 6, 9, "Centaur"},          {"AuthenticAMD", 0x8F, 1, "Unknown"}};
  for (const auto& c : cases) {
    char name[31];
    CpuNameFromId(c.family, c.model, c.vendor, name, sizeof name);
    EXPECT_STREQ(name, c.name) << c.vendor << c.family << " " << c.model;
  }
}

TEST(OsVersionText, FromOsReleaseAndKernel) {
  // PRETTY_NAME wins over NAME, and quotes are removed if present. With neither, the kernel text
  // stands alone without brackets.
  EXPECT_EQ(OsVersionTextFrom("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Linux",
                              "6.1.0-18-amd64"),
            "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)");
  EXPECT_EQ(OsVersionTextFrom("NAME=Fedora\n", "Linux", "6.8.5"), "Fedora (Linux 6.8.5)");
  EXPECT_EQ(OsVersionTextFrom("", "Linux", "6.8.5"), "Linux 6.8.5");
  EXPECT_EQ(ArchitectureTextFrom("x86_64"), "x64");
  EXPECT_EQ(ArchitectureTextFrom("i686"), "IA32");
  EXPECT_EQ(ArchitectureTextFrom("aarch64"), "???");

  std::string os;
  std::string arch = "unchanged";
  EXPECT_EQ(WindowsVersionText(os, arch), 1);
  EXPECT_NE(os.find("Linux"), std::string::npos);
  EXPECT_NE(arch, "unchanged");
}

// Recurses with a frame of a known size and reports the room left at the bottom.
int64_t RoomAtDepth(int depth) {
  // Being volatile, the array has to be written and read, which keeps the frame at its full size.
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == 0) return StackSpaceAvailable() + frame[0];
  // Reading the frame after the call keeps it in use until the call returns, so the recursion
  // cannot be turned into a loop on one frame.
  return RoomAtDepth(depth - 1) + frame[0] - frame[0];
}

TEST(StackSpace, ShrinksAsTheStackGrows) {
  std::thread worker([] {
    const int64_t top = StackSpaceAvailable();
    EXPECT_GT(top, 64 * 1024);
    EXPECT_LT(top, int64_t{64} * 1024 * 1024 * 1024);
    const int64_t deeper = RoomAtDepth(16);
    // Depth 16 puts 17 frames of at least 4096 bytes on the stack, 69,632 in all, which is more
    // than the 65,536 required.
    EXPECT_LT(deeper, top - 16 * 4096);
    EXPECT_GT(deeper, 0);
  });
  worker.join();
}

}  // namespace
