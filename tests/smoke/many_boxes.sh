#!/usr/bin/env bash
# Runs of warning boxes on a real display (Xvfb, 1024x768), and a quit while they come.
#
# Many boxes: a copy of the programs and their data with fifteen pictures emptied raises fifteen
# boxes in a row at start-up. Each is answered with Enter at one of several paces after it shows
# (at once, or 0.2, 0.5, 1 or 1.5 s later), while push_events, preloaded into the program, pushes
# SDL events from a thread of its own about every millisecond. The program must live through all
# of them, reach its title, and end with status 0 on Esc.
#
# A quit while the boxes come: with no IMAGE folder (every picture raises a box) and with one
# empty picture, one SIGTERM, and in another run one SIGINT, sent while the first box is up must
# end the program with status 0, with no further box.
#
# Usage: many_boxes.sh <build dir> <push_events.so>
# Every wait for the program has a generous bound (start-up under a sanitizer on a busy machine is
# slow). The only wall-clock check is the bound between a signal and the program's end, which
# holds no loading: nothing more is loaded once a quit is asked for.
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
build=$1
push=$2
bound=240 # seconds that any one wait may take before the test gives up
end_bound=120 # seconds from a signal to the end (a few in a sanitizer build, with its leak scan)
boxes=15
gaps=(0 0.2 0.5 1.0 1.5)
real_display_test many_boxes
# The preloaded library comes before the sanitizer's runtime in a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Three copies of the programs and their data: fifteen empty pictures (none the title shows), no
# IMAGE folder, one empty picture.
for copy in many none one; do
  copy_game "$work/$copy" skarden-360x600
done
emptied=$(find "$work/many/IMAGE" -maxdepth 1 -name '*.BMP' ! -name 'TITLE*' | sort | head -n $boxes)
[ "$(echo "$emptied" | wc -l)" -eq $boxes ] || fail "fewer than $boxes pictures in the data"
for picture in $emptied; do : >"$picture"; done
rm -rf "$work/none/IMAGE"
empty_picture "$work/one" COIN1.BMP

# start_game <copy> [environment settings...]: starts that copy's windowed program; sets game. The
# signals keep their default action in it, as when it is started from a terminal.
start_game() {
  local copy=$1
  shift
  env --default-signal=INT,TERM "$@" "$work/$copy/skarden-360x600" >"$work/game.log" 2>&1 &
  game=$!
}

# Waits for a box other than window $1 to show; sets box.
next_box() {
  local was=$1 deadline=$((SECONDS + bound))
  box=
  while [ -z "$box" ] || [ "$box" = "$was" ]; do
    still_running "where a box was due"
    [ $SECONDS -lt $deadline ] || fail "no box captioned '$box_caption' showed"
    sleep 0.05
    box=$(find_window "$box_caption")
  done
}

# Waits for the game to end and checks status 0; fails on a box other than window $1 meanwhile.
# Sets took to the seconds since the time $2.
expect_quick_end() {
  local was=$1 sent=$2 shown round=0
  while kill -0 "$game" 2>/dev/null; do
    # Looking for a box takes a while; the end is looked for in between.
    if ((round++ % 10 == 0)); then
      shown=$(find_window "$box_caption")
      [ -n "$shown" ] && [ "$shown" != "$was" ] && fail "another box showed after the quit"
      awk -v t="$(since "$sent")" -v m="$end_bound" 'BEGIN { exit !(t > m) }' &&
        fail "still running $end_bound s after the quit"
    fi
    sleep 0.01
  done
  took=$(since "$sent")
  wait "$game"
  local status=$?
  game=
  [ $status -eq 0 ] || fail "the program ended with status $status"
}

# Many boxes, answered at several paces while events are pushed.
start_game many LD_PRELOAD="$push"
box=
for ((i = 0; i < boxes; i++)); do
  next_box "$box"
  gap=${gaps[i % ${#gaps[@]}]}
  sleep "$gap"
  focus "$box" "box $((i + 1))"
  xdo key Return || fail "box $((i + 1)): could not type Enter"
  deadline=$((SECONDS + bound))
  while [ "$(find_window "$box_caption")" = "$box" ]; do
    still_running "as box $((i + 1)) was answered"
    [ $SECONDS -lt $deadline ] || fail "box $((i + 1)) stayed after Enter"
    sleep 0.05
  done
  echo "many_boxes: box $((i + 1)) answered $gap s after it showed"
done

# The title runs: the game's window shows a picture above where the boxes stood (the server may
# leave the last box's picture until the game draws over it).
window=$(find_window "$caption")
[ -n "$window" ] || fail "the game's window is not there after its boxes"
read -r gx gy gw gh <<<"$(geometry "$window")"
[ -n "$gh" ] || fail "no geometry for the game's window"
title_shown() {
  local b
  timeout 30 import -window root "$work/look.png" 2>/dev/null || return 1
  b=$(convert "$work/look.png" -crop "${gw}x$((gh / 4))+${gx}+${gy}" +repage -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)
  awk -v b="$b" 'BEGIN { exit !(b > 0.05) }'
}
deadline=$((SECONDS + bound))
until title_shown; do
  still_running "after its boxes"
  [ $SECONDS -lt $deadline ] || fail "the title never showed after the boxes"
  [ -n "$(find_window "$box_caption")" ] && fail "a box more than the $boxes empty pictures showed"
  sleep 0.5
done
focus "$window" "the game's window"
xdo key Escape || fail "could not type Esc"
expect_quick_end "" "$EPOCHREALTIME"
pushes=$(sed -n 's/^push_events: \([0-9]*\) events pushed$/\1/p' "$work/game.log")
[ -n "$pushes" ] && [ "$pushes" -gt 0 ] || fail "no events were pushed from another thread"
echo "many_boxes: $boxes boxes answered, $pushes events pushed meanwhile; Esc ended the program in $took s, status 0"

# One quit while the first box is up.
for copy in none one; do
  for signal in TERM INT; do
    start_game $copy
    next_box ""
    sent=$EPOCHREALTIME
    kill -$signal "$game"
    expect_quick_end "$box" "$sent"
    echo "many_boxes: $signal while the first box was up ($copy): ended $took s after it, status 0"
  done
done
echo "many_boxes: ok"
