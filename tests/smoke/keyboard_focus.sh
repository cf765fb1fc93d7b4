#!/usr/bin/env bash
# The keyboard goes where the player expects it, with no window manager, under openbox and under
# fluxbox (which maps the frame round a window only after the window itself: for a moment the
# window is mapped but not viewable, and the X server refuses to give it the keyboard; fluxbox then
# gives it the keyboard itself, as openbox does).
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
# 3. With no window manager, where nothing but the program itself gives its window the keyboard,
#    the windowed program started with three pictures emptied: at each box the game's window is
#    unmapped, so that it cannot take the keyboard when the box closes and asks for it; the
#    start-up is held (by slow_open, preloaded) at its next picture while the window is mapped
#    again, and once it goes on, held at the picture after that (past an event pump) while the
#    keyboard is looked at:
#    - viewable: the game's window has it (given by the pump, once the window can take it);
#    - chosen: another window that took it during the hold keeps it;
#    - late: the other window that had it when the box closed keeps it, the hold having lasted
#      beyond the 3 s after which the program stops asking.
# On Xorg with its dummy video driver, which offers display modes; where Xorg cannot run (not
# root), on Xvfb with the windowed program only.
#
# Usage: keyboard_focus.sh <build dir> <xwin> <slow_open.so>
# Every wait has a generous bound (start-up under a sanitizer on a busy machine is slow).
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
slow=$3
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

# The game's window is no longer viewable (minimised or unmapped), or is again.
window_hidden() { ! window_viewable; }
window_viewable() { timeout 10 xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }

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

# Step 3: the case, the picture emptied (its box), the next one (held while the window is mapped
# again) and the one after (held while the keyboard is looked at); in the order they are loaded.
late_cases="viewable COIN1.BMP COIN2.BMP COINBK1.BMP
chosen COINBK1.BMP ZBAK1B.BMP ZBAK2B.BMP
late ZBAK2B.BMP ZBAK3B.BMP ZBAK4B.BMP"
# held <gate>: the start-up is held at that gate (slow_open marks it).
held() { [ -e "$work/$1.held" ]; }
late_keyboard() {
  local case emptied next after holds=
  program=skarden-360x600
  copy_game "$work/late" $program
  while read -r case emptied next after; do
    empty_picture "$work/late" "$emptied"
    holds="${holds:+$holds,}$next=$work/$case-mapped,$after=$work/$case-looked"
  done <<<"$late_cases"
  # Under the game's window, which keeps its place above it when it is mapped again; shown before
  # the game runs.
  "$xwin" cover &
  cover=$!
  running_check=true wait_for "the covering window" cover_shown
  # The preloaded library comes before the sanitizer's runtime in a sanitizer build.
  start env LD_PRELOAD="$slow" SLOW_OPEN="$holds" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$work/late/$program"
  wait_for "the game's window" window_shown
  while read -r case emptied next after <&3; do
    where="no window manager, $case"
    wait_for "the box for $emptied" box_shown
    wait_for "the keyboard on the box" has_keyboard "$box"
    xdo windowunmap "$window" || fail "$where: could not unmap the game's window"
    wait_for "the game's window unmapped" window_hidden
    [ "$case" = late ] && focus "$cover_window" "the covering window"
    timeout 30 "$xwin" close "$box_caption" || fail "$where: could not close the box"
    wait_for "the start-up held after the box" held "$case-mapped"
    xdo windowmap "$window" || fail "$where: could not map the game's window"
    wait_for "the game's window mapped again" window_viewable
    case $case in
    chosen) focus "$cover_window" "the covering window" ;;
    late) sleep 3.5 ;; # from the program's request, which came before the hold
    esac
    touch "$work/$case-mapped"
    wait_for "the start-up held again" held "$case-looked"
    local want=$cover_window what="the other window"
    [ "$case" = viewable ] && want=$window what="the game's window"
    has_keyboard "$want" ||
      fail "$where: the keyboard is on $(xdo getwindowfocus), not on $what (the game's window is $window, the other one $cover_window)"
    echo "keyboard_focus: $where: the keyboard is on $what"
    touch "$work/$case-looked"
  done 3<<<"$late_cases"
  where="no window manager, after three boxes"
  expect_title "$where"
  focus "$window" "the game's window"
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
late_keyboard
echo "keyboard_focus: ok"
