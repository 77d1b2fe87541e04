#include "app/application.h"
#include "app/displayprobe.h"
#include "app/endingsignals.h"
#include "app/mainwindow.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <QApplication>

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Without a display Qt would abort; say so plainly instead.
bool displayNamed() {
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    // A write beyond the file-size limit then fails like a write to a full disk, and the export
    // reports it, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!displayNamed()) {
        std::fputs("Rowsmith needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n",
                   stderr);
        return 1;
    }
    // Unless the platform is chosen, Qt gets the displays that accept a connection, a Wayland
    // compositor first, so that it neither aborts on one that does not nor runs through XWayland.
    // The probe lets go of its connection only once Qt holds its own.
    std::optional<rowsmith::DisplayProbe> probe;
    if (!isSet("QT_QPA_PLATFORM")) {
        const std::string platforms = probe.emplace().reachablePlatforms();
        if (platforms.empty()) {
            std::fputs("Rowsmith cannot open a display: neither the X server named by DISPLAY nor "
                       "the Wayland compositor named by WAYLAND_DISPLAY accepts a connection.\n",
                       stderr);
            return 1;
        }
        setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
    }
    QApplication app(argc, argv);
    probe.reset();
    rowsmith::configureApplication(app);
    rowsmith::handleEndingSignals(&app);
    rowsmith::guardExitDuringExports();
    rowsmith::MainWindow window;
    window.show();
    return QApplication::exec();
}
