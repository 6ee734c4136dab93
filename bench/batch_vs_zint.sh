#!/usr/bin/env bash
# tarvel-cli's batch mode against libzint's own command-line batch mode,
# side by side on a tmpfs and on a disk, and the start of one call.
#
# The batches: the same 10,000 EAN-13 numbers written as PNG, SVG and BMP
# files, one flat directory per run, at equal picture size: zint with
# 1-pixel modules, no text, its data bars 37 modules high and its guard
# bars 13 longer (--scale 0.5 --notext --height 37 --guarddescent 13)
# against tarvel-cli without a text line and with the standard's quiet
# zones of 11 and 7 modules (--text-size 0 --quiet-zone standard, its bar
# height the default 50): both 113 x 50 pixels, bar for bar the same. Each
# format runs tarvel-cli with one worker (--threads 1) and with its
# default, one per processor, against zint (which has one thread).
# A fourth case, QR Code: 10,000 web addresses of 56 characters (a GS1
# Digital Link of the usual shape, the digits changing) as PNG files at
# level M, 2-pixel modules and a quiet zone of 4 modules in both (zint at
# its default scale with --whitesp=4 --vwhitesp=4, tarvel-cli --factor 2
# --quiet-zone 8), tarvel-cli with its default threads.
# Before the first round every pairing draws its first line once in both
# programs, and the script stops unless the two agree: PNG and BMP in
# their width and height in pixels, SVG in the width, height and viewBox
# of the picture and in the place and size of every bar.
#
# Each run has its floor: the file system work alone of writing as many
# files of tarvel-cli's bytes atomically with the same number of threads
# and flushes, no drawing (bench/floor/atomic_writes.cpp). The runs take
# turns round by round, the file systems, the pairings and the runs of a
# pairing each in another order every round, so that all see the same
# machine; the rates are medians over the rounds. After each run its files
# are removed and the file system is flushed, untimed, so that no run pays
# for the writing an earlier one left behind.
#
# Then one call: one EAN-13 PNG to standard output, tarvel-cli against zint
# --direct, CALLS runs of each, the two taking turns, each timed by
# hyperfine (-N, one run a call: the start of the program and nothing of a
# shell), the median of each; and the peak memory of each (/usr/bin/time),
# the median of CALLS / 10 runs.
#
#   bench/batch_vs_zint.sh [TARVEL_CLI] [FLOOR]
#   COUNT=10000 ROUNDS=5 CALLS=300 WORKDIRS="/dev/shm /tmp" bench/batch_vs_zint.sh ...
# WORKDIRS names the directories written to, one of each file system to
# compare (default: /dev/shm and the system's temporary directory); the
# type of each is printed with the targets that apply.
set -euo pipefail

cli=${1:-build/tarvel-cli}
floor=${2:-build/tarvel_batch_floor}
count=${COUNT:-10000}
rounds=${ROUNDS:-5}
calls=${CALLS:-300}
threads=$(nproc)
read -r -a workdirs <<< "${WORKDIRS:-/dev/shm ${TMPDIR:-/tmp}}"

for tool in zint hyperfine /usr/bin/time; do
  command -v "$tool" > /dev/null || { echo "$tool fehlt: bash scripts/install-deps.sh" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "$cli fehlt: cmake --build build" >&2; exit 1; }
[ -x "$floor" ] || { echo "$floor fehlt: cmake --build build" >&2; exit 1; }

# One scratch directory in each file system, named by its number.
work=()
cleanup() { for dir in "${work[@]}"; do rm -rf "$dir"; done; }
trap cleanup EXIT
fs=()
for dir in "${workdirs[@]}"; do
  work+=("$(mktemp -d -p "$dir")")
  fs+=("$(df --output=fstype "$dir" | tail -1)")
done
lines="${work[0]}/lines"
mkdir "$lines"
log="${work[0]}/tarvel.log"

# Twelve digits each; both tools append the check digit.
seq 1 "$count" | awk '{ printf "%012d\n", 400000000000 + $1 * 7919 }' > "$lines/numbers.txt"
# 56 characters each, every one different.
seq 1 "$count" | awk '{ s = sprintf("%010d", ($1 * 7919) % 10000000000)
  printf "https://tarvel.example/01/0400638%s/10/ABC%s?17=26%02d\n", substr(s, 1, 7), substr(s, 8, 1), $1 % 100 }' \
  > "$lines/addresses.txt"
