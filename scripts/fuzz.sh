#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz for a bounded time and prints each
# target's executions. Any finding (crash, sanitizer report, failed check,
# leak, hang) fails the run; the input that caused it is kept in
# <build>/findings/ for turning into a test.
#
#   scripts/fuzz.sh BUILD_DIR SECONDS [--scratch]
#
# Each target starts from its checked-in seed corpus (fuzz/corpus/<target>),
# which is only read. New inputs go to <build>/corpus/<target>, kept across
# runs, or with --scratch to a temporary copy that is thrown away (CI).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?build directory}
seconds=${2:?seconds per target}
scratch=${3:-}

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"

shopt -s nullglob
programs=()
for candidate in "$build"/fuzz/fuzz_*; do
  if [ -f "$candidate" ] && [ -x "$candidate" ]; then programs+=("$candidate"); fi
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "No fuzz targets in $build/fuzz" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$build/findings"

failed=()
total=0
printf '%-18s %12s %s\n' target executions result
for program in "${programs[@]}"; do
  target=${program##*/fuzz_}
  seeds="fuzz/corpus/$target"
  if [ -n "$scratch" ]; then
    work="$tmp/$target"
    mkdir -p "$work"
    cp -r "$seeds/." "$work/"
  else
    work="$build/corpus/$target"
    mkdir -p "$work"
  fi
  log="$build/findings/$target.log"
  status=0
  "$program" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$work" "$seeds" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  runs=${runs:-0}
  total=$((total + runs))
  if [ "$status" -eq 0 ]; then
    printf '%-18s %12s ok\n' "$target" "$runs"
  else
    printf '%-18s %12s FINDING (exit %s), see %s\n' "$target" "$runs" "$status" "$log"
    grep -m 5 -E 'FUZZ FINDING|ERROR: |runtime error|Test unit written' "$log" | sed 's/^/    /' || true
    failed+=("$target")
  fi
done
printf '%-18s %12s\n' total "$total"

if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]}" >&2
  exit 1
fi
