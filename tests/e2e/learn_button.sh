#!/bin/sh
# Learn mode: on entry page 17..32 a text is typed into row 3 and its
# "Lernen" clicked; a call button pressed at the simulated pager (control
# pipe) gives its identifier to that row, entry 19. The same button learned
# for row 4 brings the notice that entry 19 has it. A save then holds entry
# 19 with the typed text and the learned identifier, and no other entry
# changed.
#   learn_button.sh <funkwacht> <libpagersim.so>
set -eu
. "$(dirname "$0")/lib/common.sh"
e2e_begin learn_button "$@"

e2e_start
e2e_ready
e2e_no_box

e2e_click $POS_PAGE_17B32
e2e_type_into $(e2e_row_text 3) "Tisch 19"

# learn_row <row> <b0 b1 b2 b3 b4>: "Lernen" in the row, then the call
# button pressed at the pager until the tool has taken its report. The pager
# sends the report at once; while learning the tool looks for it ten times a
# second, and a report that its link watch or a command reads first is kept
# for the learn. One press is expected to do; a few more are allowed only so
# that a slow machine cannot fail the script.
learn_row() {
    e2e_mark
    e2e_click $(e2e_row_learn "$1")
    e2e_expect_logged '^RX .*Lernmodus : 1 uebernommen'
    e2e_expect_state learnMode 1
    presses=0
    while ! e2e_logged '^TX >Setze Lernmodus:0$'; do
        [ $presses -lt 5 ] || e2e_fail "no learn after $presses presses"
        e2e_ctl "press $2"
        presses=$((presses + 1))
        n=0
        while [ $n -lt 20 ] && ! e2e_logged '^TX >Setze Lernmodus:0$'; do
            sleep 0.1
            n=$((n + 1))
        done
    done
    e2e_expect_logged '^RX .*Lernmodus : 0 uebernommen'
    e2e_expect_state learnMode 0
}

learn_row 3 "11 22 33 44 255"
e2e_no_box
e2e_say "row 3 learned after $presses press(es)"

# The same button once more, for row 4: the tool names entry 19, which has
# it already, and stores nothing.
learn_row 4 "11 22 33 44 255"
e2e_close_box Hinweis
e2e_no_box
e2e_say "row 4: the duplicate was named"

# The tables as a saved file: entry 19 with the typed text and the learned
# identifier, every other entry as it started (empty, no identifier).
SAVED=$E2E_FILES/gelernt.pag
e2e_click $POS_SPEICHERN
e2e_file_dialog "Speichern unter..." "$SAVED"
e2e_wait "$E2E_HANG" '[ -s "$SAVED" ] && [ "$(wc -l <"$SAVED")" -eq 87 ]' "the saved file"
e2e_no_box
tab=$(printf '\t')
line=$(grep -a '^Eintrag:018 ' "$SAVED" | tr -d '\r')
[ "$line" = "Eintrag:018 Tisch 19${tab}011 022 033 044 255" ] || e2e_fail "entry 19 saved as: $line"
others=$(grep -a '^Eintrag:' "$SAVED" | grep -av '^Eintrag:018 ' | tr -d '\r' \
    | grep -cv "^Eintrag:[0-9]* ${tab}000 000 000 000 000\$") || true
[ "$others" -eq 0 ] || e2e_fail "$others other entries changed"
e2e_say "entry 19 holds the typed text and the learned identifier"
e2e_pass
