#!/usr/bin/env bash
# Starts the real program under Xvfb, checks its window and its icon, checks that a second copy
# exits at once with status 0 and brings the first copy's window to the front, then ends it with
# Esc typed into its window and checks status 0; starts it again and closes it through its window,
# again with status 0.
#
# Start-up (loading every picture, far slower under a sanitizer on a busy machine) is only ever
# waited for, up to a generous bound; nothing here is timed.
set -u
build=$1
xwin=$2
bound=180 # seconds that any one wait may take before the test gives up
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
real_display_test smoke
# Every copy runs as when started by hand: a sanitizer build gets no leak suppressions from
# outside, so a leak of a system library's that the build does not pass over ends it with an
# error status.
unset LSAN_OPTIONS

# Starts the game and waits for its window to show; sets game and window.
start_game() {
  "$build/skarden-360x600" >"$work/game.log" 2>&1 &
  game=$!
  wait_for "its window showed" window_shown
}

start_game
geometry=$(timeout 10 xdotool getwindowgeometry "$window" | grep Geometry | awk '{print $2}')
[ "$geometry" = "360x600" ] || fail "client area is $geometry, not 360x600"
# The program's icon, as the task bar and the window switcher read it.
icon=$(timeout 10 "$xwin" icon "$caption") || fail "the window has no icon that shows a picture: ${icon:-none}"

# Another window over the game's; the second copy brings the game's window back to the front.
"$xwin" cover &
cover=$!
deadline=$((SECONDS + bound))
while timeout 10 "$xwin" ontop "$caption"; do
  [ $SECONDS -lt $deadline ] || fail "the covering window did not show"
  sleep 0.1
done
timeout $bound "$build/skarden-360x600" >"$work/second.log" 2>&1
status=$?
[ $status -eq 0 ] || { cat "$work/second.log" >&2; fail "second copy ended with status $status"; }
kill -0 "$game" 2>/dev/null || fail "the first copy ended when the second started"
[ "$(timeout 10 xdotool search --name "^$caption\$" | wc -l)" -eq 1 ] || fail "a second window opened"
deadline=$((SECONDS + bound))
until timeout 10 "$xwin" ontop "$caption"; do
  [ $SECONDS -lt $deadline ] || fail "the second copy did not bring the first one's window to the front"
  sleep 0.1
done
kill "$cover"
wait "$cover" 2>/dev/null
cover=

# Esc typed on the keyboard while the game's window has the focus.
focus "$window" "the game's window"
xdo key Escape || fail "could not type Esc"
expect_end "Esc"

start_game
timeout 30 "$xwin" close "$caption" || fail "could not ask the window to close"
expect_end "its window was closed"
echo "smoke: ok"
