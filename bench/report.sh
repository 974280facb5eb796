#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The app's figures in one table: start beside an empty SDL window, the worst frame of
# every screen change (real window under Xvfb, and headless) at three sizes, CPU at rest
# per scene, memory over three tours, a Tressly drag. Needs Xvfb when there is no
# display (Debian package xvfb). Usage: bench/report.sh [BUILD_DIR] [REST_SECONDS]
set -euo pipefail
build=${1:-build}
rest=${2:-10}
# SECTIONS picks parts: start frames click resize rest rss drag practice (all by default).
sections=" ${SECTIONS:-start frames click resize rest rss drag practice} "
want() { [[ $sections == *" $1 "* ]]; }
tour=$build/bench/bench_tour
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
# Two servers: one the size of a laptop screen (the app's default window is then
# 518x921), one tall enough for a 1440x2560 window.
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb) or a display"; exit 2; }
  # BENCH_DISPLAY picks the first of two free display numbers, so runs can share a machine.
  n=${BENCH_DISPLAY:-93}
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
  Xvfb :$((n + 1)) -screen 0 1600x2700x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
  small=:$n big=:$((n + 1))
  # Until both servers take connections (a fixed pause was sometimes too short).
  for _ in $(seq 100); do
    [ -S /tmp/.X11-unix/X$n ] && [ -S /tmp/.X11-unix/X$((n + 1)) ] && break
    sleep 0.1
  done
else
  small=$DISPLAY big=$DISPLAY
fi

get() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }'; }

echo "| figure | value |"
echo "|---|---|"
if want start; then
out=$(DISPLAY=$small "$tour" start "$build/orvalis" "$build/bench/bench_empty_window" 7)
a=$(echo "$out" | get start_app); w=$(echo "$out" | get start_app_warm); e=$(echo "$out" | get start_empty)
ratio() { awk -v a="$1" -v e="$2" 'BEGIN{ if (a == "" || e == "") print "-"; else printf "%.2fx", a/e }'; }
echo "| start to first frame: app, first run / with the pictures kept by it / empty SDL window (ms) | $a ($(ratio "$a" "$e")) / ${w:--} ($(ratio "$w" "$e")) / $e |"
fi

want frames && for size in "518 921" "1080 1920" "1440 2560"; do
  set -- $size
  for be in window headless; do
    out=$(DISPLAY=$big "$tour" frames $be $1 $2)
    echo "$out" | awk -v s="$1x$2" -v be="$be" '$1 == "change" { n = $2; for (i = 3; i < NF - 1; ++i) n = n " " $i
        printf "| %s %s change %s: worst frame first / second visit (ms) | %s / %s |\n", be, s, n, $(NF - 1), $NF }
      $1 == "worst" { printf "| **%s %s worst frame of any change, first / second visit (ms)** | **%s / %s** |\n", be, s, $2, $3 }'
  done
done

want click && for size in "518 921" "1440 2560"; do
  set -- $size
  out=$(DISPLAY=$big "$tour" click $1 $2 5)
  echo "| click to the new screen shown at $1x$2, menu > Pellow list / list > first level, cold; warm; menu > Pellow list after a rest on the menu (ms); empty window's present | $(echo "$out" | get click_list_cold) / $(echo "$out" | get click_play_cold); $(echo "$out" | get click_list_warm) / $(echo "$out" | get click_play_warm); $(echo "$out" | get click_list_rested); $(echo "$out" | get empty_present) |"
  out=$(DISPLAY=$big "$tour" click $1 $2 5 disk 2>/dev/null || true)
  [ -n "$out" ] && echo "| the same with the pictures kept on disk by an earlier run: cold; warm (ms); empty window's present | $(echo "$out" | get click_list_cold) / $(echo "$out" | get click_play_cold); $(echo "$out" | get click_list_warm) / $(echo "$out" | get click_play_warm); $(echo "$out" | get empty_present) |"
done

want resize && for size in "1440 2560"; do
  set -- $size
  out=$(DISPLAY=$big "$tour" resize $1 $2)
  echo "| live resize at $1x$2 (menu), one step median / p95 (ms); empty window's step; whole redraws after the size rests (each ms) | $(echo "$out" | get resize_step_median) / $(echo "$out" | get resize_step_p95); $(echo "$out" | get resize_empty_median); $(echo "$out" | get resize_redraws_after) ($(echo "$out" | get resize_redraw_after_ms)) |"
done

