#!/usr/bin/env bash
# Writes the seed corpora in fuzz/corpus/<target>/ anew. The files are committed; run this only to
# change them. Each seed is written with printf, so \xHH is a byte, \\ a backslash, %% a percent.
# In sqltext, xmlrow and valuemakers seeds, \xFF separates the texts (see splitFields in
# fuzzcheck.h and the comment at the top of each target).
set -euo pipefail
corpus="$(cd "$(dirname "$0")" && pwd)/corpus"

# seed TARGET NAME FORMAT [ARGS...]
seed() {
    local target=$1 name=$2
    shift 2
    mkdir -p "$corpus/$target"
    # shellcheck disable=SC2059 # the format is the seed
    printf -- "$@" >"$corpus/$target/$name"
}

# repeat TEXT COUNT: TEXT COUNT times, for long runs.
repeat() {
    local out=""
    for ((i = 0; i < $2; ++i)); do out+=$1; done
    printf '%s' "$out"
}

rm -rf "$corpus"

# numbers: the whole input is a text; every 8 bytes are also an int64 and a double.
seed numbers integer '12345'
seed numbers int64-min '-9223372036854775808'
seed numbers int64-max-plus-one '9223372036854775808'
seed numbers hex ' \t-$7FffFFffFFffFFff'
seed numbers binary '+%%1011012'
seed numbers decimal '-12.5'
seed numbers exponent '1.5e1x'
seed numbers exponent-without-digits '7e+'
seed numbers too-large '1e400'
seed numbers too-small '1e-400'
seed numbers half-cent '0.005'
seed numbers almost-minus-half-cent '-0.004999'
seed numbers fast-path-edge '999999999999999.995'
seed numbers point-only '.5 1. .'
seed numbers words 'nan inf -inf 0x10'
seed numbers blanks-nul-crlf '\r\n\t\v\f 42\x0043'
seed numbers quotes-backslashes "'12' \"3.5\" \\\\45 \`6\`"
seed numbers invalid-utf8 '\xC3\x28\xFF\xFE1\xE2\x82'
seed numbers long-digits "$(repeat 9 400).$(repeat 0 400)1"
seed numbers long-fraction "0.$(repeat 0 330)1e330"
# Doubles and int64s as little-endian bytes: NaN, -inf, -0.0, DBL_MAX, the smallest subnormal,
# 0.015, INT64_MIN.
seed numbers doubles '\x00\x00\x00\x00\x00\x00\xF8\x7F\x00\x00\x00\x00\x00\x00\xF0\xFF\x00\x00\x00\x00\x00\x00\x00\x80\xFF\xFF\xFF\xFF\xFF\xFF\xEF\x7F\x01\x00\x00\x00\x00\x00\x00\x00\xB8\x1E\x85\xEB\x51\xB8\x8E\x3F\x00\x00\x00\x00\x00\x00\x00\x80'

# wordlist: the bytes of a word-list file.
seed wordlist lf 'Tom\nBo\nAnn\n'
seed wordlist crlf 'Berlin\r\nParis\r\n\r\nRome'
seed wordlist cr 'a\rb\r\rc'
seed wordlist nul 'a\x00b\x00\x00c'
seed wordlist blank-lines '   \n  x  \n\t\n \n'
seed wordlist no-final-break 'only'
seed wordlist bom '\xEF\xBB\xBFfirst\nsecond\n'
seed wordlist invalid-utf8 '\xC3\x28\n\xFF\xFE\n\xED\xA0\x80\n'
seed wordlist latin1-crlf 'Lima\r\n\r\nZ\xFCrich\r\nK\xF6ln\x00S\xE3o Paulo'
seed wordlist ill-formed-utf8 '\xC0\xAF\n\xE0\x9F\xBF\n\xF0\x8F\xBF\xBF\n\xF4\x90\x80\x80\n\x80\xBF\n\xE2\x82'
seed wordlist well-formed-edges '\xC2\x80\xDF\xBF\n\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\n\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBD\n'
seed wordlist quotes-backslashes "it's\n\"quoted\"\n\\\\back\\\\slash\n\`tick\`\n"
seed wordlist xml-names 'xmlns\nxml ns\nxmlns:\ndelimiter\n'
seed wordlist long-line "$(repeat abcdefgh 700)\n"
seed wordlist many-lines "$(repeat 'w\n' 1500)"

