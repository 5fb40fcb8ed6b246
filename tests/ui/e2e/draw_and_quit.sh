#!/usr/bin/env bash
# The program as a person uses it, on a display of its own, with real X key presses: "Kreslení"
# with the initial values, "Mazání", the four values typed anew, "Kreslení" again, then "Konec",
# whose question is answered No (Esc), then Yes (Enter). Screenshots show the black curve at its
# rows after each "Kreslení" and no picture after "Mazání".
#
#   draw_and_quit.sh KMITAVKA PICTURE_CHECK
set -euo pipefail

source "$(dirname "$0")/../../support/xvfb.sh"

program=$1
check=$2
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "draw_and_quit: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "== $*"; }
fail() { echo "draw_and_quit: $*" >&2; exit 1; }

start_xvfb "$work" || fail "Xvfb did not start"
step "display $DISPLAY"

env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kmitavka$' | head -n1) ||
    fail "the main window did not appear: $(cat "$work/program.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"
step "main window at $X,$Y, ${WIDTH}x${HEIGHT}"
[[ $X == 2 && $Y == 6 && $WIDTH == 797 && $HEIGHT == 566 ]] || fail "the window is not at 2,6 sized 797x566"
geometry=("$X" "$Y" "$WIDTH" "$HEIGHT")
# Without a window manager the keyboard goes where the window system is told.
xdotool windowfocus --sync "$window"

keys() { xdotool key --delay 40 "$@"; sleep 0.3; }
typed() { xdotool type --delay 40 "$1"; sleep 0.2; }
# Takes screenshots until the picture check passes, for a few seconds at most (the window repaints
# after the command has returned).
check_picture() {
    local name=$1 mode=$2
    for _ in $(seq 20); do
        import -window root "$work/$name.png"
        "$check" "$work/$name.png" "$mode" "${geometry[@]}" >"$work/$name.txt" 2>&1 && { cat "$work/$name.txt"; return; }
        sleep 0.3
    done
    cat "$work/$name.txt"
    fail "the $name picture is wrong"
}

step "Kreslení with the initial values (two Tabs from the first field), pressed with Enter"
keys Tab Tab Return
check_picture first curve

step "Mazání (four Tabs from Kreslení)"
keys Tab Tab Tab Tab space
check_picture erased blank

step "the four fields typed anew from the first one, then Kreslení (five Shift+Tabs back)"
typed 2.5; keys Tab
typed 3; keys Tab Tab Tab Tab
typed 5; keys Tab Tab
typed 1
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Return
check_picture drawn curve

question() {
    local dialog
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Confirm$' | head -n1) ||
        fail "no close question"
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
    step "close question at $X,$Y, ${WIDTH}x${HEIGHT}"
    ((cx >= 638 && cx <= 642 && cy >= 510 && cy <= 514)) || fail "the question is not centred on the screen"
    # The answer goes to the question once it has the keyboard.
    for _ in $(seq 50); do [[ $(xdotool getwindowfocus) == "$dialog" ]] && return; sleep 0.1; done
    fail "the question did not get the keyboard"
}

step "Konec (two Tabs from Kreslení), answered No with Esc"
keys Tab Tab space
question
keys Escape
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "the program ended although the answer was No"
xdotool search --onlyvisible --name '^Confirm$' >/dev/null && fail "the question is still shown"

step "Konec again, the focus still on it, answered Yes with Enter"
keys space
question
keys Return
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end after Yes"
status=0
wait "$program_pid" || status=$?
program_pid=
[[ $status == 0 ]] || fail "the program ended with status $status"
step "the program ended"
