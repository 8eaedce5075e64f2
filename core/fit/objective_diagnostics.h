// The thread and stack situation of the objective, traced before its loop over
// runs ("Loc A") and at the start of every run ("Loc B").
#pragma once

#include <cstdint>

// Traces the situation of the calling thread and, with GNLOG, writes the same
// text to the text fit log as one line of 199 characters. run 0 gives the
// "Loc A" line of the fit thread, run > 0 the "Loc B" line of a loop thread;
// the processor count shown is the one read by the latest "Loc A" line. The
// text is built only while the trace or the text fit log shows it.
void ObjectiveThreadsTrace(int32_t run);
