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
