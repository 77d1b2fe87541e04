#!/usr/bin/env bash
# Starts the real rowsmith binary at three times the scale on a 1280 x 1024 X screen, where its
# window is larger than the screen: the window's top-left corner must lie on the screen, so that
# the toolbar and the fields below it can be reached.
# Usage: window_placement.sh ROWSMITH_BINARY   (run under xvfb-run with a 1280x1024 screen)
set -euo pipefail
source "$(dirname "$0")/xsession.sh"

screen=$(xdotool getdisplaygeometry)
[ "$screen" = "1280 1024" ] || fail "the screen is $screen, expected 1280 1024"
start_rowsmith env QT_SCALE_FACTOR=3 "$1"
# Sets X and Y, the window's top-left corner in screen pixels.
eval "$(xdotool getwindowgeometry --shell "$rowsmith_window")"
[[ ${X-} =~ ^-?[0-9]+$ && ${Y-} =~ ^-?[0-9]+$ ]] || fail "no position read for the window"
((X >= 0 && Y >= 0 && X < 1280 && Y < 1024)) ||
    fail "the window's top-left corner is at ($X, $Y), off the 1280 x 1024 screen"
close_rowsmith
echo "window placement test passed: top-left corner at ($X, $Y) at scale 3"
