#include "core/dialogs.h"

#include <cstdio>

namespace rowsmith {

namespace {

// What a program without windows (a test of the core, a tool) shows: a message is printed, so
// that nothing fails silently, and a question or a save dialog is cancelled.
class StandardErrorDialogs final : public Dialogs {
public:
    void message(MessageIcon, const std::string& title, const std::string& text) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    SaveChoice saveFile(const SaveRequest&) override { return {}; }
    bool ask(const std::string&, const std::string&) override { return false; }
};

Dialogs* installedDialogs = nullptr;

} // namespace

Dialogs& dialogs() {
    if (installedDialogs)
        return *installedDialogs;
    static StandardErrorDialogs fallback;
    return fallback;
}

void showError(const std::string& text) {
    dialogs().message(MessageIcon::Error, "Error", text);
}

ScopedDialogs::ScopedDialogs(Dialogs& replacement) : previous_(installedDialogs) {
    installedDialogs = &replacement;
}

ScopedDialogs::~ScopedDialogs() {
    installedDialogs = previous_;
}

} // namespace rowsmith
