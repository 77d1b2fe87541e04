#!/usr/bin/env bash
# Runs the real rowsmith binary with Qt's accessibility bridge on and checks through the AT-SPI
# bus what a screen reader finds: the window's role, the names and labels of its controls, and
# the numbers in the names after a row is added by key and the first one deleted.
# Usage: atspi_test.sh ROWSMITH_BINARY   (run under xvfb-run and dbus-run-session)
set -euo pipefail
source "$(dirname "$0")/xsession.sh"

# Without a desktop that asks for it, Qt leaves the bridge off.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_rowsmith "$1"
/usr/bin/python3 "$xsession_dir/atspi_check.py" "$rowsmith_window"
close_rowsmith
echo "AT-SPI test passed"
