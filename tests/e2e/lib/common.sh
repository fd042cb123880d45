# Shared helpers of the end-to-end scenarios in tests/e2e/*.sh (sourced, not
# run on its own; it lies in lib/ so that CMake does not take it for a test).
#
# A scenario runs the real funkwacht with the simulated pager preloaded on a
# display of its own (a private Xvfb, or the display named in E2E_DISPLAY,
# for example to watch it), clicks and types with xdotool at the controls'
# window-relative positions and checks the simulator's state file, its log
# and the files the tool saves:
#
#   . "$(dirname "$0")/lib/common.sh"
#   e2e_begin <scenario name> "$@"     # "$@": <funkwacht> <libpagersim.so>
#   e2e_start                          # program up, pager open
#   ...
#   e2e_pass
#
# On exit (pass or fail) a screenshot of the whole screen goes to
# <build folder>/e2e-shots/<scenario name>.png (after a failure also
# <scenario name>.failed.txt with the log's tail), the program and the
# display are ended and the work folder is removed (E2E_KEEP=1 keeps it).
# Every wait is bounded, by E2E_HANG seconds unless a scenario says
# otherwise: a bound that only catches a hang, so that a slow or busy
# machine passes too.
E2E_HANG=${E2E_HANG:-60}

# ---- positions: client coordinates of the 975 x 616 window ----
# (group panel position + control position + about half the control size)

# Datenhandling panel at 8,416
POS_PAGER_PC="57 476"       # "Pager -> PC"       8,48  83 x 25
POS_PC_PAGER="145 476"      # "PC -> Pager"      96,48  83 x 25
POS_OEFFNEN="57 508"        # "Datei öffnen"      8,80  83 x 25
POS_SPEICHERN="145 508"     # "Speichern unter"  96,80  83 x 25
# Direkteinstellungen panel at 8,68; check boxes clicked on their labels
POS_BATTERIE="40 141"       # "Batteriespannung"            10,65
POS_SUMMER_CB="40 163"      # "Summer" (check box)          10,87
POS_VIBRATION="40 184"      # "Vibrationsmotor"             10,108
POS_LEDS="40 206"           # "LED's"                       10,130
POS_LADEEMPFANG="40 228"    # "Empfang während des Ladens"  10,152
POS_FERNLOESCHUNG="40 271"  # "Fernlöschung"                10,195
POS_FLSENDEN="64 293"       # "aussenden"                   34,217
POS_FLEMPFANGEN="64 313"    # "empfangen"                   34,237
# Verbindung panel at 8,16: the lamp at 13,12, 160 x 15
LAMP_GEOMETRY="160x15+21+28"
# Datenhandling panel at 8,416: the data gauge at 8,24, 166 x 17
GAUGE_X=16
GAUGE_Y=440
GAUGE_W=166
GAUGE_H=17
# Sammelrufe panel at 688,16
POS_GRTS="737 572"          # "Sammelrufe = Tischrufe"       9,548
# Tischsender panel at 200,16; rows at y 40 + 32 (n - 1)
POS_PAGE_1B16="236 568"     # "1..16"   24,544
POS_PAGE_17B32="300 568"    # "17..32"  80,544

# e2e_row_text <row>, e2e_row_learn <row>: the message text field and the
# "Lernen" button of a row (1 to 16) of the visible entry page.
e2e_row_text() { echo "300 $((16 + 40 + 32 * ($1 - 1) + 8))"; }
e2e_row_learn() { echo "561 $((16 + 40 + 32 * ($1 - 1) + 8))"; }

# ---- start, end ----

