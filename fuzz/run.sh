#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each one: first
# over its kept inputs (fuzz/regressions/NAME/, inputs that once failed), then
# fuzzing from its seed corpus for a while. Any crash, sanitizer report, hang
# or failed check fails the run; libFuzzer writes the input that did it to
# build-fuzz/artifacts/.
#
#   bash fuzz/run.sh [--seconds S] [--only NAME] [--jobs J]
#
# S is per target (default 30); the targets run J at a time (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
only=""
jobs=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) echo "fuzz/run.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

targets=(prefs store recording options picture_cache)
[ -n "$only" ] && targets=("$only")
[ "$jobs" -gt 0 ] || jobs=${#targets[@]}

echo "== fuzz: build (clang)"
CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz -j"${CI_JOBS:-$(nproc)}"

mkdir -p build-fuzz/artifacts build-fuzz/logs
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local name="$1" bin="build-fuzz/fuzz_$1" work="build-fuzz/corpus/$1" log="build-fuzz/logs/$1.log"
  mkdir -p "$work"
  cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  {
    if compgen -G "fuzz/regressions/$name/*" >/dev/null; then
      "$bin" -runs=0 fuzz/regressions/"$name"/* || exit 1
    fi
    # New inputs go to the work folder only; the repository keeps its small corpus.
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$name-" "$work"
  } >"$log" 2>&1
}

failed=()
pids=()
names=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  echo "== fuzz: $name (${seconds} s)"
  run_one "$name" &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then failed+=("${names[$i]}"); fi
done
for name in "${names[@]}"; do
  grep -h "stat::number_of_executed_units" "build-fuzz/logs/$name.log" | sed "s/^/  $name: /" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "== fuzz: $name FAILED (build-fuzz/logs/$name.log); its last lines:"
    tail -n 40 "build-fuzz/logs/$name.log"
  done
  ls build-fuzz/artifacts
  exit 1
fi
echo "== fuzz: all targets clean"
