#!/bin/sh
# Installs what is missing, builds and runs the whole test suite:
#   1. the normal build: unit, window and end-to-end tests;
#   2. a build with AddressSanitizer and UndefinedBehaviorSanitizer: unit and
#      window tests (any report fails the run);
#   3. a short run of every fuzz target.
set -e
cd "$(dirname "$0")/.."
./scripts/setup.sh

./scripts/build.sh
(cd build && ../scripts/with-display.sh ctest --output-on-failure -j6)

BUILD_DIR=build-asan BUILD_TYPE=Debug ./scripts/build.sh -DFUNKWACHT_SANITIZE=ON -DFUNKWACHT_BENCH=OFF
# The toolkit's own libraries leak at exit; leak checking would only report them.
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ../scripts/with-display.sh ctest --output-on-failure -j6 -E '^e2e_')

FUZZ_SECONDS=${FUZZ_SECONDS:-10} ./scripts/fuzz.sh
echo "test.sh: all passed"
