// How many times longer the tests' time bounds are under ThreadSanitizer,
// which runs the program several times slower: a bound on how soon the
// program reacts holds for the program, not for its slowest build.
#pragma once

namespace brunvel::testing {

#if defined(__SANITIZE_THREAD__)
inline constexpr int kRaceDetectorSlowdown = 10;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr int kRaceDetectorSlowdown = 10;
#else
inline constexpr int kRaceDetectorSlowdown = 1;
#endif
#else
inline constexpr int kRaceDetectorSlowdown = 1;
#endif

}  // namespace brunvel::testing
