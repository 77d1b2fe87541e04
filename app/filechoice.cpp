/*
 * Turns a name typed in a save dialog into a ChosenFile. A blank name cancels, the extension is
 * appended, a file still being written is busy, and an existing regular file needs the user's Yes.
 */
#include "app/filechoice.h"

#include "core/dialogs.h"
#include "engine/filesink.h"

namespace rowsmith {

namespace {

bool isBlank(const std::string& text) {
    // Only spaces count as blanks, and an empty name is blank too.
    return text.find_first_not_of(' ') == std::string::npos;
}

bool mayWrite(const std::string& path) {
    if (targetKind(path) != TargetKind::ExistingFile)
        return true;
    return dialogs().ask("Replace file", path + " already exists.\nDo you want to replace it?");
}

} // namespace

ChosenFile chooseFile(const std::string& chosen, std::string_view extension) {
    if (isBlank(chosen))
        return {};
    std::string path = chosen;
    if (!path.ends_with(extension))
        path += extension;
    // Asked before anything looks at the file, which would wait for that storage too.
    if (fileWriterPending(path))
        return {ChosenFile::State::busy, path};
    if (!mayWrite(path))
        return {ChosenFile::State::declined, path};
    return {ChosenFile::State::ready, path};
}

} // namespace rowsmith
