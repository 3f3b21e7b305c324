#!/usr/bin/env bash
# ./go play's choice of the local server's port: 8470 when it is free, else the next free port after it.
# usage: free_port_test.sh PATH/TO/go PATH/TO/twinform-publisher
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
tool=$2
dir=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT

# A port nobody listens on, then a server of our own on it.
start=$(free_port 23470)
"$tool" serve "$dir" --port "$start" >"$dir/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do port_taken "$start" && break; sleep 0.05; done

failures=0
if ! port_taken "$start"; then echo "FAIL: the server on $start is not seen"; failures=$((failures + 1)); fi
got=$(free_port "$start")
if [ "$got" -le "$start" ] || port_taken "$got"; then
  echo "FAIL: free_port $start gave $got with $start taken"
  failures=$((failures + 1))
fi
kill "$server"
wait "$server" 2>/dev/null || true
got=$(free_port "$start")
if [ "$got" != "$start" ]; then echo "FAIL: free_port $start gave $got with $start free again"; failures=$((failures + 1)); fi

[ "$failures" -eq 0 ] && echo "all cases held"
exit "$failures"
