#!/usr/bin/env bash
# Ends the real program with SIGTERM, SIGINT and Esc in each phase of its start-up (the window just
# made, the pictures loading, the soundfont loading while the title runs, the title running with
# the soundfont read) and checks that it ends with status 0, promptly, and without an error box.
# Then starts it with no display it can use (DISPLAY not set, or naming no server, or an unknown
# video driver asked for) and checks status 1 and the line that says why.
#
# The phases are made long without timing anything: slow_open.so, preloaded into the program,
# makes each picture (or the soundfont) slow to open, as a slow disk would. The only wall-clock
# check is the bound between the signal (or key) and the program's end, which holds no loading.
# slow_open.so also checks that no thread but the main one reaches SDL's audio: it reports such a
# call, and holds a device name asked for there until the audio is shut down, so that a thread
# still using it at the program's end would read freed memory (which a sanitizer build reports).
#
# Usage: startup.sh <build dir> <slow_open.so> [<seconds from the signal to the end>]
# The program ends well under half a second after the signal; the bound is 10 seconds unless given.
# A build whose every memory access is watched (the thread sanitizer's) ends far slower: freeing
# the soundfont's samples alone takes seconds there, so it is given a longer bound.
set -u
build=$1
slow=$2
bound=180 # seconds that any wait for the program to get somewhere may take before the test gives up
end_bound=${3:-10} # seconds from the signal to the program's end
# Milliseconds each picture takes to open: the pictures' loading outlasts the bound several times
# over, so that an end that waited for it could not pass.
picture_wait=$((end_bound * 20))

# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
real_display_test startup
# The preloaded library comes before the sanitizer's runtime in a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# A sanitizer that finds a fault (a leak at the end included) ends the program with a status of its
# own, never 0 or the 1 of no window: by default the address, leak and undefined-behaviour
# sanitizers end with 1. Each sanitizer reads its own variable, and a setting that comes later
# overrides one before it (the programs' built-in defaults and the caller's settings alike), so it
# is added last to each.
sanitizer_status=66
for options in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  export "$options=${!options:+${!options}:}exitcode=$sanitizer_status"
done

# Starts the game with the given SLOW_OPEN and waits for its window to show; sets game and window.
# The signals keep their default action in the game, as when it is started from a terminal
# (a background job of a script would otherwise ignore SIGINT).
start_game() {
  LD_PRELOAD="$slow" SLOW_OPEN="$1" AUDIO_OWNER=1 env --default-signal=INT,TERM "$build/skarden-360x600" >"$work/game.log" 2>&1 &
  game=$!
  wait_for "its window showed" window_shown
}

loader_running() { grep -qx soundfont /proc/"$game"/task/*/comm 2>/dev/null; }
title_shown() {
  local level
  level=$(timeout 10 import -window "$window" -format '%[fx:maxima]' info: 2>/dev/null) || return 1
  [ -n "$level" ] && [ "$level" != 0 ]
}
# A sanitizer build, once the program is done, scans its memory for leaks from a child process
# that stops the program's threads (the program itself starts no child). That scan takes seconds
# on a busy machine and is the sanitizer's work, not the program's: the end is timed up to it, and
# the scan is only waited for.
leak_scan_started() { [ -n "$(pgrep -P "$game" 2>/dev/null)" ]; }

# Sends TERM, INT or esc to the game, then checks that it ends in time with status 0 and no box.
end_with() {
  local how=$1 phase=$2
  [ "$how" = esc ] && focus "$window" "the game's window ($phase)"
  local sent=$EPOCHREALTIME
  if [ "$how" = esc ]; then
    xdo key Escape || fail "could not type Esc ($phase)"
  else
    kill -"$how" "$game"
  fi
  local ended=
  while kill -0 "$game" 2>/dev/null && ! leak_scan_started; do
    ended=$(awk -v a="$sent" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
    awk -v t="$ended" -v m="$end_bound" 'BEGIN { exit !(t > m) }' &&
      fail "$how while $phase: still running ${end_bound} s later"
    sleep 0.01
  done
  ended=$(awk -v a="$sent" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')
  # What is left is the leak scan, if any.
  expect_end "$how while $phase"
  grep -qF "$box_caption" "$work/game.log" && fail "$how while $phase: an error box was raised"
  grep -q "on a thread other than the main one" "$work/game.log" &&
    fail "$how while $phase: SDL's audio was reached from another thread"
  echo "startup: $how while $phase: ended ${ended} s after it, status 0"
}

for how in TERM INT esc; do
  # Some two hundred pictures: with the default bound each takes a fifth of a second to open,
  # and the loading lasts about a minute (half a minute in the second run).
  start_game "/IMAGE/=$picture_wait"
  end_with "$how" "the window was just made"

  start_game "/IMAGE/=$((picture_wait / 2))"
  sleep 1
  [ -e "/proc/$game" ] || fail "the program ended by itself while loading"
  end_with "$how" "the pictures were loading"

  # The soundfont takes ten minutes to open; the title runs meanwhile.
  start_game ".sf2=600000"
  wait_for "the title" title_shown
  loader_running || fail "the soundfont was read already"
  end_with "$how" "the soundfont was loading"

  start_game ""
  wait_for "the title" title_shown # the soundfont loader starts before the pictures
  wait_for "the soundfont" eval '! loader_running'
  end_with "$how" "the title was running"
done

# No display that can be used: the program could not run, so it ends with status 1 (so that
# whatever started it learns so) and one line that says why. No Wayland display either, in
# case the test runs on a desktop that has one. The bound only keeps a program that did find
# something to show on from holding up the test; the line is what tells that it did not.
unused=900
while [ -e "/tmp/.X11-unix/X$unused" ]; do unused=$((unused + 1)); done
while IFS='|' read -r what setting; do
  # shellcheck disable=SC2086 # the setting is env's arguments
  timeout "$bound" env -u WAYLAND_DISPLAY $setting XDG_RUNTIME_DIR="$work/no-runtime-dir" \
    "$build/skarden-360x600" </dev/null >"$work/none.log" 2>&1
  status=$?
  grep -q "^skarden-360x600: no window could be made: ." "$work/none.log" ||
    { cat "$work/none.log" >&2; fail "with $what: no line saying why no window could be made"; }
  # Status 1 exactly: a sanitizer build that finds a fault at the end ends with $sanitizer_status
  # (or with SIGABRT, where the caller asked for abort_on_error).
  [ $status -eq 1 ] || { cat "$work/none.log" >&2; fail "with $what: status $status, not 1"; }
  echo "startup: with $what: status $status, $(grep '^skarden-360x600:' "$work/none.log")"
done <<CASES
DISPLAY not set|-u DISPLAY
DISPLAY=:$unused (no server)|DISPLAY=:$unused
SDL_VIDEODRIVER=nonsense|SDL_VIDEODRIVER=nonsense
CASES
echo "startup: ok"
