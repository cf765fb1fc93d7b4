#!/usr/bin/env bash
# One copy of the game per player's desktop, on two X displays (two Xvfb, no window manager).
# 1. A copy started on each display plays, though the other runs: both show the title.
# 2. On each display in turn, with a window covering the whole screen on both: a second start there
#    ends with status 0 and brings that display's copy above the covering window; the other
#    display's copy stays covered.
# 3. A second start on the first display from another network namespace (as a sandbox starts it),
#    with the same runtime folder, ends with status 0 and brings the copy there to the front.
# 4. Run as root: a copy started by another user (uid 65534, a runtime folder of its own) on the
#    first display plays beside the first copy, and a second start by that user brings that user's
#    copy to the front, not the first.
#
# Usage: one_per_display.sh <build dir> <xwin>
# Start-up (loading every picture, far slower under a sanitizer on a busy machine) is only ever
# waited for, up to a generous bound; nothing here is timed. How long each second start took is
# printed.
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
bound=240 # seconds that any one wait may take before the test gives up
real_display_test one_per_display
start_second_xvfb
first_display=$DISPLAY
covers=
other_user_game=
end_one_per_display() {
  # shellcheck disable=SC2086 # a list of processes
  [ -n "$covers" ] && kill $covers 2>/dev/null
  [ -n "$other_user_game" ] && kill -9 "$other_user_game" 2>/dev/null
  end_real_display_test
}
trap end_one_per_display EXIT

# running <process> <which copy> <when>: fails, with its status, once that copy has ended.
running() {
  kill -0 "$1" 2>/dev/null && return
  wait "$1"
  local status=$?
  [ "$1" = "$other_user_game" ] && cat "$work/other_user.log" >&2
  fail "the copy $2 ended $3, with status $status"
}
all_running() {
  running "$game" "on the first display" "$1"
  running "$second_game" "on the second display" "$1"
  [ -z "$other_user_game" ] || running "$other_user_game" "of another user" "$1"
}
running_check=all_running

# window_of <display> <process>: the shown window of that copy (by its _NET_WM_PID).
window_of() { DISPLAY=$1 timeout 10 xdotool search --onlyvisible --pid "$2" 2>/dev/null | head -n 1; }
# The copy's window shows the title: something other than black.
title_shown() {
  local w level
  w=$(window_of "$1" "$2")
  [ -n "$w" ] || return 1
  level=$(DISPLAY=$1 timeout 30 import -window "$w" -format '%[fx:maxima]' info: 2>/dev/null) || return 1
  [ -n "$level" ] && [ "$level" != 0 ]
}
top_on() { DISPLAY=$1 timeout 10 "$xwin" top 2>/dev/null; }
# on_top <display> <process>: that copy's window is the topmost one on that display.
on_top() {
  local w
  w=$(window_of "$1" "$2")
  [ -n "$w" ] && [ "$(top_on "$1")" = "$w" ]
}
cover_on_top() { DISPLAY=$1 timeout 10 "$xwin" ontop cover; }
# cover_both: a new window over the whole screen of each display, on top of everything there.
cover_both() {
  local d
  for d in "$first_display" "$second_display"; do
    DISPLAY=$d "$xwin" cover &
    covers="$covers $!"
    wait_for "the covering window on $d" cover_on_top "$d"
  done
}
uncover_both() {
  # shellcheck disable=SC2086 # a list of processes
  kill $covers
  # shellcheck disable=SC2086
  wait $covers 2>/dev/null
  covers=
}
# second_start <display> <program> [<run as>...]: a second start there, which must end with
# status 0.
second_start() {
  local d=$1 program=$2 started status took
  shift 2
  started=$EPOCHREALTIME
  DISPLAY=$d timeout $bound "$@" "$program" >"$work/second.log" 2>&1
  status=$?
  took=$(since "$started")
  [ $status -eq 0 ] || { cat "$work/second.log" >&2; fail "a second start on $d ended with status $status"; }
  echo "one_per_display: a second start on $d ended with status 0 after $took s"
}

# 1. A copy on each display, the programs differing: the lock is the game's, whichever program.
"$build/skarden-360x600" >"$work/game.log" 2>&1 &
game=$!
DISPLAY=$second_display "$build/skarden-360x480" >"$work/second_game.log" 2>&1 &
second_game=$!
wait_for "the title on the first display ($first_display)" title_shown "$first_display" "$game"
wait_for "the title on the second display ($second_display)" title_shown "$second_display" "$second_game"
echo "one_per_display: a copy plays on each of $first_display and $second_display"

# 2. A second start on each display raises the copy there, and only that one.
for d in "$first_display" "$second_display"; do
  if [ "$d" = "$first_display" ]; then
    mine=$game other=$second_display
  else
    mine=$second_game other=$first_display
  fi
  cover_both
  second_start "$d" "$build/skarden-360x600-sys"
  wait_for "the copy on $d to come above the covering window" on_top "$d" "$mine"
  cover_on_top "$other" || fail "a second start on $d raised the copy on $other"
  uncover_both
done

# 3. From another network namespace: the X server listens in this one only, so the start there
#    cannot make a window, and only the lock can end it with status 0.
if unshare -n true 2>/dev/null; then
  cover_both
  second_start "$first_display" "$build/skarden-360x600" unshare -n
  wait_for "the copy on $first_display to come above the covering window" on_top "$first_display" "$game"
  uncover_both
  echo "one_per_display: a second start from another network namespace brought the copy on $first_display to the front"
else
  echo "one_per_display: no network namespace can be made here: no start from another one"
fi

# 4. Another user on the first display.
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  copy_game "$work/other" skarden-360x600
  chmod -R a+rX "$work/other"
  mkdir -m 700 "$work/other_runtime"
  chown 65534:65534 "$work/other_runtime"
  # A sanitizer's options can name a file of the build (the thread sanitizer's suppressions), which
  # the other user may not be allowed to read where the build lies: that user's copy reads its own.
  other_env=()
  if [[ ${TSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
    cp "${BASH_REMATCH[1]}" "$work/other/tsan.supp"
    chmod a+r "$work/other/tsan.supp"
    other_env=("TSAN_OPTIONS=${TSAN_OPTIONS/suppressions=${BASH_REMATCH[1]}/suppressions=$work/other/tsan.supp}")
  fi
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent
    XDG_RUNTIME_DIR="$work/other_runtime" "${other_env[@]}")
  "${as_nobody[@]}" "$work/other/skarden-360x600" >"$work/other_user.log" 2>&1 &
  other_user_game=$!
  wait_for "the title of another user's copy" title_shown "$first_display" "$other_user_game"
  echo "one_per_display: another user's copy plays on $first_display beside the first"
  cover_both
  second_start "$first_display" "$work/other/skarden-360x600" "${as_nobody[@]}"
  wait_for "the other user's copy to come above the covering window" on_top "$first_display" "$other_user_game"
  uncover_both
  kill "$other_user_game"
  wait "$other_user_game" 2>/dev/null
  other_user_game=
else
  echo "one_per_display: not root: no start by another user"
fi

# Both copies still play: each ends on Esc with status 0.
end_on_esc() {
  window=$(window_of "$DISPLAY" "$game")
  focus "$window" "the game's window on $DISPLAY"
  xdo key Escape || fail "could not type Esc on $DISPLAY"
  expect_end "Esc on $DISPLAY"
}
end_on_esc
game=$second_game second_game=
DISPLAY=$second_display
end_on_esc
echo "one_per_display: ok"
