#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and starts it with
# its program directory (LAWYER_HOME) set to the folder LAWYER_HOME names, by
# default data/ beside the sources, so cleaning the build never deletes the
# firm's records. A new lawyer.mdb is made there when there is none. The
# program runs in the folder where the command was typed: its file dialogs
# (backup, import, print to file) open there, not among the sources. The same
# build folder and type as test.sh: switching between the two rebuilds nothing.
set -euo pipefail
here="$PWD"
src="$(cd "$(dirname "$0")" && pwd)"
# A relative LAWYER_HOME is taken from the folder where the command was typed.
LAWYER_HOME="$("$src/scripts/program-home.sh")"
export LAWYER_HOME
virtual_screen=
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Over a plain remote shell the program would seem to hang: say why at
  # once, before the install and the build, not after their output.
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the program runs on a virtual screen (xvfb-run), where nothing can be seen; Ctrl+C ends it." >&2
  virtual_screen=1
fi
cd "$src"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target lawyer lawyer-initdb
if [ ! -f "$LAWYER_HOME/lawyer.mdb" ]; then
  ./build/lawyer-initdb "$LAWYER_HOME"
fi
cd "$here"
if [ -n "$virtual_screen" ]; then
  exec xvfb-run -a "$src/build/lawyer" "$@"
fi
exec "$src/build/lawyer" "$@"
