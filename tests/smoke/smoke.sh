#!/usr/bin/env bash
# Starts the real program under Xvfb, checks its window, checks that a second copy exits at once
# with status 0, then closes the first through its window and checks it ends with status 0.
set -u
build=$1
xclose=$2
caption="VORNA SKARDEN SF SHOOTING VERSION2"
work=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
cleanup() {
  [ -n "${game:-}" ] && kill -9 "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "smoke: $*" >&2; exit 1; }

for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

# Only one copy of the game runs per machine; another one would make ours end at once.
if grep -q "@$caption:QeMutex" /proc/net/unix 2>/dev/null; then
  fail "another copy of the game is already running on this machine"
fi

"$build/skarden-360x600" >"$work/game.log" 2>&1 &
game=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name "^$caption\$" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window captioned '$caption'"
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry | awk '{print $2}')
[ "$geometry" = "360x600" ] || fail "client area is $geometry, not 360x600"

timeout 20 "$build/skarden-360x600" >"$work/second.log" 2>&1
status=$?
[ $status -eq 0 ] || fail "second copy ended with status $status"
kill -0 "$game" 2>/dev/null || fail "the first copy ended when the second started"
[ "$(xdotool search --name "^$caption\$" | wc -l)" -eq 1 ] || fail "a second window opened"

sleep 1
"$xclose" "$caption" || fail "could not ask the window to close"
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the program did not end after its window was closed"
wait "$game"
status=$?
game=
[ $status -eq 0 ] || { cat "$work/game.log" >&2; fail "the program ended with status $status"; }
echo "smoke: ok"
