#!/usr/bin/env bash
# The long soak: the built-in player plays LEVELS levels (default 500) headless
# under the address and undefined-behaviour sanitizers. It passes when the run
# ends cleanly with no sanitizer report, every level is won, and the resident
# memory stays flat once every level scene has been played (the first pass,
# some 50 levels; while it lasts each new scene adds its cached navigation
# bake, sprites and sounds): from then to the end it may grow by at most
# SOAK_MAX_GROWTH_MB (default 8). It prints the memory after levels 1, 20, 50,
# 100, ... and the growth from level 20 as well. A run in which no level
# finishes for SOAK_STALL_SECONDS (default 900) of wall time is stuck: the game
# is stopped and the soak fails.
#
# Too long for CI (most of an hour on a 15-core machine); run it by hand:
#   scripts/soak.sh            # 500 levels
#   scripts/soak.sh 100        # a shorter run
# FLICK_SOAK_BIN soaks another build of the game (e.g. build/release/src/flick).
# Output in build/soak/ (or SOAK_OUT): report.json (the run's report), memory.csv (seconds,
# resident KB, levels finished), stderr.txt, and the verdict on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-500}
bin=${FLICK_SOAK_BIN:-build/asan/src/flick}
if [ -z "${FLICK_SOAK_BIN:-}" ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j"$(nproc)" --target flick
fi
out=${SOAK_OUT:-build/soak}
rm -rf "$out" && mkdir -p "$out/data"
# A small quarantine keeps use-after-free detection without posing as growth;
# without a release interval the sanitizer's allocator keeps every page it
# ever freed (20 MB more over 450 levels in one run, none of it live), so the
# resident figure would measure the allocator instead of the game.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32:detect_leaks=1:allocator_release_to_os_interval_ms=2000}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

exec python3 - "$bin" "$out" "$levels" "${SOAK_MAX_GROWTH_MB:-8}" <<'EOF'
import csv, json, os, subprocess, sys, time
bin, out, levels, max_growth = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])

def levels_finished():
    # The report is written at the end; meanwhile the analytics log has one line per finished level.
    try:
        return sum(1 for line in open(f"{out}/data/analytics.jsonl") if '"name":"level_finished"' in line)
    except OSError:
        return 0

def rss_kb(pid):
    try:
        for line in open(f"/proc/{pid}/status"):
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except OSError:
        pass
    return None

with open(f"{out}/stderr.txt", "w") as err:
    game = subprocess.Popen([bin, "--headless", "--autoplay", "--levels", str(levels), "--data-dir", f"{out}/data",
                             "--report", f"{out}/report.json"], stdout=subprocess.DEVNULL, stderr=err)
    start, samples = time.time(), []
    # Written as it goes, so a run stopped early (SIGTERM saves and writes the report) keeps its figures.
    with open(f"{out}/memory.csv", "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["seconds", "rss_kb", "levels_finished"])
        # A level that never ends (the player can neither finish it nor lose it)
        # would hold the soak for ever: with no level finished for
        # SOAK_STALL_SECONDS of wall time the game is stopped (SIGTERM saves and
        # writes the report) and the soak fails, naming the level.
        stall_limit = float(os.environ.get("SOAK_STALL_SECONDS", "900"))
        last_done, last_change, stalled = -1, time.time(), None
        while game.poll() is None:
            kb = rss_kb(game.pid)
            done = levels_finished()
            if done != last_done:
                last_done, last_change = done, time.time()
            elif time.time() - last_change > stall_limit and stalled is None:
                stalled = done
                game.terminate()
            if kb:
                samples.append((round(time.time() - start), kb, done))
                w.writerow(samples[-1])
                f.flush()
            time.sleep(2)
status = game.returncode

ok = True
if stalled is not None:
    print(f"FAIL: no level finished for {stall_limit:.0f} s after {stalled} levels: the run is stuck in a level")
    ok = False

stderr = open(f"{out}/stderr.txt", errors="replace").read()
if status != 0 and stalled is None:
    print(f"FAIL: the game exited with status {status}"); ok = False
for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
    if marker in stderr:
        print(f"FAIL: sanitizer report ({marker}), see {out}/stderr.txt"); ok = False
try:
    played = json.load(open(f"{out}/report.json"))["levels"]
except Exception as e:
    print(f"FAIL: no report ({e})"); sys.exit(1)
lost = [(i + 1, l["LevelName"]) for i, l in enumerate(played) if not l["IsComplete"]]
print(f"levels played: {len(played)} in {samples[-1][0] if samples else 0} s, lost: {len(lost)} {lost[:10]}")
if len(played) != levels or lost:
    ok = False

def rss_after(n):
    at = [kb for _, kb, done in samples if done >= n]
    return at[0] if at else None
# Memory grows while level scenes are met for the first time (each one's
# navigation bake is cached, its sprites and sounds are loaded); once every
# scene of the run has been played it must stay flat. The first pass over
# the scenes ends some 50 levels in.
import glob, os
levels_dir = os.path.join(os.environ.get("FLICK_ASSETS") or "assets", "levels")
shipped = {os.path.basename(f)[:-5] for f in glob.glob(os.path.join(levels_dir, "Level*.json"))}
first_seen = {}
for i, l in enumerate(played):
    first_seen.setdefault(l["LevelName"], i + 1)
if shipped and not shipped <= set(first_seen):
    print(f"FAIL: {len(shipped - set(first_seen))} level scenes never played: too few levels to judge the memory")
    ok = False
warm = max([20] + [first_seen[n] for n in shipped if n in first_seen])
marks = sorted({n for n in (1, 20, 50, 100, 200, 300, 400, 500) if n <= len(played)} | {warm})
figures = {n: rss_after(n) for n in marks}
figures = {n: kb for n, kb in figures.items() if kb}
print("resident memory after level: " + ", ".join(f"{n}: {kb / 1024:.1f} MB" for n, kb in figures.items()))
print(f"every level scene played once by level {warm}")
after = [kb for _, kb, done in samples if done >= warm]
if warm in figures and after:
    growth = (after[-1] - figures[warm]) / 1024
    peak = (max(after) - figures[warm]) / 1024
    print(f"growth from level {warm} to the end: {growth:.1f} MB (allowed {max_growth:.0f} MB), highest {peak:.1f} MB above")
    ok = ok and growth <= max_growth
    if 20 in figures:
        print(f"growth from level 20 to the end: {(after[-1] - figures[20]) / 1024:.1f} MB (the first pass over the scenes included)")
else:
    print("FAIL: too few levels to judge the memory"); ok = False
print("SOAK PASSED" if ok else "SOAK FAILED")
sys.exit(0 if ok else 1)
EOF