e2e_begin() {
    E2E_NAME=$1
    shift
    if [ $# -lt 2 ]; then
        echo "usage: $0 <funkwacht> <libpagersim.so>" >&2
        exit 2
    fi
    E2E_PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    E2E_SIMLIB=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
    E2E_SHOTS=$(dirname "$E2E_PROGRAM")/e2e-shots
    mkdir -p "$E2E_SHOTS"
    rm -f "$E2E_SHOTS/$E2E_NAME.png" "$E2E_SHOTS/$E2E_NAME-"*.png "$E2E_SHOTS/$E2E_NAME.failed.txt"
    E2E_WORK=$(mktemp -d)
    E2E_STATE=$E2E_WORK/state
    E2E_CTL=$E2E_WORK/ctl
    E2E_LOG=$E2E_WORK/log
    E2E_OUT=$E2E_WORK/out
    E2E_FILES=$E2E_WORK/files # for .pag files: no other names to complete
    mkdir -p "$E2E_FILES"
    E2E_PID=""
    E2E_XVFB_PID=""
    WID=""
    E2E_MARK=0
    E2E_T0=$(date +%s)
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM HUP
    if [ -n "${E2E_DISPLAY:-}" ]; then
        DISPLAY=$E2E_DISPLAY
    else
        # A display of our own, so that nothing else takes clicks or keys.
        # The server picks a free display number itself and writes it once
        # it accepts connections (no race between scenarios run at once).
        Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp \
            5>"$E2E_WORK/display" >"$E2E_WORK/xvfb.log" 2>&1 &
        E2E_XVFB_PID=$!
        e2e_wait "$E2E_HANG" '[ -s "$E2E_WORK/display" ] || ! kill -0 "$E2E_XVFB_PID" 2>/dev/null' \
            "Xvfb to start"
        [ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
        DISPLAY=:$(head -n 1 "$E2E_WORK/display")
    fi
    export DISPLAY
    # No session bus here: keep GTK's settings in memory and skip the
    # accessibility bridge, which would only warn.
    GSETTINGS_BACKEND=memory
    NO_AT_BRIDGE=1
    export GSETTINGS_BACKEND NO_AT_BRIDGE
}

# e2e_end_process <pid>: TERM, up to 3 s to go, then KILL.
e2e_end_process() {
    kill "$1" 2>/dev/null || true
    e2e_i=0
    while kill -0 "$1" 2>/dev/null && [ $e2e_i -lt 30 ]; do
        sleep 0.1
        e2e_i=$((e2e_i + 1))
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

e2e_cleanup() {
    e2e_rc=$?
    trap - EXIT
    if [ -n "$WID" ]; then
        import -window root "$E2E_SHOTS/$E2E_NAME.png" 2>/dev/null || true
    fi
    if [ "$e2e_rc" -ne 0 ]; then
        {
            echo "--- windows"
            e2e_windows || true
            echo "--- program output (tail)"
            tail -n 20 "$E2E_OUT" 2>/dev/null || true
            echo "--- simulator log (tail)"
            tail -n 40 "$E2E_LOG" 2>/dev/null || true
        } >"$E2E_SHOTS/$E2E_NAME.failed.txt"
        cat "$E2E_SHOTS/$E2E_NAME.failed.txt" >&2
        echo "e2e $E2E_NAME: FAILED (screenshot $E2E_SHOTS/$E2E_NAME.png," \
            "notes $E2E_SHOTS/$E2E_NAME.failed.txt)" >&2
    fi
    [ -z "$E2E_PID" ] || e2e_end_process "$E2E_PID"
    [ -z "$E2E_XVFB_PID" ] || e2e_end_process "$E2E_XVFB_PID"
    if [ -n "${E2E_KEEP:-}" ]; then
        echo "e2e $E2E_NAME: work folder kept: $E2E_WORK" >&2
    else
        rm -rf "$E2E_WORK"
    fi
    exit "$e2e_rc"
}

e2e_fail() {
    echo "e2e $E2E_NAME: $*" >&2
    exit 1
}

e2e_say() { echo "e2e $E2E_NAME: $*"; }

e2e_pass() {
    e2e_say "passed in $(($(date +%s) - E2E_T0)) s"
    exit 0
}

# e2e_start [funkwacht arguments]: starts the program with the simulator
# (PAGERSIM_VERSION and PAGERSIM_PLUGGED pass through when set; a state file
# written to $E2E_STATE beforehand is loaded), waits for its window ($WID) and
# for the control pipe. With the pager plugged in it also waits until the
# program has opened it.
e2e_start() {
    PAGERSIM_STATE=$E2E_STATE PAGERSIM_CONTROL=$E2E_CTL PAGERSIM_LOG=$E2E_LOG \
        LD_PRELOAD=$E2E_SIMLIB "$E2E_PROGRAM" "$@" >"$E2E_OUT" 2>&1 &
    E2E_PID=$!
    e2e_wait "$E2E_HANG" '[ -n "$(e2e_window "^Rufboj Funkwacht")" ] && [ -p "$E2E_CTL" ]' \
        "the main window and the control pipe"
    WID=$(e2e_window "^Rufboj Funkwacht")
    if [ "${PAGERSIM_PLUGGED:-1}" != 0 ]; then
        e2e_wait "$E2E_HANG" 'grep -q "^OPEN$" "$E2E_LOG"' "the program opening the pager"
    fi
}

# e2e_wait <seconds> <shell condition> [what]: polls every 0.1 s; fails when
# the time is up or the program has ended.
e2e_wait() {
    e2e_limit=$(($1 * 10))
    e2e_n=0
    while [ $e2e_n -lt $e2e_limit ]; do
        if eval "$2"; then return 0; fi
        if [ -n "$E2E_PID" ] && ! kill -0 "$E2E_PID" 2>/dev/null; then
            E2E_PID=""
            e2e_fail "the program ended while waiting for: ${3:-$2}"
        fi
        sleep 0.1
        e2e_n=$((e2e_n + 1))
    done
    e2e_fail "timed out after $1 s waiting for: ${3:-$2}"
}

# ---- the simulator's log and state ----

# e2e_mark: later e2e_logged and e2e_count look only at log lines after now.
e2e_mark() { E2E_MARK=$(wc -l <"$E2E_LOG"); }
e2e_since() { tail -n +$((E2E_MARK + 1)) "$E2E_LOG"; }
# e2e_logged <basic regex>: a log line since the mark matches.
e2e_logged() { e2e_since | grep -q -- "$1"; }
# e2e_count <basic regex>: how many log lines since the mark match.
e2e_count() {
    e2e_c=$(e2e_since | grep -c -- "$1") || true
    echo "${e2e_c:-0}"
}
# e2e_expect_logged <basic regex> [seconds]: waits for such a line.
e2e_expect_logged() {
    e2e_what=$1
    e2e_wait "${2:-$E2E_HANG}" 'e2e_logged "$e2e_what"' "log line /$1/"
}

# e2e_state <key>: the rest of the state file's line that starts with key.
e2e_state() { sed -n "s/^$1 //p" "$E2E_STATE"; }
e2e_expect_state() {
    e2e_got=$(e2e_state "$1")
    [ "$e2e_got" = "$2" ] || e2e_fail "state $1: expected '$2', found '$e2e_got'"
}

# e2e_ctl <line>: one line to the simulator's control pipe (bounded: the
# pipe's reader is the program itself).
e2e_ctl() {
    timeout "$E2E_HANG" sh -c 'printf "%s\n" "$1" >"$2"' sh "$1" "$E2E_CTL" \
        || e2e_fail "could not write '$1' to the control pipe"
}

# e2e_ready: waits until the start-up refresh after a connection has run to
# its end (the repeater test is its last exchange; the data buttons are
# enabled in the same handler, before any later click is handled).
e2e_ready() {
    e2e_wait "$E2E_HANG" 'grep -q "^RX .*Repeatertest" "$E2E_LOG"' "the start-up refresh"
}

# ---- windows, mouse, keys ----

# e2e_window <title regex>: the first visible window with such a title.
e2e_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

e2e_windows() {
    for e2e_w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "$e2e_w $(xdotool getwindowname "$e2e_w" 2>/dev/null)"
    done
}

# e2e_click <x> <y>: a left click at a position of the main window.
e2e_click() {
    xdotool mousemove --window "$WID" "$1" "$2" click 1
}

# e2e_focus <window>: keyboard focus to it (there is no window manager).
e2e_focus() {
    timeout "$E2E_HANG" xdotool windowfocus --sync "$1" || e2e_fail "could not focus window $1"
}

# e2e_type_into <x> <y> <text>: replaces the text of the field at x, y.
e2e_type_into() {
    e2e_focus "$WID"
    e2e_click "$1" "$2"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 -- "$3"
}

# e2e_no_box: fails when an error or notice box is open.
e2e_no_box() {
    e2e_b=$(e2e_window "^(Fehler|Hinweis)$")
    [ -z "$e2e_b" ] || e2e_fail "unexpected box \"$(xdotool getwindowname "$e2e_b")\""
}

# e2e_close_box <title> [seconds]: waits for the modal box with this title
# and closes it with Return.
e2e_close_box() {
    e2e_title="^$1\$"
    e2e_wait "${2:-$E2E_HANG}" '[ -n "$(e2e_window "$e2e_title")" ]' "the box \"$1\""
    e2e_box=$(e2e_window "$e2e_title")
    e2e_focus "$e2e_box"
    xdotool key Return
    e2e_wait "$E2E_HANG" '[ -z "$(e2e_window "$e2e_title")" ]' "the box \"$1\" to close"
}

# e2e_file_dialog <title> <path>: waits for the file dialog with this title,
# types the path (save: into its name field; open: into the location field
# that ctrl+L opens) and accepts it with Return.
e2e_file_dialog() {
    e2e_title="^$1\$"
    e2e_wait "$E2E_HANG" '[ -n "$(e2e_window "$e2e_title")" ]' "the file dialog \"$1\""
    e2e_dlg=$(e2e_window "$e2e_title")
    e2e_focus "$e2e_dlg"
    sleep 0.3 # the chooser fills its folder view and focuses its entry
    xdotool key ctrl+l
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 -- "$2"
    sleep 0.3
    xdotool key Return
    # A completion popup of the chooser may take the first Return.
    e2e_n2=0
    while [ -n "$(e2e_window "$e2e_title")" ] && [ $e2e_n2 -lt 30 ]; do
        sleep 0.1
        e2e_n2=$((e2e_n2 + 1))
    done
    if [ -n "$(e2e_window "$e2e_title")" ] \
        && timeout "$E2E_HANG" xdotool windowfocus --sync "$e2e_dlg" 2>/dev/null; then
        xdotool key Return
    fi
    e2e_wait "$E2E_HANG" '[ -z "$(e2e_window "$e2e_title")" ]' "the file dialog \"$1\" to close"
}

# e2e_shot <label>: a screenshot along the way, <scenario name>-<label>.png.
e2e_shot() {
    import -window root "$E2E_SHOTS/$E2E_NAME-$1.png" 2>/dev/null || e2e_fail "no screenshot"
}

# e2e_window_origin: "x y", the main window's position on the screen.
e2e_window_origin() {
    xdotool getwindowgeometry --shell "$WID" 2>/dev/null \
        | sed -n 's/^X=//p; s/^Y=//p' | tr '\n' ' '
}

# e2e_gauge_fill <screenshot of the whole screen>: "<filled> <empty>", the
# pixel columns of the data gauge in which its bar is drawn in the fill
# colour (clearly blue), and those in which only its empty track (grey, not
# the white of the panel) is drawn. The gauge lies at its client position
# plus the window's position on the screen.
e2e_gauge_fill() {
    set -- "$1" $(e2e_window_origin)
    [ $# -eq 3 ] || e2e_fail "no position of the main window"
    convert "$1" -crop "${GAUGE_W}x${GAUGE_H}+$(($2 + GAUGE_X))+$(($3 + GAUGE_Y))" \
        +repage -depth 8 txt:- 2>/dev/null \
        | awk -F'[(),]' '
            /^[0-9]/ {
                x = $1; r = $3; b = $5
                if (b - r > 60) fill[x] = 1
                else if (r < 240) track[x] = 1
            }
            END {
                for (x in fill) f++
                for (x in track) if (!(x in fill)) e++
                printf "%d %d\n", f, e
            }'
}

# e2e_lamp_shot <file>: the connection lamp's pixels (raw RGB).
e2e_lamp_shot() {
    import -window "$WID" -crop "$LAMP_GEOMETRY" "rgb:$1" 2>/dev/null \
        || e2e_fail "could not capture the lamp"
}

# e2e_lamp_still <file>: captures the lamp twice, 0.2 s apart, into file;
# true when both are alike and not black (drawn, not changing).
e2e_lamp_still() {
    e2e_lamp_shot "$1.a"
    sleep 0.2
    e2e_lamp_shot "$1"
    cmp -s "$1" "$1.a" && [ -n "$(tr -d '\000' <"$1" | head -c 1)" ]
}
e2e_lamp_settled() {
    e2e_lampfile=$1
    e2e_wait "$E2E_HANG" 'e2e_lamp_still "$e2e_lampfile"' "the lamp to be drawn"
}

# ---- .pag text from the simulator's memory ----

# e2e_pag_of_state <state file>: the ".pag" file that the tool writes for
# the pager memory in the state file (CR LF line ends, Windows-1252 bytes).
# The lines of the settings follow the tool's reading of them.
e2e_pag_of_state() {
    LC_ALL=C awk '
    function unq(s,    out, i, c, h) {
        sub(/^"/, "", s); sub(/"$/, "", s)
        out = ""
        for (i = 1; i <= length(s); i++) {
            c = substr(s, i, 1)
            if (c == "\\" && substr(s, i + 1, 1) == "x") {
                h = toupper(substr(s, i + 2, 2))
                out = out sprintf("%c", index(HEX, substr(h, 1, 1)) * 16 - 16 + index(HEX, substr(h, 2, 1)) - 1)
                i += 3
            } else out = out c
        }
        return out
    }
    function textof(line,    p) { p = index(line, " text \""); return unq(substr(line, p + 6)) }
    function quoted(line,    p) { p = index(line, " \""); return unq(substr(line, p + 1)) }
    BEGIN { HEX = "0123456789ABCDEF" }
    $1 == "entryCount" { count = $2 }
    $1 == "entry" { etext[$2] = textof($0); eid[$2] = sprintf("%03u %03u %03u %03u %03u", $4, $5, $6, $7, $8) }
    $1 == "group" { gtext[$2] = textof($0); gkey[$2] = $4; gstation[$2] = $6 }
    $1 == "pagerName" { name = quoted($0) }
    $1 == "remoteDeleteText" { rtext = quoted($0) }
    $1 == "remoteDeleteMode" { mode = $2 }
    $1 == "battery" { battery = $2 }
    $1 == "optionByte" { option = $2 }
    $1 == "configByte" { config = $2 }
    END {
        printf "Pagername:%s\r\n", name
        printf "Fernloeschung:%s\r\n", rtext
        printf "FModus:%d\r\n", mode
        printf "Summer:%d\r\n", option
        printf "Batterie:%d\r\n", battery
        printf "LEmpfang:%d\r\n", config % 4
        printf "Konfig:%d\r\n", (int(config / 4) % 2) * 4
        for (n = 0; n < count; n++)
            printf "Eintrag:%03u %s\t%s\r\n", n, etext[n], eid[n]
        for (k = 0; k < 16; k++)
            printf "Sonder:%03u %s\t%03u %03u \r\n", k, gtext[k], gkey[k], gstation[k]
    }' "$1"
}

# e2e_same_files <expected> <found> <what>: byte for byte, else shows the
# differing lines.
e2e_same_files() {
    if ! cmp -s "$1" "$2"; then
        echo "--- $3: expected (<) and found (>)" >&2
        diff "$1" "$2" | cat -A | head -n 40 >&2 || true
        e2e_fail "$3 differ"
    fi
}
