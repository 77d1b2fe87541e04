#pragma once

#include <string>

struct xcb_connection_t;

namespace rowsmith {

// Connects to the displays that the environment names, and holds the X connection until it is
// destroyed: an X server whose last client leaves resets itself and refuses connections for a
// moment, so a probe that let go at once could make Qt's own connection fail right after.
class DisplayProbe final {
public:
    DisplayProbe();
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // The Qt platforms that can open a display, best first and separated by ";" as Qt reads a
    // list of them: "wayland" when WAYLAND_DISPLAY names a socket that accepts a connection, "xcb"
    // when DISPLAY names an X server that accepts one. Empty when neither does.
    std::string reachablePlatforms() const;

private:
    bool wayland_;
    xcb_connection_t* x_ = nullptr;
};

} // namespace rowsmith
