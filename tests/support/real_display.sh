# shellcheck shell=bash
# Sourced by the tests of the real program on a real display.

# The captions of the game's window and of its warning boxes.
caption="VORNA SKARDEN SF SHOOTING VERSION2"
box_caption="エラー発生"

# in_own_network_namespace "$0" "$@": runs the calling test again (once) in a network namespace of
# its own, as its first step. Its X server then listens only on an abstract socket, which no other
# namespace sees, so servers of other tests on the machine can neither take its display number nor
# be taken by it (the socket files in /tmp/.X11-unix are shared by every namespace, and a server
# replaces a file left by another one of the same number).
in_own_network_namespace() {
  [ -n "${SKARDEN_TEST_IN_NAMESPACE:-}" ] && return
  if unshare -n true 2>/dev/null; then
    exec env SKARDEN_TEST_IN_NAMESPACE=1 unshare -n -- "$@"
  fi
  echo "$(basename "$1"): no network namespace of its own (unshare -n failed); running in the machine's" >&2
}

# start_xvfb [Xvfb options...]: needs `work` (a scratch folder), `bound` (seconds) and `fail`.
# Starts a 1024x768 X server that picks a free display itself and writes its number once it takes
# connections (so a test never drives another server that happens to use a number it guessed), and
# that never resets (by default a server starts over when its last client leaves, and a game
# connecting just then is turned away). Waits for it, with the bound, and exports DISPLAY; `xvfb`
# is its process.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  await_display Xvfb "$xvfb" "$work/xvfb.log"
}

# start_second_xvfb: for a test on two displays, another server like the one start_xvfb starts
# (after it), listening on the abstract socket only. Sets `second_display` (its DISPLAY) and
# `xvfb2` (its process), and leaves DISPLAY as it was.
start_second_xvfb() {
  local first=$DISPLAY
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -nolisten unix -noreset 3>"$work/display2" \
    >"$work/xvfb2.log" 2>&1 &
  xvfb2=$!
  await_display Xvfb "$xvfb2" "$work/xvfb2.log" "$work/display2"
  second_display=$DISPLAY
  export DISPLAY=$first
}

# await_display <server name> <process> <log> [<file>]: waits (with the bound) until the server
# started with -displayfd 3>"$work/display" (or that file) has written its display number, and
# exports DISPLAY.
await_display() {
  local file=${4:-$work/display}
  local deadline=$((SECONDS + bound))
  until grep -q '^[0-9]' "$file" 2>/dev/null; do
    kill -0 "$2" 2>/dev/null || { cat "$3" >&2; fail "$1 did not start"; }
    [ $SECONDS -lt $deadline ] || fail "$1 gave no display number"
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$file")"
}

# start_xorg: like start_xvfb, but a real X server (Xorg with its dummy video driver) that offers
# the display modes a monitor does: 1024x768 (the desktop's), 800x600 and 640x480, and the ones the
# driver adds of its own. Needs root; `xorg` is its process.
start_xorg() {
  cat >"$work/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 16384
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 28.0-80.0
  VertRefresh 48.0-75.0
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
  Modeline "640x480" 25.18 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768" "800x600" "640x480"
    Virtual 1024 768
  EndSubSection
EndSection
CONF
  Xorg -config "$work/xorg.conf" -logfile "$work/xorg.log" -displayfd 3 -noreset -nolisten tcp \
    -nolisten unix -novtswitch -sharevts "$@" 3>"$work/display" >"$work/xorg.out" 2>&1 &
  xorg=$!
  await_display Xorg "$xorg" "$work/xorg.out"
}

