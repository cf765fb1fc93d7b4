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
# scratch folder removed at the end; the game runs without sound. Defines fail, which says what
# failed (prefixed with the name) with the game's output, and xdo, xdotool with a bound. Starts the
# X server (a copy of the game elsewhere holds another display's single-instance lock). At the end
# it kills what `game`, `second_game`, `cover`, `watcher`, `manager`, `xorg`, `xvfb` and `xvfb2`
# name.
# real_display_test <name> xorg starts Xorg (start_xorg) in place of Xvfb.
real_display_test() {
  test_name=$1
  work=$(mktemp -d)
  export SDL_AUDIODRIVER=dummy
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
  [ -n "${manager:-}" ] && kill "$manager" 2>/dev/null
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
# runs.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + bound))
  until "$@"; do
    still_running "before $what"
    [ $SECONDS -lt $deadline ] || fail "waited in vain for $what"
    sleep 0.05
  done
}

# The game's window, once shown (sets window).
window_shown() {
  window=$(xdo search --onlyvisible --name "^$caption\$" | head -n 1)
  [ -n "$window" ]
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
