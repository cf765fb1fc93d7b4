#!/usr/bin/env bash
# The full-screen programs on a real X server with display modes (Xorg with its dummy video driver;
# the desktop's mode is 1024x768), with no window manager and under openbox, fluxbox and icewm,
# when another window takes the keyboard at the very moment the game's mode goes on. SDL holds
# focus changes back for a moment after a mode change and then reports only the last one, so it
# never learns that the window had the keyboard, nor that it lost it: the game used to keep its
# mode for as long as the other window held the keyboard. For each window manager:
# 1. The game starts, and the other window takes the keyboard as the mode goes on: the desktop's
#    mode comes back while the other window holds it (this is not timed: the start-up's loading
#    goes on meanwhile). Given the keyboard back, the game takes its mode again, its window over
#    the display from the top-left corner, the picture right.
# 2. Under a manager, minimised and activated: the same (icewm used to leave the window at the
#    desktop's size, in the game's mode, the picture low with its bottom cut off).
# 3. Under a manager, minimised, and activated while the other window takes the keyboard as the
#    mode goes on: the desktop's mode within a second of that (the game waits at its title, so no
#    loading is in the second). Activated again, the game is as in 2.
# 4. With no manager, the other window given the keyboard, and then the root window with the cursor
#    over the game's window (the keys then go to the window under the cursor, but SDL hears of no
#    change): the desktop's mode, and then the game's mode again.
# Esc then ends it with the desktop's mode back.
#
# Usage: full_screen_keyboard.sh <build dir> <xwin>
# Needs root (Xorg). Every wait has a generous bound; the one timed wait holds no loading.
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
skip_without_xorg full_screen_keyboard
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
bound=240
real_display_test full_screen_keyboard xorg

# give_keyboard <window>: as the player would: through the window manager where one runs.
give_keyboard() {
  if [ -n "${manager:-}" ]; then
    xdo windowactivate "$1"
  else
    xdo windowfocus "$1"
  fi
}
# The desktop's mode came back while the other window holds the keyboard (sets `back`).
desktop_for_other() { desktop_back && mode_is $desktop && has_keyboard "$cover_window"; }
# Under a manager the game also minimised itself, as SDL does when a full-screen window loses the
# keyboard; the keyboard is given back once it has, as a player would. (The desktop gets its mode a
# moment before the manager is asked to minimise the window: a window activated within that moment
# is minimised after all.)
minimised_by_manager() {
  [ "$wm" = none ] || wait_for "the game minimised once the keyboard went ($wm)" iconic
}
seen=window_seen

for case in "none skarden-640x480" "openbox skarden-800x600" "fluxbox skarden-640x480" "icewm skarden-800x600"; do
  read -r wm program <<<"$case"
  want=${program#skarden-}
  [ "$wm" = none ] || start_manager "$wm"
  "$xwin" cover &
  cover=$!
  running_check=: wait_for "the other window" cover_shown # no game runs yet

  # 1. At start-up.
  keyboard_at_mode "$want" "$cover_window"
  start "$build/$program"
  wait_for "the other window given the keyboard as the mode went on" keyboard_taken
  wait_for "the desktop's mode while the other window holds the keyboard ($wm)" desktop_for_other
  echo "$test_name: $program, $wm: the keyboard taken as the mode went on at start-up: the desktop's mode back $back s later"
  wait_for "the game's window" window_made
  minimised_by_manager
  give_keyboard "$window"
  wait_for "its mode again over the display, given the keyboard back ($wm)" covers_mode "$want"
  echo "$test_name: $program, $wm: the keyboard back: mode $(mode), window $(geometry "$window"), top band $band, sides $sides"

  if [ "$wm" != none ]; then
    # 2. Minimised and activated.
    xdo windowminimize "$window" || fail "could not minimise the game's window"
    wait_for "the desktop's mode once minimised ($wm)" mode_is $desktop
    give_keyboard "$window"
    wait_for "its mode again over the display, restored ($wm)" covers_mode "$want"
    echo "$test_name: $program, $wm: restored: mode $(mode), window $(geometry "$window"), top band $band, sides $sides"

    # 3. Minimised, and the keyboard taken as the mode goes on again.
    xdo windowminimize "$window" || fail "could not minimise the game's window"
    wait_for "the desktop's mode once minimised ($wm)" mode_is $desktop
    keyboard_at_mode "$want" "$cover_window"
    give_keyboard "$window"
    wait_for "the other window given the keyboard as the mode went on" keyboard_taken
    wait_for "the desktop's mode while the other window holds the keyboard ($wm)" desktop_for_other
    echo "$test_name: $program, $wm: the keyboard taken as the mode went on after a restore: the desktop's mode back $back s later"
    awk -v t="$back" 'BEGIN { exit !(t < 1) }' ||
      fail "$wm: the desktop's mode came back only $back s after the keyboard went"
    minimised_by_manager
    give_keyboard "$window"
    wait_for "its mode again over the display ($wm)" covers_mode "$want"
  else
    # 4. No manager: the other window given the keyboard, and then the root window with the cursor
    #    over the game's (whose window then gets the keys, and SDL hears of no change).
    give_keyboard "$cover_window"
    wait_for "the desktop's mode while the other window holds the keyboard" mode_is $desktop
    xdo mousemove 100 100 || fail "could not move the cursor"
    give_keyboard "$(timeout 10 xwininfo -root | awk '/Window id:/ {print $4}')"
    wait_for "its mode again over the display, the root window holding the keyboard" covers_mode "$want"
    echo "$test_name: $program, $wm: the keyboard given to the root window, the cursor over the game: mode $(mode), window $(geometry "$window")"
  fi

  focus "$window" "the game's window"
  xdo key Escape || fail "could not type Esc"
  expect_desktop_after "Esc, $wm"
  kill "$cover"
  wait "$cover" 2>/dev/null
  cover=
  # Nothing of the manager's is looked at any more; fluxbox at times lets SIGTERM wait.
  [ -n "${manager:-}" ] && kill -9 "$manager"
  stop_manager
done
echo "$test_name: ok"
