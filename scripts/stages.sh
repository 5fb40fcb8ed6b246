# Sourced by ./test.sh: `stage NAME COMMAND...` runs one stage and notes its wall time; when the
# script ends, however it ends, the times of the stages run so far are printed, the total last.
declare -a stage_names=() stage_seconds=()
stages_started=$SECONDS

stage() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  stage_names+=("$name")
  stage_seconds+=($((SECONDS - start)))
  if [ "$status" -ne 0 ]; then
    stage_names[-1]+=" (failed)"
    return "$status"
  fi
}

print_stage_times() {
  local i
  echo
  echo "Time of each stage:"
  for i in "${!stage_names[@]}"; do
    printf '  %-22s %4d:%02d\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
  done
  local total=$((SECONDS - stages_started))
  printf '  %-22s %4d:%02d\n' total $((total / 60)) $((total % 60))
}
trap print_stage_times EXIT
