// What the program runs on: the operating system's version text, the processor
// architecture and the processor's identification, kept in HostInfo at
// start-up for the program identification line; and the stack room left to the
// calling thread, for traces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The processor identification as CPUID reports it.
struct CpuIdInfo {
  char vendor[13] = {};  // leaf 0 EBX, EDX, ECX: "GenuineIntel"
  char name[31] = {};    // CpuNameFromId of family, model and vendor
  int32_t family = 0;    // leaf 1 EAX bits 8-11; with 15 there, the extended family above it
  int32_t model = 0;     // leaf 1 EAX bits 4-7
  int32_t stepping = 0;  // leaf 1 EAX bits 0-3
  int32_t features = 0;  // CpuFeature bits
  uint32_t edx1 = 0;     // leaf 1 registers as read
  uint32_t ebx1 = 0;
  uint32_t ecx1 = 0;
  uint32_t osSupport = 0;  // always 0
  uint32_t checks = 0;     // always 31
};

enum CpuFeature : int32_t {
  CPU_MMX = 1 << 0,
  CPU_SSE = 1 << 1,
  CPU_SSE2 = 1 << 2,
  CPU_SSE3 = 1 << 3,
  CPU_3DNOW = 1 << 4,
  CPU_AVX = 1 << 5,  // also needs the operating system to save the AVX state
  CPU_AVX2 = 1 << 6,
  CPU_AVX512F = 1 << 7,
  CPU_AVX512DQ = 1 << 8,
  CPU_AVX512_IFMA = 1 << 9,
  CPU_AVX512CD = 1 << 10,
  CPU_AVX512BW = 1 << 11,
  CPU_AVX512VL = 1 << 12,
};

// The process-wide host description, filled at start-up before any worker
// thread exists and read-only afterwards.
struct HostInfoRecord {
  std::string osText;        // WindowsVersionText
  std::string archText;      // "x64", "IA32" or "???"
  std::string platformText;  // "unk platform"
  CpuIdInfo cpu;
};
inline HostInfoRecord HostInfo;

// The operating system's version text, "<distribution> (<kernel> <release>)"
// such as "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)", and the
// architecture text. Returns 1.
int WindowsVersionText(std::string& osText, std::string& archText);

// The parts of WindowsVersionText, from the os-release file's contents and the
// kernel's uname fields.
std::string OsVersionTextFrom(const std::string& osReleaseContents, const std::string& kernelName,
                              const std::string& kernelRelease);
std::string ArchitectureTextFrom(const std::string& machine);

// One CPUID query: the registers of leaf (and subleaf), all zero when the
// processor has no such leaf.
struct CpuIdRegisters {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};
struct CpuIdSource {
  std::function<CpuIdRegisters(uint32_t leaf, uint32_t subleaf)> query;
  std::function<uint64_t()> extendedControlRegister0;  // XGETBV(0); only asked when OSXSAVE is reported
};

// Queries this processor; when info is given, clears and fills it. Returns the
// feature bits.
int32_t CpuIdentify(CpuIdInfo* info);
int32_t CpuIdentifyFrom(const CpuIdSource& source, CpuIdInfo* info);

// The processor's name by vendor, family and model; "Unknown" when not known.
void CpuNameFromId(int32_t family, int32_t model, const char* vendor, char* name, int nameSize);

// Bytes of stack left to the calling thread below its current position, less
// the guard area kept against overflow.
int64_t StackSpaceAvailable();
