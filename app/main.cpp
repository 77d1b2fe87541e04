#include "app/application.h"
#include "app/endingsignals.h"
#include "app/mainwindow.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <QApplication>

namespace {

// Without a display Qt would abort; say so plainly instead.
bool displayAvailable() {
    const auto has = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return has("QT_QPA_PLATFORM") || has("DISPLAY") || has("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    // A write beyond the file-size limit then fails like a write to a full disk, and the export
    // reports it, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!displayAvailable()) {
        std::fputs("Rowsmith needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    rowsmith::configureApplication(app);
    rowsmith::handleEndingSignals(&app);
    rowsmith::MainWindow window;
    window.show();
    return QApplication::exec();
}
