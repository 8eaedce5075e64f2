// The fixed-width text tables that name the developer options, the labels of
// their numeric parameters and the debug outputs of a fitting set-up.
#pragma once

#include <cstdint>

#include "core/data/text/core_texts.h"
#include "core/data/text/fixed_text.h"

namespace DeveloperOptionInfo {

inline constexpr int32_t kDeveloperOptions = CORETEXTS::kDeveloperOptions;  // 35
inline constexpr int32_t kDebugOutputs = 30;

// Row n (1..35) of the option captions: the table CORETEXTS::DEVELOPEROPTIONTEXTS
// blank-padded to 90 characters; blank outside 1..35.
brunvel::FixedText<90> DEVELOPEROPTION_CAPTIONS(int32_t n);

// Row n (1..35): the ";"-separated labels of the parameters option n uses;
// blank for every option but 25 and 28, and outside 1..35.
brunvel::FixedText<90> DEVELOPEROPTION_PARAMLABELS(int32_t n);

// Row n (1..30) of the debug-output captions; blank outside 1..30.
brunvel::FixedText<80> DEBUGOUTPUT_CAPTIONS(int32_t n);

}  // namespace DeveloperOptionInfo
