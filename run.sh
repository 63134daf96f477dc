#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and starts it in
# its program directory: the folder LAWYER_HOME names, by default data/ beside
# the sources, so cleaning the build never deletes the firm's records. A new
# lawyer.mdb is made there when there is none. The same build folder and type
# as test.sh: switching between the two rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lawyer lawyer-initdb
LAWYER_HOME="$(./scripts/program-home.sh)"
export LAWYER_HOME
if [ ! -f "$LAWYER_HOME/lawyer.mdb" ]; then
  ./build/lawyer-initdb "$LAWYER_HOME"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a ./build/lawyer "$@"
fi
exec ./build/lawyer "$@"
