// The preprocessor's corrections of the run it holds: placements, the jitter
// adjustment, integral-fringe removal, point deletion, the sample/reference
// combination and the blank sets of an equilibrium run.
#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/printf.h>

#include "core/data/services/prompt_services.h"
#include "files/blank_scans.h"
#include "screens/preprocessor/fringe_matching.h"
#include "screens/preprocessor/jitter_adjust.h"
#include "screens/preprocessor/point_deletion.h"
#include "screens/preprocessor/preprocessor_engine.h"
#include "screens/preprocessor/reference_subtract.h"

namespace brunvel {

bool PreprocessorEngine::PlacementDragStore(PlacementKind kind, float press, float release) {
  CellScanData2* run = CurrentRun();
  if (run == nullptr) return false;
  // The mark goes into the current run at the speed stage shown; without a run nothing is stored.
  const bool swapped = PlacementDragEnd(run->cellInfo, kind, speedIndex, press, release);
  // The jitter and fringe radii change the data only when applied.
  if (kind != PlacementKind::Jitter && kind != PlacementKind::Fringe) changes |= PlacementChange(kind);
  return swapped;
}

bool PreprocessorEngine::PlacementTypedStore(PlacementBox box, const std::string& text) {
  CellScanData2* run = CurrentRun();
  if (run == nullptr) return false;
  // Started the wrong way round so that the first point sets both. Without points they stay so,
  // and any typed number is refused while an empty text still clears the mark.
  float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
  for (const ScanRecord& scan : run->scans)
    for (const ScanColumn& column : scan.columns)
      for (const ScanPoint& point : column.points) {
        lowest = std::min(lowest, point.radius);
        highest = std::max(highest, point.radius);
      }
  const TypedPlacement typed = TypedPlacementRead(box, text, run->cellInfo, speedIndex, lowest, highest);
  if (!typed.refusal.empty()) {
    CoreMessageShow(PromptIcon::Warning, typed.refusal);
    return false;
  }
  const float radius = typed.radius;
  // Emptying the fringe radius while a removal is in effect undoes it first.
  if (box == PlacementBox::Fringe && radius < 0.0f && fringesAdjusted) FringeSubtractToggle();
  // This comes after the undoing of a fringe removal, so the radius is still in place while
  // FringeSubtractToggle runs.
  changes |= PlacementTyped(run->cellInfo, box, speedIndex, radius);
  // The other mark is cleared by storing -1 through the same function, which also gives the change
  // bit for it.
  if (typed.outOfOrder) changes |= PlacementTyped(run->cellInfo, *typed.outOfOrder, speedIndex, -1.0f);
  return true;
}

bool PreprocessorEngine::JitterAdjustApply() {
  CellScanData2* run = CurrentRun();
  // When the adjustment fails, the change bits and plot ranges stay as they are.
  if (run == nullptr || !JitterAdjust(*run, speedIndex, jitterPoints)) return false;
  changes |= kChangeJitter;
  plotRanges = PlotRangesCompute();
  editedLimits = plotRanges;
  return true;
}

bool PreprocessorEngine::FringeSubtractToggle() {
  CellScanData2* run = CurrentRun();
  if (run == nullptr) return false;
  if (fringesAdjusted) {
    // Undoing puts back the counts saved when the removal was applied; it does not compute them
    // from the radius, which may have changed since.
    FringeCountsRestore(*run, fringesBeforeMatch_);
    fringesAdjusted = false;
  } else {
    if (view_ != nullptr) view_->ValuesTake();
    // Copied before the match and kept only when it succeeds. A failed match returns with
    // fringesAdjusted still false and the earlier saved counts untouched.
    FringeCounts before = FringeCountsOf(*run);
    if (!FringeJumpsMatch(*run, speedIndex)) return false;
    fringesBeforeMatch_ = std::move(before);
    fringesAdjusted = true;
  }
  changes |= kChangeFringes;
  plotRanges = PlotRangesCompute();
  editedLimits = plotRanges;
  return true;
}

bool PreprocessorEngine::PointToggle(int scan, int column, int point) {
  CellScanData2* run = CurrentRun();
  if (run == nullptr) return false;
  // PointMarkToggle gives false both for a restored point and for one that does not exist;
  // comparing the count tells them apart, so a click on nothing is not recorded as a change.
  const int before = run->cellInfo.nDeletedScanPoints;
  const bool deleted = PointMarkToggle(*run, scan, column, point);
  if (deleted || run->cellInfo.nDeletedScanPoints != before) changes |= kChangeDeletedPoints;
  return deleted;
}

bool PreprocessorEngine::SampleReferenceSubtract() {
  if (runs_[0] == nullptr || runs_[1] == nullptr) return false;
  // A mismatch ends the command with its message before either run is altered.
  if (const std::optional<std::string> mismatch = SampleReferenceMismatch(*runs_[0], *runs_[1])) {
    CoreMessageShow(PromptIcon::None, *mismatch);
    return false;
  }
  if (view_ != nullptr) view_->ProgressShow("Sample - reference scans", runs_[0]->ScanCount());
  SampleReferenceCombine(*runs_[0], *runs_[1], [this] {
    if (view_ != nullptr) view_->ProgressStep();
  });
  if (view_ != nullptr) view_->ProgressHide();
  // The reference is let go only after the combination, which still reads it.
  SlotRunSet(1, nullptr);
  currentSlot_ = 0;
  referenceReading = false;
  // The fringe counts saved earlier belong to the sample before the combination, so they must not
  // be restored into the combined run.
  fringesAdjusted = false;
  changes |= kChangeUnknown;
  plotRanges = PlotRangesCompute();
  editedLimits = plotRanges;
  return true;
}

void PreprocessorEngine::ReferenceReadingSet(bool on) {
  if (runs_[0] == nullptr || BlankReading()) return;
  referenceReading = on;
  currentSlot_ = on ? 1 : 0;
  // The sample's source is saved here so that SlotReadFinish can put it back once the reference
  // has been read. Switching off drops the saved source without restoring it.
  if (on) referenceSource_ = SourceSave(); else referenceSource_.reset();
}

PreprocessorEngine::DataSource PreprocessorEngine::SourceSave() const {
  // The values are matched to the members of DataSource by position, so the order must follow its
  // declaration. A member added there has to be added both here and in SourceRestore.
  return DataSource{currentSet, changes, runTypeChosen, speedIndex, description, plotRanges, editedLimits, runTime};
}

void PreprocessorEngine::SourceRestore(const DataSource& saved) {
  currentSet = saved.set;
  changes = saved.changes;
  runTypeChosen = saved.runTypeChosen;
  speedIndex = saved.speedIndex;
  description = saved.description;
  plotRanges = saved.plotRanges;
  editedLimits = saved.editedLimits;
  runTime = saved.runTime;
}

bool PreprocessorEngine::SlotShow(int slot) {
  // The slot cannot be changed while a reference or a blank is being read, as the read ends in the
  // slot chosen for it.
  if (slot < 0 || slot > 1 || runs_[slot] == nullptr || referenceReading || BlankReading()) return false;
  currentSlot_ = slot;
  plotRanges = PlotRangesCompute();
  editedLimits = plotRanges;
  return true;
}

bool PreprocessorEngine::BlankReadingStart() {
  CellScanData2* run = runs_[0].get();
  // Blanks belong only to an equilibrium run in slot 0, and one reading of a blank must end before
  // the next begins.
  if (run == nullptr || (run->cellInfo.flags & kCellEquilibrium) == 0 || BlankReading() || currentSlot_ != 0)
    return false;
  if (run->blankInfo.nBlankSets >= BlankInfo::kMaxBlankSets) {
    CoreMessageShow(PromptIcon::Warning,
                    fmt::sprintf("You already have %d blank sets for this data;\nno more can be added.\n\n"
                                 "To see which blanks you already have, mouse over \"Info\" above.\n\n"
                                 "You can remove all the blanks using \"Remove all\" below.",
                                 static_cast<int>(run->blankInfo.nBlankSets)));
    return false;
  }
  // Saved before the reading can replace the set, so that both finishing and cancelling return to
  // the run being prepared.
  blankSource_ = SourceSave();
  currentSlot_ = 1;
  return true;
}

void PreprocessorEngine::BlankReadingCancel() {
  if (!blankSource_) return;
  // Copied first, because the reset on the next line destroys the saved source.
  const DataSource saved = *blankSource_;
  blankSource_.reset();
  currentSlot_ = 0;
  SourceRestore(saved);
}

// Ends a read in one of three ways: a blank is attached to the run in slot 0, a reference stays in
// slot 1 beside the sample, or a new sample in slot 0 drives out the old reference. The saved
// blank source is tested first because a blank is read into slot 1 too.
void PreprocessorEngine::SlotReadFinish() {
  if (blankSource_) {
    // A run read as a blank brings no blank sets of its own. It stays in
    // slot 1 when it is not attached (refused or No); when it held data scans
    // of an equilibrium run, the user learns that its blanks went.
    CellScanData2* blank = runs_[1].get();
    const bool dataScans =
        blank != nullptr && (blank->cellInfo.flags & kCellEquilibrium) != 0 && blank->blankInfo.nDataScans > 0;
    // Done after dataScans has been worked out and before the attachment, which thus sees a blank
    // without sets of its own.
    if (blank != nullptr) blank->blankInfo.nBlankSets = 0;
    const bool attached = blank != nullptr && BlankAttach(*runs_[0], *blank);
    // Called whether or not the blank was attached: it ends the blank reading, returns to slot 0
    // and restores the source.
    BlankReadingCancel();
    if (!attached && dataScans)
      CoreMessageShow(PromptIcon::Information,
                      "Blanks were removed from the run file containing the data scans.\nTo get back the old blanks, "
                      "uncheck \"Equilibrium run\" and read the data scan run file again,\nor read the centrifuge or "
                      "run file containing the original blank scans.");
    if (attached) {
      SlotRunSet(1, nullptr);
      // Must follow BlankReadingCancel, which puts back the saved change bits and would wipe out
      // this one. The ranges are recomputed after it for the same reason.
      changes |= kChangeUnknown;
      plotRanges = PlotRangesCompute();
      editedLimits = plotRanges;
    }
    return;
  }
  if (currentSlot_ == 1) {
    // Sample and reference loaded, the reference shown; the sample's source
    // and unsaved work stay those of the run being prepared.
    referenceReading = false;
    // This also brings back the sample's plot ranges, so they are computed anew below for the
    // reference, which is the run shown.
    if (referenceSource_) SourceRestore(*referenceSource_);
    referenceSource_.reset();
    plotRanges = PlotRangesCompute();
    editedLimits = plotRanges;
    return;
  }
  SlotRunSet(1, nullptr);  // a new sample: an old reference goes
  // The saved fringe counts belong to the previous sample; with the flag left set, the next toggle
  // would restore them into the new one.
  fringesAdjusted = false;
}

bool PreprocessorEngine::BlanksRemove() {
  CellScanData2* run = runs_[0].get();
  if (run == nullptr || currentSlot_ != 0) return false;
  const bool removed = BlanksRemoveAll(*run);
  // Only an actual removal counts as a change of the data. The run type and the rescaling below
  // follow in either case, so the plot-scale bit is set even when there was no blank to remove.
  if (removed) changes |= kChangeUnknown;
  RunTypeSet(true);
  Rescale();
  return removed;
}

}  // namespace brunvel
