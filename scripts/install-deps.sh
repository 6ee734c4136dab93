#!/usr/bin/env bash
# Installs the Debian 12 packages Tarvel needs; does nothing when every one is
# already present.
#
#   scripts/install-deps.sh        everything: build, run, the tests, the
#                                  sanitizer and fuzz builds, the benchmarks
#   scripts/install-deps.sh --run  only what building and running the program
#                                  needs (`make run`)
#
# Needs nothing but bash, dpkg and apt-get, so that it can set up a fresh
# machine that lacks even make; as root it needs no sudo. README.md says what
# each package is for.
set -euo pipefail

run_packages=(
  cmake ninja-build g++ make pkg-config ccache
  qt6-base-dev libgl-dev qt6-translations-l10n
  libjpeg-dev
  libpng-dev  # "Bar.png", written through libpng
  libicu-dev
  fonts-liberation2 fontconfig libfontconfig-dev
  libfreetype-dev libharfbuzz-dev  # the painter's text: glyphs and shaping
  librsvg2-bin  # the icon's PNG sizes are rendered at build time
  libzxing-dev  # the programs read their own symbols back (tarvel-cli --verify)
  libxxhash-dev  # tarvel-cli's batch tells its file names apart by their XXH3 fingerprints
)

test_packages=(
  libgtest-dev libgmock-dev
  emf2svg poppler-utils desktop-file-utils appstream
  clang libclang-rt-14-dev
  clang-tidy clang-format  # `make lint`
  python3  # scripts/tidy.sh reads the build's compile_commands.json
  libbenchmark-dev libzint-dev zint
  hyperfine  # tarvel-cli's start against zint's, one symbol to standard output
  time  # /usr/bin/time: the peak memory of that one call (make bench-batch)
  libzbar-dev  # a second reader, independent of zxing-cpp, for the tests
  libdmtx-dev  # the second reader of Data Matrix
  fonts-dejavu-core  # the tests' characters beyond the built-in face come from DejaVu Sans
  xvfb xauth imagemagick
)

case "${1:-}" in
  "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  --run) packages=("${run_packages[@]}") ;;
  *)
    echo "Aufruf: $0 [--run]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Zum Installieren fehlen root-Rechte und sudo: bitte als root aufrufen." >&2
    exit 1
  fi
  sudo=(sudo env DEBIAN_FRONTEND=noninteractive)
fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists yet; stale ones name versions that are gone.
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
