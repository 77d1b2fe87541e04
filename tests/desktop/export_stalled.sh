#!/usr/bin/env bash
# Exports into storage that stops answering while the text is written, each over an earlier file.
# A frozen file system (fsfreeze on a loop-mounted ext4): Cancel gives the window back at once, a
# second export to the same file is refused while the writer still waits, and once the storage
# answers again the temporary file is gone and the earlier file kept. A FUSE file system whose
# daemon is stopped: SIGTERM ends the program within 2 s, and once the daemon runs again the
# temporary file is removed. Needs root (mounts); skipped otherwise.
# Usage: export_stalled.sh ROWSMITH_BINARY FOLDER   (run under xvfb-run; FOLDER is emptied)
set -euo pipefail
source "$(dirname "$0")/xsession.sh"
binary=$1
folder=$2
[ "$(id -u)" -eq 0 ] || skip "mounting and freezing file systems needs root"

frozen=$folder/frozen
backing=$folder/backing
fuse=$folder/fuse
bindfs_pid=
clean_up() {
    [ -z "${rowsmith_pid:-}" ] || kill "$rowsmith_pid" 2>/dev/null || true
    fsfreeze -u "$frozen" 2>/dev/null || true
    [ -z "$bindfs_pid" ] || kill -CONT "$bindfs_pid" 2>/dev/null || true
    umount -l "$fuse" 2>/dev/null || true
    [ -z "$bindfs_pid" ] || kill "$bindfs_pid" 2>/dev/null || true
    umount -l "$frozen" 2>/dev/null || true
    rm -rf "$folder"
}
umount -l "$fuse" "$frozen" 2>/dev/null || true
rm -rf "$folder"
mkdir -p "$frozen" "$backing" "$fuse"
trap clean_up EXIT

# Starts the program and sets the quantity; the EXIT trap also ends it.
start() {
    start_rowsmith "$binary"
    trap clean_up EXIT
    set_quantity 20000000
}

# Waits up to 5 s until no temporary file is left beside the earlier file in $1.
wait_for_clean_folder() {
    for _ in $(seq 50); do
        [ -z "$(find "$1" -maxdepth 1 -name '.rowsmith-*')" ] && return 0
        sleep 0.1
    done
    fail "$2: the temporary file is still there 5 s after the storage answered again"
}

# ---- A frozen file system ----
truncate -s 3G "$folder/disk.img"
mkfs.ext4 -q "$folder/disk.img"
mount -o loop "$folder/disk.img" "$frozen" || skip "cannot mount an image through a loop device"
printf earlier >"$frozen/out.sql"
start
export_sql_to "$frozen/out.sql"
answer_replace_yes
wait_for_temporary_file "$frozen" out.sql $((50 << 20))
fsfreeze -f "$frozen" || skip "cannot freeze an ext4 file system here"
progress=$(wait_for_window 'Export$') || fail "no progress window"
xdotool windowfocus --sync "$progress"
xdotool key Escape
for _ in $(seq 10); do
    xdotool search --name '^Export$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --name '^Export$' >/dev/null 2>&1 &&
    fail "the progress window is still there 1 s after Cancel on frozen storage"
xdotool windowfocus --sync "$rowsmith_window"
xdotool key F1
about=$(wait_for_window 'About') || fail "the window does not answer after Cancel on frozen storage"
xdotool windowfocus --sync "$about"
xdotool key Return
echo "frozen storage: Cancel gave the window back at once"

export_sql_to "$frozen/out.sql"
box=$(wait_for_window 'Error') || fail "a second export to the file still being written was not refused"
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 0.5
xdotool search --name '^Replace file' >/dev/null 2>&1 && fail "the refused export asked to replace"
echo "frozen storage: a second export to the same file was refused"

fsfreeze -u "$frozen"
wait_for_clean_folder "$frozen" "frozen storage"
expect_earlier_file_only "$frozen" out.sql "frozen storage"
close_rowsmith
trap clean_up EXIT
echo "frozen storage: once thawed, the temporary file was removed and the earlier file kept"

# ---- A FUSE file system whose daemon stops answering ----
command -v bindfs >/dev/null || skip "bindfs is not installed"
# In the foreground, with its output elsewhere, so that it ends with the test and holds no pipe.
bindfs -f "$backing" "$fuse" >/dev/null 2>&1 &
bindfs_pid=$!
for _ in $(seq 50); do
    mountpoint -q "$fuse" && break
    sleep 0.1
done
mountpoint -q "$fuse" || skip "cannot mount a FUSE file system here"
printf earlier >"$backing/out.sql"
start
export_sql_to "$fuse/out.sql"
answer_replace_yes
wait_for_temporary_file "$backing" out.sql $((20 << 20))
kill -STOP "$bindfs_pid"
sleep 0.5
kill -TERM "$rowsmith_pid"
for _ in $(seq 20); do
    kill -0 "$rowsmith_pid" 2>/dev/null || break
    sleep 0.1
done
# A write request that the daemon had already taken when it stopped is waited for by the kernel
# without regard to signals: the program has ended (its main thread is gone), and the thread
# in that request goes once the daemon answers. Any other thread still there is a fault.
if kill -0 "$rowsmith_pid" 2>/dev/null; then
    [ "$(cut -d' ' -f3 "/proc/$rowsmith_pid/stat")" = Z ] ||
        fail "SIGTERM: the program still runs 2 s after the signal, with its storage hung"
    for task in /proc/"$rowsmith_pid"/task/*; do
        [ "${task##*/}" = "$rowsmith_pid" ] && continue
        wait_channel=$(cat "$task/wchan" 2>/dev/null || true)
        case $wait_channel in
        "" | 0 | request_wait_answer) ;;
        *) fail "SIGTERM: a thread still waits in $wait_channel 2 s after the signal" ;;
        esac
    done
    echo "SIGTERM: ended; one thread waits in the kernel for the answer its request was taken for"
    kill -CONT "$bindfs_pid"
fi
wait_for_rowsmith_end 5 "the program did not end once its storage answered again"
trap clean_up EXIT
[ "$rowsmith_status" -eq 143 ] || fail "SIGTERM: the program ended with status $rowsmith_status"
kill -CONT "$bindfs_pid"
wait_for_clean_folder "$backing" "hung FUSE storage"
expect_earlier_file_only "$backing" out.sql "hung FUSE storage"
echo "hung FUSE storage: SIGTERM ended the program at once; the temporary file was removed later"
clean_up
trap - EXIT
