#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each on its seed corpus for a
# bounded time (FUZZ_SECONDS, default 60). Fails on the first finding.
#   scripts/fuzz.sh                      every target in fuzz/
#   scripts/fuzz.sh settings_file_fuzz   only the named targets
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DMAROVANE_FUZZ=ON -DMAROVANE_SANITIZE=ON \
  -DMAROVANE_BENCH=OFF -DMAROVANE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
cmake --build "$build" --target "${targets[@]}" --parallel "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/${target%_fuzz}"
  [ -d "$seeds" ] || seeds="fuzz/corpus/$target"
  [ -d "$seeds" ] || { echo "fuzz: no seed corpus in fuzz/corpus/${target%_fuzz}/"; exit 1; }
  work="$build/corpus/$target"  # new inputs land here, never in the seed corpus
  mkdir -p "$work"
  extra=()
  [ -f "fuzz/$target.dict" ] && extra+=(-dict="fuzz/$target.dict")
  echo "fuzz: $target for ${seconds}s"
  log="$build/artifacts/$target.log"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "${extra[@]}" "$work" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $target found a problem (full log: $log)"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done ' "$log" || true
done
echo "fuzz: no finding"
