#!/usr/bin/env bash
# A part of the game's window that another window covered and then left shows the game's picture
# again while the game presents no frames of its own, on a real display (Xvfb, 1024x768, no window
# manager, so nothing else repaints the window: it has no background of its own).
# 1. While a warning box is up (one picture emptied: the box stays until answered), for the
#    windowed program and a full-screen one: the part of the game's window above the box shows,
#    once a white window put over the whole screen is gone, what it showed before (black: the game
#    has presented no frame yet). The box is then answered with Return, and Esc on the title ends
#    the program with status 0.
# 2. While the game is paused in stage 1 (the windowed program, its data intact): the window shows
#    the paused frame again. S then lets the game go on, and Esc ends it with status 0.
# Each case prints the mean brightness (0 to 1) of the part read before covering, while covered
# and after.
#
# Usage: uncover.sh <build dir> <xwin>
# Every wait has a generous bound (start-up under a sanitizer on a busy machine is slow); nothing
# here is timed.
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
build=$1
xwin=$2
bound=240 # seconds that any one wait may take before the test gives up
# The repaint of an uncovered window is a few milliseconds' work: a minute is generous even under
# a sanitizer on a busy machine, and a window that keeps the covering window's pixels fails after
# it rather than after the start-up bound.
repaint_bound=60
real_display_test uncover

