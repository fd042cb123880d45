#!/bin/sh
# Starts ./build/funkwacht with the simulated pager preloaded in place of
# hidapi (building first when needed). Settings come from the PAGERSIM_*
# environment variables (sim/README.md); the defaults put the state file,
# the control pipe and the command log into build/.
#   scripts/run-with-sim.sh [funkwacht arguments]
#   echo unplug > build/pagersim.ctl     # from another shell
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
cmake --build "$BUILD_DIR" -j4 --target funkwacht pagersim_preload >/dev/null

export PAGERSIM_STATE=${PAGERSIM_STATE:-$PWD/$BUILD_DIR/pagersim.state}
export PAGERSIM_CONTROL=${PAGERSIM_CONTROL:-$PWD/$BUILD_DIR/pagersim.ctl}
export PAGERSIM_LOG=${PAGERSIM_LOG:-$PWD/$BUILD_DIR/pagersim.log}
echo "pagersim: state $PAGERSIM_STATE, control $PAGERSIM_CONTROL, log $PAGERSIM_LOG" >&2
# Only funkwacht gets the simulator, not the display helpers.
exec ./scripts/with-display.sh env LD_PRELOAD="$PWD/$BUILD_DIR/libpagersim.so" \
  "./$BUILD_DIR/funkwacht" "$@"
