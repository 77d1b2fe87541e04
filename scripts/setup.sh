# Shared set-up of scripts/run and scripts/test: installs the Debian packages that are missing,
# then configures and builds. Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the program needs; qt6-wayland runs it natively in a Wayland session.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-wayland libpng-dev libxcb1-dev
    fonts-liberation2)
# What the test suite needs on top: GoogleTest, a real MariaDB server, libxml2, an X server for
# the end-to-end run and the tools that drive and photograph it, a session bus with the
# accessibility bus and its Python client, Debian's packaging tools and package checker, and
# setfacl for the tests of files that keep their access lists when they are replaced, and the
# file systems that exports meet (exFAT and a FUSE folder through FUSE drivers), and a JSON Schema
# validator for the schema of table descriptions.
TEST_PACKAGES=(libgtest-dev mariadb-server mariadb-client libxml2-dev libxml2-utils xvfb xauth
    x11-utils xdotool xclip imagemagick python3 dbus-daemon at-spi2-core python3-pyatspi dpkg-dev
    appstream desktop-file-utils file acl lintian exfatprogs exfat-fuse bindfs python3-jsonschema)
# What scripts/fuzz needs on top of the build packages: clang with libFuzzer and the sanitizer
# runtimes, and libxml2 for reading the XML back.
FUZZ_PACKAGES=(clang libclang-rt-14-dev libxml2-dev)

install_missing_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# configure_and_build BUILD_DIR [CMAKE_ARGS...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}
