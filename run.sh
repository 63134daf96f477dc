#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) into build/,
# creates build/lawyer.mdb when there is none, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
if [ ! -f build/lawyer.mdb ]; then
  ./build/lawyer-initdb build
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a ./build/lawyer "$@"
fi
exec ./build/lawyer "$@"
