#!/usr/bin/env bash
# tarvel-cli's batch mode against libzint's own command-line batch mode:
# the same 10,000 EAN-13 numbers written as BMP files, one flat directory
# per run, the two tools taking turns so that both see the same machine.
# The floor takes its turn too: the file system work alone of writing as
# many files of the same size atomically with one flush at the end, no
# drawing (bench/floor/atomic_writes.cpp). Prints each run, the three rates
# (symbols per second over all runs) and the ratios.
set -euo pipefail

cli=${1:-build/tarvel-cli}
floor=${2:-build/tarvel_batch_floor}
count=${COUNT:-10000}
rounds=${ROUNDS:-3}

command -v zint > /dev/null || { echo "zint fehlt: bash scripts/install-deps.sh" >&2; exit 1; }
[ -x "$cli" ] || { echo "$cli fehlt: cmake --build build" >&2; exit 1; }
[ -x "$floor" ] || { echo "$floor fehlt: cmake --build build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Twelve digits each; both tools append the check digit.
seq 1 "$count" | awk '{ printf "%012d\n", 400000000000 + $1 * 7919 }' > "$work/numbers.txt"

now() { date +%s.%N; }
# awk does the arithmetic: it is part of every Debian system.
calc() { awk "BEGIN { print $1 }"; }
ours_total=0
zint_total=0
floor_total=0
for round in $(seq 1 "$rounds"); do
  dir="$work/tarvel-$round"
  start=$(now)
  "$cli" --symbology ean13 --batch "$work/numbers.txt" --formats bmp --name '{n}' --out "$dir" \
    > /dev/null 2> "$work/tarvel.log"
  ours=$(calc "$(now) - $start")
  [ "$(ls "$dir" | wc -l)" -eq "$count" ] || { echo "tarvel-cli schrieb nicht $count Dateien" >&2; exit 1; }
  cp "$dir/1.bmp" "$work/sample.bmp"

  dir="$work/zint-$round"
  mkdir "$dir"
  start=$(now)
  zint --batch --barcode=13 --filetype=bmp --output="$dir/~~~~~.bmp" --input="$work/numbers.txt" > /dev/null
  theirs=$(calc "$(now) - $start")
  [ "$(ls "$dir" | wc -l)" -eq "$count" ] || { echo "zint schrieb nicht $count Dateien" >&2; exit 1; }

  dir="$work/floor-$round"
  start=$(now)
  "$floor" "$dir" "$count" "$work/sample.bmp" > /dev/null
  lowest=$(calc "$(now) - $start")
  [ "$(ls "$dir" | wc -l)" -eq "$count" ] || { echo "die Untergrenze schrieb nicht $count Dateien" >&2; exit 1; }

  printf 'Runde %d: tarvel-cli %.3f s, zint %.3f s, Untergrenze %.3f s\n' "$round" "$ours" "$theirs" "$lowest"
  ours_total=$(calc "$ours_total + $ours")
  zint_total=$(calc "$zint_total + $theirs")
  floor_total=$(calc "$floor_total + $lowest")
  rm -rf "$work/tarvel-$round" "$work/zint-$round" "$work/floor-$round"
done

ours_rate=$(calc "$count * $rounds / $ours_total")
zint_rate=$(calc "$count * $rounds / $zint_total")
floor_rate=$(calc "$count * $rounds / $floor_total")
printf 'tarvel-cli:  %.0f Symbole/s\n' "$ours_rate"
printf 'zint:        %.0f Symbole/s\n' "$zint_rate"
printf 'Untergrenze: %.0f Dateien/s (nur die Dateiarbeit)\n' "$floor_rate"
printf 'Verhältnis tarvel-cli / zint: %.2f (Ziel: mindestens 1,5)\n' "$(calc "$ours_rate / $zint_rate")"
printf 'Verhältnis tarvel-cli / Untergrenze: %.2f; Untergrenze / zint: %.2f\n' \
  "$(calc "$ours_rate / $floor_rate")" "$(calc "$floor_rate / $zint_rate")"
