#!/bin/sh
# Runs a command on a private Xvfb of its own, so that parallel test
# processes never share a display (keyboard focus, stacking).
# Xvfb picks a free display number itself (-displayfd).
set -e
fifo=$(mktemp -u /tmp/own-display.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null; rm -f "$fifo"' EXIT INT TERM
read -r number <"$fifo"
rm -f "$fifo"
DISPLAY=":$number" "$@"
