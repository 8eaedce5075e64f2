// The synthetic-boundary settings of one data set without widgets: what the
// dialog is filled with, and how a confirmed choice changes the control data.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "files/control/control_file_record.h"
#include "models/model_record.h"

namespace brunvel {

// What the synthetic-boundary dialog edits for one data set.
struct SyntheticBoundaryChoice {
  bool simulation = false;
  bool sbOn = false;
  bool perCell = false;  // every data set has its own ratios
  bool firstCell = false;
  int cell = 0;
  bool fromScan = false, fromScanFile = false, fromConcFile = false;
  // The user's number of the initial scan; unset when the typed text is no whole number,
  // or when the data set's scan index cannot be turned into a number.
  std::optional<int> scanNumber;
  std::string scanText;  // the text typed, for the refusal message
  std::string initPath;
  int components = 0;
  std::array<double, kControlComponents> ratio{}, ratioLo{}, ratioHi{}, ratioFStatCL{};
  std::array<bool, kControlComponents> ratioFromFit{}, ratioHeld{};
  std::array<std::string, kControlComponents> rowLabel;
};

// The dialog's fields for data set `cell`: the ratios of the data set itself
// when every data set has its own, else those of the first; every ratio held
// when simulating, and component 1's always.
SyntheticBoundaryChoice SyntheticBoundaryChoiceFill(const ControlFileRecord& record, const ModelRecord& model,
                                                    int cell);

// A whole decimal number, blanks around it allowed; nothing for any other text.
std::optional<int> ScanNumberParse(const std::string& text);

// Stores a confirmed choice in the control data: the source, the path, the
// ratios, the shared-ratios flag and the read-only marks of the loading
// concentrations (component 1's becomes 1.0 under a synthetic boundary).
// A scan that is not a whole number or not in the data set's run is refused:
// the returned message is shown and the record is left exactly as it was.
std::optional<std::string> SyntheticBoundaryApply(ControlFileRecord& record, const ModelRecord& model, int cell,
                                                  const SyntheticBoundaryChoice& choice);

// The ratios of the choice, their limits, levels and held flags, into data set
// `cell` for the first `components` components; best-fit marks stay.
void SynBndyFracStore(ControlFileRecord& record, int cell, const SyntheticBoundaryChoice& choice, int components);

}  // namespace brunvel
