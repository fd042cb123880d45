#!/bin/sh
# Builds every libFuzzer target in tests/fuzz with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each one.
#   scripts/fuzz.sh              short run per target (CI): FUZZ_SECONDS=20
#   FUZZ_RUNS=1000000 scripts/fuzz.sh   a fixed number of executions each
set -e
cd "$(dirname "$0")/.."
OUT=${FUZZ_DIR:-build-fuzz}
mkdir -p "$OUT"
CORE_SOURCES=$(ls src/config/*.cpp src/protocol/wire/*.cpp)
status=0
for target in tests/fuzz/*_fuzz.cpp; do
  [ -e "$target" ] || continue
  name=$(basename "$target" .cpp)
  bin="$OUT/$name"
  clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Isrc -o "$bin" "$target" $CORE_SOURCES $(pkg-config --cflags --libs glib-2.0)
  corpus="$OUT/corpus-$name"
  mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/$name"
  if [ -n "$FUZZ_RUNS" ]; then
    limit="-runs=$FUZZ_RUNS"
  else
    limit="-max_total_time=${FUZZ_SECONDS:-20}"
  fi
  echo "fuzz: $name"
  if [ -d "$seeds" ]; then
    "$bin" $limit -max_len=600 -print_final_stats=1 "$corpus" "$seeds" 2>"$OUT/$name.log" || status=1
  else
    "$bin" $limit -max_len=600 -print_final_stats=1 "$corpus" 2>"$OUT/$name.log" || status=1
  fi
  grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' "$OUT/$name.log" || true
done
exit $status
