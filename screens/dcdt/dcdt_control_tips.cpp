// The dc/dt screen's control tips.
#include "screens/dcdt/dcdt_control_tips.h"

namespace brunvel {

// Maps a control's id to its tip text. One range of ids is tested first, then a switch picks the
// text; five controls (1003, 2965, 3695, 3703 and 4810) also look at the state, so their tips can
// change while the screen is open. Nothing is kept between calls, so the caller has to ask again
// after the state changes. An id without a text yields an empty string.
std::string DcdtControlTip(int id, const DcdtTipState& state) {
  // Both ends count, so the 20 ids from 3018 to 3037 share this text. The test runs before the
  // switch: a case label added for an id in this range would never be reached.
  if (id >= 3018 && id <= 3037) return "Colors correspond to the points on the plot at different speeds.";
  switch (id) {
    case 1:
      return "Store the entries on the screen and exit to the main menu.\nYour entries are recorded in the control file "
             "for later use.";
    case 2:
      return "Abandon any changes to the control parameters and exit to the main menu.\nNothing will be stored.";
    case 1003:
      // A chosen file wins whether or not the list is empty. Its description is returned as it
      // stands, so an empty one reads the same as no tip.
      if (state.fileChosen) return state.fileDescription;
      // Reached only with no file chosen. A filled list leads to the advice to pick from it, an
      // empty one falls on to the advice to choose a folder first; a default DcdtTipState gets the
      // latter.
      if (!state.fileListEmpty)
        return "Choose one of the run files from the drop-down list by clicking the triangle to the right\r\nor use the "
               "Browse button to select a file from another folder";
      // The two hints for this control break lines with \r\n where the other fixed tips use \n, so
      // whatever displays the tips has to take both.
      return "You have to choose an experiment folder before run files will appear in the list.\r\nChoose an "
             "experiment folder by opening an existing control file, or creating a new one.";
    case 1216:
      return "Click here to locate an existing cell data (.abr) file to load.";
    case 1385:
      return "Open a window to view or change the viscosity ratio (viscosity\nof your buffer relative to that of water "
             "at 20° C), density,\nor partial specific volume (v-bar). These can be set in the\npreprocessor's "
             "\"Experiment information\" function, or you can\nchange the values for a single analysis here.";
    case 2950:
      return "Click once to reload the control file last used for dc/dt.\nThis will fill in the parameters on the "
             "screen.";
    case 2954:
    case 2956:
      return "Use Ctrl-Z to undo the zoom; use Ctrl-Y to redo it.\nThese apply to the \"active\" window (the one you "
             "just zoomed).\nClick in a window to make it active.";
    case 2957:
      return "To adjust the offset to dc/dt, click here, move the mouse cursor\ninto the dc/dt (left) window, hold down "
             "the left mouse button,\ndrag the line to the desired offset, then release the left mouse button.\nThe "
             "numeric value will appear in the \"dc/dt zero at\" window at the bottom.";
    case 2959:
      return "This shows the value of the offset to dc/dt that\nyou selected using the \"dc/dt zero adjust\" button.";
    case 2961:
    case 2962:
      // The wording is plural because it serves both ids; giving one of them its own case would
      // need it reworded.
      return "These show the range of s* that you selected\nusing the \"Range for averages\" button.";
    case 2963:
      return "Select the points to be used to compute the weight averages for non-interacting and interacting "
             "species.\nChoose a range that eliminates the noisy points near the meniscus and base.\nThe averages "
             "appear in the box to the right.";
    case 2965:
      // Once averages are shown the tip shrinks to a label for the figures; before that it tells
      // what will appear and that a range has to be chosen first.
      if (state.averagesShown) return "The weight-average sedimentation coefficient and loading concentration";
      return "When a range for averages has been chosen,\nthe number-, weight-, z- and z+1- average sedimentation "
             "coefficients\nfor non-interacting and interacting species will appear here";
    case 2966:
      return "Click here to write the results of applying dc/dt to your cell data.\nThe reports appear in one (normal) "
             "or two (WDA) text files.";
    case 2967:
      // The formula is plain text and is not evaluated here, so it has to be kept in step by hand
      // with the code that sets the default spacing.
      return "Allows you to choose your own spacing for the s* grid;\nthe default is "
             "(1/(w²t(nScans)*tSed))*ln(7.3/Rm)/n.\nThe number of points, n, is set in Preferences,\nand tSed is "
             "the harmonic mean for first scan pair.";
    case 2968:
      return "Shows the maximum value for s* for the grid selected;\npoints are spaced at ds. The number of points is "
             "set in Preferences.";
    case 2969:
      return "Process the scan data as dc/dt vs s* and g(s*) vs s*\n(or s*·g(s*) vs ln(s*), if \"Log\" is "
             "chosen).";
    case 2970:
      return "Wide distribution analysis (WDA):\nProcess the scan data as s*·g(s*) vs ln(s*) at selected radii.";
    case 2971:
      return "User-selected parameter for smoothing the scans in WDA. The number of\nscans corresponding to the "
             "percentage is shown in the \"Smoothing Scans\" window.";
    case 2972:
      // The rule in numbers: 20 percent of 40 selected scans gives 8. Nothing is computed here.
      return "The number of scans corresponding to the user-selected percent.\nThis is just the percent × the "
             "number of selected scans or points.";
    case 3002:
      return "Click here to show a list of recent control files last used for dc/dt.";
    case 3012:
      return "The maximum molar mass is calculated from the difference in w²*t between\nthe scan pairs used to "
             "approximate dc/dt, using the rule of thumb\n\n(75 * (w²t(1) + w²t(nScans))/(speed in kRPM "
             "× (w²t(nScans)-w²t(1)))";
    case 3013:
    case 3014:
      return "These are the values of w²t for the minimum and\nmaximum scans that were chosen for the plots.";
    case 3188:
      return "Toggle error bars on/off";
    case 3203:
      return "For WDA, interpolate the average concentrations and w2t onto an equally-spaced ln(s*) grid.\nReload the "
             "scans (by selecting the data file) after changing this setting to have it take effect.";
    case 3313:
      return "Use this button to generate a \"package\", which is a zip file\ncontaining your control file and the scan "
             "data.\nIf you are having trouble with dc/dt, Brunvel's developers\nmay ask you to send a package so they "
             "can debug the problem.";
    case 3399:
      return "Changes the right-hand plot to g(s*) vs s*";
    case 3400:
      return "Changes the right-hand plot to s*·g(s*) vs ln(s*)";
    case 3695:
      // WDA forms no scan pairs, so its text speaks of individual scans, while the dc/dt text
      // speaks of pairs and names the left window.
      if (state.doWide)
        return "Successive clicks of this button will show s*·gHat,g(s*) for\nindividual scans (colored), average "
               "of all scans\n (black), or both.";
      return "Successive clicks of this button will show dc/dt for\nindividual scan pairs (colored), average of all "
             "scan\npairs (black), or both in the left plot window.";
    case 3699:
      return "When the \"Flotation\" box checked, the signs of s* and the order of scans are reversed.";
    case 3703:
      if (state.doWide) return "Successive clicks of this button\nwill show gHat(s*), g(s*), or both.";
      return "Successive clicks of this button\nwill show gHat(s*), g(s*), or both\nin the right plot window.";
    case 4403:
      return "Add a radial point by clicking upper arrow,\nor delete a point by clicking lower arrow.\nThe first button "
             "depressed (smallest radius) is\nthe radius that will be removed.";
    case 4810:
      // With the tree disabled the tip points to Browse and tells how to bring the tree back;
      // otherwise it explains the folder layout from which the data files are listed.
      if (state.treeDisabled)
        return "The experiment tree has been disabled by user preference.\nYou must browse for centrifuge and cell data "
               "files, using 'Browse...'.\nTo restore the experiment tree, uncheck 'Disable experiment tree' in "
               "Preferences / Preprocessor";
      return "Selects the directory which contains the experimental data of interest.\nThe directory contains date "
             "directories, each date directory contains time directories,\nand a time directory holds one or more cell "
             "data (.abr) files, which are the preprocessed scans.\n\nUse Browse to select data files (.abr) that are "
             "NOT descendents of the selected experiment folder.\nThe data files below the experiment folder can be "
             "chosen from the dropdown list.";
    case 4851:
      return "Save a screen shot.\n";
    case 5554:
      return "Plot comparison graphs\nusing the report library.";
    default:
      // Empty stands for "no tip" and is not an error, so a control added to the screen without a
      // case here simply stays without one.
      return std::string();
  }
}

}  // namespace brunvel
