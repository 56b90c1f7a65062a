# Runs a check as stages, each "stage NAME COMMAND [ARGUMENT...]", and says
# how long each took: as it ends, and all of them in a table when the script
# ends, whether it ends well or by a stage that failed (which stops it, as
# set -e has it). The command may be a function of the script.
stage_times=()
stage_name=""
stage_start=0

stage() {
  stage_name=$1
  stage_start=$SECONDS
  shift
  echo "==== $stage_name"
  "$@"
  stage_times+=("$(printf '%-30s %6d s' "$stage_name" $((SECONDS - stage_start)))")
  echo "==== $stage_name: $((SECONDS - stage_start)) s"
  stage_name=""
}

stage_table() {
  local status=$?
  ((${#stage_times[@]})) || [ -n "$stage_name" ] || return "$status"
  echo "==== time per stage"
  printf '%s\n' "${stage_times[@]}"
  [ -z "$stage_name" ] || printf '%-30s %6d s, failed\n' "$stage_name" $((SECONDS - stage_start))
  return "$status"
}
trap stage_table EXIT