# sqltext: table \xFF column \xFF value ...
seed sqltext plain 'mytable\xFFid\xFF1\xFFname\xFFTom'
seed sqltext quotes "it's \`x\`\xFFa\`b\`\`\xFFO'Brien\xFF\"c\"\xFF\"\"double\"\"\xFF'"
seed sqltext backslashes 'C:\\dir\\\xFFback\\slash\xFFC:\\dir\\\xFF\\\xFF\\'
seed sqltext injection "t\xFFc\xFF\\\\'); DROP TABLE t; -- \xFFd\xFF'' OR 1=1 #"
seed sqltext escapes 't\xFFc\xFF\\0\\b\\n\\r\\t\\Z\\%%\\_\\x\\N\\'
seed sqltext nul 't\x00a\xFFc\x00\xFFa\x00b\x00'
seed sqltext crlf 'line\r\nbreak\xFFc\r\xFFcr\rlf\n\r\n\xFFd\xFF\x1A'
seed sqltext invalid-utf8 '\xC3\x28\xFF\xFE\xFF\xED\xA0\x80\xFF\xFF\xFE\xFE\xC0\x80\xFFGr\xC3\xB6\xC3\x9Fe'
seed sqltext backticks '```\xFF`\xFF\\`\xFF`\\`'
seed sqltext delimiter 'delimiter\xFFdelimiter\xFFDELIMITER //\n\xFFdelimiter ;;\xFFend;;'
seed sqltext xmlns 'xmlns\xFFxmlns\xFFhttp://example.org/ns\xFFxml ns\xFFxmlns:'
seed sqltext empty-texts '\xFF\xFF\xFF\xFF'
seed sqltext no-columns 'table only'
seed sqltext long-backslashes "t\xFFc\xFF$(repeat '\\\\' 2000)'"
seed sqltext long-apostrophes "t\xFF$(repeat '`' 1000)\xFF$(repeat "'" 2000)"

# xmlrow: column name \xFF value ...
seed xmlrow plain 'Column 1\xFF1\xFFColumn 2\xFFTom'
seed xmlrow xmlns 'xmlns\xFFhttp://example.org/ns'
seed xmlrow xmlns-variants 'xml ns\xFFa\xFFxmlns:\xFFb\xFFxmlns\xFFc\xFF_xmlns\xFFd\xFFxmlns_2\xFFe'
seed xmlrow xmlns-prefixes 'xmlnsx\xFFv\xFFxmlns:x\xFFurn:x\xFFXMLNS\xFF\xFFxml\xFF'
seed xmlrow markup 'a&b\xFF<tag attr="x">\xFF"quoted"\xFF&amp; &#60; ]]>\xFFit'\''s\xFF'\''\xFF<\xFF>'
seed xmlrow whitespace 'tab\xFF\t\xFFlf\xFF\n\xFFcrlf\xFF\r\n\xFFblanks\xFF  two  '
seed xmlrow controls 'nul\xFFa\x00b\xFFc\x01\x1F\xFF\x7F\x1A\x08'
seed xmlrow invalid-utf8 'c\xFF\xC3\xFF\xC3(\xFF\xC0\x80\xFF\xED\xA0\x80\xFF\xEF\xBF\xBE!\xFF\xF4\x90\x80\x80\xFF\xFF\xFE\xFE\xFF\xEF\xBF\xBF'
seed xmlrow unicode 'Gr\xC3\xB6\xC3\x9Fe\xFFC\xC3\xB4te d'\''Ivoire\xFFemoji\xFF\xF0\x9F\x98\x80\xFF\xC2\x85\xFF\xEF\xBF\xBD\xF4\x8F\xBF\xBF'
seed xmlrow duplicates 'a b\xFF1\xFFab\xFF2\xFFa-b\xFF3\xFFa_2\xFF4\xFF\xFF5\xFF!\xFF6\xFF1st\xFF7\xFF_1st\xFF8\xFF__2\xFF9'
seed xmlrow quotes-backticks "\`\xFF\`\`\xFF\"\xFF\\\\\xFFdelimiter\xFF;;"
seed xmlrow long-name "$(repeat 'x y ' 1000)\xFF$(repeat '&<>"' 500)"
seed xmlrow many-columns "$(repeat 'c\xFF\xFF' 300)"

