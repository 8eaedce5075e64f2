// Whether a shared library file is whole before the dynamic loader maps it.
// The loader maps a file as its headers describe it: a file cut short (an
// interrupted copy, a full disk during an install) is mapped beyond its end,
// and the first touch of a missing page ends the process with a bus error.
#pragma once

#include <filesystem>
#include <string>

namespace brunvel {

// Empty when file is whole, or when it is no 64-bit ELF file of this machine
// (the loader itself refuses such a file by a message of its own, mapping
// nothing). Otherwise why it is not whole, as words that follow "it is":
// "5000 bytes long where its own headers need at least 204312". Every part
// the headers place in the file counts: the program headers and every
// segment they describe (the dynamic section among them), the section-header
// table and every section with contents.
std::string SharedObjectDamage(const std::filesystem::path& file);

}  // namespace brunvel
