// The Quorbin analysis's input from its window's state, and its run.
#include "screens/analysis/quorbin_job_builder.h"

#include "core/data/records/run_info.h"

namespace brunvel {

QuorbinJobInput QuorbinJobBuild(const QuorbinWindowState& state) {
  const QuorbinBoxValues boxes = QuorbinBoxesRead(state.boxes);
  QuorbinJobInput input;
  input.offset = boxes.y0;
  input.settings = std::make_shared<const CellDataJobSettings>(state.settings);
  QUORBIN::QuorbinAnalyzeArgs& args = input.args;
  args.read = 1;
  args.writeFiles = state.writeFiles ? 1 : 0;
  args.path = state.cellDataPath;
  args.outputFolder = QuorbinOutputFolder(state.cellDataPath);
  args.scanMask = state.scanMask;
  args.offsetGiven = boxes.y0Given ? 1 : 0;
  args.quadratics = state.quadratics ? 1 : 0;
  args.errorBars = state.errorBars ? 1 : 0;
  args.windowSize = boxes.points;
  args.nMer = boxes.nMer;
  args.range = boxes.range;
  args.sigma1Given = boxes.sigma1Given ? 1 : 0;
  args.sigma1 = boxes.sigma1;
  args.mask12 = QuorbinButtonMask(state.curves12);
  args.mask3 = QuorbinButtonMask(state.curves3);
  args.logPlot = state.logPlot ? 1 : 0;
  args.min12 = boxes.min12, args.max12 = boxes.max12, args.min3 = boxes.min3, args.max3 = boxes.max3;
  args.colours = kQuorbinColours;
  args.cScale = boxes.cScale;
  return input;
}

QUORBIN::QuorbinAnalyzeArgs QuorbinJobRun(const QuorbinJobInput& input) {
  RUNINFO::YOFFSET(1) = input.offset;
  QUORBIN::QuorbinAnalyzeArgs args = input.args;
  QUORBIN::QUORBIN_ANALYZE(args, RunDataJob(input.settings));
  return args;
}

}  // namespace brunvel
