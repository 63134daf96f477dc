#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshots need.
# Quick when everything is already there: only missing packages are fetched.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev
  qt6-translations-l10n
  libsqlcipher-dev libxlsxwriter-dev
  fonts-wqy-microhei
  xvfb xauth
  poppler-utils unzip xdg-utils
  xdotool imagemagick sqlcipher
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# Installing needs root: as root directly, else through sudo.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not installed. Run this script as root" >&2
    echo "(su -c ./scripts/install-deps.sh), or install the packages with apt-get as root." >&2
    exit 1
  fi
  SUDO="sudo"
  echo "Installing needs root; sudo asks for your password: ${missing[*]}"
else
  echo "Installing: ${missing[*]}"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
