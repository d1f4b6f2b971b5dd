#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it plays and sends analytics, RUNS times, then lets it
# finish sending. Passes when the collector received every event of every run (each event the game's local
# log holds) and, after dropping duplicates by id, each exactly once. Not part of the quick test run:
#   tests/Apps/analytics_kill_test.sh [RUNS] [CANDY]
set -euo pipefail
runs=${1:-50}
candy=${2:-build/release/apps/candy}
work=$(mktemp -d)
trap 'kill $collector 2>/dev/null || true; rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$(dirname "$0")/collector.py" "$port" "$work/received.jsonl" &
collector=$!
sleep 0.5
url="http://127.0.0.1:$port/events"
for run in $(seq 1 "$runs"); do
  "$candy" --headless --autoplay 3 --data-dir "$work/data" --analytics-url "$url" >/dev/null 2>&1 &
  game=$!
  sleep "$(python3 -c 'import random; print(round(random.uniform(0.05, 3.0), 3))')"
  kill -9 "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
done
# What is still queued goes out on the next starts.
for attempt in $(seq 1 20); do
  "$candy" --headless --frames 120 --data-dir "$work/data" --analytics-url "$url" >/dev/null 2>&1 || true
  if python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
logged = [json.loads(l)["id"] for l in open(f"{work}/data/analytics.jsonl") if l.strip().endswith("}")]
try:
    received = [json.loads(l)["id"] for l in open(f"{work}/received.jsonl") if l.strip()]
except FileNotFoundError:
    received = []
missing = set(logged) - set(received)
print(f"logged {len(logged)} events, received {len(received)} ({len(received) - len(set(received))} duplicates), missing {len(missing)}")
sys.exit(1 if missing or len(set(logged)) != len(logged) else 0)
PY
  then
    echo "analytics kill test: $runs runs killed, every logged event received; passed"
    exit 0
  fi
done
echo "analytics kill test: events missing after $runs runs; failed"
exit 1
