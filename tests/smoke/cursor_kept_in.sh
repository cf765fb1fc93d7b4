#!/usr/bin/env bash
# The cursor is kept in the full-screen game's picture without a pointer grab, on a real display
# (Xvfb, 1280x720, no window manager). The display has no 800x600 mode, so the 800x600 program
# scales its picture into the middle of the desktop: x 160 to 1119, y 0 to 719, the rectangle the
# cursor is kept in while the game is active.
# - A cursor left outside it before the start is brought to the nearest point inside.
# - Another program can take the pointer (an active grab, as a window manager's switcher or a menu
#   takes it) while the game is active.
# - Moved by steps, as a mouse moves it (XTEST relative moves), the cursor stops at each edge, on
#   the last pixel inside; made to jump to a point outside (XTEST absolute moves, as a tablet or a
#   remote desktop does), it is brought back in.
# Esc then ends the program with status 0.
#
# Usage: cursor_kept_in.sh <build dir> <xwin>
# Every wait has a generous bound; nothing here is timed.
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
bound=240
real_display_test cursor_kept_in
# A desktop of another shape than the picture's, without its mode.
kill "$xvfb"
wait "$xvfb" 2>/dev/null
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -nolisten unix -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
await_display Xvfb "$xvfb" "$work/xvfb.log"

cursor_at() { [ "$(cursor)" = "$1" ]; }

xdo mousemove 20 20 || fail "could not move the cursor"
"$build/skarden-800x600" >"$work/game.log" 2>&1 &
game=$!
wait_for "its window" window_shown
focus "$window" "the game's window"
wait_for "the cursor brought into the picture (it is at $(cursor))" cursor_at "160 20"
echo "cursor_kept_in: cursor at 20 20 before the start, at $(cursor) once the game is active"

grabbed=$(timeout 10 "$xwin" grab) || fail "another program could not take the pointer: $grabbed"
echo "cursor_kept_in: another program's pointer grab: $grabbed"

# <how> <x> <y> <expected "x y">: moves the cursor and checks where it ends (a jump is brought back
# once the game has seen it: waited for).
while read -r how x y want; do
  if [ "$how" = by ]; then
    xdo mousemove_relative -- "$x" "$y" || fail "could not move the cursor by $x $y"
  else
    xdo mousemove "$x" "$y" || fail "could not move the cursor to $x $y"
  fi
  wait_for "the cursor at ${want/_/ } after a move $how $x $y (it is at $(cursor))" cursor_at "${want/_/ }"
  echo "cursor_kept_in: moved $how $x $y: at $(cursor)"
done <<'MOVES'
to 640 360 640_360
by 2000 0 1119_360
by -2000 0 160_360
by 0 2000 160_719
by 0 -2000 160_0
by 3000 3000 1119_719
to 1250 700 1119_700
to 5 300 160_300
to 700 10 700_10
MOVES

focus "$window" "the game's window"
xdo key Escape || fail "could not type Esc"
expect_end Esc
echo "cursor_kept_in: ok"
