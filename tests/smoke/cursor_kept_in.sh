#!/usr/bin/env bash
# The cursor is kept in the full-screen game's picture without a pointer grab, on a real display
# (Xvfb, no window manager). The displays have no 800x600 mode, so the 800x600 program scales its
# picture into the middle of the desktop, and the cursor is kept in that rectangle while the game
# is active. The picture reaches two edges of the screen and leaves a band at each of the other
# two, so each side is shown on a desktop of its own: on 1280x720 the picture is x 160 to 1119
# (the whole height), on 1280x1024 it is y 32 to 991 (the whole width).
# - A cursor left outside it before the start is brought to the nearest point inside.
# - Another program can take the pointer (an active grab, as a window manager's switcher or a menu
#   takes it) while the game is active.
# - Moved by steps, as a mouse moves it (XTEST relative moves), the cursor stops at each edge, on
#   the last pixel inside, and in each corner: the X server stops it there (the pointer barriers).
#   Where it is after a step is read before any other program can act on the step (xwin by), so
#   a cursor that went past the edge and was brought back by the game fails.
# - Made to jump to a point outside (XTEST absolute moves, as a tablet or a remote desktop does),
#   which the barriers let pass, it is brought back in by the game. So is a step far past a corner
#   where the picture meets the screen's edge, which the barriers can let by (one of 3000 pixels at
#   once, which no mouse makes; the steps of a mouse into that corner stop there).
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

# desktop <width>x<height>: an X server with a desktop of that size, without the game's mode, in
# place of the one running.
desktop() {
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -nolisten unix -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  await_display Xvfb "$xvfb" "$work/xvfb.log"
}

cursor_at() { [ "$(cursor)" = "$1" ]; }
cursor_seen() { echo "it is at $(cursor)"; }
seen=cursor_seen

# start_at <x> <y> <"x y" inside>: starts the game with the cursor left outside its picture, at x y,
# and waits until the game is active and has brought the cursor to the point inside.
start_at() {
  xdo mousemove "$1" "$2" || fail "could not move the cursor"
  "$build/skarden-800x600" >"$work/game.log" 2>&1 &
  game=$!
  wait_for "its window" window_shown
  focus "$window" "the game's window"
  wait_for "the cursor brought into the picture" cursor_at "$3"
  echo "cursor_kept_in: cursor at $1 $2 before the start, at $(cursor) once the game is active"
}

# Reads lines <how> <x> <y> <expected "x y">: moves the cursor and checks where it ends. A step
# (by) must end there at once; a jump (to) and a step far past a corner (far) are brought back once
# the game has seen them: waited for.
moves() {
  local how x y want at
  while read -r how x y want; do
    want=${want/_/ }
    case $how in
    by)
      at=$(timeout 10 "$xwin" by "$x" "$y") || fail "could not move the cursor by $x $y"
      [ "$at" = "$want" ] || fail "a step by $x $y went to $at, past the edge at $want"
      ;;
    far) timeout 10 "$xwin" by "$x" "$y" >/dev/null || fail "could not move the cursor by $x $y" ;;
    to) xdo mousemove "$x" "$y" || fail "could not move the cursor to $x $y" ;;
    esac
    wait_for "the cursor at $want after a move $how $x $y" cursor_at "$want"
    echo "cursor_kept_in: moved $how $x $y: at $(cursor)"
  done
}

end_with_esc() {
  focus "$window" "the game's window"
  xdo key Escape || fail "could not type Esc"
  expect_end Esc
}

desktop 1280x720
start_at 20 20 "160 20"
grabbed=$(timeout 10 "$xwin" grab) || fail "another program could not take the pointer: $grabbed"
echo "cursor_kept_in: another program's pointer grab: $grabbed"
moves <<'MOVES'
to 640 360 640_360
by 2000 0 1119_360
by -2000 0 160_360
far 3000 3000 1119_719
to 1100 700 1100_700
by 30 30 1119_719
to 1250 700 1119_700
to 5 300 160_300
to 700 10 700_10
MOVES
end_with_esc

desktop 1280x1024
start_at 640 5 "640 32"
moves <<'MOVES'
to 640 512 640_512
by 0 2000 640_991
by 0 -2000 640_32
to 20 40 20_40
by -30 -30 0_32
to 300 1010 300_991
MOVES
end_with_esc
echo "cursor_kept_in: ok"
