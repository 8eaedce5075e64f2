// The preprocessor's texts that depend only on values: the change list of the
// store question, the empty-scan question and plural nouns.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// Change kinds of the preprocessor: one bit per kind of unsaved work.
enum PreprocessorChange : uint32_t {
  kChangeUnknown = 0x1,
  kChangeJitter = 0x2,
  kChangeFringes = 0x4,
  kChangePlotScale = 0x8,
  kChangeDeletedPoints = 0x10,
  kChangeDescription = 0x20,
  kChangeScanSelection = 0x40,
  kChangeExperimentInfo = 0x80,
  kChangeRunType = 0x100,
  kChangeMeniscus = 0x200,
  kChangeCellBase = 0x400,
  kChangeFitRange = 0x800,
  kChangePlotOptions = 0x1000,
  kChangeOlderFormat = 0x2000,
  kChangeDeconvolution = 0x4000,
  kChangeConvertedToSingle = 0x8000,
  kChangeMwlRepair = 0x10000,
};

// One line per set kind in bit order, without the leading line break, and
// "\n\n" after the list; no kinds give an empty text.
std::string ChangeListText(uint32_t changes);

// The question asked for a scan of fewer than 20 points (scanNumber is the
// user's number), at most 200 characters.
std::string EmptyScanQuestionText(int scanNumber, int pointCount);

// The noun for count things: unchanged for 1, else its plural.
std::string PluralOf(const std::string& noun, int count);

}  // namespace brunvel
