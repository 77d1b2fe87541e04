#!/usr/bin/env bash
# Ends the X server in the middle of an SQL export of unique usernames over an earlier file, as a
# crash or a dropped ssh -X would. The program must end with a non-zero status and no crash, leave
# no temporary file, and keep the earlier file.
# Usage: display_lost.sh ROWSMITH_BINARY FOLDER DISPLAY_NUMBER   (starts an X server of its own)
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
binary=$1
folder=$2
command -v Xvfb >/dev/null || skip "Xvfb is not installed"

rm -rf "$folder"
mkdir -p "$folder"
Xvfb ":$3" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$3"
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || fail "the X server did not start"

printf earlier >"$folder/out.sql"
start_rowsmith "$binary"
trap 'kill "$rowsmith_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
# "Username (Unique)", twelve places down the type list.
choose_first_type 12
set_quantity 20000000
export_sql_to "$folder/out.sql"
answer_replace_yes
wait_for_temporary_file "$folder" out.sql $((20 << 20))
kill "$xvfb_pid"
wait_for_rowsmith_end 20 "the program still runs 20 s after its X server ended"
[ "$rowsmith_status" -ne 0 ] || fail "the program ended with status 0 after losing its display"
[ "$rowsmith_status" -lt 128 ] || fail "the program ended by signal $((rowsmith_status - 128))"
expect_earlier_file_only "$folder" out.sql "display lost"
echo "display lost during an export: ended with status $rowsmith_status, files kept"
rm -rf "$folder"
