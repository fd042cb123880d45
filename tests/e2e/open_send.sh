#!/bin/sh
# "Datei öffnen" loads a prepared ".pag" file through the GTK open dialog
# (the path typed into it), then "PC -> Pager" writes it to a pager of 32
# entries; afterwards the simulated pager must hold exactly what the file
# says, and the success box must have come.
#   open_send.sh <funkwacht> <libpagersim.so>
set -eu
. "$(dirname "$0")/lib/common.sh"
e2e_begin open_send "$@"

# A pager of a V1.x model (32 entries, the buzzer as a check box) with its
# factory memory.
PAGERSIM_VERSION="Rufboje RB-S3 V1.3"
export PAGERSIM_VERSION

# The file, as the tool writes one (CR LF, Windows-1252): texts with
# umlauts and of the longest length, an empty text, every setting away from
# the pager's defaults.
PAG=$E2E_FILES/konfig.pag
{
    printf 'Pagername:Zentrale\r\n'
    printf 'Fernloeschung:  L\366schen!  \r\n'
    printf 'FModus:1\r\n'
    printf 'Summer:6\r\n'
    printf 'Batterie:1\r\n'
    printf 'LEmpfang:1\r\n'
    printf 'Konfig:4\r\n'
    i=0
    while [ $i -lt 32 ]; do
        case $i in
        3) t='Gro\337e T\374r' ;;
        9) t='' ;;
        31) t='abcdefghijklmnopqrstuvwxyz' ;;
        *) t="Platz $((i + 1))" ;;
        esac
        printf "Eintrag:%03u $t\t%03u %03u %03u %03u %03u\r\n" \
            $i $((i + 1)) $((i * 7 % 256)) $((200 + i)) $((i * 11 % 256)) $((255 - i))
        i=$((i + 1))
    done
    k=0
    while [ $k -lt 16 ]; do
        printf "Sonder:%03u Ruf $((k + 1))\t%03u %03u \r\n" $k $((k * 2 + 1)) $((16 - k))
        k=$((k + 1))
    done
} >"$PAG"
[ "$(wc -l <"$PAG")" -eq 55 ] || e2e_fail "the prepared file should have 55 lines"

e2e_start
e2e_ready
e2e_no_box

e2e_click $POS_OEFFNEN
e2e_file_dialog "Datei öffnen" "$PAG"
e2e_no_box

e2e_mark
e2e_click $POS_PC_PAGER
e2e_close_box Erfolg
e2e_logged '^TX >Setze Adresstext:Zentrale$' || e2e_fail "the pager name was not sent"
[ "$(e2e_count '^TX >Setze:')" -eq 32 ] || e2e_fail "expected 32 entry writes"
[ "$(e2e_count '^TX >Se-Kueche:')" -eq 16 ] || e2e_fail "expected 16 group-call writes"
e2e_no_box
e2e_say "PC -> Pager wrote 32 entries, 16 group-call rows and the settings"

e2e_pag_of_state "$E2E_STATE" >"$E2E_WORK/pager.pag"
e2e_same_files "$PAG" "$E2E_WORK/pager.pag" "opened file and pager memory"
e2e_say "the pager's memory matches the opened file"
e2e_pass
