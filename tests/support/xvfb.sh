# Sourced by the real-display tests.

# in_own_network_namespace "$0" "$@": runs the calling test again (once) in a network namespace of
# its own, as its first step. Its X server then listens only on an abstract socket, which no other
# namespace sees, so servers of other tests on the machine can neither take its display number nor
# be taken by it (the socket files in /tmp/.X11-unix are shared by every namespace, and a server
# replaces a file left by another one of the same number); and the copies of the game it starts
# hold a single-instance lock (a name in the abstract socket space, too) that no copy elsewhere on
# the machine holds.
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
  local deadline=$((SECONDS + bound))
  until grep -q '^[0-9]' "$work/display" 2>/dev/null; do
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    [ $SECONDS -lt $deadline ] || fail "Xvfb gave no display number"
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$work/display")"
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
