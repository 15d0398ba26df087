#!/bin/sh
# check-readme-depends.sh README PACKAGING_CMAKE
# Fails when README leaves out a package that the Debian package depends on
# (the names in CPACK_DEBIAN_PACKAGE_DEPENDS of PACKAGING_CMAKE).
set -u
readme=$1
packaging=$2

# The quoted lists of the set() calls, one name a line, versions dropped.
packages=$(sed -n '/set(CPACK_DEBIAN_PACKAGE_DEPENDS/,/)$/p' "$packaging" \
    | grep -o '"[^"]*"' | tr -d '"' | tr ',' '\n' | sed 's/(.*//; s/ //g' \
    | grep -v '^$' | sort -u)
[ -n "$packages" ] || { echo "$packaging: found no dependency"; exit 1; }

failed=0
for package in $packages; do
    grep -q -F -w -e "$package" "$readme" \
        || { echo "$readme: does not name $package, which the package depends on"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "$readme names all $(echo $packages | wc -w) dependencies"
exit "$failed"