# The loop alone (no sound device), then the menu with its music mixed by a device.
want rest && for scene in MainScene Game1SceneLevels Game1SceneGame Game2SceneLevels Game2SceneGame Game3SceneLevels Game3SceneGame; do
  out=$(DISPLAY=$small SDL_AUDIODRIVER=none "$tour" idle $scene "$rest")
  echo "| CPU at rest, $scene, 518x921, ${rest} s, no sound device (% of a core; frames run) | $(echo "$out" | get cpu) ($(echo "$out" | get frames)) |"
done
# Music streamed from its WAV copy in the cache (from the second start on), and from
# the Ogg Vorbis file as before the copy is made, in alternate rounds.
want rest && for round in 1 2 3; do
  out=$(DISPLAY=$small "$tour" idle MainScene "$rest") &&
    echo "| CPU at rest, MainScene with its music on a (dummy) sound device, streamed from its decoded copy, round $round (% of a core; frames run) | $(echo "$out" | get cpu) ($(echo "$out" | get frames)) |"
  out=$(DISPLAY=$small "$tour" idle-ogg MainScene "$rest") &&
    echo "| the same, streamed from the Ogg Vorbis file (before the copy is made), round $round | $(echo "$out" | get cpu) ($(echo "$out" | get frames)) |"
done
want rest && out=$(DISPLAY=$small "$tour" idle-quiet MainScene "$rest") &&
  echo "| CPU at rest, MainScene with music and sound effects off, (dummy) sound device (% of a core; frames run; threads) | $(echo "$out" | get cpu) ($(echo "$out" | get frames); $(echo "$out" | get threads)) |"
want rest && c=$(DISPLAY=$big "$tour" idle-size Game2SceneGame "$rest" 1440 2560 2>/dev/null | get cpu || true)
want rest && [ -n "$c" ] && echo "| CPU at rest, Game2SceneGame (clock running), 1440x2560 (% of a core) | $c |"

want rss && for size in "518 921" "1440 2560"; do
  set -- $size
  out=$(DISPLAY=$big "$tour" rss $1 $2)
  echo "| RSS $1x$2: start / tour 1 / 2 / 3 / 7 s at rest on the menu after (MB) | $(echo "$out" | get rss_start) / $(echo "$out" | get rss_tour1) / $(echo "$out" | get rss_tour2) / $(echo "$out" | get rss_tour3) / $(echo "$out" | get rss_rest) |"
  # What the memory after the third tour, and then at rest, is made of.
  echo "$out" | awk -v s="$1x$2" '$1 == "parts_tour3" || $1 == "parts_rest" { tag = $1 == "parts_rest" ? "at rest" : "after tour 3"; for (i = 2; i < NF; i += 2) v[$i] = $(i + 1)
    printf "| %s %s: pictures / thumbnails / texts / decoded sound (MB); fonts open; heap in use / held free (MB); resident anonymous / files / shared (MB) | %s / %s / %s / %s; %s; %s / %s; %s / %s / %s |\n", s, tag,
      v["pictures"], v["thumbnails"], v["texts"], v["sound"], v["fonts"], v["heap_used"], v["heap_free"], v["rss_anon"], v["rss_file"], v["rss_shared"] }'
done

want drag && for size in "518 921" "1440 2560"; do
  set -- $size
  out=$(DISPLAY=$big "$tour" drag $1 $2)
  echo "| Tressly drag at $1x$2, frame work mean / p95 (ms); allocations a frame; then 1.5 s at rest: frames run / drawn | $(echo "$out" | get drag_mean) / $(echo "$out" | get drag_p95); $(echo "$out" | get drag_allocs_per_frame); $(echo "$out" | get drag_rest_frames) / $(echo "$out" | get drag_rest_drawn) |"
done

# Tressly practice: one Hard figure made and rated, over 2000 seeds, against its 50 ms budget;
# the mean CPU time beside one rating of built-in task 3 (the solver's widest search).
want practice && out=$("$build/bench/bench_game1" --benchmark_filter='BM_Generate/2|BM_GenerateHardSpread|BM_RateBuiltInTask3' 2>/dev/null) &&
  echo "$out" | awk '
    function counter(name,   i) { for (i = 1; i <= NF; ++i) if (index($i, name "=") == 1) return substr($i, length(name) + 2); return "-" }
    $1 == "BM_Generate/2" { hard = $4 }
    $1 ~ /^BM_GenerateHardSpread/ { med = counter("median_ms"); p99 = counter("p99_ms"); worst = counter("max_ms") }
    $1 == "BM_RateBuiltInTask3" { base = $4 }
    END { printf "| Tressly practice, one Hard figure made and rated: median / p99 / worst of 2000 seeds (ms, budget 50); mean CPU (us) and its share of one rating of task 3 | %s / %s / %s; %s (%.2fx) |\n", med, p99, worst, hard, (base > 0 ? hard / base : 0) }'
