#!/bin/sh
# Connect and read settings: a pager with settings away from its defaults.
# The start-up refresh reads them; clicks on four setting controls then send
# values that only follow from what was read, and a "PC -> Pager" into a
# pager reset to its defaults writes back the pager name, the remote-delete
# text and the buzzer choice as the window shows them.
#   settings_read.sh <funkwacht> <libpagersim.so>
set -eu
. "$(dirname "$0")/lib/common.sh"
e2e_begin settings_read "$@"

# Remote delete "aussenden" with the flag of bit value 4; battery voltage on;
# vibration motor and quiet buzzer (1 + 8); reception while charging and
# staying on after charging (1 + 2).
cat >"$E2E_STATE" <<'EOF'
version "Rufboje RB-K7 V2.3"
entryCount 64
remoteDeleteMode 5
remoteDeleteText "Alarm \xE4us"
pagerName "Wache 7"
battery 1
optionByte 9
configByte 3
grts 0
learnMode 0
repeater present 0 current 1 clock 07:45:00 date "01/01/27"
EOF

e2e_start
e2e_ready
e2e_no_box
for keyword in Modus_Fernloeschung Text_Fernloeschung Adresstext Debug E_Vibration Konfiguration; do
    grep -q "^TX >List $keyword\$" "$E2E_LOG" || e2e_fail "$keyword was not read"
done
e2e_say "the start-up refresh read the six settings"

# click_sends <x> <y> <command> <state key> <value>: a click on a setting
# control sends the command, the pager takes it.
click_sends() {
    e2e_mark
    e2e_click "$1" "$2"
    e2e_expect_logged "^TX >$3\$"
    e2e_expect_logged '^RX .*uebernommen'
    key=$4 value=$5
    e2e_wait "$E2E_HANG" '[ "$(e2e_state "$key")" = "$value" ]' "$key $value in the pager's state"
    e2e_no_box
}
# LED's on: the option byte read (9) gains bit value 4.
click_sends $POS_LEDS "Setze E_Vibration:013" optionByte 13
# Batteriespannung was on: now off.
click_sends $POS_BATTERIE "Setze Debug:000" battery 0
# Reception while charging off: staying on after charging (read) remains.
click_sends $POS_LADEEMPFANG "Setze Konfiguration:2" configByte 2
# "empfangen" on beside "aussenden" (read), with the flag of bit value 4.
click_sends $POS_FLEMPFANGEN "Setze Modus_Fernloeschung:7" remoteDeleteMode 7
e2e_say "setting clicks sent values built on what was read"

# Back to the factory memory, then write everything from the window.
e2e_ctl reset
e2e_wait "$E2E_HANG" '[ "$(e2e_state pagerName)" = "\"Pager:A\"" ]' "the pager's reset"
e2e_click $POS_PC_PAGER
e2e_close_box Erfolg
e2e_no_box
e2e_expect_state pagerName '"Wache 7"'
e2e_expect_state remoteDeleteText '"Alarm \xE4us"'
# "Summer leise" (8), vibration motor (1), LED's (4).
e2e_expect_state optionByte 13
e2e_expect_state battery 0
e2e_expect_state configByte 2
e2e_expect_state remoteDeleteMode 7
e2e_say "PC -> Pager wrote back the name, the text and the buzzer choice shown"
e2e_pass
