// Fit-status line 3, which every velocity run simulated at the same time
// rewrites with its progress: each read, rewrite and store under one lock.
#pragma once

#include <cstddef>
#include <string_view>

namespace brunvel {

// Sets line 3 to text.
void StatusLine3Set(std::string_view text);

// Keeps the first `keep` characters of line 3 (blank-padded) and writes tail after them.
void StatusLine3Rewrite(size_t keep, std::string_view tail);

}  // namespace brunvel
