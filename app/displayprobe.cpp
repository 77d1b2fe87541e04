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
bool xReachable() {
    if (environment("DISPLAY").empty())
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

} // namespace

std::string reachablePlatforms() {
    std::string platforms;
    if (waylandReachable())
        platforms = "wayland";
    if (xReachable())
        platforms += platforms.empty() ? "xcb" : ";xcb";
    return platforms;
}

} // namespace rowsmith
