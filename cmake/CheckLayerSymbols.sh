#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a platform library uses a symbol defined by a library above it, which an include
# check misses (a lower layer's function defined in a higher one, like GameObject::CreateUI).
# Usage: CheckLayerSymbols.sh NM lib-lowest ... lib-highest
set -eu
nm_tool=$1; shift
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
i=0
for lib in "$@"; do
    "$nm_tool" --defined-only "$lib" | awk '$2 ~ /^[TWVBDRu]$/ {print $3}' | sort -u > "$tmp/def$i"
    "$nm_tool" -u "$lib" | awk '$1 == "U" || $1 == "w" {print $2}' | sort -u > "$tmp/und$i"
    i=$((i + 1))
done
n=$i; status=0; i=0
for lower in "$@"; do
    j=0
    for upper in "$@"; do
        if [ $j -gt $i ]; then
            comm -12 "$tmp/und$i" "$tmp/def$j" > "$tmp/hits"
            if [ -s "$tmp/hits" ]; then
                echo "$(basename "$lower") uses symbols of $(basename "$upper"):"; sed 's/^/  /' "$tmp/hits"
                status=1
            fi
        fi
        j=$((j + 1))
    done
    i=$((i + 1))
done
exit $status
