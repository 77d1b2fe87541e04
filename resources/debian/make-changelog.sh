#!/bin/sh
# Writes the Debian changelog of the package from CHANGELOG.md into OUTPUT, compressed as Debian
# wants it (gzip -9n: the most, with no name or time stamp). Each "## VERSION (YYYY-MM-DD)"
# heading starts an entry, each "- " item becomes a "  * " item and the lines that continue an
# item stay under it. Fails, writing nothing, when the newest entry is not VERSION of DATE or a
# line would pass 80 columns.
# Usage: make-changelog.sh CHANGELOG.md PACKAGE VERSION DATE "NAME <ADDRESS>" OUTPUT
set -eu
[ $# -eq 6 ] || { echo "usage: $0 CHANGELOG.md PACKAGE VERSION DATE MAINTAINER OUTPUT" >&2; exit 2; }
output=$6
text=$output.text
trap 'rm -f "$text"' EXIT

LC_ALL=C awk -v package="$2" -v version="$3" -v date="$4" -v maintainer="$5" '
function fail(message) {
    print FILENAME ":" FNR ": " message > "/dev/stderr"
    failed = 1
    exit 1
}
function emit(line) {
    if (length(line) > 80)
        fail("longer than 80 columns in the Debian changelog: " line)
    print line
}
function end_entry(    command, stamp) {
    if (entry_date == "")
        return
    command = "date -u -R -d " entry_date
    if ((command | getline stamp) <= 0)
        fail("no date for " entry_date)
    close(command)
    emit("")
    emit(" -- " maintainer "  " stamp)
    entry_date = ""
}
/^## / {
    if (!match($0, /^## [^ ]+ \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/))
        fail("a release heading must read \"## VERSION (YYYY-MM-DD)\"")
    end_entry()
    entry_version = $2
    entry_date = substr($3, 2, 10)
    if (entries++ == 0 && (entry_version != version || entry_date != date))
        fail("the newest release is " entry_version " of " entry_date \
             ", the project is " version " of " date)
    if (entries > 1)
        emit("")
    emit(package " (" entry_version ") unstable; urgency=medium")
    emit("")
    next
}
entry_date != "" && /^- / { emit("  * " substr($0, 3)); next }
entry_date != "" && /^  [^ ]/ { emit("    " substr($0, 3)); next }
entry_date != "" && /[^ ]/ { fail("inside a release, a line is a \"- \" item or goes on one") }
END {
    if (failed)
        exit 1
    if (entries == 0)
        fail("no release heading")
    end_entry()
}
' "$1" >"$text"
gzip -9n -c "$text" >"$output.partial"
mv "$output.partial" "$output"
