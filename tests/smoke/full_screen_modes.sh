#!/usr/bin/env bash
# The full-screen programs on a real X server that offers several display modes (Xorg with its
# dummy video driver: 1024x768, the desktop's, 800x600 and 640x480), with no window manager, as
# in a kiosk or cabinet session started with xinit.
# Each full-screen program, started with one picture emptied, shows a warning box at the desktop's
# mode; answered with a typed Return, it takes its own mode, and the screen holds the whole
# picture: the field centred with its top band lit, the sides black. The same after the game's
# window loses the keyboard (the desktop's mode comes back) and gets it again. Esc ends it with
# status 0 and the desktop's mode back. The mode also comes back after SIGTERM and SIGINT at the
# title, after SIGTERM while the start-up box is up, and after Esc following a run of three boxes. Last, the same program under a window
# manager (openbox), which takes the window to full screen itself: the box above the game with the
# keyboard, then the mode and the picture as before.
#
# Usage: full_screen_modes.sh <build dir> <xwin>
# Needs root (Xorg); every wait has a generous bound, nothing here is timed.
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
skip_without_xorg full_screen_modes
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
bound=240
real_display_test full_screen_modes xorg

answer_box() {
  wait_for "its warning box" box_shown
  mode_is $desktop || fail "$program: the box shows at mode $(mode), not the desktop's"
  focus "$box" "the box"
  xdo key Return || fail "$program: could not type Return"
}

copy_game "$work/game" skarden-640x480 skarden-800x600 skarden-800x600-sys
empty_picture "$work/game" COIN1.BMP

for program in skarden-640x480 skarden-800x600 skarden-800x600-sys; do
  want=${program#skarden-}
  want=${want%-sys}
  start "$work/game/$program"
  answer_box
  wait_for "its window" window_shown
  expect_picture "after the box" "$want"

  # Another window takes the keyboard: the desktop's mode comes back. Taken away again, the game's
  # window gets the keyboard back, and its mode.
  "$xwin" cover &
  cover=$!
  wait_for "the covering window" cover_shown
  focus "$cover_window" "the covering window"
  wait_for "the desktop's mode while inactive" mode_is $desktop
  kill "$cover"
  wait "$cover" 2>/dev/null
  cover=
  # Uncovered while it waits inactive, the window shows its last picture again.
  wait_for "the last picture on the uncovered window" picture_right "$want"
  echo "full_screen_modes: $program, inactive and uncovered: mode $(mode), top band $band, sides $sides"
  focus "$window" "the game's window"
  expect_picture "active again" "$want"

  focus "$window" "the game's window"
  xdo key Escape || fail "$program: could not type Esc"
  expect_desktop_after Esc
done

# Signals at the title, and one while the start-up box is up.
program=skarden-640x480
for signal in TERM INT; do
  start env --default-signal="$signal" "$build/$program"
  wait_for "its window" window_shown
  expect_picture "before SIG$signal" 640x480
  kill -s "$signal" "$game"
  expect_desktop_after "SIG$signal"
done
start env --default-signal=TERM "$work/game/$program"
wait_for "its warning box" box_shown
kill -s TERM "$game"
expect_desktop_after "SIGTERM during start-up"

# A run of boxes, each answered in turn: the game takes its mode after the last one.
copy_game "$work/boxes" "$program"
for picture in COIN1.BMP COIN2.BMP COINBK1.BMP; do
  empty_picture "$work/boxes" "$picture"
done
start "$work/boxes/$program"
for picture in COIN1.BMP COIN2.BMP COINBK1.BMP; do
  answer_box
  wait_for "the box for $picture to close" box_gone
done
wait_for "its window" window_shown
expect_picture "after three boxes" 640x480
focus "$window" "the game's window"
xdo key Escape || fail "$program: could not type Esc"
expect_desktop_after "Esc, after three boxes"

# Under a window manager that takes windows to full screen itself.
start_manager openbox
start "$work/game/$program"
wait_for "its warning box" box_shown
box_on_top() { timeout 10 "$xwin" ontop "$box_caption"; }
wait_for "the box above the game" box_on_top
# Covered and uncovered while the box is up, the part of the game's window above it is black
# again (no picture has been presented yet).
read_top() {
  timeout 30 import -window root "$work/root.png" 2>/dev/null &&
    level=$(convert "$work/root.png" -crop 1024x200+0+0 +repage -colorspace Gray -format '%[fx:mean]' info:)
}
top_dark() { read_top && awk -v l="$level" 'BEGIN { exit !(l < 0.02) }'; }
top_white() { read_top && awk -v l="$level" 'BEGIN { exit !(l > 0.9) }'; }
wait_for "the screen above the box black" top_dark
before=$level
"$xwin" cover white &
cover=$!
wait_for "the white window over the game's" top_white
covered=$level
kill "$cover"
wait "$cover" 2>/dev/null
cover=
wait_for "the uncovered part black again" top_dark
echo "full_screen_modes: $program under openbox, box up: above the box before $before, covered $covered, uncovered $level"
answer_box
wait_for "its window" window_shown
expect_picture "after the box, under openbox" 640x480
focus "$window" "the game's window"
xdo key Escape || fail "$program: could not type Esc"
expect_desktop_after "Esc, under openbox"
