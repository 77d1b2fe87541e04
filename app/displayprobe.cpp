#include "app/displayprobe.h"

#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace rowsmith {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// WAYLAND_DISPLAY is a socket's path, or its name in XDG_RUNTIME_DIR.
std::string waylandSocketPath() {
    const std::string display = environment("WAYLAND_DISPLAY");
    if (display.empty() || display.front() == '/')
        return display;
    const std::string runtimeFolder = environment("XDG_RUNTIME_DIR");
    return runtimeFolder.empty() ? std::string() : runtimeFolder + "/" + display;
}

bool waylandReachable() {
    const std::string path = waylandSocketPath();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Connects as Qt's X platform does, so that a refused authorisation counts as unreachable too.
// Null when DISPLAY is unset or the server does not accept the connection.
xcb_connection_t* connectToX() {
    if (environment("DISPLAY").empty())
        return nullptr;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0)
        return connection;
    xcb_disconnect(connection);
    return nullptr;
}

} // namespace

DisplayProbe::DisplayProbe() : wayland_(waylandReachable()), x_(connectToX()) {}

DisplayProbe::~DisplayProbe() {
    if (x_)
        xcb_disconnect(x_);
}

std::string DisplayProbe::reachablePlatforms() const {
    std::string platforms;
    if (wayland_)
        platforms = "wayland";
    if (x_)
        platforms += platforms.empty() ? "xcb" : ";xcb";
    return platforms;
}

} // namespace rowsmith