awk 'length($0) != 56 { exit 1 }' "$lines/addresses.txt" || { echo "Adressen nicht alle 56 Zeichen lang" >&2; exit 1; }

# awk does the arithmetic: it is part of every Debian system.
calc() { awk "BEGIN { print $1 }"; }
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The clock in seconds, with a decimal point whatever the locale.
now() { local t=$EPOCHREALTIME; echo "${t/,/.}"; }

# The pairings: what each program is given, besides input and output.
pairings=(png svg bmp qr)
ean_tarvel=(--symbology ean13 --text-size 0 --quiet-zone standard)
ean_zint=(--barcode=13 --scale 0.5 --notext --height 37 --guarddescent 13)
qr_tarvel=(--symbology qr --ec M --factor 2 --quiet-zone 8)
qr_zint=(--barcode=QRCODE --secure=2 --whitesp=4 --vwhitesp=4)
format_of() { [ "$1" = qr ] && echo png || echo "$1"; }
input_of() { [ "$1" = qr ] && echo "$lines/addresses.txt" || echo "$lines/numbers.txt"; }
# The runs of a pairing: tarvel-cli and its floor with one thread and
# with the machine's; QR Code only with the machine's.
runs_of() { [ "$1" = qr ] && echo "tarvel_many zint floor_many" || echo "tarvel_one tarvel_many zint floor_one floor_many"; }

# $1 pairing, $2 input, $3 directory; the extra options of tarvel-cli follow.
run_tarvel() {
  local pairing=$1 input=$2 dir=$3 options
  shift 3
  if [ "$pairing" = qr ]; then options=("${qr_tarvel[@]}"); else options=("${ean_tarvel[@]}"); fi
  "$cli" "${options[@]}" --batch "$input" --formats "$(format_of "$pairing")" --name '{n}' --out "$dir" "$@" \
    > /dev/null 2>> "$log" || { echo "tarvel-cli scheiterte, siehe $log" >&2; exit 1; }
}
run_zint() {
  local pairing=$1 input=$2 dir=$3 options format
  format=$(format_of "$pairing")
  if [ "$pairing" = qr ]; then options=("${qr_zint[@]}"); else options=("${ean_zint[@]}"); fi
  mkdir "$dir"
  zint --batch "${options[@]}" --filetype="$format" --output="$dir/~~~~~.$format" --input="$input" > /dev/null
}

