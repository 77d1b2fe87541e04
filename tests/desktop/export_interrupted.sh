#!/usr/bin/env bash
# Interrupts SQL exports of the real rowsmith binary once some hundred MB of the new text are on
# disk, each over an earlier file of the same name. SIGTERM, SIGINT and SIGHUP must cancel the
# export, leaving no temporary file and the earlier file as it was, and then end the program with
# the signal's status. A file-size limit must not end the program: the failed write shows an
# error box and leaves the same files.
# Usage: export_interrupted.sh ROWSMITH_BINARY FOLDER   (run under xvfb-run; FOLDER is emptied)
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
binary=$1
folder=$2
target=$folder/out.sql

rm -rf "$folder"
mkdir -p "$folder"

# Exports 20 000 000 rows of the first row's "Number range" as SQL into the target, answering Yes
# to the question whether to replace it.
start_big_export() {
    set_quantity 20000000
    export_sql_to "$target"
    answer_replace_yes
}

for signal in TERM INT HUP; do
    printf earlier >"$target"
    # A background job of a script starts with SIGINT ignored; a terminal's job does not.
    start_rowsmith env --default-signal=INT "$binary"
    start_big_export
    wait_for_temporary_file "$folder" out.sql $((200 << 20))
    kill -s "$signal" "$rowsmith_pid"
    wait_for_rowsmith_end 20 "SIG$signal: the program still runs 20 s after the signal"
    [ "$rowsmith_status" -eq $((128 + $(kill -l "$signal"))) ] ||
        fail "SIG$signal: the program ended with status $rowsmith_status"
    expect_earlier_file_only "$folder" out.sql "SIG$signal"
    echo "SIG$signal during an export: cancelled, ended with status $rowsmith_status"
done

printf earlier >"$target"
start_rowsmith prlimit --fsize=$((300 << 20)) "$binary"
start_big_export
box=
for _ in $(seq 600); do
    kill -0 "$rowsmith_pid" 2>/dev/null || fail "file-size limit: the program ended"
    box=$(xdotool search --name '^Error' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "file-size limit: no error box within 60 s"
expect_earlier_file_only "$folder" out.sql "file-size limit"
xdotool windowfocus --sync "$box"
xdotool key Return
close_rowsmith
echo "file-size limit during an export: error shown, files kept, program ran on"
rm -rf "$folder"
