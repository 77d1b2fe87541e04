# Helpers for driving the real rowsmith binary in an X server (sourced, not run): start it, wait
# for its windows, close it the way a window manager does. The caller sets `set -euo pipefail`.

xsession_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to 10 s for a window whose title starts with $1; prints its id.
wait_for_window() {
    for _ in $(seq 100); do
        xdotool search --name "^$1" 2>/dev/null | head -n 1 && return 0
        sleep 0.1
    done
    return 1
}

# Starts the binary, or a command that execs it ("$@"), with Qt's plain look on the X server; sets
# rowsmith_pid and rowsmith_window. The process is killed should the script end before
# close_rowsmith.
start_rowsmith() {
    QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$@" &
    rowsmith_pid=$!
    trap 'kill "$rowsmith_pid" 2>/dev/null || true' EXIT
    rowsmith_window=$(wait_for_window 'Rowsmith :: 2010') ||
        fail "no window titled 'Rowsmith :: 2010...' within 10 s"
}

# Waits up to $1 seconds for the program to end, else fails with the text $2; sets rowsmith_status
# to its exit status.
wait_for_rowsmith_end() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$rowsmith_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$rowsmith_pid" 2>/dev/null && fail "$2"
    trap - EXIT
    rowsmith_status=0
    wait "$rowsmith_pid" || rowsmith_status=$?
}

# Closes the main window with WM_DELETE_WINDOW; the program must end within 5 s with status 0.
close_rowsmith() {
    python3 "$xsession_dir/close_window.py" "$rowsmith_window"
    wait_for_rowsmith_end 5 "the program still runs 5 s after its window was closed"
    [ "$rowsmith_status" -eq 0 ] || fail "the program ended with status $rowsmith_status"
}

# Skips the test, saying why (ctest counts exit status 77 as skipped where the test says so).
skip() {
    echo "SKIP: $*"
    exit 77
}

# Types $1 into the Quantity field of the main window.
set_quantity() {
    xdotool mousemove --window "$rowsmith_window" 90 460 click 1
    xdotool key ctrl+a
    xdotool type "$1"
}

# Makes the first row's column the type $1 places down the type list from "Number range".
choose_first_type() {
    xdotool mousemove --window "$rowsmith_window" 190 63 click 1
    sleep 0.3
    xdotool key --delay 50 $(printf 'Down %.0s' $(seq "$1")) Return
    sleep 0.3
}

# Clicks "Export (SQL)" and chooses the file $1 in the save dialog.
export_sql_to() {
    xdotool mousemove --window "$rowsmith_window" 50 14 click 1
    local dialog
    dialog=$(wait_for_window 'Export SQL as') || fail "no save dialog"
    sleep 0.5
    xdotool key --window "$dialog" ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}

# Answers Yes to the question whether to replace the file.
answer_replace_yes() {
    local question
    question=$(wait_for_window 'Replace file') || fail "no question before replacing the file"
    xdotool windowfocus --sync "$question"
    sleep 0.3
    xdotool key alt+y
}

# Waits up to 60 s until a file in folder $1 other than $2 holds more than $3 bytes.
wait_for_temporary_file() {
    for _ in $(seq 600); do
        [ -n "$(find "$1" -maxdepth 1 -type f ! -name "$2" -size +"$3"c)" ] && return 0
        sleep 0.1
    done
    fail "no temporary file grew beyond $3 bytes within 60 s"
}

# The folder $1 holds the earlier file $2 (with the text "earlier") and nothing else; $3 names the
# case.
expect_earlier_file_only() {
    local left
    left=$(find "$1" -mindepth 1 -maxdepth 1 ! -name "$2" ! -name lost+found)
    [ -z "$left" ] || fail "$3: left behind: $left"
    [ "$(cat "$1/$2")" = earlier ] || fail "$3: the earlier file was changed"
}

# Waits up to 10 s for a shown window whose title starts with $1; prints its id. (Qt keeps closed
# dialogs, unmapped, for the next time.)
wait_for_shown_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1 && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to $2 s (10 by default) for the error box while the program runs, and closes it; $1
# names the case.
expect_error_box() {
    local box=
    for _ in $(seq $((${2:-10} * 10))); do
        kill -0 "$rowsmith_pid" 2>/dev/null || fail "$1: the program ended"
        box=$(xdotool search --onlyvisible --name '^Error' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "$1: no error box within ${2:-10} s"
    for _ in $(seq 20); do
        xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
        sleep 0.3
        xdotool search --onlyvisible --name '^Error' >/dev/null 2>&1 || break
    done
    xdotool search --onlyvisible --name '^Error' >/dev/null 2>&1 && fail "$1: the error box stays"
    kill -0 "$rowsmith_pid" 2>/dev/null || fail "$1: the program ended after the error box"
}
