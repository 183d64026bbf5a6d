# Sourced by the benchmark scripts that run the program under Xvfb.
#   bench_session WIDTHxHEIGHT
# makes a scratch folder $work with the program's folders ($work/data for XDG_DATA_HOME, its
# Data folder empty, $work/runtime for XDG_RUNTIME_DIR, and $work/cache, exported as
# XDG_CACHE_HOME, where the program keeps its rendered artwork between runs), starts an Xvfb
# of that size and sets DISPLAY, and gives the programs a session bus of their own, as every
# desktop session has (without one, Qt's accessibility bridge has the bus library try to
# start one, a fork of the whole program, at the first window shown). On exit the program ($pid, when a script sets it) and the Xvfb are stopped and
# the folder removed.
bench_session() {
  work=$(mktemp -d)
  pid=""
  xvfb=""
  bus=""
  trap end_bench_session EXIT
  mkdir -p "$work/data/pinxel/Data" "$work/runtime" "$work/cache"
  export XDG_CACHE_HOME="$work/cache"
  chmod 700 "$work/runtime"
  start_xvfb "$1"
  start_session_bus
}

end_bench_session() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  [ -n "$bus" ] && kill "$bus" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# An Xvfb on a display number it picks itself (scripts run side by side cannot take the same
# one) and that does not start over when its last client leaves; returns once it accepts clients.
start_xvfb() {
  local told="$work/xvfb-display"
  : >"$told"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$told" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$told" ] && break
    sleep 0.05
  done
  [ -s "$told" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$told")"
}

# A session bus for the programs (where dbus-daemon is missing, an address that fails at once).
start_session_bus() {
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
  command -v dbus-daemon >/dev/null || return 0
  local told
  told=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null) || return 0
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$told")
  bus=$(sed -n 2p <<<"$told")
}
