#!/usr/bin/env bash
# Exports with the real rowsmith binary in a pids control group that lets it start no thread, one
# or two more once the save dialog is open. Without a thread for the file's writer or for a single
# worker, an export must end with an error box, leave the earlier file as it was and no temporary
# file, and the program must run on; with the writer and one worker it completes on that worker.
# A clipboard export without any thread to spare must end with the error box too.
# Usage: export_threads.sh ROWSMITH_BINARY FOLDER   (run as root under xvfb-run; FOLDER is emptied)
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/cgroup.sh"
binary=$1
folder=$2
target=$folder/out.sql

rm -rf "$folder"
mkdir -p "$folder"
make_cgroup pids

# The program's threads that outlive the save dialog: all but the one that reads the folder for
# the dialog, which ends with it.
lasting_threads() {
    cat "/proc/$rowsmith_pid/task/"*/comm | grep -cv '^QFileInfoGather'
}


# Opens the save dialog of "Export (SQL)", then lets the program start $1 more threads once the
# dialog has closed.
open_save_dialog_with_spare_threads() {
    xdotool mousemove --window "$rowsmith_window" 50 14 click 1
    dialog=$(wait_for_shown_window 'Export SQL as') || fail "no save dialog"
    sleep 0.5
    set_cgroup pids.max $(($(lasting_threads) + $1))
}

# Exports into the target, answering Yes to the question whether to replace it.
confirm_file_export() {
    xdotool key --window "$dialog" ctrl+a
    xdotool type --delay 20 "$target"
    xdotool key Return
    local question
    question=$(wait_for_shown_window 'Replace file') || fail "no question before replacing the file"
    xdotool windowfocus --sync "$question"
    sleep 0.3
    xdotool key alt+y
}

# Picks "To CLIPBOARD" below the file name and confirms.
confirm_clipboard_export() {
    xdotool key --window "$dialog" Tab Down
    xdotool key Return
}


# The folder holds the target with $2 and nothing else.
expect_target_only() {
    local left
    left=$(find "$folder" -mindepth 1 ! -name out.sql)
    [ -z "$left" ] || fail "$1: left behind: $left"
    [ "$(cat "$target")" = "$2" ] || fail "$1: the target holds $(head -c 60 "$target")"
}

start_rowsmith "${in_cgroup[@]}" "$binary"
trap 'kill "$rowsmith_pid" 2>/dev/null || true; remove_cgroup' EXIT

for spare in 0 1; do
    printf earlier >"$target"
    open_save_dialog_with_spare_threads "$spare"
    confirm_file_export
    expect_error_box "file, $spare threads to spare"
    expect_target_only "file, $spare threads to spare" earlier
    set_cgroup pids.max max
    echo "file export with $spare threads to spare: error shown, files kept, program ran on"
done

printf earlier >"$target"
open_save_dialog_with_spare_threads 2
confirm_file_export
for _ in $(seq 100); do
    [ "$(cat "$target")" != earlier ] && break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Error' >/dev/null 2>&1 && fail "file, 2 threads to spare: an error box"
expect_target_only "file, 2 threads to spare" "$(cat "$target")"
[ "$(grep -c '^INSERT `mytable`' "$target")" = 100 ] ||
    fail "file, 2 threads to spare: the target does not hold the 100 rows"
set_cgroup pids.max max
echo "file export with 2 threads to spare: written by the writer and one worker"

open_save_dialog_with_spare_threads 0
confirm_clipboard_export
expect_error_box "clipboard, no thread to spare"
set_cgroup pids.max max
echo "clipboard export with no thread to spare: error shown, program ran on"

close_rowsmith
remove_cgroup
rm -rf "$folder"
