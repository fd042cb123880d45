#!/bin/sh
# The real program with the simulated pager preloaded, driven through the
# control pipe: it finds the pager, notices "unplug", finds the pager again
# after "plug", and reads the learn report of a button press.
#   sim_control.sh <funkwacht> <libpagersim.so>
set -eu
PROGRAM=$1
SIMLIB=$2
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
PIDFILE=$WORK/pid
cleanup() {
  if [ -s "$PIDFILE" ]; then kill "$(cat "$PIDFILE")" 2>/dev/null || true; fi
  sleep 0.5
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

export PAGERSIM_STATE="$WORK/state" PAGERSIM_CONTROL="$WORK/ctl" PAGERSIM_LOG="$WORK/log"
# The pid file names the program itself, not the display helper.
"$HERE/../../scripts/with-display.sh" sh -c \
  'echo $$ > "$0"; exec env LD_PRELOAD="$1" "$2"' "$PIDFILE" "$SIMLIB" "$PROGRAM" \
  >"$WORK/out" 2>&1 &

# wait_for <seconds> <shell condition>
wait_for() {
  limit=$(($1 * 10))
  i=0
  while [ $i -lt $limit ]; do
    if eval "$2"; then return 0; fi
    sleep 0.1
    i=$((i + 1))
  done
  echo "sim_control: timed out waiting for: $2" >&2
  cat "$WORK/out" >&2 || true
  tail -n 20 "$WORK/log" >&2 || true
  exit 1
}
# count <log line>: how often the line is in the log
count() {
  n=$(grep -c "^$1\$" "$WORK/log" 2>/dev/null) || true
  echo "${n:-0}"
}

# Unplug only once the start-up refresh has reached the repeater (whose
# failures show no box): a settings box of the refresh would hold the
# reconnect back until someone clicks OK.
wait_for 60 '[ "$(count OPEN)" -ge 1 ] && [ -p "$WORK/ctl" ] && grep -q "^TX >Setze Repeatertest:1" "$WORK/log"'
echo "sim_control: pager found"

echo unplug > "$WORK/ctl"
wait_for 60 '[ "$(count CLOSE)" -ge 1 ]'
grep -q "^plugged 0" "$WORK/state"
echo plug > "$WORK/ctl"
wait_for 60 '[ "$(count OPEN)" -ge 2 ]'
echo "sim_control: pager found again after unplug and plug"

# In learn mode a press sends the learn report; the program reads it (here
# the link watch takes it within 500 ms).
printf 'learn on\npress 1 2 3 4 5\n' > "$WORK/ctl"
wait_for 60 'grep -q "^RX Ruf empfangen, Adresse: 001 002 003 004 005$" "$WORK/log"'
echo "sim_control: passed"
