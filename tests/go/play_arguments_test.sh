#!/usr/bin/env bash
# ./go play's arguments for the game: without a display it adds --headless and says so, except when the game only
# prints something and exits (--help, --version, --list-types) or is headless already.
# usage: play_arguments_test.sh PATH/TO/go
set -euo pipefail
# shellcheck source=/dev/null
source "$1"

failures=0
# check DISPLAY_VALUE "ARGS" "EXPECTED OUTPUT" "EXPECTED ARGUMENTS"
check() {
  local got want
  # shellcheck disable=SC2086  # ARGS are words
  got=$(export DISPLAY=$1 WAYLAND_DISPLAY='' && play_arguments $2 && printf '[%s]' "${PLAY_ARGS[*]}")
  want="${3:+$3$'\n'}[$4]"
  if [ "$got" != "$want" ]; then
    printf 'FAIL: DISPLAY=%q ./go play %s\n  got:      %q\n  expected: %q\n' "$1" "$2" "$got" "$want"
    failures=$((failures + 1))
  fi
}

said="No display found: running headless."
check "" "--help" "" "--help"
check "" "-h" "" "-h"
check "" "--version" "" "--version"
check "" "--list-types" "" "--list-types"
check "" "--frames 3 --seed 2" "$said" "--headless --frames 3 --seed 2"
check "" "" "$said" "--headless"
check "" "--frames 2 --headless" "" "--frames 2 --headless"
check ":0" "--frames 3" "" "--frames 3"

[ "$failures" -eq 0 ] && echo "all cases held"
exit "$failures"
