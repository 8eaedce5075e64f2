// Operating-system, architecture and processor identification on Linux.
#include "util/system_information.h"
#include "core/data/services/whole_file_read.h"

#include <pthread.h>
#include <sys/utsname.h>

#include <cstring>
#include <sstream>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// The value of key in os-release text (KEY=value or KEY="value").
std::string OsReleaseValue(const std::string& contents, const std::string& key) {
  // Scans from the top and returns the value of the first line that starts with the key and "="; a
  // missing key and an empty value both give an empty string. A matching pair of outer quotes is
  // removed, so NAME="Debian" gives Debian, while backslash escapes inside the value stay as
  // written.
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);) {
    // The comparison is anchored at the line start and includes the "=", so asking for NAME
    // matches neither "PRETTY_NAME=..." nor "NAMES=...". A line shorter than the key simply
    // compares unequal.
    if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
    std::string value = line.substr(key.size() + 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return {};
}

// A failed read becomes an empty string, which WindowsVersionText takes as the signal to try the
// next path.
std::string FileContents(const char* path) { return brunvel::ReadFileWhole(path).value_or(std::string()); }

bool Bit(uint32_t word, int bit) { return ((word >> bit) & 1u) != 0; }

// On other processor families both functions answer zero, so CpuIdentifyFrom ends with an empty
// vendor, no feature bits and the name "Unknown".
CpuIdSource ThisProcessor() {
  CpuIdSource source;
#if defined(__x86_64__) || defined(__i386__)
  source.query = [](uint32_t leaf, uint32_t subleaf) {
    CpuIdRegisters r;
    // __get_cpuid_count checks the highest leaf of the leaf's range and leaves zeros beyond it.
    if (__get_cpuid_count(leaf, subleaf, &r.eax, &r.ebx, &r.ecx, &r.edx) == 0) r = CpuIdRegisters{};
    return r;
  };
  // XGETBV raises an invalid-opcode fault unless the operating system has enabled it, so callers
  // must see the OSXSAVE bit (leaf 1 ECX bit 27) first. The 64-bit value arrives split over EDX
  // (high) and EAX (low).
  source.extendedControlRegister0 = [] {
    uint32_t low = 0;
    uint32_t high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
  };
#else
  source.query = [](uint32_t, uint32_t) { return CpuIdRegisters{}; };
  source.extendedControlRegister0 = [] { return uint64_t{0}; };
#endif
  return source;
}

// One row of the name table; the model range includes both ends, and modelHigh is ignored when
// modelLow is -1.
struct CpuName {
  const char* vendor;
  int family;
  int modelLow;  // -1: any model
  int modelHigh;
  const char* name;
};

// CpuNameFromId takes the first row that fits. Models in a gap between rows, such as AuthenticAMD
// family 5 model 4, stay "Unknown".
const CpuName kCpuNames[] = {
    {"AuthenticAMD", 4, -1, -1, "AMD Am486"},
    {"AuthenticAMD", 5, 0, 3, "AMD K5"},
    {"AuthenticAMD", 5, 6, 7, "AMD K6"},
    {"AuthenticAMD", 5, 8, 8, "AMD K6-2"},
    {"AuthenticAMD", 5, 9, 15, "AMD K6-3"},
    {"AuthenticAMD", 6, -1, -1, "AMD Athlon"},
    {"GenuineIntel", 4, 0, 1, "INTEL 486DX"},
    {"GenuineIntel", 4, 2, 2, "INTEL 486SX"},
    {"GenuineIntel", 4, 3, 3, "INTEL 486DX2"},
    {"GenuineIntel", 4, 4, 4, "INTEL 486SL"},
    {"GenuineIntel", 4, 5, 5, "INTEL 486SX2"},
    {"GenuineIntel", 4, 7, 7, "INTEL 486DX2E"},
    {"GenuineIntel", 4, 8, 8, "INTEL 486DX4"},
    {"GenuineIntel", 5, 1, 3, "INTEL Pentium"},
    {"GenuineIntel", 5, 4, 4, "INTEL Pentium-MMX"},
    {"GenuineIntel", 6, 1, 1, "INTEL Pentium-Pro"},
    {"GenuineIntel", 6, 3, 3, "INTEL Pentium-II"},
    {"GenuineIntel", 6, 5, 5, "INTEL Pentium-II"},
    {"GenuineIntel", 6, 6, 6, "INTEL Celeron"},
    {"GenuineIntel", 6, 7, 8, "INTEL Pentium-III"},
    {"GenuineIntel", 6, 10, 10, "INTEL Pentium-III"},
    {"GenuineIntel", 15, 0, 0, "INTEL Pentium-4"},
};

}  // namespace

