#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it with lintian, Debian's
# package checker, as a distribution would: any error or warning fails. Where lintian is not
# installed, exits 77, which ctest reports as skipped.
# Usage: lintian_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

if ! command -v lintian >/dev/null; then
    echo "SKIP: lintian is not installed (apt-get install lintian, or run ./scripts/test)"
    exit 77
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/rowsmith_*.deb)

# --display-info shows the notes too, for whoever reads the log; only errors and warnings fail.
# Lintian's advice not to run as root (the suite runs as root on CI) is left out of the log.
output=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) && status=0 || status=$?
grep -v '^running with root privileges is not recommended!$' <<<"$output" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings in $(basename "$deb")"
echo "lintian test passed: $(basename "$deb")"
