# Sourced by ./test.sh: `stage NAME COMMAND...` runs one stage and notes its wall time and the
# processor time the whole machine spent meanwhile (so also what its browsers and emulators
# spent); when the script ends, however it ends, the stages run so far are listed with both and
# how many of the cores the stage kept busy, the total last.
declare -a stage_names=() stage_seconds=() stage_busy=()
stages_started=$SECONDS

# The machine's processor time so far, in hundredths of a second of one core (not idle, not
# waiting for the disk).
busy_ticks() {
  local _cpu user nice system _idle _iowait irq softirq steal _rest
  read -r _cpu user nice system _idle _iowait irq softirq steal _rest </proc/stat
  echo $((user + nice + system + irq + softirq + steal))
}

stage() {
  local name=$1 start=$SECONDS busy status=0
  shift
  busy=$(busy_ticks)
  echo "== $name"
  "$@" || status=$?
  stage_names+=("$name")
  stage_seconds+=($((SECONDS - start)))
  stage_busy+=($(($(busy_ticks) - busy)))
  if [ "$status" -ne 0 ]; then
    stage_names[-1]+=" (failed)"
    return "$status"
  fi
}

print_stage_times() {
  local i seconds cores
  echo
  echo "Time of each stage (wall; processor time of the whole machine; cores kept busy):"
  for i in "${!stage_names[@]}"; do
    seconds=${stage_seconds[$i]}
    cores=$(awk -v busy="${stage_busy[$i]}" -v s="$seconds" 'BEGIN { printf "%.1f", s ? busy / 100 / s : 0 }')
    printf '  %-22s %4d:%02d %6d s %5s\n' "${stage_names[$i]}" $((seconds / 60)) $((seconds % 60)) \
      $((stage_busy[i] / 100)) "$cores"
  done
  local total=$((SECONDS - stages_started))
  printf '  %-22s %4d:%02d\n' total $((total / 60)) $((total % 60))
}
trap print_stage_times EXIT
