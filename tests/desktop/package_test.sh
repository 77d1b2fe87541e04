#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, checks its file list and its
# dependencies, unpacks it and runs the unpacked program from its launcher in an X server.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/rowsmith_*.deb)

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
private=./usr/lib/rowsmith
for file in "$private/rowsmith" ./usr/bin/rowsmith "$private/rowsmith-generate" \
    ./usr/bin/rowsmith-generate ./usr/share/man/man1/rowsmith-generate.1.gz \
    ./usr/share/applications/org.example.Rowsmith.desktop \
    ./usr/share/metainfo/org.example.Rowsmith.metainfo.xml \
    ./usr/share/icons/hicolor/32x32/apps/org.example.Rowsmith.png \
    ./usr/share/doc/rowsmith/copyright ./usr/share/doc/rowsmith/changelog.gz \
    ./usr/share/man/man1/rowsmith.1.gz \
    ./usr/share/rowsmith/table-description.schema.json \
    ./usr/share/doc/rowsmith/examples/people.json \
    $(printf "$private/%s " name_fem.txt name_masc.txt cities.txt countries.txt hobbies.txt \
        email_name.txt email_domain.txt randomwords.txt); do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libpng16-16 qt6-qpa-plugins; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

dpkg -x "$deb" "$work/root"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.Rowsmith.metainfo.xml" \
    >/dev/null || fail "the metainfo file does not validate"
grep -q '<release version="1.00"' "$work/root/usr/share/metainfo/org.example.Rowsmith.metainfo.xml" ||
    fail "the metainfo does not name release 1.00, the version the About box shows"
grep -q '<project_license>MIT</project_license>' \
    "$work/root/usr/share/metainfo/org.example.Rowsmith.metainfo.xml" ||
    fail "the metainfo does not name the MIT licence"
desktop-file-validate "$work/root/usr/share/applications/org.example.Rowsmith.desktop" ||
    fail "the desktop entry does not validate"
# Each program is reached through a link in usr/bin, is stripped and names its debug symbols, which
# the build kept.
for program in rowsmith rowsmith-generate; do
    link="$work/root/usr/bin/$program"
    [ -L "$link" ] || fail "usr/bin/$program is not a link"
    target=$(readlink -f "$link")
    [ "$target" = "$work/root/usr/lib/rowsmith/$program" ] || fail "usr/bin/$program points to $target"
    file -b "$target" | grep -q ', stripped' || fail "the packaged $program is not stripped"
    debuglink=$(readelf -p .gnu_debuglink "$target" 2>/dev/null | grep -o "$program\.debug" || true)
    [ "$debuglink" = "$program.debug" ] || fail "the packaged $program does not name $program.debug"
    [ -s "$build/$program.debug" ] || fail "the build kept no $program.debug"
done
launcher="$work/root/usr/bin/rowsmith"
target=$(readlink -f "$launcher")
for list in name_fem.txt countries.txt randomwords.txt; do
    [ -s "$(dirname "$target")/$list" ] || fail "$list is not beside the executable"
done

# The unpacked program, started from its launcher, exports a "City" column: every value must come
# from the cities.txt packed beside it.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$(dirname "$0")/export_cities.sh" "$launcher" \
    "$work/cities.sql" || fail "the unpacked program could not export"
expect_cities_only() { # SQL_FILE: 100 statements of one column, every value from cities.txt
    local statements values
    statements=$(grep -c '^INSERT `mytable` (`Column 1`) VALUES(' "$1")
    [ "$statements" -eq 100 ] || fail "$1: $statements statements instead of 100"
    values=$(sed -e 's/^INSERT `mytable` (`Column 1`) VALUES(.//' -e "s/'); \r\$//" \
        -e "s/''/'/g" "$1" | sort -u)
    grep -qx '' <<<"$values" && fail "$1: empty values: the program found no cities.txt"
    unknown=$(comm -23 <(cat <<<"$values") <(sort -u "$(dirname "$target")/cities.txt"))
    [ -z "$unknown" ] || fail "$1: values that are not in cities.txt: $unknown"
}
expect_cities_only "$work/cities.sql"

# The unpacked rowsmith-generate, started from its link, finds the same lists beside it.
cat >"$work/cities.json" <<'END'
{"version": 1, "table": "mytable", "quantity": "100",
 "columns": [{"name": "Column 1", "type": "City"}]}
END
"$work/root/usr/bin/rowsmith-generate" --output "$work/generated.sql" "$work/cities.json" ||
    fail "the unpacked rowsmith-generate failed"
expect_cities_only "$work/generated.sql"
echo "package test passed: $(basename "$deb"), Depends: $depends"
