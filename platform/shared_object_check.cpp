// The ELF header, its program headers and its section headers are read with
// pread and every extent they give is compared with the file's size; nothing
// is mapped, so a file cut anywhere is read safely. The checksum is computed
// by OpenSSL over the same descriptor, read in blocks.
#include "platform/shared_object_check.h"

#include <elf.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace brunvel {

namespace {

#if defined(__x86_64__)
constexpr Elf64_Half kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kThisMachine = EM_AARCH64;
#else
#error "the machine code of this processor's shared libraries is not known here"
#endif
constexpr unsigned char kThisByteOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// The end of a part that begins at offset and spans count entries of size
// bytes, saturated so that no header value can wrap it round.
uint64_t PartEnd(uint64_t offset, uint64_t count, uint64_t size) {
  constexpr uint64_t kBeyondAnyFile = UINT64_MAX;
  if (size != 0 && count > kBeyondAnyFile / size) return kBeyondAnyFile;
  const uint64_t length = count * size;
  return offset > kBeyondAnyFile - length ? kBeyondAnyFile : offset + length;
}

bool ReadAt(int descriptor, void* into, size_t length, uint64_t offset) {
  auto* bytes = static_cast<char*>(into);
  while (length > 0) {
    const ssize_t got = ::pread(descriptor, bytes, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    length -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

// A table of count entries of type Entry at offset, when it lies in the file.
template <typename Entry>
std::vector<Entry> TableRead(int descriptor, uint64_t offset, uint64_t count, uint64_t fileSize) {
  if (PartEnd(offset, count, sizeof(Entry)) > fileSize) return {};
  std::vector<Entry> table(count);
  if (!ReadAt(descriptor, table.data(), count * sizeof(Entry), offset)) return {};
  return table;
}

// How many bytes the file must have for every part its headers place in it;
// 0 when it is not an ELF file this check knows (left to the loader).
uint64_t BytesNeeded(int descriptor, uint64_t fileSize) {
  Elf64_Ehdr header{};
  const size_t present = static_cast<size_t>(std::min<uint64_t>(fileSize, sizeof header));
  if (!ReadAt(descriptor, &header, present, 0)) return 0;
  if (present < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return 0;
  if (present < sizeof header) return sizeof header;  // cut inside its own header
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != kThisByteOrder ||
      header.e_machine != kThisMachine)
    return 0;
  uint64_t needed = sizeof header;
  // Entries of another size than this machine's are left to the loader,
  // which refuses them; only their table's extent is checked here.
  needed = std::max(needed, PartEnd(header.e_phoff, header.e_phnum, header.e_phentsize));
  if (header.e_shoff != 0) needed = std::max(needed, PartEnd(header.e_shoff, header.e_shnum, header.e_shentsize));
  if (needed > fileSize) return needed;
  if (header.e_phentsize == sizeof(Elf64_Phdr)) {
    for (const Elf64_Phdr& segment : TableRead<Elf64_Phdr>(descriptor, header.e_phoff, header.e_phnum, fileSize))
      needed = std::max(needed, PartEnd(segment.p_offset, 1, segment.p_filesz));
  }
  if (header.e_shoff != 0 && header.e_shentsize == sizeof(Elf64_Shdr)) {
    for (const Elf64_Shdr& section : TableRead<Elf64_Shdr>(descriptor, header.e_shoff, header.e_shnum, fileSize))
      if (section.sh_type != SHT_NOBITS) needed = std::max(needed, PartEnd(section.sh_offset, 1, section.sh_size));
  }
  return needed;
}

// The SHA-256 of the whole file as 64 lower-case hexadecimal digits; empty
// when it cannot be read.
std::string ContentChecksum(int descriptor) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (digest == nullptr || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) return {};
  std::vector<char> block(1 << 16);
  for (uint64_t offset = 0;;) {
    const ssize_t got = ::pread(descriptor, block.data(), block.size(), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {};
    if (got == 0) break;
    if (EVP_DigestUpdate(digest.get(), block.data(), static_cast<size_t>(got)) != 1) return {};
    offset += static_cast<uint64_t>(got);
  }
  unsigned char value[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(digest.get(), value, &length) != 1) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += kDigits[value[i] >> 4];
    text += kDigits[value[i] & 0xF];
  }
  return text;
}

std::string Damage(int descriptor, std::string_view builtChecksum) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return {};
  const bool regular = S_ISREG(status.st_mode);
  const uint64_t size = regular ? static_cast<uint64_t>(status.st_size) : 0;
  const uint64_t needed = regular ? BytesNeeded(descriptor, size) : 0;
  if (needed > size)
    return std::to_string(size) + " bytes long where its own headers need at least " + std::to_string(needed);
  if (!builtChecksum.empty() && (!regular || ContentChecksum(descriptor) != builtChecksum))
    return "not the file this program was built with: its SHA-256 checksum differs";
  return {};
}

}  // namespace

std::string SharedObjectDamage(const std::filesystem::path& file, std::string_view builtChecksum) {
  // Without blocking: a named pipe put in the module's place is refused, not waited on.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return {};  // the loader says why it cannot open it
  std::string damage = Damage(descriptor, builtChecksum);
  ::close(descriptor);
  return damage;
}

}  // namespace brunvel
