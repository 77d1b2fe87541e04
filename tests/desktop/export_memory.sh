#!/usr/bin/env bash
# Runs the real rowsmith binary in a memory control group limited to 1 GiB and exports 3 000 000
# rows of one "Lorem ipsum" column of 100 words to the clipboard: about 700 bytes a row, some 2 GB
# in all, far more than the limit (the default "Number range" rows, some 50 bytes each, would fit).
# The program must see the limit: an error box instead of being killed by the kernel, and the
# program runs on.
# Usage: export_memory.sh ROWSMITH_BINARY   (run as root under xvfb-run)
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/cgroup.sh"
binary=$1

make_cgroup memory
if [ "$cgroup_version" = 1 ]; then
    set_cgroup memory.limit_in_bytes $((1 << 30))
else
    set_cgroup memory.max $((1 << 30))
    echo 0 >"$cgroup_dir/memory.swap.max" 2>/dev/null || true
fi


start_rowsmith "${in_cgroup[@]}" "$binary"
trap 'kill "$rowsmith_pid" 2>/dev/null || true; remove_cgroup' EXIT
sleep 0.5
# The first row's type list, one entry down: "Lorem ipsum"; then its "Maximum of words:".
xdotool mousemove --window "$rowsmith_window" 190 63 click 1
sleep 0.3
xdotool key --delay 50 Down Return
sleep 0.3
xdotool mousemove --window "$rowsmith_window" 410 63 click 1
xdotool type 100
xdotool mousemove --window "$rowsmith_window" 90 460 click 1
xdotool key ctrl+a
xdotool type 3000000
# "Export (SQL)", then "To CLIPBOARD" below the file name.
xdotool mousemove --window "$rowsmith_window" 50 14 click 1
dialog=$(wait_for_shown_window 'Export SQL as') || fail "no save dialog"
sleep 0.5
xdotool key --window "$dialog" Tab Down
xdotool key Return

expect_error_box "clipboard export beyond the memory limit" 60
close_rowsmith
remove_cgroup
echo "clipboard export of 3 000 000 rows beyond a 1 GiB memory limit: error shown, program ran on"
