#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window at rest: CPU share and resident memory of `orvalis` showing the
# main menu for a while with nothing moving. Needs Xvfb when there is no display
# (Debian package xvfb). Usage: bench/window_idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
secs=${2:-8}
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb) or a display"; exit 2; }
  Xvfb :${BENCH_DISPLAY:-93} -screen 0 1080x1920x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  export DISPLAY=:${BENCH_DISPLAY:-93}
  for _ in $(seq 100); do [ -S /tmp/.X11-unix/X${BENCH_DISPLAY:-93} ] && break; sleep 0.1; done
fi
data=$(mktemp -d)
ORVALIS_RUN_SECONDS=$((secs + 5)) SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$build/orvalis" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
sleep 3  # start-up and the first frames are not "at rest"
hz=$(getconf CLK_TCK)
t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
sleep "$secs"
t2=$(awk '{print $14 + $15}' /proc/$pid/stat)
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
wait $pid || true
rm -rf "$data"
awk -v a="$t1" -v b="$t2" -v hz="$hz" -v s="$secs" -v rss="$rss" \
  'BEGIN { printf "window at rest: %.1f %% of one core, %.0f MB resident\n", (b - a) / hz / s * 100, rss / 1024 }'
