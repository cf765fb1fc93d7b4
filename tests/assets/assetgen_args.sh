#!/usr/bin/env bash
# The asset generator's command line: help and unknown options make no folders, and the output
# folder is one folder whether or not it is given with its closing slash.
set -euo pipefail
gen=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# args | status | text that must be printed (stdout for 0, stderr otherwise)
while IFS='|' read -r args status text; do
    rm -rf "$work"/* && set +e
    # shellcheck disable=SC2086
    "$gen" $args >out 2>err
    got=$?
    set -e
    [ "$got" = "$status" ] || fail "'$args' exited $got, not $status"
    stream=err && [ "$status" = 0 ] && stream=out
    grep -qF -- "$text" "$stream" || fail "'$args' did not print '$text': $(cat out err)"
    left=$(ls -A | grep -v '^out$\|^err$' || true)
    [ -z "$left" ] || fail "'$args' left $left"
done <<'CASES'
--help|0|usage: skarden-assetgen <output folder>
-h|0|usage: skarden-assetgen <output folder>
|2|usage: skarden-assetgen <output folder>
--bogus|2|unknown option --bogus
--icon|2|usage: skarden-assetgen --icon
CASES

for folder in pictures pictures/; do
    rm -rf "$work"/*
    "$gen" "$folder" IMAGE/BACK/ >/dev/null
    [ -d pictures/IMAGE/BACK ] || fail "'$folder' made no pictures/IMAGE/BACK"
    [ -n "$(ls pictures/IMAGE/BACK)" ] || fail "'$folder' wrote no backdrop"
    [ "$(ls -A | grep -v '^out$\|^err$')" = pictures ] || fail "'$folder' wrote beside the folder: $(ls -A)"
done
echo "assetgen command line: ok"
