#!/usr/bin/env bash
# The full-screen 800x600 program under a window manager (openbox) on a real X server with display
# modes (Xorg with its dummy video driver; the desktop's mode is 1024x768).
# 1. Minimised during start-up, after the player gave another window the keyboard and took it back,
#    the game gives the desktop its mode back within a second once it goes on (it used to wait five
#    seconds first, for a pointer grab that a hidden window cannot take). The start-up is held, by
#    slow_open (preloaded), at its first picture, after the mode is set and the cursor confined:
#    the second is counted from the moment it goes on, so no loading is in it.
# 2. Shown again and active in its mode: another program can take the pointer (the cursor is kept
#    in without a grab; that it is kept in is shown on Xvfb by cursor_kept_in, with a screen larger
#    than the picture: here the screen is the picture's size, and holds the cursor by itself).
# 3. The window manager stops (the game's window is left at the desktop's size, in the game's
#    mode); the window gets the keyboard from another window and back: it is put over the display
#    again (800x600 at 0,0) and shows the whole picture. SDL is told not to minimise the window
#    when it loses the keyboard, so that the mode stays the game's throughout (as it does whenever
#    SDL sees no loss of the keyboard as the manager goes) and only the window's size is wrong.
#
# Usage: full_screen_manager.sh <build dir> <xwin> <slow_open.so>
# Needs root (Xorg). Every wait has a generous bound; the one timed wait holds no loading.
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
skip_without_xorg full_screen_manager
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
slow=$3
bound=240
real_display_test full_screen_manager xorg
# The preloaded library comes before the sanitizer's runtime in a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

start_manager openbox

# 1. Held at its first picture.
LD_PRELOAD="$slow" SLOW_OPEN="COIN1.BMP=$work/go" SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS=0 \
  "$build/skarden-800x600" >"$work/game.log" 2>&1 &
game=$!
wait_for "its window" window_shown
wait_for "its mode" mode_is 800x600
# Until it is held, the game still answers what follows (a window it sees minimised gives the
# desktop its mode).
wait_for "the start-up held at its first picture" test -e "$work/go.held"
"$xwin" cover &
cover=$!
wait_for "the covering window" cover_shown
focus "$cover_window" "the covering window"
focus "$window" "the game's window"
xdo windowminimize "$window" || fail "could not minimise the game's window"
wait_for "the window minimised" iconic
mode_is 800x600 || fail "the mode is $(mode) while the start-up is held (want 800x600)"
touch "$work/go"
went_on=$EPOCHREALTIME
wait_for "the desktop's mode once minimised" mode_is 1024x768
back=$(since "$went_on")
echo "full_screen_manager: minimised during start-up: the desktop's mode back $back s after it went on"
awk -v t="$back" 'BEGIN { exit !(t < 1) }' || fail "the desktop's mode came back only $back s after the start-up went on"

# 2. Shown again, in its mode, active.
xdo windowactivate "$window"
wait_for "its mode again" mode_is 800x600
focus "$window" "the game's window"
wait_for "its picture" picture_right 800x600
grabbed=$(timeout 10 "$xwin" grab) || fail "another program could not take the pointer: $grabbed"
echo "full_screen_manager: in its mode, another program's pointer grab: $grabbed"

# 3. The window manager stops.
stop_manager
wait_for "the window left at the desktop's size" eval '[ "$(geometry "$window")" = "0 0 1024 768" ]'
echo "full_screen_manager: the manager gone: mode $(mode), window $(geometry "$window")"
focus "$cover_window" "the covering window"
focus "$window" "the game's window"
kill "$cover"
wait "$cover" 2>/dev/null
cover=
seen=window_seen
wait_for "the window over the display" covers_mode 800x600
echo "full_screen_manager: active again: mode $(mode), window $(geometry "$window"), top band $band, sides $sides"

focus "$window" "the game's window"
xdo key Escape || fail "could not type Esc"
expect_end Esc
echo "full_screen_manager: ok"
