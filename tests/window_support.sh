# Shared by the real-window tests; sourced, not run.

# Waits up to 10 s for the demo's window; prints its id, or nothing.
find_window() {
  local window=""
  for _ in $(seq 1 100); do
    window="$(xdotool search --onlyvisible --name '^velmorra$' 2>/dev/null | head -n1 || true)"
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  echo "$window"
}

# Runs the calling script again inside a fresh Xvfb with a screen of SIZE
# (WxH), unless it runs in one already: run_inside_xvfb SIZE "$0" "$@".
# -noreset: the server would otherwise reset when the last client leaves, and
# a demo started during the reset could not connect.
run_inside_xvfb() {
  local size="$1"
  shift
  [[ -n "${INSIDE_XVFB:-}" ]] && return 0
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 ${size}x24 -noreset" "$@"
}
