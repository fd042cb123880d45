#!/bin/sh
# Starts the built tool under a private Xvfb and writes a PNG of its window.
#   scripts/screenshot.sh [out.png] [tool arguments...]
# Builds first when build/funkwacht is missing. Extra environment (for
# example LD_PRELOAD of the simulated pager) is passed on to the tool.
set -e
cd "$(dirname "$0")/.."
OUT=${1:-funkwacht.png}
[ $# -gt 0 ] && shift
case "$OUT" in /*) ;; *) OUT="$PWD/$OUT" ;; esac
[ -x build/funkwacht ] || ./scripts/build.sh

# Inside the private display: start the tool, wait for its window, capture it.
if [ -z "$FUNKWACHT_SHOT_INNER" ]; then
  FUNKWACHT_SHOT_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$OUT" "$@"
fi

./build/funkwacht "$@" &
PID=$!
WID=""
i=0
while [ $i -lt 100 ]; do
  WID=$(xdotool search --onlyvisible --name "Rufboj Funkwacht" 2>/dev/null | head -n 1 || true)
  [ -n "$WID" ] && break
  kill -0 $PID 2>/dev/null || { echo "screenshot: the tool ended early" >&2; exit 1; }
  sleep 0.1
  i=$((i + 1))
done
if [ -z "$WID" ]; then
  echo "screenshot: no window appeared" >&2
  kill $PID 2>/dev/null || true
  exit 1
fi
sleep 1 # let it draw
import -window "$WID" "$OUT"
kill $PID 2>/dev/null || true
wait $PID 2>/dev/null || true
echo "screenshot: $OUT"
