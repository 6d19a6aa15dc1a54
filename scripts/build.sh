#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (the native
# preset: optimised with debug information, warnings as errors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup-deps.sh"
cd "$root"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
