#!/usr/bin/env bash
# Starts the real rowsmith binary where no display accepts a connection: an X display without a
# server, a Wayland socket that does not exist, or both. It must print one line on the standard
# error stream and exit with status 1, where Qt alone would abort. Then, with the platform left to
# the program, it must open its window on the X server that runs this script.
# Usage: no_display.sh ROWSMITH_BINARY   (run under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
binary=$1
runtime=$(mktemp -d)
x_display=$DISPLAY
trap 'rm -rf "$runtime"' EXIT

# A display number with no socket behind it.
number=7919
while [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((number + 1))
done

for setting in "DISPLAY=:$number" "WAYLAND_DISPLAY=wayland-gone" \
    "DISPLAY=:$number WAYLAND_DISPLAY=$runtime/wayland-gone"; do
    status=0
    # shellcheck disable=SC2086 # the setting is one or two assignments
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" $setting \
        timeout 20 "$binary" >"$runtime/out" 2>"$runtime/err" || status=$?
    [ "$status" -eq 1 ] || fail "$setting: exit status $status, expected 1"
    [ ! -s "$runtime/out" ] || fail "$setting: wrote to the standard output"
    [ "$(wc -l <"$runtime/err")" -eq 1 ] ||
        fail "$setting: expected one line on the standard error stream, got: $(cat "$runtime/err")"
    echo "$setting: $(cat "$runtime/err")"
done

rm -rf "$runtime"
trap - EXIT
DISPLAY=$x_display
start_rowsmith env -u QT_QPA_PLATFORM "$binary"
close_rowsmith
echo "with a reachable X server and no platform chosen the window opens"
