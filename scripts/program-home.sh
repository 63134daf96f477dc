#!/usr/bin/env bash
# Prints the program directory that run.sh gives the program: the folder
# LAWYER_HOME names when it is set (a relative one taken from the folder the
# script runs in, printed as a full path), else data/ beside the sources (made
# when missing), which cleaning the build leaves alone.
#
# An earlier run.sh kept the firm's database in build/, which a clean build
# deletes: a build/lawyer.mdb is moved into data/ once, with its journal and
# the program's settings files, when data/ has no database yet. Nothing in
# data/ is ever overwritten.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
old="$src/build"

if [ -n "${LAWYER_HOME:-}" ]; then
  case "$LAWYER_HOME" in
    /*) ;;
    # Full, so that it stays the same folder wherever the program then runs.
    *) LAWYER_HOME="$(realpath -m -s -- "$PWD/$LAWYER_HOME")" ;;
  esac
  if [ -f "$old/lawyer.mdb" ]; then
    echo "Note: $old/lawyer.mdb stays where it is; LAWYER_HOME names $LAWYER_HOME." >&2
  fi
  printf '%s\n' "$LAWYER_HOME"
  exit 0
fi

home="$src/data"
mkdir -p "$home"
if [ -f "$old/lawyer.mdb" ]; then
  if [ -e "$home/lawyer.mdb" ]; then
    echo "Note: $old/lawyer.mdb is left as it is; the program uses $home/lawyer.mdb." >&2
  else
    # The database last: while it is still in build/, a run that stopped
    # half-way moves the rest next time.
    for f in lawyer.mdb-journal lawyer.mdb-wal lawyer.mdb-shm \
             AJBH.txt MainForm.txt strPath.text strRulePath.text strguest.text \
             strname.text strcode.text strcheck.text lawyer.mdb; do
      if [ -e "$old/$f" ] && [ ! -e "$home/$f" ]; then
        mv -n "$old/$f" "$home/$f"
      fi
    done
    echo "Moved the firm's database and settings from $old to $home." >&2
  fi
fi
printf '%s\n' "$home"
