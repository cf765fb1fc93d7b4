# Sourced by the real-display tests; needs `work` (a scratch folder), `bound` (seconds) and `fail`.
# start_xvfb [Xvfb options...]: starts a 1024x768 X server that picks a free display itself and
# writes its number once it takes connections (so a test never drives another server that happens
# to use a number it guessed), and that never resets (by default a server starts over when its last
# client leaves, and a game connecting just then is turned away). Waits for it, with the bound, and
# exports DISPLAY; `xvfb` is its process.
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
