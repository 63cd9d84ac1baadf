#!/usr/bin/env bash
# Each symbol a static library defines (functions and data, not inline or
# template code) comes from one of its objects only. A second definition
# would link without a word: the linker takes whichever object it meets
# first in the archive, and the other is silently dropped.
set -euo pipefail
nm="$1"
library="$2"
twice="$("$nm" --defined-only -g "$library" | awk '
    /:$/ { object = substr($0, 1, length($0) - 1); next }
    NF == 3 && $2 ~ /^[TDBR]$/ {
        if ($3 in seen) print $3 "\t" seen[$3] "\t" object
        else seen[$3] = object
    }')"
if [ -n "$twice" ]; then
    echo "Defined in two objects of $(basename "$library"):"
    printf '%s\n' "$twice" | c++filt
    exit 1
fi
echo "Every symbol of $(basename "$library") has one definition."
