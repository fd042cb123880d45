#!/bin/sh
# The "-b" switch is the program's first argument as it was given: options
# that GTK takes for itself and bytes that the toolkit cannot convert are
# still the first argument and keep the "Bootloader" button hidden. Whether
# the button is there is seen by clicking its place: only the button sends
# ">Bootloader".
#   bootloader_arg.sh <funkwacht> <libpagersim.so>
set -eu
. "$(dirname "$0")/lib/common.sh"
e2e_begin bootloader_arg "$@"

POS_BOOTLOADER="93 564" # "Bootloader" on the window itself at 56,552, 75 x 25

# button_after <shown|hidden> <funkwacht arguments...>: starts the program
# with these arguments, clicks the button's place and then "Batteriespannung"
# (a setting that is always sent): the first command that arrives tells
# whether the button was there.
button_after() {
    want=$1
    shift
    rm -f "$E2E_STATE" "$E2E_LOG" "$E2E_CTL"
    E2E_MARK=0
    e2e_start "$@"
    e2e_ready
    e2e_mark
    e2e_click $POS_BOOTLOADER
    e2e_click $POS_BATTERIE
    e2e_wait "$E2E_HANG" 'e2e_logged "^TX >Bootloader" || e2e_logged "^TX >Setze Debug"' \
        "a command from the two clicks"
    if e2e_logged '^TX >Bootloader'; then got=shown; else got=hidden; fi
    [ "$got" = "$want" ] || e2e_fail "arguments [$*]: the button is $got, expected $want"
    e2e_end_process "$E2E_PID"
    E2E_PID=""
    WID=""
    e2e_say "arguments [$*]: the button is $got"
}

button_after shown -b
button_after shown -b --name=x
button_after hidden "$(printf '\377')" -b
button_after hidden --name=x -b
button_after hidden --g-fatal-warnings -b
e2e_pass