size_of() { file -b "$1" | grep -o '[0-9]* x [0-9]*' | head -1; }
# An SVG's picture: the width, height and viewBox of its <svg> (zint's has
# no viewBox, which then is 0 0 width height), and its bars, each as
# "x y width height", in order; the background, the one element with a
# fill of white, is left out. tarvel-cli draws its bars as the subpaths of
# one path, "Mx yhWvHh-Wz"; zint as one <rect> each.
svg_picture() {
  tr '\n' ' ' < "$1" | awk '{
    if (!match($0, /<svg[^>]*>/)) exit 1
    head = substr($0, RSTART, RLENGTH)
    w = head; sub(/.* width="/, "", w); sub(/".*/, "", w)
    h = head; sub(/.* height="/, "", h); sub(/".*/, "", h)
    box = "0 0 " w " " h
    if (head ~ /viewBox="/) { box = head; sub(/.*viewBox="/, "", box); sub(/".*/, "", box) }
    print "Bild " w + 0 " x " h + 0 ", viewBox " box
    rest = $0
    while (match(rest, /<rect [^>]*>/)) {
      r = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
      if (r ~ /fill="#(fff|FFFFFF|ffffff)"/) continue
      n = split("x y width height", keys, " ")
      line = ""
      for (k = 1; k <= n; k++) {
        v = r; if (!sub(".* " keys[k] "=\"", "", v)) v = "0"; else sub(/".*/, "", v)
        line = line (k > 1 ? " " : "") v + 0
      }
      print line
    }
    rest = $0
    while (match(rest, /M[0-9.]+ [0-9.]+h[0-9.]+v[0-9.]+/)) {
      p = substr(rest, RSTART + 1, RLENGTH - 1); rest = substr(rest, RSTART + RLENGTH)
      gsub(/[hv]/, " ", p); split(p, f, " ")
      print f[1] + 0 " " f[2] + 0 " " f[3] + 0 " " f[4] + 0
    }
  }'
}

# The first line of each pairing in both programs; stops unless they agree.
# tarvel-cli's file is the floor's sample, compared with the first file of
# every later run.
check_pairings() {
  local pairing format dir="${work[0]}/check" ours theirs
  for pairing in "${pairings[@]}"; do
    format=$(format_of "$pairing")
    rm -rf "$dir"
    mkdir -p "$dir"
    head -1 "$(input_of "$pairing")" > "$dir/line.txt"
    run_tarvel "$pairing" "$dir/line.txt" "$dir/tarvel"
    run_zint "$pairing" "$dir/line.txt" "$dir/zint"
    cp "$dir/tarvel/1.$format" "$lines/sample-$pairing"
    cp "$dir/zint/00001.$format" "$lines/zint-sample-$pairing"
    if [ "$format" = svg ]; then
      ours=$(svg_picture "$lines/sample-$pairing")
      theirs=$(svg_picture "$lines/zint-sample-$pairing")
      if [ "$ours" != "$theirs" ] || [ "$(echo "$ours" | wc -l)" -lt 2 ]; then
        echo "SVG: tarvel-cli und zint zeichnen nicht dasselbe Bild:" >&2
        diff <(echo "$ours") <(echo "$theirs") >&2 || true
        exit 1
      fi
      shown_size[$pairing]="$(echo "$ours" | head -1), $(($(echo "$ours" | wc -l) - 1)) Balken, in beiden"
    else
      ours=$(size_of "$lines/sample-$pairing")
      theirs=$(size_of "$lines/zint-sample-$pairing")
      if [ -z "$ours" ] || [ "$ours" != "$theirs" ]; then
        echo "${titles[$pairing]}: tarvel-cli $ours, zint $theirs Pixel, nicht gleich groß" >&2
        exit 1
      fi
      shown_size[$pairing]="$ours Pixel in beiden"
    fi
  done
  rm -rf "$dir"
}

expect_files() {
  [ "$(find "$1" -type f | wc -l)" -eq "$count" ] || { echo "$2 schrieb nicht $count Dateien" >&2; exit 1; }
}

declare -A times shown_size
declare -A titles=([png]="EAN-13 als PNG" [svg]="EAN-13 als SVG" [bmp]="EAN-13 als BMP"
  [qr]="QR-Code als PNG, 56-stellige Webadressen, Stufe M, 2 Pixel je Modul, Ruhezone 4 Module")
declare -A run_names=([tarvel_one]="tarvel-cli (1 Thread)" [tarvel_many]="tarvel-cli ($threads Threads)"
  [zint]="zint" [floor_one]="Untergrenze (1 Thread)" [floor_many]="Untergrenze ($threads Threads)")

# One run of the pairing in the file system with the number; its seconds
# are appended to times[<file system>:<pairing>:<run>].
timed_run() {
  local at=$1 pairing=$2 run=$3 dir="${work[$1]}/out" input start end format
  input=$(input_of "$pairing")
  format=$(format_of "$pairing")
  start=$(now)
  case "$run" in
    tarvel_one) run_tarvel "$pairing" "$input" "$dir" --threads 1 ;;
    tarvel_many) run_tarvel "$pairing" "$input" "$dir" ;;
    zint) run_zint "$pairing" "$input" "$dir" ;;
    floor_one) "$floor" "$dir" "$count" "$lines/sample-$pairing" 1 > /dev/null ;;
    floor_many) "$floor" "$dir" "$count" "$lines/sample-$pairing" "$threads" > /dev/null ;;
  esac
  end=$(now)
  expect_files "$dir" "${run_names[$run]}"
  case "$run" in
    tarvel_*) cmp -s "$dir/1.$format" "$lines/sample-$pairing" ||
      { echo "${titles[$pairing]}: die erste Datei von ${run_names[$run]} ist nicht die geprüfte" >&2; exit 1; } ;;
  esac
  rm -rf "$dir"
  sync -f "${work[$at]}"
  times[$at:$pairing:$run]+=" $(calc "$end - $start")"
}

