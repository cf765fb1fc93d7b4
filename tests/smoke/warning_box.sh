#!/usr/bin/env bash
# The warning box on a real display. A copy of the programs and their data with one picture
# emptied (IMAGE/COIN1.BMP) is started under Xvfb (1024x768); the box for that picture must open
# while the soundfont is still being read, lie wholly on the screen centred over the game's
# window, show the same picture of its text in every locale, and once answered let the title run;
# Esc then ends the program with status 0. Three runs: the windowed program with no locale set,
# the full-screen one in the C locale (both with the soundfont held back, so that it is still
# loading whatever the machine's speed), and the windowed one in a UTF-8 locale with the real
# soundfont, answered by a click on OK.
#
# Usage: warning_box.sh <build dir> <slow_open.so> [<directory for the screenshots>]
# Every wait has a generous bound (start-up under a sanitizer on a busy machine is slow); nothing
# here is timed.
set -u
# shellcheck source=../support/real_display.sh
source "$(dirname "$0")/../support/real_display.sh"
in_own_network_namespace "$0" "$@"
build=$1
slow=$2
shots=${3:-}
bound=240
real_display_test warning_box

# The programs and their data, with one picture that cannot be read.
copy_game "$work/game" skarden-360x600 skarden-800x600
empty_picture "$work/game" COIN1.BMP
# A soundfont that takes ten minutes to open (slow_open, preloaded into the program): the reading
# thread waits in it for as long as the box is up. The preloaded library carries no sanitizer.
ln -s /usr/share/sounds/sf2/FluidR3_GM.sf2 "$work/held.sf2"
# The preloaded library comes before the sanitizer's runtime in a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# run <name> <program> <held|real> <Return|click> <environment settings...>
run() {
  local name=$1 program=$2 soundfont=$3 answer=$4
  shift 4
  local fonts=/usr/share/sounds/sf2/FluidR3_GM.sf2
  local preload=()
  [ "$soundfont" = held ] && fonts=$work/held.sf2 && preload=(LD_PRELOAD="$slow" SLOW_OPEN=held.sf2=600000)
  env -u LANG -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LC_CTYPE "$@" SDL_SOUNDFONTS="$fonts" "${preload[@]}" \
    "$work/game/$program" >"$work/game.log" 2>&1 &
  game=$!

  local box='' deadline=$((SECONDS + bound))
  while [ -z "$box" ]; do
    kill -0 "$game" 2>/dev/null || fail "$name: the program ended before its box showed"
    [ $SECONDS -lt $deadline ] || fail "$name: no window captioned '$box_caption'"
    sleep 0.2
    box=$(find_window "$box_caption")
  done
  if [ "$soundfont" = held ]; then
    grep -qx soundfont /proc/"$game"/task/*/comm 2>/dev/null ||
      fail "$name: the box showed, but not while the soundfont was being read"
  fi
  local window
  window=$(find_window "$caption")
  [ -n "$window" ] || fail "$name: the game's window is not there behind its box"

  # Owned by the game's window, and above it.
  local owner
  owner=$(timeout 10 xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | awk '{print $NF}')
  [ -n "$owner" ] && [ $((owner)) -eq "$window" ] || fail "$name: the box belongs to window '$owner', not to the game's $window"
  timeout 10 xprop -id "$box" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE ||
    fail "$name: the box is not kept above other windows"

  # Wholly on the 1024x768 screen, and centred over the game's window.
  local bx by bw bh gx gy gw gh
  read -r bx by bw bh <<<"$(geometry "$box")"
  read -r gx gy gw gh <<<"$(geometry "$window")"
  [ -n "$bh" ] && [ -n "$gh" ] || fail "$name: no geometry for the windows"
  echo "warning_box: $name: box ${bw}x${bh}+${bx}+${by}, game ${gw}x${gh}+${gx}+${gy}"
  [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le 1024 ] && [ $((by + bh)) -le 768 ] ||
    fail "$name: the box ${bw}x${bh}+${bx}+${by} is not wholly on the 1024x768 screen"
  local dx=$((2 * bx + bw - 2 * gx - gw)) dy=$((2 * by + bh - 2 * gy - gh))
  [ ${dx#-} -le 2 ] && [ ${dy#-} -le 2 ] ||
    fail "$name: the box ${bw}x${bh}+${bx}+${by} is not centred over the game's window ${gw}x${gh}+${gx}+${gy}"

  # The box's picture (once it has drawn itself: mostly light, and the same twice running): the
  # same in every run, whatever the locale.
  deadline=$((SECONDS + bound))
  rm -f "$work/box-$name.png"
  until [ -f "$work/box-$name.png" ]; do
    [ $SECONDS -lt $deadline ] || fail "$name: the box never showed its picture"
    sleep 0.2
    timeout 30 import -window "$box" "$work/box-now.png" 2>/dev/null || continue
    if [ -f "$work/box-before.png" ] && [ "$(compare -metric AE "$work/box-before.png" "$work/box-now.png" null: 2>&1)" = 0 ] &&
      awk -v b="$(convert "$work/box-now.png" -format '%[fx:mean]' info: 2>/dev/null)" 'BEGIN {exit !(b > 0.5)}'; then
      cp "$work/box-now.png" "$work/box-$name.png"
    fi
    mv "$work/box-now.png" "$work/box-before.png"
  done
  rm -f "$work/box-before.png"
  [ -n "$shots" ] && cp "$work/box-$name.png" "$shots/"
  if [ -f "$work/box-first.png" ]; then
    local differing
    differing=$(compare -metric AE "$work/box-first.png" "$work/box-$name.png" null: 2>&1)
    [ "$differing" = 0 ] || fail "$name: the box looks different from the first run's ($differing pixels)"
  else
    cp "$work/box-$name.png" "$work/box-first.png"
  fi

  # Answered: Enter typed on the keyboard, which the box holds, or a click on its OK button
  # (12 pixels in from the right edge, 88 x 26, in the middle of the 44-pixel strip at the bottom).
  if [ "$answer" = click ]; then
    xdo mousemove $((bx + bw - 12 - 44)) $((by + bh - 22)) || fail "$name: could not move the pointer"
    xdo click 1 || fail "$name: could not click"
  else
    focus "$box" "the box ($name)"
    xdo key "$answer" || fail "$name: could not type $answer"
  fi
  deadline=$((SECONDS + bound))
  while [ -n "$(find_window "$box_caption")" ]; do
    kill -0 "$game" 2>/dev/null || fail "$name: the program ended when its box was answered"
    [ $SECONDS -lt $deadline ] || fail "$name: the box stayed after $answer"
    sleep 0.2
  done
  # A held soundfont stays held: the game goes on without music, and its end does not wait for it.

  # The title runs: the game's window shows a picture where the box was not (the server may
  # leave the box's last picture where it stood until the game draws over it).
  local left=$((bx > gx ? bx : gx)) right=$((bx + bw < gx + gw ? bx + bw : gx + gw))
  [ $((by - gy)) -ge 50 ] && [ $((right - left)) -ge 50 ] || fail "$name: no part of the game's window above its box"
  deadline=$((SECONDS + bound))
  until awk -v b="$(brightness $left $gy $((right - left)) $((by - gy)))" 'BEGIN {exit !(b > 0.05)}'; do
    kill -0 "$game" 2>/dev/null || fail "$name: the program ended after its box"
    [ $SECONDS -lt $deadline ] || fail "$name: the title never showed after the box"
    sleep 0.5
  done
  [ -n "$shots" ] && timeout 30 import -window root "$shots/title-$name.png"

  # Esc on the keyboard while the game's window has the focus ends it with status 0.
  focus "$window" "the game's window ($name)"
  xdo key Escape || fail "$name: could not type Esc"
  expect_end "Esc ($name)"
  echo "warning_box: $name: ok"
}

run windowed-no-locale skarden-360x600 held Return
run fullscreen-c-locale skarden-800x600 held Return LC_ALL=C
run windowed-utf8-click skarden-360x600 real click LANG=C.UTF-8
echo "warning_box: ok"
