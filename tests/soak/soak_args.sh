#!/usr/bin/env bash
# The soak script's arguments: a seed or a frame count that is not a whole number (frames at least
# 1), or one argument too many, gets the usage line and status 2 before anything is built or run;
# good ones reach the soak program as given. The script runs from a scratch copy of the project's
# layout in which cmake and the soak program are stand-ins that only write down that they ran.
set -euo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/scripts" "$work/bin" "$work/build/tests"
cp "$script" "$work/scripts/soak"
cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
echo "cmake $*" >>"$RAN"
STUB
cat >"$work/build/tests/skarden_soak" <<'STUB'
#!/bin/sh
echo "soak $2 $3" >>"$RAN"
STUB
chmod +x "$work/bin/cmake" "$work/build/tests/skarden_soak"
export PATH="$work/bin:$PATH" RAN="$work/ran"

# args | status | the soak's seed and frames when it runs
while IFS='|' read -r args status runs; do
    rm -f "$RAN" "$work/out" "$work/err"
    set +e
    # shellcheck disable=SC2086 # the arguments are the case's words
    "$work/scripts/soak" $args >"$work/out" 2>"$work/err" </dev/null
    got=$?
    set -e
    [ "$got" = "$status" ] || fail "'$args' exited $got, not $status: $(cat "$work/out" "$work/err")"
    if [ "$status" = 0 ]; then
        grep -qx "soak $runs" "$RAN" || fail "'$args' ran $(cat "$RAN" 2>/dev/null), not 'soak $runs'"
    else
        grep -q "^Usage: scripts/soak \[seed\] \[frames\]" "$work/err" ||
            fail "'$args' printed no usage line: $(cat "$work/out" "$work/err")"
        [ ! -e "$RAN" ] || fail "'$args' went on: $(cat "$RAN")"
    fi
done <<'CASES'
abc|2|
13 -5|2|
13 0|2|
13 1.5|2|
-1 100|2|
1e3 100|2|
13 100x|2|
4294967296 100|2|
13 100 7|2|
|0|13 216000
7|0|7 216000
13 5|0|13 5
0 1|0|0 1
4294967295 1|0|4294967295 1
CASES
echo "soak command line: ok"
