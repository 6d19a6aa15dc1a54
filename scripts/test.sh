#!/usr/bin/env bash
# Builds velmorra and runs every test. Exits non-zero when anything fails.
#
# The native suite comes first (build/, the native presets), so its result is
# in within minutes; then the fuzz run, and then the browser and Windows
# builds, each followed by its tests against the native frames (the test
# presets browser and windows: labels the native pass leaves out).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/check-floors.sh
bash scripts/build.sh
ctest --preset native -j "$(nproc)"
echo "velmorra: the native suite passed; next the fuzz run, the browser and Windows builds"

# The JPEG decoder's fuzz target runs for 30 s when clang's libFuzzer runtime
# is installed; any crash, leak or sanitizer report fails the run.
fuzzer_runtime="$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null |
  head -n 1 || true)"
if [[ -n "$fuzzer_runtime" ]] && command -v clang++ >/dev/null; then
  fuzz="$root/build-fuzz"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)" >/dev/null
  mkdir -p "$fuzz/jpeg-corpus"
  "$fuzz/tests/fuzz/fuzz_jpeg_seeds" "$fuzz/jpeg-corpus"
  if ! "$fuzz/tests/fuzz/fuzz_jpeg" -max_total_time=30 -artifact_prefix="$fuzz/" \
    "$fuzz/jpeg-corpus" >"$fuzz/fuzz_jpeg.log" 2>&1; then
    tail -n 40 "$fuzz/fuzz_jpeg.log" >&2
    echo "fuzz_jpeg found a fault; the input is in $fuzz/" >&2
    exit 1
  fi
  echo "fuzz_jpeg: 30 s, no fault"
fi

# The browser build into build-web/, which its test opens in Chromium.
bash scripts/web.sh
ctest --preset browser
# The Windows zip, which the Wine test unpacks.
bash scripts/windows.sh
ctest --preset windows
