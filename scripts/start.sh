#!/bin/sh
# Installs what is missing, builds and starts the tool.
set -e
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
exec ./scripts/with-display.sh ./build/funkwacht "$@"
