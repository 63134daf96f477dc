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

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
