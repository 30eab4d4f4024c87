#!/usr/bin/env bash
# The real firing: tamrivo.exe with a log-off countdown of SECONDS, pressed through its controls,
# must log off when its on-time ticks would, SECONDS + 2 s after the press and never before,
# and at the latest LATEST seconds after it. With STOP, the program is stopped from Linux for
# that many seconds on the way (kill -STOP, as a blocked thread or a stand-by stops its ticks)
# and let go on; then its line must show the time left by the clock, with its last warning,
# and the moment of the log-off must not move. With WAIT as well, the stop lasts across the
# due moment: then the warning must be up again, and the log-off must wait WAIT seconds after
# the program goes on, not come at once.
#
# A forced log-off under Wine ends every Windows process of the prefix (a watching driver too)
# and nothing on the host, so this watches from Linux, in a throwaway copy of the build's
# prefix.
#   log_off_fires.sh BUILD_DIR SECONDS LATEST [STOP [WAIT]]
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
latest=$3
stop=${4:-0}
wait=${5:-0}
. "$(cd "$(dirname "$0")" && pwd)/wine_process.sh"
work=$(mktemp -d "$build/log-off.XXXXXX")
export WINEPREFIX="$work/prefix"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -CONT "$pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
driver() { "$build/wine-run" "$build/countdown_driver.exe" "$@" </dev/null 2>&1 | tr -d '\r'; }
since_press() { awk -v a="$pressed" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }

cp -a "$build/wineprefix" "$WINEPREFIX" || fail "the prefix could not be copied"
"$build/wine-run" "$build/tamrivo.exe" </dev/null >/dev/null 2>&1 &
# Started by its Linux path, it carries that path. Found before the countdown starts: on a busy
# machine the driver can return after the log-off has already ended it.
pid=$(linux_pid_of "$build/tamrivo.exe") || fail "no Linux process of tamrivo.exe"

out=$(driver start "$seconds")
echo "$out"
pressed=$(sed -n 's/^pressed //p' <<<"$out")
[ -n "$pressed" ] || fail "the countdown could not be started"

if [ "$stop" -gt 0 ]; then
  from=$(since_press)
  kill -STOP "$pid"
  sleep "$stop"
  kill -CONT "$pid"
  resumed=$(since_press)
  echo "stopped from ${from} to ${resumed} s after the press"
  if [ "$wait" -gt 0 ]; then
    driver check-wait "$wait" || fail "after the stop the warning did not show its fresh wait"
  else
    driver check "$pressed" "$seconds" || fail "after the stop the line did not show the time left by the clock"
  fi
fi

while kill -0 "$pid" 2>/dev/null && awk -v e="$(since_press)" -v l="$latest" 'BEGIN { exit !(e < l + 5) }'; do
  sleep 0.05
done
elapsed=$(since_press)
kill -0 "$pid" 2>/dev/null && fail "tamrivo.exe still runs ${elapsed} s after the press"
echo "tamrivo.exe ended ${elapsed} s after the press"
if [ "$wait" -gt 0 ]; then
  # The first look after the stop comes a moment after it ends; the half second allows for the
  # reading of the clock here after kill returned.
  awk -v e="$elapsed" -v r="$resumed" -v w="$wait" -v l="$latest" 'BEGIN { exit !(e >= r + w - 0.5 && e <= l) }' ||
    fail "expected the log-off ${wait} s after the stop ended (${resumed} s), and at the latest ${latest} s after the press"
else
  awk -v e="$elapsed" -v s="$seconds" -v l="$latest" 'BEGIN { exit !(e >= s + 2 && e <= l) }' ||
    fail "expected the log-off between $((seconds + 2)) and ${latest} s after the press"
fi