# The list reversed every second round: $1 the round, the items after it.
in_turn() {
  local round=$1
  shift
  if [ $((round % 2)) -eq 1 ]; then echo "$@"; else echo "$@" | tr ' ' '\n' | tac | tr '\n' ' '; fi
}

check_pairings
# What others left unwritten is not the first run's to wait for.
for dir in "${work[@]}"; do sync -f "$dir"; done
echo "$count Symbole je Lauf, $rounds Runden, Dateisysteme: ${fs[*]}; tarvel-cli und Untergrenze mit 1 und mit $threads Threads"
for pairing in "${pairings[@]}"; do echo "  ${titles[$pairing]}: ${shown_size[$pairing]}"; done
for round in $(seq 1 "$rounds"); do
  for at in $(in_turn "$round" "${!work[@]}"); do
    # The pairings and the runs turn the other way from the file systems.
    for pairing in $(in_turn $((round + 1)) "${pairings[@]}"); do
      report_line=""
      read -r -a runs <<< "$(runs_of "$pairing")"
      for run in $(in_turn "$round" "${runs[@]}"); do
        timed_run "$at" "$pairing" "$run"
      done
      for run in $(runs_of "$pairing"); do
        report_line+="${report_line:+, }${run_names[$run]} $(printf '%.3f' "${times[$at:$pairing:$run]##* }") s"
      done
      printf 'Runde %d, %s, %s: %s\n' "$round" "${fs[$at]}" "${titles[$pairing]%%,*}" "$report_line"
    done
  done
done

rate_of() { calc "$count / $(echo "${times[$1]}" | median)"; }
verdict() { awk "BEGIN { print ($1) ? \"erreicht\" : \"VERFEHLT\" }"; }

# $1 the file system's number, $2 the pairing.
report() {
  local at=$1 pairing=$2 key="$1:$2" run rate zint_rate ratio
  # The tmpfs target for BMP is 1.3× the floor's time, elsewhere (ext4) 1.1×;
  # PNG and SVG have none: the floor neither packs nor formats.
  local floor_target=-
  if [ "$pairing" = bmp ]; then if [ "${fs[$at]}" = tmpfs ]; then floor_target=1.3; else floor_target=1.1; fi; fi
  echo
  echo "${titles[$pairing]}, ${fs[$at]} (${shown_size[$pairing]})"
  for run in $(runs_of "$pairing"); do
    printf '  %-26s %7.0f %s\n' "${run_names[$run]}:" "$(rate_of "$key:$run")" \
      "$(case $run in floor_*) echo 'Dateien/s (nur die Dateiarbeit)' ;; *) echo 'Symbole/s' ;; esac)"
  done
  zint_rate=$(rate_of "$key:zint")
  for run in tarvel_one tarvel_many; do
    [[ " $(runs_of "$pairing") " == *" $run "* ]] || continue
    local zint_target=2.0 floor_run=floor_many
    [ "$run" = tarvel_one ] && zint_target=1.0 floor_run=floor_one
    [ "$pairing" = qr ] && zint_target=1.5
    rate=$(rate_of "$key:$run")
    ratio=$(calc "$rate / $zint_rate")
    printf '  %s / zint (Rate): %.2f (Ziel: mindestens %s) %s\n' "${run_names[$run]}" "$ratio" "$zint_target" \
      "$(verdict "$ratio >= $zint_target")"
    ratio=$(calc "$(rate_of "$key:$floor_run") / $rate")
    if [ "$floor_target" = - ] || [ "$run" = tarvel_one ]; then
      printf '  %s / Untergrenze (Zeit): %.2f (ohne Ziel)\n' "${run_names[$run]}" "$ratio"
    else
      printf '  %s / Untergrenze (Zeit): %.2f (Ziel: höchstens %s auf %s) %s\n' "${run_names[$run]}" "$ratio" \
        "$floor_target" "${fs[$at]}" "$(verdict "$ratio <= $floor_target")"
    fi
  done
  printf '  %s / zint (Rate): %.2f\n' "${run_names[floor_many]}" "$(calc "$(rate_of "$key:floor_many") / $zint_rate")"
}

echo
echo "Mediane über $rounds Runden:"
for at in "${!work[@]}"; do
  for pairing in "${pairings[@]}"; do report "$at" "$pairing"; done
done

# One call: the same symbol to standard output, the two programs taking
# turns, in each turn the other one first. tarvel-cli runs as a user runs
# it, copied onto the disk (the system's temporary directory) as an install
# copies it, zint as Debian installed it: a program straight from the
# linker is read from the pages the linker has just written and starts up
# to a sixth slower.
installed=$(mktemp -d -p "${TMPDIR:-/tmp}")
work+=("$installed")
installed_cli="$installed/tarvel-cli"
cp "$cli" "$installed_cli"
one_call_tarvel=("$installed_cli" --symbology ean13 --data 400638133393 --formats png --stdout)
one_call_zint=(zint --direct -b 13 -d 400638133393 --filetype=png)
for command in one_call_tarvel one_call_zint; do
  declare -n program=$command
  [ "$("${program[@]}" 2> /dev/null | head -c 4 | tail -c 3)" = PNG ] ||
    { echo "${program[0]} schreibt kein PNG auf die Standardausgabe" >&2; exit 1; }
  unset -n program
done
quoted() { printf '%q ' "$@"; }
calls_tarvel="" calls_zint="" memory_tarvel="" memory_zint=""
json="${work[0]}/call.json"
for call in $(seq 1 "$calls"); do
  if [ $((call % 2)) -eq 1 ]; then pair=("$(quoted "${one_call_tarvel[@]}")" "$(quoted "${one_call_zint[@]}")")
  else pair=("$(quoted "${one_call_zint[@]}")" "$(quoted "${one_call_tarvel[@]}")"); fi
  hyperfine -N --runs 1 --style none --export-json "$json" "${pair[@]}" > /dev/null 2>&1
  # The results in the order of the commands: "command" then "median".
  seconds=$(awk -F': ' '/"median"/ { gsub(/,/, "", $2); printf "%s ", $2 }' "$json")
  read -r first second <<< "$seconds"
  if [ $((call % 2)) -eq 1 ]; then calls_tarvel+=" $first" calls_zint+=" $second"
  else calls_zint+=" $first" calls_tarvel+=" $second"; fi
  if [ $((call % 10)) -eq 0 ]; then
    memory_tarvel+=" $(/usr/bin/time -f %M "${one_call_tarvel[@]}" 2>&1 > /dev/null | tail -1)"
    memory_zint+=" $(/usr/bin/time -f %M "${one_call_zint[@]}" 2>&1 > /dev/null | tail -1)"
  fi
done
tarvel_ms=$(calc "$(echo "$calls_tarvel" | median) * 1000")
zint_ms=$(calc "$(echo "$calls_zint" | median) * 1000")
tarvel_kb=$(echo "$memory_tarvel" | median)
zint_kb=$(echo "$memory_zint" | median)
time_ratio=$(calc "$tarvel_ms / $zint_ms")
memory_ratio=$(calc "$tarvel_kb / $zint_kb")
echo
echo "Ein Aufruf: ein EAN-13-PNG auf die Standardausgabe, $calls Läufe je Programm abwechselnd (Median)"
echo "  tarvel-cli: $(quoted "${one_call_tarvel[@]}")"
echo "  zint:       $(quoted "${one_call_zint[@]}")"
printf '  Zeit: tarvel-cli %.2f ms, zint %.2f ms; tarvel-cli / zint: %.2f (Ziel: höchstens 1.0) %s\n' \
  "$tarvel_ms" "$zint_ms" "$time_ratio" "$(verdict "$time_ratio <= 1.0")"
printf '  Spitzenspeicher: tarvel-cli %.1f MB, zint %.1f MB; tarvel-cli / zint: %.2f (Ziel: höchstens 2.0) %s\n' \
  "$(calc "$tarvel_kb / 1024")" "$(calc "$zint_kb / 1024")" "$memory_ratio" "$(verdict "$memory_ratio <= 2.0")"
