#!/usr/bin/env bash
# Run by CTest: a program of ours other than the runner keeps away from the player's data folder whatever the
# environment holds. Runs the command given (the arguments) twice, each time with HOME a fresh empty folder: first
# without XDG_DATA_HOME, so that the data folder would be HOME's .local/share, then with XDG_DATA_HOME naming a second
# fresh empty folder. Fails when a run fails or leaves anything in either folder. Each run has a working folder of its
# own, where the command may write what it makes.
set -euo pipefail
if [[ $# -eq 0 ]]; then
  echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for run in without-xdg-data-home with-xdg-data-home; do
  home=$work/$run/home
  data=$work/$run/data
  mkdir -p "$home" "$data" "$work/$run/working"
  environment=(env -u XDG_DATA_HOME "HOME=$home")
  [[ $run == with-xdg-data-home ]] && environment+=("XDG_DATA_HOME=$data")
  if ! (cd "$work/$run/working" && "${environment[@]}" "$@" >"$work/$run/log.txt" 2>&1); then
    echo "$run: the program failed; its output:"
    cat "$work/$run/log.txt"
    status=1
  fi
  written=$(find "$home" "$data" -mindepth 1)
  if [[ -n $written ]]; then
    echo "$run: the program wrote into the player's folders:"
    echo "$written"
    status=1
  fi
done
[[ $status -ne 0 ]] || echo "nothing written into HOME or XDG_DATA_HOME: $*"
exit "$status"
