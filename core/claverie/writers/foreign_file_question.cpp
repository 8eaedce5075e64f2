// The running simulation's question about a file it did not write.
#include "core/claverie/writers/foreign_file_question.h"

#include "core/data/services/prompt_services.h"

namespace brunvel {

// Anything but button 0, the "Overwrite" that stands first in the list, counts as a refusal, so
// the result is true only on that one choice. The order of the buttons and the comparison with 0
// belong together: swapping the labels alone would turn "Stop" into consent.
bool ForeignFileReplaceAsked(const std::string& path) {
  ChoiceRequest request;
  request.caption = "Writing simulation output";
  request.texts = {"The simulation would write\n" + path +
                       "\nover a file that it did not write (a file of yours, or one changed since a simulation "
                       "wrote it). What do you want to do?",
                   "\"Overwrite\" will replace that file with the simulated one.",
                   "\n\"Stop\" will stop the simulation and remove the files it has made new so far; that file "
                   "stays as it is. Files it has already written over with your agreement are not put back: they "
                   "keep the simulated data."};
  request.buttons = {"Overwrite", "Stop"};
  return CoreChoice(request).button == 0;
}

}  // namespace brunvel
