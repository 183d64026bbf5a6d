# Sourced by the benchmark scripts: start_xvfb WIDTHxHEIGHT FOLDER starts an Xvfb on a display
# number it picks itself (scripts run side by side cannot take the same one), waits until it
# accepts clients, and sets xvfb (its process) and DISPLAY.
start_xvfb() {
  local told="$2/xvfb-display"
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