# valuemakers: from \xFF to \xFF counter start \xFF counter step \xFF fixed text \xFF words \xFF
# word-list file \xFF row
seed valuemakers plain '-3\xFF3\xFF5\xFF1\xFFfixed\xFF3\xFFipsum\ndolor\n\xFF7'
seed valuemakers empty ''
seed valuemakers hexadecimal '$10\xFF$1F\xFF$FF\xFF-1\xFF\xFF1\xFFsit\xFF4294967296'
seed valuemakers sixty-four-bit-bounds "5000000000\xFF5000000002\xFF2147483647\xFF1\xFF it's <b> \xFF0\xFF\xFF9223372036854775807"
seed valuemakers prices '9.99\xFF19.99\xFF-2147483648\xFF-1\xFF\t\xFF-3\xFFa\n\xFF2147483648'
seed valuemakers price-exponent '1.5e1\xFF20\xFF4294967301\xFF3\xFF"q"\xFF2\xFFend \nx\n\xFF'
seed valuemakers half-cents '0.005\xFF0.015\xFF%%101\xFF+2\xFF\xFF\xFF\xFF-1'
seed valuemakers wrong-order '3\xFF-3\xFF0\xFF-2147483648\xFF\xFF5000\xFFa\nb\nc\n\xFF1'
seed valuemakers far-apart "-1e300\xFF1e300\xFF\xFF\xFF\xFF2147483647\xFF$(repeat 'word\n' 50)\xFF"
seed valuemakers blank-lines-only '\xFF\xFF\xFF\xFF\xFF4\xFF  \n\n \xFF'
seed valuemakers long-word "\xFF\xFF\xFF\xFF\xFF100000\xFF$(repeat abcdefgh 500)\n\xFF"

# tabledescription: the bytes of a description document.
seed tabledescription canonical '{\n  "version": 1,\n  "table": "people",\n  "quantity": "1000",\n  "columns": [\n    {"name": "id", "type": "Incremental", "attributes": {"Start from": "1"}},\n    {"name": "price", "type": "Random price", "attributes": {"From": "9.99", "To": "19.99"}},\n    {"name": "city", "type": "City"}\n  ]\n}\n'
seed tabledescription every-type '{"version": 1, "table": "t", "quantity": "5", "columns": [{"name": "a", "type": "Number range", "attributes": {"From": "1", "To": "9"}}, {"name": "b", "type": "Lorem ipsum", "attributes": {"Maximum of words": "3"}}, {"name": "c", "type": "City"}, {"name": "d", "type": "Country"}, {"name": "e", "type": "Hobbies"}, {"name": "f", "type": "Free definable", "attributes": {"Content": "x"}}, {"name": "g", "type": "Incremental"}, {"name": "h", "type": "Decremental", "attributes": {"Start from": "$10"}}, {"name": "i", "type": "Random price"}, {"name": "j", "type": "Masculin name"}, {"name": "k", "type": "Feminin name"}, {"name": "l", "type": "Prename"}, {"name": "m", "type": "Username (Unique)"}, {"name": "n", "type": "eMail"}, {"name": "o", "type": "Name (Random gender)"}]}'
seed tabledescription escapes '{"columns": [{"attributes": {"Content": "\\u0000\\u001f\\"\\\\\\/\\b\\f\\n\\r\\t\\ud83d\\ude00"}, "type": "Free definable", "name": "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"}], "quantity": "  77", "table": "12abc", "version": 1}'
seed tabledescription bom-crlf '\xEF\xBB\xBF{\r\n"version":1,"table":"","quantity":"","columns":[]}\r\n'
seed tabledescription unknown-type '{"version": 1, "table": "t", "quantity": "1", "columns": [{"name": "c", "type": "Citty"}]}'
seed tabledescription unknown-attribute '{"version": 1, "table": "t", "quantity": "1", "columns": [{"name": "p", "type": "Random price", "attributes": {"Form": "1"}}]}'
seed tabledescription duplicate-key '{"version": 1, "version": 1, "table": "t", "quantity": "1", "columns": []}'
seed tabledescription future-version '{"version": 2, "table": "t", "quantity": "1", "columns": []}'
seed tabledescription bad-utf8 '{"version": 1, "table": "\xC3\x28\xED\xA0\x80", "quantity": "\\uD800", "columns": []}'
seed tabledescription deep "{\"table\": $(repeat '[' 2000)"
seed tabledescription numbers '{"version": -0.5e+10, "table": 1E5, "quantity": 01}'
