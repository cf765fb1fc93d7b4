#!/usr/bin/env bash
# The keyboard goes where the player expects it, with no window manager, under openbox and under
# fluxbox (which maps the frame round a window only after the window itself: for a moment the
# window is mapped but not viewable, and the X server refuses to give it the keyboard).
# For each, and for the windowed program (360x600) and a full-screen one (800x600):
# 1. Started with a picture emptied, the program shows a warning box that gets the keyboard by
#    itself; Return typed on the keyboard (XTEST, as a real key press) answers it; the game's
#    window then gets the keyboard back and shows the title (the full-screen one at its own mode);
#    Esc typed ends the program with status 0.
# 2. Started intact, the game's window has the keyboard at the title. Another window takes it (a
#    full-screen game then gives the desktop its mode back); a second start ends at once with
#    status 0 and brings the game back above that window, with the keyboard (and its mode and
#    picture); Esc typed ends it with status 0. Prints the times from the second start's end until
#    the game's window has the keyboard and until its mode is back (measured by polling the
#    server, a few hundredths of a second each; nothing is timed against a limit).
# On Xorg with its dummy video driver, which offers display modes; where Xorg cannot run (not
# root), on Xvfb with the windowed program only.
#
# Usage: keyboard_focus.sh <build dir> <xwin>
# Every wait has a generous bound (start-up under a sanitizer on a busy machine is slow).
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
bound=240
programs="skarden-360x600 skarden-800x600"
if [ "$(id -u)" -eq 0 ] && command -v Xorg >/dev/null; then
  real_display_test keyboard_focus xorg
else
  echo "keyboard_focus: Xorg needs root; the full-screen program is left out"
  real_display_test keyboard_focus
  programs=skarden-360x600
fi

copy_game "$work/boxed" $programs
empty_picture "$work/boxed" COIN1.BMP

# The game's window shows the title where it is seen: windowed, its top band is lit (over the
# black covering window, too); full screen, the picture fills the mode (expect_picture).
window_lit() {
  local gx gy gw gh
  read -r gx gy gw gh <<<"$(geometry "$window")"
  [ -n "$gh" ] && awk -v b="$(brightness "$gx" "$gy" "$gw" 60)" 'BEGIN { exit !(b > 0.02) }'
}
expect_title() {
  if [ "$program" = skarden-360x600 ]; then
    wait_for "$1: the title" window_lit
    echo "keyboard_focus: $program, $1: the title shows"
  else
    expect_picture "$1" 800x600
  fi
}
expect_end_after_esc() {
  xdo key Escape || fail "$program: could not type Esc"
  if [ "$program" = skarden-360x600 ]; then
    expect_end "Esc ($where)"
  else
    expect_desktop_after "Esc ($where)"
  fi
  echo "keyboard_focus: $program, $where: ended with status 0"
}

boxed_start() {
  start "$work/boxed/$program"
  wait_for "its warning box" box_shown
  wait_for "the keyboard on the box" has_keyboard "$box"
  xdo key Return || fail "$program: could not type Return"
  wait_for "the box to close" box_gone
  wait_for "the game's window" window_shown
  wait_for "the keyboard on the game's window after the box" has_keyboard "$window"
  expect_title "after the box, $where"
  expect_end_after_esc
}

# The game's window is no longer viewable (minimised).
window_hidden() {
  ! timeout 10 xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'
}

second_start() {
  start "$build/$program"
  wait_for "the game's window" window_shown
  wait_for "the keyboard on the game's window" has_keyboard "$window"
  expect_title "at the title, $where"
  "$xwin" cover &
  cover=$!
  wait_for "the covering window" cover_shown
  focus "$cover_window" "the covering window"
  local want=800x600
  if [ "$program" = skarden-360x600 ]; then
    want=
  else
    wait_for "the desktop's mode while inactive" mode_is $desktop
    # A window manager takes the inactive full-screen window off the screen (the program asks it
    # to, just after it gives the desktop its mode back); the player starts the game again from
    # there. A second start that came before the manager got to it would be undone by it.
    [ "$manager_name" = none ] || wait_for "the game's window taken off the screen" window_hidden
  fi
  timeout $bound "$build/$program" >"$work/second.log" 2>&1
  local status=$? ended=$EPOCHREALTIME
  [ $status -eq 0 ] || fail "$program, $where: the second start ended with status $status: $(cat "$work/second.log")"
  still_running "after the second start"
  # Both polled in one loop, so that each time is taken as soon as it holds.
  local to_keyboard='' to_mode='' deadline=$((SECONDS + bound))
  until [ -n "$to_keyboard" ] && { [ -z "$want" ] || [ -n "$to_mode" ]; }; do
    still_running "before the game came back"
    [ $SECONDS -lt $deadline ] ||
      fail "$program, $where: after a second start the keyboard is on $(xdo getwindowfocus) (the game's window is $window), the mode $(mode)"
    [ -z "$to_keyboard" ] && has_keyboard "$window" && to_keyboard=$(since "$ended")
    [ -n "$want" ] && [ -z "$to_mode" ] && mode_is "$want" && to_mode=$(since "$ended")
  done
  expect_title "after a second start, $where"
  echo "keyboard_focus: $program, $where: second start status 0; keyboard back after ${to_keyboard}s${want:+, mode $want after ${to_mode}s}"
  has_keyboard "$window" || fail "$program, $where: the keyboard left the game's window again"
  expect_end_after_esc
  kill "$cover"
  wait "$cover" 2>/dev/null
  cover=
}

for manager_name in none openbox fluxbox; do
  [ "$manager_name" = none ] || start_manager "$manager_name"
  for program in $programs; do
    where="no window manager"
    [ "$manager_name" = none ] || where="under $manager_name"
    boxed_start
    second_start
  done
  stop_manager
done
echo "keyboard_focus: ok"
