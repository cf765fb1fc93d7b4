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
caption="VORNA SKARDEN SF SHOOTING VERSION2"
bound=180 # seconds that any one wait may take before the test gives up
source "$(dirname "$0")/../support/xvfb.sh"
in_own_network_namespace "$0" "$@"

work=$(mktemp -d)
export SDL_AUDIODRIVER=dummy
# Every copy runs as when started by hand: a sanitizer build gets no leak suppressions from
# outside, so a leak of a system library's that the build does not pass over ends it with an
# error status.
unset LSAN_OPTIONS
cleanup() {
  [ -n "${game:-}" ] && kill -9 "$game" 2>/dev/null
  [ -n "${cover:-}" ] && kill "$cover" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "smoke: $*" >&2; exit 1; }

# The server listens on the abstract socket only, so that it leaves the socket files in
# /tmp/.X11-unix, shared by every network namespace, to other servers.
start_xvfb -nolisten unix

# Only one copy of the game runs per network namespace; another one would make ours end at once.
if grep -q "@$caption:QeMutex" /proc/net/unix 2>/dev/null; then
  fail "another copy of the game is already running on this machine"
fi

# Starts the game and waits for its window to show; sets game and window.
start_game() {
  "$build/skarden-360x600" >"$work/game.log" 2>&1 &
  game=$!
  window=
  local deadline=$((SECONDS + bound))
  while [ -z "$window" ]; do
    kill -0 "$game" 2>/dev/null || { cat "$work/game.log" >&2; fail "the program ended before its window showed"; }
    [ $SECONDS -lt $deadline ] || fail "no window captioned '$caption'"
    sleep 0.1
    window=$(timeout 10 xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n 1)
  done
}

# Waits for the game to end after $1 and checks its exit status.
expect_end() {
  local deadline=$((SECONDS + bound))
  while kill -0 "$game" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end after $1"
    sleep 0.1
  done
  wait "$game"
  local status=$?
  game=
  [ $status -eq 0 ] || { cat "$work/game.log" >&2; fail "the program ended with status $status after $1"; }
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
# Asked again until the server reports it: no call here may wait without a bound.
deadline=$((SECONDS + bound))
until [ "$(timeout 10 xdotool getwindowfocus 2>/dev/null)" = "$window" ]; do
  [ $SECONDS -lt $deadline ] || fail "could not focus the window"
  timeout 10 xdotool windowfocus "$window" 2>/dev/null
  sleep 0.2
done
timeout 10 xdotool key Escape || fail "could not type Esc"
expect_end "Esc"

start_game
timeout 30 "$xwin" close "$caption" || fail "could not ask the window to close"
expect_end "its window was closed"
echo "smoke: ok"
