#!/bin/sh
# check-manpage.sh PAGE VERSION PROGRAM
# Fails when the man page PAGE renders with a groff warning or a bracket left
# open on a line, names another version than VERSION, or leaves out an option or command that PROGRAM's own
# --help (or, for a program with commands, COMMAND --help) prints: the page
# has to follow the program.
set -u
page=$1
version=$2
program=$3
failed=0

fail() {
    echo "$page: $*"
    failed=1
}

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns:
$warnings"

grep -q "^\.TH .*\"QMX Tervane $version\"" "$page" || fail "its .TH line does not name QMX Tervane $version"

# The text as a reader sees it, one paragraph a line, so that no word is
# broken at the end of a line.
text=$(groff -man -Tascii -rLL=30000n -P-cbou "$page" 2>/dev/null)

# A bracket left open on a line is an item's tag broken over two lines
# (".TP" takes only the line after it as the tag).
unbalanced=$(printf '%s\n' "$text" | awk '{ o = gsub(/\[/, "["); c = gsub(/\]/, "]") }
    o != c { sub(/^ +/, ""); print }')
[ -z "$unbalanced" ] || fail "brackets left open:
$unbalanced"

help=$("$program" --help) || fail "$program --help failed"
# A program with commands lists them under "Commands:", two spaces in.
commands=$(printf '%s\n' "$help" | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p')
for command in $commands; do
    help="$help
$("$program" "$command" --help)" || fail "$program $command --help failed"
done

# Options: "--word" anywhere, and a single-letter "-x" standing alone.
options=$(printf '%s\n' "$help" \
    | grep -o -E -e '--[a-z][a-z0-9-]*' -e '(^|[ ,[(])-[a-z]([] ,)]|$)' \
    | sed -E 's/^[ ,[(]//; s/[] ,)]$//' | sort -u)
[ -n "$options" ] || fail "found no option in $program --help"

for word in $options $commands; do
    printf '%s\n' "$text" | grep -q -E -e "(^|[^a-z0-9-])$word([^a-z0-9-]|\$)" \
        || fail "does not mention $word, which $program --help prints"
done

[ "$failed" -eq 0 ] && echo "$page: clean, $(echo $options $commands | wc -w) options and commands found"
exit "$failed"
