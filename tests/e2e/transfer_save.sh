#!/bin/sh
# "Pager -> PC" reads a pager with 64 filled entries, then "Speichern unter"
# saves it through the GTK save dialog (the path typed into it); the file
# must say exactly what the simulated pager holds. The pager answers slowly
# during the run, and a screenshot in its middle must show the data gauge
# drawn partly filled: the window shows its progress while it runs.
#   transfer_save.sh <funkwacht> <libpagersim.so>
set -eu
. "$(dirname "$0")/lib/common.sh"
e2e_begin transfer_save "$@"

# The pager: every entry and group row differs; umlauts, a 26-character text
# (the model's longest), an empty text, identifiers up to 255.
{
    echo 'version "Rufboje RB-K7 V2.3"'
    echo 'entryCount 64'
    i=0
    while [ $i -lt 64 ]; do
        case $i in
        0) t='Kasse 2' ;;
        5) t='K\xFCche \xF6stlich' ;;
        17) t='' ;;
        63) t='ABCDEFGHIJKLMNOPQRSTUVWXYZ' ;;
        *) t="Tisch $((i + 1))" ;;
        esac
        echo "entry $i id $((i * 4 % 256)) $((255 - i)) $((i * 37 % 256)) 7 $((i + 100)) text \"$t\""
        i=$((i + 1))
    done
    k=0
    while [ $k -lt 16 ]; do
        echo "group $k key $((32 - k)) station $((k % 16 + 1)) text \"Gruppe $((k + 1))\""
        k=$((k + 1))
    done
    cat <<'EOF'
remoteDeleteMode 6
remoteDeleteText "Alarm \xE4us"
pagerName "Wache 7"
battery 1
optionByte 5
configByte 7
grts 0
learnMode 0
repeater present 0 current 1 clock 07:45:00 date "01/01/27"
EOF
} >"$E2E_STATE"

e2e_start
e2e_ready
e2e_no_box

e2e_ctl "latency 60"
e2e_mark
e2e_click $POS_PAGER_PC
# Some 30 of 80 records read: at 60 ms a reply, two seconds still to go.
e2e_expect_logged '^RX Pos:29Text:'
e2e_shot running
set -- $(e2e_gauge_fill "$E2E_SHOTS/transfer_save-running.png")
e2e_say "in the middle of the run the gauge is drawn $1 columns filled, $2 empty"
[ "${1:-0}" -gt 0 ] && [ "${2:-0}" -gt 0 ] \
    || e2e_fail "the data gauge is not drawn partly filled in the middle of the run" \
        "($1 columns filled, $2 empty; $E2E_SHOTS/transfer_save-running.png)"
e2e_expect_logged '^RX E_Vibration:'
e2e_no_box
[ "$(e2e_count '^TX >Lese:')" -eq 64 ] || e2e_fail "expected 64 entry reads"
[ "$(e2e_count '^TX >Le-Kueche:')" -eq 16 ] || e2e_fail "expected 16 group-call reads"
e2e_say "Pager -> PC read 64 entries, 16 group-call rows and the settings"

SAVED=$E2E_FILES/gelesen.pag
e2e_click $POS_SPEICHERN
e2e_file_dialog "Speichern unter..." "$SAVED"
e2e_wait "$E2E_HANG" '[ -s "$SAVED" ] && [ "$(wc -l <"$SAVED")" -eq 87 ]' "the saved file"
e2e_no_box

e2e_pag_of_state "$E2E_STATE" >"$E2E_WORK/expected.pag"
e2e_same_files "$E2E_WORK/expected.pag" "$SAVED" "saved file and pager memory"
e2e_say "the saved file matches the pager's memory"
e2e_pass
