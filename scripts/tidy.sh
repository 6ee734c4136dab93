#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over the program's own
# sources (core/ render/ export/ app/ cli/; not tests/, bench/, fuzz/ nor the
# moc files of the build directory), one process per core, and exits
# non-zero on any finding.
#
#   scripts/tidy.sh BUILD_DIR
#
# BUILD_DIR is a configured build directory: clang-tidy reads the compiler
# flags from its compile_commands.json (CMAKE_EXPORT_COMPILE_COMMANDS), and
# the moc and resource files of a built one are there for app/. `make lint`
# configures and builds build-lint for it.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$0: $build/compile_commands.json is missing; configure the build directory with CMake first" >&2
    exit 2
fi
tidy=${CLANG_TIDY:-clang-tidy}
command -v "$tidy" >/dev/null || { echo "$0: $tidy not found (Debian package clang-tidy)" >&2; exit 2; }

# Findings in files that other, running work rewrites, each named by file,
# check and a piece of its message. They are printed but do not fail the
# run; every other finding does. An entry goes when its file is split.
known=(
)

# The translation units of compile_commands.json below the five folders.
mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" <<'EOF'
import json, os, re, sys
commands, root = sys.argv[1], sys.argv[2]
own = re.compile(r"(core|render|export|app|cli)/.*\.cpp$")
seen = set()
for entry in json.load(open(commands)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if own.match(rel) and rel not in seen:
        seen.add(rel)
        print(path)
EOF
)
if [ ${#files[@]} -eq 0 ]; then
    echo "$0: no sources of core/ render/ export/ app/ cli/ in $build/compile_commands.json" >&2
    exit 2
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# One log and one exit status per file; the header filter names this
# checkout, so that no folder of the same name elsewhere counts.
export tidy build out
export header_filter="^$root/(core|render|export|app|cli)/"
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} bash -c '
    f="{}"; log="$out/$(echo "$f" | tr / _)"
    "$tidy" -p "$build" --quiet --header-filter="$header_filter" "$f" >"$log.txt" 2>"$log.err"
    echo $? >"$log.rc"' || true

status=0
findings=$(cat "$out"/*.txt | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): .*\[[^]]+\]$' | sed "s|^$root/||" | sort -u || true)
fresh=""
while IFS= read -r line; do
    [ -n "$line" ] || continue
    file=${line%%:*}
    is_known=0
    for k in "${known[@]}"; do
        IFS='|' read -r kfile kcheck kmessage <<<"$k"
        if [ "$file" = "$kfile" ] && [[ "$line" == *"[$kcheck"* ]] && [[ "$line" == *"$kmessage"* ]]; then
            is_known=1
            break
        fi
    done
    if [ $is_known -eq 1 ]; then
        echo "known (being rewritten elsewhere): $line"
    else
        fresh+="$line"$'\n'
    fi
done <<<"$findings"

if [ -n "$fresh" ]; then
    # The findings with clang-tidy's context (source line, notes).
    cat "$out"/*.txt
    echo
    echo "clang-tidy findings:"
    printf '%s' "$fresh"
    status=1
fi
# A file whose run failed without any finding: clang-tidy itself broke.
for rc in "$out"/*.rc; do
    base=${rc%.rc}
    if [ "$(cat "$rc")" != 0 ] && ! grep -qE ': (warning|error): ' "$base.txt"; then
        echo "clang-tidy failed on $(basename "$base"):" >&2
        cat "$base.err" >&2
        status=1
    fi
done
if [ $status -eq 0 ]; then
    known_count=$(grep -c . <<<"$findings" || true)
    if [ "$known_count" -eq 0 ]; then
        echo "clang-tidy: ${#files[@]} files, no findings"
    else
        echo "clang-tidy: ${#files[@]} files, no findings but the $known_count known ones above"
    fi
fi
exit $status
