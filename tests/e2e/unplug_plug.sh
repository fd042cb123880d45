#!/bin/sh
# Unplug and plug the simulated pager through its control pipe while the
# tool watches it: the tool closes its handle, turns the lamp off and the
# data buttons off, without a message; a command tried meanwhile fails with
# the error box. After the plug it opens the pager again, reads its
# settings, turns the lamp back on, and a setting click reaches the pager.
#   unplug_plug.sh <funkwacht> <libpagersim.so>
set -eu
. "$(dirname "$0")/lib/common.sh"
e2e_begin unplug_plug "$@"

e2e_start
e2e_ready
e2e_no_box
e2e_lamp_settled "$E2E_WORK/lamp-on"

# Unplug: the link watch's next read fails and the link is torn down.
e2e_mark
e2e_ctl unplug
e2e_expect_logged '^CLOSE$'
e2e_expect_state plugged 0
e2e_wait "$E2E_HANG" 'e2e_lamp_still "$E2E_WORK/lamp" && ! cmp -s "$E2E_WORK/lamp" "$E2E_WORK/lamp-on"' \
    "the lamp to go off"
e2e_no_box
e2e_shot unplugged
e2e_say "unplugged: handle closed, lamp off, no message"

# The data buttons are off now: a click on "Pager -> PC" sends nothing.
e2e_mark
e2e_click $POS_PAGER_PC
sleep 1
[ "$(e2e_count '^TX ')" -eq 0 ] || e2e_fail "a command was sent while unplugged"
e2e_no_box
# "Sammelrufe = Tischrufe" stays usable; its command fails at once and the
# error box comes.
e2e_click $POS_GRTS
e2e_close_box Fehler
e2e_no_box
[ "$(e2e_count '^TX ')" -eq 0 ] || e2e_fail "a command reached the unplugged pager"
e2e_say "unplugged: data buttons off, a setting command fails with the error box"

# Plug: the reconnect finds the pager, detects the model and reads the
# settings; the start-up refresh follows.
e2e_mark
e2e_ctl plug
e2e_expect_logged '^OPEN$'
e2e_expect_state plugged 1
e2e_expect_logged '^TX >@$'
e2e_expect_logged '^RX .*Repeatertest'
e2e_wait "$E2E_HANG" 'e2e_lamp_shot "$E2E_WORK/lamp"; cmp -s "$E2E_WORK/lamp" "$E2E_WORK/lamp-on"' \
    "the lamp to come back on"
e2e_no_box
e2e_say "plugged: handle opened, settings read, lamp on"

# A later command works: "Batteriespannung" on.
e2e_mark
e2e_click $POS_BATTERIE
e2e_expect_logged '^TX >Setze Debug:001$'
e2e_expect_logged '^RX Setze Debug uebernommen$'
e2e_wait "$E2E_HANG" '[ "$(e2e_state battery)" = 1 ]' "battery 1 in the pager's state"
e2e_no_box
e2e_say "a setting click after the reconnect reached the pager"
e2e_pass
