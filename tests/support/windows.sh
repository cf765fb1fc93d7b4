# Sourced by the real-display tests that run copies of the game side by side with other work;
# needs `caption` (the game window's caption) and `fail`.

# isolate: the command prefix that runs a copy of the game in a network namespace of its own. The
# single-instance lock is a name in the abstract socket space, which is per namespace, so a game
# running elsewhere on the machine neither stops this one nor is stopped by it.
if unshare -n true 2>/dev/null; then
  isolate=(unshare -n --)
elif unshare -rn true 2>/dev/null; then
  isolate=(unshare -rn --)
elif grep -q "@$caption:QeMutex" /proc/net/unix 2>/dev/null; then
  fail "no network namespace can be made here, and another copy of the game is running"
else
  echo "no network namespace can be made here; the copies of the game share the machine's" >&2
  isolate=()
fi

# The mapped top-level window whose UTF-8 name (_NET_WM_NAME, as xwininfo shows it) is $1. The
# old WM_NAME that xdotool matches is in the program's locale, which is at times plain C.
find_window() {
  local w
  for w in $(timeout 10 xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" 'index($0, t) {print $1}'); do
    if timeout 10 xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$((w))"
      return
    fi
  done
}
