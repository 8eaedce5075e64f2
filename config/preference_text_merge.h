// Two copies of the program on one profile share one preferences file. A copy
// that saves its preferences writes only what its user changed onto the file
// as it is now, so that it never undoes a change the other copy saved.
#pragma once

#include <string>

namespace brunvel {

// The file text to write: `ours` is what this copy would write, `opened` what
// it would have written when its user began editing, `now` the file as
// another copy left it. Lines are "key<TAB>value<TAB>..."; a key whose value
// in `ours` differs from `opened` (added, changed or dropped) is taken from
// `ours`, every other key as `now` holds it (as `ours` holds it when `now`
// lacks it), in the order of `ours` and then the keys only `now` holds. The first line and lines without a key
// (comments) are those of `ours`.
std::string PreferenceTextMerge(const std::string& ours, const std::string& opened, const std::string& now);

}  // namespace brunvel
