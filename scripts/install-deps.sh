#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvel need.
# Does nothing when every package is already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config ccache
  clang libclang-rt-14-dev
  qt6-base-dev libgl-dev
  librsvg2-bin qt6-translations-l10n
  libjpeg-dev
  libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libzint-dev  # benchmarks only: the peer they measure against
  fonts-liberation2 fontconfig libfontconfig-dev
  libzxing-dev
  emf2svg librsvg2-bin   # tests only: independent readers of the EMF and SVG files
  zint                   # bench only: the peer of `make bench-batch`
  xvfb xauth imagemagick
  # Tests only: the install's validators and the readers of PDF and SVG.
  desktop-file-utils appstream poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
