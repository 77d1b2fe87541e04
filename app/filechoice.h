#pragma once

// What a file name chosen in a save dialog comes to before anything is written to it, the same for
// every command that saves a file.

#include <string>
#include <string_view>

namespace rowsmith {

struct ChosenFile {
    enum class State {
        cancelled, // no name, or only blanks
        busy,      // the writer of an earlier export still works on the file
        declined,  // the file exists and the user would not have it replaced
        ready,     // to be written
    };
    State state = State::cancelled;
    // The name with the extension; empty when cancelled.
    std::string path;
};

// The extension is appended unless the name ends in it exactly; a regular file that exists is
// replaced only after a Yes to the question "Replace file", and a FIFO or device is written into
// as it is, without a question.
ChosenFile chooseFile(const std::string& chosen, std::string_view extension);

} // namespace rowsmith