// PRETTY_NAME is preferred, then NAME; with neither, the kernel text stands alone without
// brackets. An empty kernelRelease leaves no trailing blank, so empty contents with "Linux" and ""
// give just "Linux".
std::string OsVersionTextFrom(const std::string& osReleaseContents, const std::string& kernelName,
                              const std::string& kernelRelease) {
  std::string distribution = OsReleaseValue(osReleaseContents, "PRETTY_NAME");
  if (distribution.empty()) distribution = OsReleaseValue(osReleaseContents, "NAME");
  const std::string kernel = kernelRelease.empty() ? kernelName : kernelName + " " + kernelRelease;
  return distribution.empty() ? kernel : distribution + " (" + kernel + ")";
}

std::string ArchitectureTextFrom(const std::string& machine) {
  if (machine == "x86_64") return "x64";
  if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0) return "IA32";
  return "???";
}

// /usr/lib/os-release is read only when the copy in /etc is absent or empty, the order os-release
// prescribes.
int WindowsVersionText(std::string& osText, std::string& archText) {
  std::string release = FileContents("/etc/os-release");
  if (release.empty()) release = FileContents("/usr/lib/os-release");
  utsname names{};
  if (uname(&names) != 0) {
    // Without the kernel's answer the architecture text stays as it was.
    osText = OsVersionTextFrom(release, "Linux", "");
    return 1;
  }
  osText = OsVersionTextFrom(release, names.sysname, names.release);
  archText = ArchitectureTextFrom(names.machine);
  return 1;
}

int32_t CpuIdentify(CpuIdInfo* info) { return CpuIdentifyFrom(ThisProcessor(), info); }

