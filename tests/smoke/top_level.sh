#!/usr/bin/env bash
# The program's top-level windows on a real display (Xvfb, 1024x768, no window manager).
# 1. Each of the six programs, watched from its start to its end (Esc on the title), shows exactly
#    one top-level window, once, captioned and with its icon: no window made, shown, thrown away
#    and made again.
# 2. A second copy started while the first has a warning box up (one picture emptied) brings the
#    box up with the game's window, above a window that covered both.
#
# Usage: top_level.sh <build dir> <xwin>
# Start-up (loading every picture, far slower under a sanitizer on a busy machine) is only ever
# waited for, up to a generous bound; nothing here is timed.
set -u
# In a network namespace of its own, where the second copy that raises a box finds the first
# (the copies here run one after another).
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
bound=240 # seconds that any one wait may take before the test gives up
real_display_test top_level

# The title is up: the game's window (looked up anew: a window made again has a new id) shows
# something other than black.
title_shown() {
  window_shown || return 1
  local level
  level=$(timeout 30 import -window "$window" -format '%[fx:maxima]' info: 2>/dev/null) || return 1
  [ -n "$level" ] && [ "$level" != 0 ]
}
icon_shown() { icon=$(timeout 30 "$xwin" icon "$caption" 2>&1); }
watch_ready() { grep -qx watching "$work/watch.log"; }
cover_mapped() { grep -q '^map 0x[0-9a-f]* cover$' "$work/watch.log"; }

# Esc typed while the game's window has the focus; the program ends with status 0.
end_with_esc() {
  focus "$window" "the game's window ($1)"
  xdo key Escape || fail "$1: could not type Esc"
  expect_end "Esc ($1)"
}

# One window per program. The watcher sees every top-level window that the server makes. SDL
# probes what OpenGL offers through a small window that it makes and destroys and never shows;
# what the player sees is the windows that are mapped, so those are the ones counted.
for program in skarden-360x600 skarden-360x480 skarden-640x480 skarden-800x600 skarden-360x600-sys \
  skarden-800x600-sys; do
  "$xwin" watch >"$work/watch.log" 2>&1 &
  watcher=$!
  deadline=$((SECONDS + bound))
  until watch_ready; do
    kill -0 "$watcher" 2>/dev/null && [ $SECONDS -lt $deadline ] || fail "$program: the watcher did not start"
    sleep 0.1
  done

  "$build/$program" >"$work/game.log" 2>&1 &
  game=$!
  wait_for "its window showed" window_shown
  wait_for "the title showed" title_shown
  # Asked again until the server answers in time; a window without an icon fails at the bound.
  deadline=$((SECONDS + bound))
  until icon_shown; do
    [ $SECONDS -lt $deadline ] || fail "$program: the window has no icon that shows a picture: ${icon:-no answer}"
    sleep 0.5
  done
  end_with_esc "$program"

  # A window mapped after the program's end marks the end of its events in the watcher's log: the
  # server reports events in the order it handles them.
  "$xwin" cover &
  cover=$!
  deadline=$((SECONDS + bound))
  until cover_mapped; do
    [ $SECONDS -lt $deadline ] || fail "$program: the watcher did not see the marking window"
    sleep 0.1
  done
  kill "$cover" "$watcher"
  wait "$cover" "$watcher" 2>/dev/null
  cover='' watcher=''

  # The counts, leaving out the marking window.
  marker=$(awk '$1 == "map" && $3 == "cover" && NF == 3 { print $2; exit }' "$work/watch.log")
  read -r made never mapped shown destroyed names < <(awk -v marker="$marker" '
    $2 == marker { next }
    $1 == "create" { made++; size[$2] = $3 }
    $1 == "map" { maps++; if (!($2 in shown)) { shown[$2] = 1; windows++ } name = $0; sub(/^map [^ ]* /, "", name); names = names "|" name }
    $1 == "destroy" { destroyed++ }
    END {
      for (w in size) if (!(w in shown)) never = never (never == "" ? "" : ",") size[w]
      printf "%d %s %d %d %d %s\n", made, never == "" ? "-" : never, windows, maps, destroyed, names
    }' "$work/watch.log")
  echo "top_level: $program: $mapped window(s) shown ($shown map(s)); $made made, $destroyed destroyed; never shown: $never"
  [ "$mapped" -eq 1 ] && [ "$shown" -eq 1 ] || {
    cat "$work/watch.log" >&2
    fail "$program: $mapped top-level windows shown, $shown times, where one window should show once"
  }
  [ "$names" = "|$caption" ] || fail "$program: the window shown is captioned '${names#|}'"
done

# The raised box. The program and its data, with one picture that cannot be read: its box stays
# up.
copy_game "$work/game" skarden-360x600
empty_picture "$work/game" COIN1.BMP
box_on_top() { timeout 10 "$xwin" ontop "$box_caption"; }
cover_on_top() { timeout 10 "$xwin" ontop cover; }
not_cover_on_top() { ! cover_on_top; }

# The signal keeps its default action in the game, as when it is started from a terminal.
LANG=C.UTF-8 env --default-signal=TERM "$work/game/skarden-360x600" >"$work/game.log" 2>&1 &
game=$!
wait_for "its box showed" box_on_top
"$xwin" cover &
cover=$!
wait_for "the covering window showed" cover_on_top

timeout $bound "$work/game/skarden-360x600" >"$work/second.log" 2>&1
status=$?
[ $status -eq 0 ] || { cat "$work/second.log" >&2; fail "the second copy ended with status $status"; }
wait_for "the first copy's window to come above the covering one" not_cover_on_top
wait_for "the box to come up with the game's window" box_on_top
echo "top_level: the second copy brought the first copy's box up with its window"
kill "$cover"
wait "$cover" 2>/dev/null
cover=
kill -TERM "$game"
expect_end "SIGTERM with its box up"
echo "top_level: ok"
