#!/usr/bin/env bash
# The trace's sound through a real sound server: a PulseAudio server of its own with one null sink
# at 48 kHz, two channels, 16 bits (nothing is heard), on a socket of its own.
#  1. bench/trace_sound_bench: from a key to the first samples handed to the server, plus the
#     sink's buffer, against the budget of 50 ms.
#  2. The built program on a display of its own (Xvfb), "Kreslení" with the start values, Alt+G and
#     Space typed with xdotool, the sink's monitor recorded to played.wav (parec), and compared
#     with the core's samples of the same graph (bench/graph_sound_wav): where they lie in the
#     recording and how many frames differ. sox prints both files' statistics.
#
# Usage: bench/trace_sound.sh [BUILD_DIR] [KEYS] [FRESH_PROCESSES] [OUT_DIR]
#        (defaults: build/dev, 200, 10, a temporary folder; needs pulseaudio, pulseaudio-utils,
#        xvfb, xdotool and sox)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
keys=${2:-200}
fresh=${3:-10}
out=${4:-}
for tool in pulseaudio pactl parec Xvfb xdotool sox; do
  command -v "$tool" >/dev/null || { echo "trace_sound: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
[ -n "$out" ] || out=$work
mkdir -p "$out"
pulse_pid="" xvfb_pid="" program_pid="" record_pid=""
cleanup() {
  for pid in $record_pid $program_pid $xvfb_pid $pulse_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/server.pa" <<EOF
load-module module-null-sink sink_name=kmitavka rate=48000 channels=2 format=s16le
set-default-sink kmitavka
load-module module-native-protocol-unix socket=$work/pulse auth-anonymous=1
EOF
pulseaudio -n -F "$work/server.pa" --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
  --log-target=file:"$work/pulse.log" >/dev/null 2>&1 &
pulse_pid=$!
export PULSE_SERVER=unix:$work/pulse
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || { cat "$work/pulse.log" >&2; exit 1; }

echo "== from a key to its sound ($keys keys, $fresh fresh programs)"
"$build/bench/trace_sound_bench" "$keys" "$fresh" 2>/dev/null

echo "== the graph's sound as the sound server played it"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb "$build/app/Kmitavka" \
  >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kmitavka$' | head -n1)
xdotool windowfocus --sync "$window"
xdotool key --delay 60 Tab Tab Return # "Kreslení" with the start values
sleep 0.5
xdotool key alt+g
sleep 1
parec --latency-msec=20 --device=kmitavka.monitor --format=s16le --rate=48000 --channels=2 \
  --file-format=wav "$out/played.wav" &
record_pid=$!
sleep 1
xdotool key space
sleep 5
kill "$record_pid"
wait "$record_pid" 2>/dev/null || true
record_pid=""
"$build/bench/graph_sound_wav" "$out/core.wav" 2.5 3 1 5 >/dev/null
/usr/bin/python3 - "$out/played.wav" "$out/core.wav" <<'EOF'
import sys
import wave


def frames(path):
    with wave.open(path, "rb") as file:
        return file.readframes(file.getnframes())


played, core = frames(sys.argv[1]), frames(sys.argv[2])
total = len(core) // 4
# Where the core's sound lies in the recording: by a stretch from its middle.
middle = total // 2
at = played.find(core[middle * 4:middle * 4 + 4096])
if at < 0 or at % 4:
    sys.exit("the core's samples are not in the recording")
shift = at // 4 - middle
differ = [f for f in range(total)
          if played[(f + shift) * 4:(f + shift) * 4 + 4] != core[f * 4:f * 4 + 4]]
print(f"the core's {total} frames lie at frame {shift} of the recording; "
      f"{total - len(differ)} frames are the same")
if differ:
    silent = all(played[(f + shift) * 4:(f + shift) * 4 + 4] == bytes(4) for f in differ)
    print(f"{len(differ)} differ, frames {min(differ)} to {max(differ)}"
          + (", silent in the recording" if silent else ""))
EOF
for file in played core; do
  echo "-- sox stat of $file.wav"
  sox "$out/$file.wav" -n stat 2>&1 | grep -E 'Length|Maximum amplitude|Minimum amplitude|RMS +amplitude'
done