// Works on whatever registers the source supplies, so it can run without touching the real
// processor. The feature bits are gathered first and returned even when info is null.
int32_t CpuIdentifyFrom(const CpuIdSource& source, CpuIdInfo* info) {
  const CpuIdRegisters leaf0 = source.query(0, 0);
  // The twelve vendor letters fill bytes 0 to 11 in the register order EBX, EDX, ECX; byte 12
  // stays zero from the initialiser and ends the string.
  char vendor[13] = {};
  std::memcpy(vendor, &leaf0.ebx, 4);
  std::memcpy(vendor + 4, &leaf0.edx, 4);
  std::memcpy(vendor + 8, &leaf0.ecx, 4);

  const CpuIdRegisters leaf1 = source.query(1, 0);
  int32_t features = 0;
  if (Bit(leaf1.edx, 23)) features |= CPU_MMX;
  if (Bit(leaf1.edx, 25)) features |= CPU_SSE;
  if (Bit(leaf1.edx, 26)) features |= CPU_SSE2;
  if (Bit(leaf1.ecx, 0)) features |= CPU_SSE3;

  // Leaf 0x80000000 reports the highest extended leaf. The 3DNow bit is trusted only if leaf
  // 0x80000001 lies within that range.
  const uint32_t highestExtended = source.query(0x80000000u, 0).eax;
  if (highestExtended >= 0x80000001u && Bit(source.query(0x80000001u, 0).edx, 31)) features |= CPU_3DNOW;

  // AVX needs the processor's support (bit 28), OSXSAVE (bit 27) and the
  // operating system saving the SSE and AVX state (XCR0 bits 1 and 2).
  if (Bit(leaf1.ecx, 27) && Bit(leaf1.ecx, 28) && (source.extendedControlRegister0() & 0x6u) == 0x6u) {
    features |= CPU_AVX;
    // Leaf 7 is consulted only inside this branch: without the saved AVX state, AVX2 is not
    // reported even if the processor has it.
    const uint32_t ebx7 = source.query(7, 0).ebx;
    if (Bit(ebx7, 5)) {
      features |= CPU_AVX2;
      const struct {
        int bit;
        int32_t flag;
      } avx512[] = {{16, CPU_AVX512F},  {17, CPU_AVX512DQ}, {21, CPU_AVX512_IFMA},
                    {28, CPU_AVX512CD}, {30, CPU_AVX512BW}, {31, CPU_AVX512VL}};
      for (const auto& a : avx512) {
        if (Bit(ebx7, a.bit)) features |= a.flag;
      }
    }
  }

  if (info != nullptr) {
    *info = CpuIdInfo{};
    std::memcpy(info->vendor, vendor, sizeof vendor);
    const int32_t baseFamily = static_cast<int32_t>((leaf1.eax >> 8) & 0xF);
    info->family = baseFamily == 15 ? 15 + static_cast<int32_t>(((leaf1.eax >> 20) & 0xFF) << 4) : baseFamily;
    info->model = static_cast<int32_t>((leaf1.eax >> 4) & 0xF);
    info->stepping = static_cast<int32_t>(leaf1.eax & 0xF);
    info->features = features;
    info->edx1 = leaf1.edx;
    info->ebx1 = leaf1.ebx;
    info->ecx1 = leaf1.ecx;
    info->osSupport = 0;
    info->checks = 31;
    // Must come after family, model and vendor are stored, since it reads them. For example,
    // GenuineIntel with leaf 1 EAX 0x673 splits into family 6, model 7, stepping 3 and is named
    // "INTEL Pentium-III".
    CpuNameFromId(info->family, info->model, info->vendor, info->name, sizeof info->name);
  }
  return features;
}

// Cyrix and Centaur are recognised by vendor alone; other vendors need a table row that fits
// family and model.
void CpuNameFromId(int32_t family, int32_t model, const char* vendor, char* name, int nameSize) {
  const char* found = "Unknown";
  if (std::strncmp(vendor, "CyrixInstead", 12) == 0) {
    found = "Cyrix";
  } else if (std::strncmp(vendor, "CentaurHauls", 12) == 0) {
    found = "Centaur";
  } else {
    for (const CpuName& entry : kCpuNames) {
      if (std::strncmp(vendor, entry.vendor, 12) == 0 && family == entry.family &&
          (entry.modelLow < 0 || (model >= entry.modelLow && model <= entry.modelHigh))) {
        found = entry.name;
        break;
      }
    }
  }
  // Copies at most nameSize - 1 characters and sets the end itself, because strncpy leaves a
  // longer name unterminated. With nameSize 0 or less, name is not touched.
  if (nameSize > 0) {
    std::strncpy(name, found, static_cast<size_t>(nameSize - 1));
    name[nameSize - 1] = '\0';
  }
}

int64_t StackSpaceAvailable() {
  pthread_attr_t attributes;
  // A result of 0 also stands for "could not be determined".
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  size_t guard = 0;
  pthread_attr_getstack(&attributes, &low, &size);
  pthread_attr_getguardsize(&attributes, &guard);
  pthread_attr_destroy(&attributes);
  // The stack grows downwards, so the room left is the distance from this frame to the lowest
  // stack address. With low 0x10000, the frame at 0x50000 and a guard of 4096 bytes, that is
  // 262144 - 4096 = 258048.
  const auto here = reinterpret_cast<intptr_t>(__builtin_frame_address(0));
  return static_cast<int64_t>(here - reinterpret_cast<intptr_t>(low)) - static_cast<int64_t>(guard);
}
