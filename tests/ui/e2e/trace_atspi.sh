#!/usr/bin/env bash
# The trace mode through the real AT-SPI bus (tests/ui/e2e/trace_atspi.py): the built program on a
# display of its own, in a D-Bus session of its own, where the accessibility bus starts on demand.
#
#   trace_atspi.sh KMITAVKA
set -euo pipefail

program=$1
for tool in Xvfb xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "trace_atspi: $tool is not installed" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' ||
    { echo "trace_atspi: python3-pyatspi is not installed" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
# No sound server: the trace goes on without sound.
export PULSE_SERVER=unix:/nonexistent/kmitavka-no-sound-server

dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/trace_atspi.py" "$program"
