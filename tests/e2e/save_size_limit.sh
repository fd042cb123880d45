#!/bin/sh
# A file-size limit does not end the program: it ignores SIGXFSZ from its
# start, so a save past the limit meets a write error. Under a limit smaller
# than the file, "Speichern unter" over an existing file, over a file with a
# second name and to a new file each shows the error box and leaves the
# folder as it was; with the limit lifted, the same window saves.
#   save_size_limit.sh <funkwacht> <libpagersim.so>
set -eu
. "$(dirname "$0")/lib/common.sh"
e2e_begin save_size_limit "$@"

OLD=$E2E_WORK/old.pag
printf 'Pagername:Alt\r\nBatterie:1\r\n' >"$OLD"
cp "$OLD" "$E2E_FILES/alt.pag"
cp "$OLD" "$E2E_FILES/zwei.pag"
ln "$E2E_FILES/zwei.pag" "$E2E_FILES/zweit.pag"
NAMES="alt.pag zwei.pag zweit.pag"

e2e_start
e2e_ready
e2e_no_box

# SIGXFSZ is signal 25: bit 24 of the mask of ignored signals.
MASK=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$E2E_PID/status")
[ -n "$MASK" ] && [ $((0x$MASK >> 24 & 1)) -eq 1 ] \
    || e2e_fail "the program does not ignore SIGXFSZ (ignored signals: $MASK)"
e2e_say "the program ignores SIGXFSZ from its start"

# The file the window writes has some 3 KB; the limit stops it after 1 KB.
prlimit --pid "$E2E_PID" --fsize=1024: || e2e_fail "could not set the program's file-size limit"
for NAME in alt.pag zwei.pag neu.pag; do
    e2e_click $POS_SPEICHERN
    e2e_file_dialog "Speichern unter..." "$E2E_FILES/$NAME"
    e2e_close_box Fehler
    [ "$(cd "$E2E_FILES" && echo *)" = "$NAMES" ] \
        || e2e_fail "after saving $NAME the folder holds: $(ls -A "$E2E_FILES")"
    for F in $NAMES; do
        cmp -s "$OLD" "$E2E_FILES/$F" || e2e_fail "after saving $NAME, $F changed"
    done
    e2e_say "saving $NAME past the limit: the error box, the folder as it was"
done

prlimit --pid "$E2E_PID" --fsize=unlimited: || e2e_fail "could not lift the file-size limit"
e2e_click $POS_SPEICHERN
e2e_file_dialog "Speichern unter..." "$E2E_FILES/zwei.pag"
e2e_wait "$E2E_HANG" '[ "$(wc -l <"$E2E_FILES/zweit.pag")" -eq 87 ]' "the saved file"
e2e_no_box
head -n 1 "$E2E_FILES/zwei.pag" | grep -q '^Pagername:Pager:A' \
    || e2e_fail "the saved file does not hold the window's configuration"
e2e_say "without the limit the window saves"
e2e_pass