# find_window <name>: the mapped top-level window whose UTF-8 name (_NET_WM_NAME, as xwininfo shows
# it) is that name. The old WM_NAME that xdotool matches is in the program's locale, which is at
# times plain C.
find_window() {
  local w
  for w in $(timeout 10 xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" 'index($0, t) {print $1}'); do
    if timeout 10 xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$((w))"
      return
    fi
  done
}

# real_display_test <name>: the common start of a test of the real program on a real display, run
# after in_own_network_namespace. Needs `bound` (seconds any one wait may take). Sets `work`, a
# scratch folder removed at the end, and XDG_RUNTIME_DIR, a runtime folder in it; the game runs
# without sound. Defines fail, which says what failed (prefixed with the name) with the game's
# output, and xdo, xdotool with a bound. Starts the X server. At the end
# it kills what `game`, `second_game`, `cover`, `watcher`, `manager`, `xorg`, `xvfb` and `xvfb2`
# name.
# real_display_test <name> xorg starts Xorg (start_xorg) in place of Xvfb.
# skip_without_xorg <test name>: a test that needs a real X server (Xorg runs as root only) is
# skipped (status 77) where it cannot have one.
skip_without_xorg() {
  if [ "$(id -u)" -ne 0 ] || ! command -v Xorg >/dev/null; then
    echo "$1: needs root and Xorg (scripts/setup installs it); skipped"
    exit 77
  fi
}

real_display_test() {
  test_name=$1
  work=$(mktemp -d)
  export SDL_AUDIODRIVER=dummy
  # A runtime folder of the test's own, where the game keeps its single-instance lock: a copy the
  # test starts meets neither a player's copy nor another test's (whose display may have the same
  # number in its own network namespace).
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  trap end_real_display_test EXIT
  # The server listens on the abstract socket only, so that it leaves the socket files in
  # /tmp/.X11-unix, shared by every network namespace, to other servers.
  if [ "${2:-}" = xorg ]; then
    start_xorg
  else
    start_xvfb -nolisten unix
  fi
}
end_real_display_test() {
  [ -n "${game:-}" ] && kill -9 "$game" 2>/dev/null
  [ -n "${second_game:-}" ] && kill -9 "$second_game" 2>/dev/null
  [ -n "${cover:-}" ] && kill "$cover" 2>/dev/null
  [ -n "${watcher:-}" ] && kill "$watcher" 2>/dev/null
  stop_manager
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  [ -n "${xvfb2:-}" ] && kill "$xvfb2" 2>/dev/null
  if [ -n "${xorg:-}" ]; then
    kill "$xorg" 2>/dev/null
    wait "$xorg" 2>/dev/null
  fi
  rm -rf "$work"
}
fail() {
  echo "$test_name: $*" >&2
  [ -s "$work/game.log" ] && cat "$work/game.log" >&2
  exit 1
}
xdo() { timeout 10 xdotool "$@" 2>/dev/null; }

# copy_game <folder> <program>...: a copy of the programs and their data in a new folder, whose
# files a test may take away or empty.
copy_game() {
  local folder=$1 program
  shift
  mkdir "$folder"
  for program; do
    cp "$build/$program" "$folder/" || fail "no $program in $build"
  done
  cp -r "$build/IMAGE" "$build/SOUND" "$build/MIDI" "$folder/" || fail "no data folders in $build"
}

# empty_picture <folder> <picture>: empties that picture of a copy, so that it cannot be read.
empty_picture() {
  [ -f "$1/IMAGE/$2" ] || fail "IMAGE/$2 is not in the data"
  : >"$1/IMAGE/$2"
}

# geometry <window>: prints "x y width height" of that window.
geometry() {
  timeout 10 xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {if (w != "") print x, y, w, h}'
}

# start <command>...: starts the game (`game`), its output in the scratch folder.
start() {
  "$@" >"$work/game.log" 2>&1 &
  game=$!
}

# The display's current mode, as the server reports it; both servers start at the desktop's.
desktop=1024x768
# The display's current mode, as the server reports it.
mode() { timeout 10 xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2; exit}'; }
mode_is() { [ "$(mode)" = "$1" ]; }

# brightness <x> <y> <width> <height>: mean brightness (0 to 1) of that rectangle of the screen as
# shown.
brightness() {
  timeout 30 import -window root "$work/look.png" 2>/dev/null &&
    convert "$work/look.png" -crop "${3}x${4}+${1}+${2}" +repage -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null
}

# read_screen <width>x<height>: the screen of a full-screen game as shown, from its top-left corner
# over the mode's size: the top band of the field (the 360 columns in the middle, rows 0 to 59) and
# the columns left and right of it. Sets band (mean brightness) and sides (brightest pixel, 0 to 1).
read_screen() {
  local w=${1%x*} h=${1#*x}
  local x0=$(((w - 360) / 2))
  timeout 30 import -window root "$work/root.png" 2>/dev/null || return 1
  convert "$work/root.png" -crop "${w}x$h+0+0" +repage "$work/screen.png" || return 1
  band=$(convert "$work/screen.png" -crop "360x60+$x0+0" +repage -colorspace Gray -format '%[fx:mean]' info:)
  sides=$(convert "$work/screen.png" \( -clone 0 -crop "${x0}x$h+0+0" \) \
    \( -clone 0 -crop "${x0}x$h+$((x0 + 360))+0" \) -delete 0 +append -colorspace Gray \
    -format '%[fx:maxima]' info:)
}
# picture_right <width>x<height>: the picture fills the mode's size from the corner (the title's
# top band is never dark, the sides are black).
picture_right() {
  read_screen "$1" || return 1
  awk -v b="$band" -v s="$sides" 'BEGIN { exit !(b > 0.02 && s == 0) }'
}
# expect_picture <what> <width>x<height>: waits for that mode and the picture in it, while the
# game runs; fails with what was last seen. `program` names the program.
expect_picture() {
  local what=$1 want=$2 deadline=$((SECONDS + bound))
  until mode_is "$want" && picture_right "$want"; do
    still_running "before $what"
    [ $SECONDS -lt $deadline ] ||
      fail "$program, $what: mode $(mode), top band ${band:-?}, sides ${sides:-?} (want $want, band lit, sides 0)"
    sleep 0.2
  done
  echo "$test_name: $program, $what: mode $(mode), top band $band, sides $sides"
}

# expect_desktop_after <what>: the game ends (status 0) after what $1 says, and the desktop's mode
# is back.
expect_desktop_after() {
  expect_end "$1"
  local deadline=$((SECONDS + bound))
  until mode_is $desktop; do
    [ $SECONDS -lt $deadline ] || fail "$program: the mode is $(mode) after $1"
    sleep 0.1
  done
  echo "$test_name: $program, after $1: mode $(mode)"
}

# The warning box, once shown (sets box), and the covering window of `xwin cover` (sets
# cover_window).
box_shown() {
  box=$(find_window "$box_caption")
  [ -n "$box" ]
}
# The box last shown is gone (the next one, if any, is another window).
box_gone() { [ "$(find_window "$box_caption")" != "$box" ]; }
cover_shown() {
  cover_window=$(find_window cover)
  [ -n "$cover_window" ]
}

# has_keyboard <window>: that window has the keyboard (the X input focus).
has_keyboard() { [ "$(xdo getwindowfocus)" = "$1" ]; }
# Where the cursor is on the screen: "x y".
cursor() { xdo getmouselocation | awk '{sub("x:", "", $1); sub("y:", "", $2); print $1, $2}'; }
# since <time>: the seconds from that $EPOCHREALTIME until now, to the thousandth.
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'; }

# start_manager <name>: starts that window manager (openbox, fluxbox, icewm), with a home folder of
# its own in the scratch folder for the files it writes, and waits (with the bound) until it runs:
# until the root window names a check window of its own (one named as the manager, its version
# after it for icewm, which one that ran before cannot have left). `manager` is its process.
# stop_manager ends it. Fluxbox is told to leave the root window's background alone: its style
# would have it start a picture viewer for that, at each change of the display mode, and an error
# window of its own each time it fails.
start_manager() {
  local home=$work/home-$1
  mkdir -p "$home"
  if [ "$1" = fluxbox ]; then
    mkdir -p "$home/.fluxbox"
    printf 'session.configVersion: 13\nsession.styleOverlay: %s\n' "$home/.fluxbox/overlay" >"$home/.fluxbox/init"
    echo 'background: none' >"$home/.fluxbox/overlay"
  fi
  HOME=$home "$1" >"$work/$1.log" 2>&1 &
  manager=$!
  local deadline=$((SECONDS + bound))
  until manager_named "$1"; do
    kill -0 "$manager" 2>/dev/null || fail "$1 ended: $(cat "$work/$1.log")"
    [ $SECONDS -lt $deadline ] || fail "$1 did not start"
    sleep 0.1
  done
}
manager_named() {
  local check
  check=$(timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
  [ -n "$check" ] && timeout 10 xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -qiE "\"$1( [^\"]*)?\""
}
# A manager that does not end within ten seconds of SIGTERM is killed.
stop_manager() {
  [ -n "${manager:-}" ] || return 0
  kill "$manager" 2>/dev/null
  local deadline=$((SECONDS + 10))
  while kill -0 "$manager" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
  done
  kill -9 "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
  manager=
}

# still_running <where>: fails, with the program's status, once the program named by `game` has
# ended; $1 says where in the test that was.
still_running() {
  kill -0 "$game" 2>/dev/null && return
  wait "$game"
  local status=$?
  game=
  fail "the program ended $1, with status $status"
}

# wait_for <what> <command>...: waits (up to the bound) until the command holds, while the game
# runs (checked by the function named in `running_check`, still_running unless a test sets it).
# Waited in vain, it says what the function named in `seen` (where a test sets it) sees then.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + bound))
  until "$@"; do
    "${running_check:-still_running}" "before $what"
    [ $SECONDS -lt $deadline ] || fail "waited in vain for $what${seen:+ ($("$seen"))}"
    sleep 0.05
  done
}

# The game's window, once shown (sets window).
window_shown() {
  window=$(xdo search --onlyvisible --name "^$caption\$" | head -n 1)
  [ -n "$window" ]
}

# The game's window, shown or not (minimised, say): sets window.
window_made() {
  window=$(xdo search --name "^$caption\$" | head -n 1)
  [ -n "$window" ]
}

# covers_mode <width>x<height>: the display is in that mode, the game's window (`window`) covers
# it from the top-left corner, and the picture is right in it (picture_right).
covers_mode() {
  mode_is "$1" && [ "$(geometry "$window")" = "0 0 ${1%x*} ${1#*x}" ] && picture_right "$1"
}
# The game's window (`window`) is minimised: its window manager says so.
iconic() { timeout 10 xprop -id "$window" WM_STATE 2>/dev/null | grep -q Iconic; }
# What a full-screen test sees of the game's window, for a wait that failed (its `seen`): the
# mode, the window's place and size, its map state, the manager's states of it, and who holds the
# keyboard.
window_seen() {
  local map states
  map=$(timeout 10 xwininfo -id "$window" 2>/dev/null | awk '/Map State:/ {print $NF}')
  states=$(timeout 10 xprop -id "$window" _NET_WM_STATE WM_STATE 2>/dev/null | tr -s '\n\t' '  ')
  echo "mode $(mode), window $(geometry "$window") $map, $states, keyboard at $(xdo getwindowfocus) (the game's: $window)"
}

# keyboard_at_mode <width>x<height> <window>: gives that window the keyboard the moment the X
# server goes to that display mode (the RandR screen change it reports), as another program or a
# player could just then: by asking the window manager to activate it where one runs (`manager`),
# else directly; and then notes when the server next goes to the desktop's mode. It watches in the
# background, and returns once it watches (a property set on the root window, until it is seen,
# shows that). keyboard_taken then holds once it has given the keyboard, and sets `taken`, the time
# ($EPOCHREALTIME) it did; desktop_back holds once the desktop's mode came back after that, and
# sets `back`, the seconds between the two.
keyboard_at_mode() {
  local want="width ${1%x*}, height ${1#*x}," home="width ${desktop%x*}, height ${desktop#*x}," to=$2
  local how=windowfocus
  [ -n "${manager:-}" ] && how=windowactivate
  rm -f "$work/watching" "$work/taken" "$work/back"
  xev -root -event randr -event property 2>/dev/null | {
    while IFS= read -r line; do
      case $line in
      *_SKARDEN_WATCHING*) : >"$work/watching" ;;
      *"$want"*)
        xdo "$how" "$to"
        echo "$EPOCHREALTIME" >"$work/taken"
        break
        ;;
      esac
    done
    while IFS= read -r line; do
      case $line in *"$home"*)
        echo "$EPOCHREALTIME" >"$work/back"
        break
        ;;
      esac
    done
  } &
  local deadline=$((SECONDS + bound))
  until [ -e "$work/watching" ]; do
    [ $SECONDS -lt $deadline ] || fail "could not watch the display's mode"
    timeout 10 xprop -root -f _SKARDEN_WATCHING 8s -set _SKARDEN_WATCHING 1 2>/dev/null
    sleep 0.05
  done
}
keyboard_taken() {
  [ -s "$work/taken" ] && taken=$(cat "$work/taken")
}
desktop_back() {
  [ -s "$work/back" ] && back=$(awk -v a="$taken" -v b="$(cat "$work/back")" 'BEGIN { printf "%.3f", b - a }')
}

# focus <window> <what>: gives that window the keyboard, asking again until the server reports it
# (no call here may wait without a bound); $2 names the window.
focus() {
  local deadline=$((SECONDS + bound))
  until [ "$(xdo getwindowfocus)" = "$1" ]; do
    still_running "while giving $2 the keyboard"
    [ $SECONDS -lt $deadline ] || fail "$2 does not get the keyboard"
    xdo windowfocus "$1"
    sleep 0.05
  done
}

# expect_end <what>: waits (up to the bound) for the game to end after what $1 says, and checks
# status 0.
expect_end() {
  local deadline=$((SECONDS + bound))
  while kill -0 "$game" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end after $1"
    sleep 0.05
  done
  wait "$game"
  local status=$?
  game=
  [ $status -eq 0 ] || fail "the program ended with status $status after $1"
}