# grab <name> <x> <y> <width> <height>: that rectangle of the screen as shown, in $work/<name>.png.
grab() {
  timeout 30 import -window root "$work/screen.png" 2>/dev/null &&
    convert "$work/screen.png" -crop "${4}x${5}+${2}+${3}" +repage "$work/$1.png" 2>/dev/null
}
# brightness <name>: the mean brightness of a grabbed picture.
brightness() { convert "$work/$1.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null; }
# differing <name> <name>: how many pixels of two grabbed pictures differ (more than a trace).
differing() { compare -metric AE -fuzz 2% "$work/$1.png" "$work/$2.png" null: 2>&1; }
# Whether number $1 is above number $2.
above() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'; }

# check_uncovered <case> <x> <y> <width> <height>: reads that rectangle of the game's window, puts
# a white window over the whole screen and takes it away again; the rectangle must show what it
# showed before, not the white window's pixels. A case where it does not is added to `failed`.
check_uncovered() {
  local name=$1 x=$2 y=$3 w=$4 h=$5
  grab before "$x" "$y" "$w" "$h" || fail "$name: could not read the screen"
  local before covered after
  before=$(brightness before)

  "$xwin" cover white &
  cover=$!
  local deadline=$((SECONDS + bound))
  until grab covered "$x" "$y" "$w" "$h" && covered=$(brightness covered) && above "$covered" 0.9; do
    still_running "while the white window was put over it ($name)"
    kill -0 "$cover" 2>/dev/null || fail "$name: the white window could not be made"
    [ $SECONDS -lt $deadline ] || fail "$name: the white window never covered the game's"
    sleep 0.1
  done
  above "$covered" "$(awk -v b="$before" 'BEGIN {print b + 0.5}')" ||
    fail "$name: the game's window ($before) is too bright for the white one ($covered) to stand out"
  kill "$cover"
  wait "$cover" 2>/dev/null
  cover=

  # Read until it shows the picture from before, up to the bound (the window may take a moment
  # to be repainted).
  local changed allowed=$((w * h / 100))
  deadline=$((SECONDS + repaint_bound))
  while :; do
    still_running "after the white window went ($name)"
    grab after "$x" "$y" "$w" "$h" || fail "$name: could not read the screen"
    changed=$(differing before after)
    [[ $changed =~ ^[0-9]+$ ]] || fail "$name: could not compare the pictures: $changed"
    [ "$changed" -le $allowed ] || [ $SECONDS -ge $deadline ] && break
    sleep 0.1
  done
  after=$(brightness after)
  echo "uncover: $name: ${w}x${h}+${x}+${y}: brightness before $before, covered $covered, after $after;" \
    "$changed of $((w * h)) pixels differ"
  # Noted, and the test goes on, so that every case shows its figures.
  [ "$changed" -le $allowed ] ||
    failed="$failed${failed:+; }$name: the uncovered part of the game's window does not show its picture again"
}
failed=

# The title is up: the game's window shows something other than black.
title_shown() {
  window_shown || return 1
  local level
  level=$(timeout 30 import -window "$window" -format '%[fx:maxima]' info: 2>/dev/null) || return 1
  [ -n "$level" ] && [ "$level" != 0 ]
}

# 1. A warning box up. The programs and their data, with one picture that cannot be read.
copy_game "$work/game" skarden-360x600 skarden-640x480
empty_picture "$work/game" COIN1.BMP
box_shown() {
  box=$(find_window "$box_caption")
  [ -n "$box" ]
}
for program in skarden-360x600 skarden-640x480; do
  "$work/game/$program" >"$work/game.log" 2>&1 &
  game=$!
  wait_for "its box showed ($program)" box_shown
  window=$(find_window "$caption")
  [ -n "$window" ] || fail "$program: the game's window is not there behind its box"
  read -r bx by bw bh <<<"$(geometry "$box")"
  read -r gx gy gw gh <<<"$(geometry "$window")"
  [ -n "${bh:-}" ] && [ -n "${gh:-}" ] || fail "$program: no geometry for the windows"
  # The part of the game's window on the screen and above the box, which is centred over it.
  left=$((gx > 0 ? gx : 0)) top=$((gy > 0 ? gy : 0))
  right=$((gx + gw < 1024 ? gx + gw : 1024))
  [ $((by - top)) -ge 20 ] && [ $((right - left)) -ge 20 ] ||
    fail "$program: no part of the game's window ${gw}x${gh}+${gx}+${gy} above its box ${bw}x${bh}+${bx}+${by}"
  check_uncovered "$program with its box" $left $top $((right - left)) $((by - top))

  focus "$box" "the box ($program)"
  xdo key Return || fail "$program: could not type Return"
  box_gone() { ! box_shown; }
  wait_for "the box to go after Return ($program)" box_gone
  wait_for "the title to show ($program)" title_shown
  focus "$window" "the game's window ($program)"
  xdo key Escape || fail "$program: could not type Esc"
  expect_end "Esc ($program)"
done

# 2. The pause.
"$build/skarden-360x600" >"$work/game.log" 2>&1 &
game=$!
wait_for "the title to show" title_shown
read -r gx gy gw gh <<<"$(geometry "$window")"
[ -n "${gh:-}" ] || fail "no geometry for the game's window"
# The title's name stands still while the scene behind it moves; play shows where it does not.
name_grab() { grab "$1" $((gx + 40)) $((gy + 150)) 280 120; }
name_count=$((280 * 120))
title_stands() {
  name_grab name || return 1
  [ -f "$work/title.png" ] && [ "$(differing title name)" -lt $((name_count / 10)) ] 2>/dev/null && return
  mv "$work/name.png" "$work/title.png"
  return 1
}
wait_for "the title's picture to stand" title_stands
# The title reads the key in its frame, and a key let go before that is forgotten: Return is held
# down until play shows.
focus "$window" "the game's window"
xdo keydown Return || fail "could not press Return"
play_shown() {
  local changed
  name_grab name || return 1
  changed=$(differing title name) # compare's status is 1 for pictures that differ
  [[ $changed =~ ^[0-9]+$ ]] && [ "$changed" -gt $((name_count / 2)) ]
}
wait_for "play to show" play_shown
xdo keyup Return || fail "could not let go of Return"

# Paused, the game presents nothing: its window stands still over several readings.
xdo key s || fail "could not type S"
still=0
paused() {
  grab now "$gx" "$gy" "$gw" "$gh" || return 1
  if [ -f "$work/last.png" ] && [ "$(compare -metric AE "$work/last.png" "$work/now.png" null: 2>&1)" = 0 ]; then
    still=$((still + 1))
  else
    still=0
  fi
  mv "$work/now.png" "$work/last.png"
  [ $still -ge 3 ]
}
wait_for "the pause" paused
check_uncovered "skarden-360x600 paused" "$gx" "$gy" "$gw" "$gh"

# S again: the game goes on, away from the paused picture.
focus "$window" "the game's window (paused)"
xdo key s || fail "could not type S"
going_on() { grab now "$gx" "$gy" "$gw" "$gh" && [ "$(differing before now)" -gt 0 ] 2>/dev/null; }
wait_for "the game to go on after the pause" going_on
xdo key Escape || fail "could not type Esc"
expect_end "Esc"
[ -z "$failed" ] || fail "$failed"
echo "uncover: ok"
