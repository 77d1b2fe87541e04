#pragma once

// rowsmith-generate: the export of a table description without a window, to standard output or a
// file, with the progress on a terminal and a status that says how the run ended.

namespace rowsmith {

// Runs the program with its arguments and returns its exit status: 0 when the rows are written,
// 1 when the run failed, 2 when the command line or the description is wrong. A signal that ends
// the run (SIGINT, SIGTERM, SIGHUP, and SIGPIPE when the reader of standard output goes away)
// ends the process by that signal instead, once the export is cancelled and cleaned up.
int runGenerate(int argc, char** argv);

} // namespace rowsmith
