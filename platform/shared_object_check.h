// Whether a shared library file is whole before the dynamic loader maps it.
// The loader maps a file as its headers describe it: a file cut short (an
// interrupted copy, a full disk during an install) is mapped beyond its end,
// and the first touch of a missing page ends the process with a bus error.
// A file of the right size with a byte changed inside its code (a bad disk
// block, a faulty copy) is mapped without complaint and crashes the process
// where its code runs: its content is compared with the checksum the
// program recorded when it was built. The checksum guards against accidental
// damage only: whoever can write the module can write the executable beside
// it, which holds the reference, so it proves nothing against an attacker.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brunvel {

// Empty when file is whole, or when it is no 64-bit ELF file of this machine
// (the loader itself refuses such a file by a message of its own, mapping
// nothing). Otherwise why it is not whole, as words that follow "it is":
// "5000 bytes long where its own headers need at least 204312". Every part
// the headers place in the file counts: the program headers and every
// segment they describe (the dynamic section among them), the section-header
// table and every section with contents. When builtChecksum (the SHA-256 as
// 64 lower-case hexadecimal digits) is given, a whole file whose content has
// another checksum, or that is no regular file, is damaged too: "not the
// file this program was built with: its SHA-256 checksum differs".
std::string SharedObjectDamage(const std::filesystem::path& file, std::string_view builtChecksum = {});

}  // namespace brunvel
