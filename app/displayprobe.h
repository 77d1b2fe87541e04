#pragma once

#include <string>

namespace rowsmith {

// The Qt platforms that can open a display now, best first and separated by ";" as Qt reads a
// list of them: "wayland" when WAYLAND_DISPLAY names a socket that accepts a connection, "xcb"
// when DISPLAY names an X server that accepts one. Empty when neither does.
std::string reachablePlatforms();

} // namespace rowsmith
