#!/usr/bin/env python3
"""Checks that two builds of the game play the same game.

A change that only makes the game faster (skipping work nobody sees when
headless, cutting allocations or lookups) must leave every gameplay result
as it was: for the same seed, the built-in player must finish the same levels
with the same results and the same play records. This runs both binaries
headless with the built-in player for each seed and compares their reports,
leaving out what measures the machine rather than the game (wall-clock
seconds, frame times, memory).

    scripts/same_play.py OLD_FLICK NEW_FLICK [--seeds 1,2,3] [--levels 86] [--ads instant|none|local]

Exits 0 when every seed gives the same report, 1 with the first differences
otherwise, 2 when a run fails.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile
import time

# Per-level fields that depend on the machine, not on the game.
MACHINE_FIELDS = {"wallSeconds", "render"}


def run(binary, seed, levels, work, ads=None):
    data = os.path.join(work, "data")
    report = os.path.join(work, "report.json")
    cmd = [binary, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed),
           "--data-dir", data, "--report", report]
    if ads:
        cmd += ["--ads", ads]
    begin = time.monotonic()
    with open(os.path.join(work, "stderr"), "w+") as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err)
        # This run's own processor time (runs go side by side, so the
        # process-wide total of finished children would mix them up).
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        err.seek(0)
        stderr = err.read()
    wall = time.monotonic() - begin
    cpu = usage.ru_utime + usage.ru_stime
    if proc.returncode != 0:
        raise RuntimeError(f"{binary} seed {seed} exited with {proc.returncode}: {stderr.strip()[-400:]}")
    with open(report) as f:
        doc = json.load(f)
    return doc, wall, cpu


def game_part(doc):
    levels = []
    for level in doc["levels"]:
        levels.append({k: v for k, v in level.items() if k not in MACHINE_FIELDS})
    return levels


def differences(a, b, path=""):
    if isinstance(a, dict) and isinstance(b, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                yield f"{path}.{k}: only in {'new' if k in b else 'old'}"
            else:
                yield from differences(a[k], b[k], f"{path}.{k}")
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            yield f"{path}: {len(a)} entries against {len(b)}"
        for i, (x, y) in enumerate(zip(a, b)):
            yield from differences(x, y, f"{path}[{i}]")
    elif a != b:
        yield f"{path}: {a!r} against {b!r}"


def cpu_p99(old, new):
    if "cpuP99Ms" not in old["frames"] or "cpuP99Ms" not in new["frames"]:
        return ""
    return f" (processor time {old['frames']['cpuP99Ms']:.3f} -> {new['frames']['cpuP99Ms']:.3f} ms)"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--levels", type=int, default=86)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--ads", choices=["local", "none", "instant"],
                    help="advertisement mode for both builds (the game's default when left out)")
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",") if s]
    same = True
    with tempfile.TemporaryDirectory(prefix="same-play-") as tmp:
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for seed in seeds:
                for side, binary in (("old", args.old), ("new", args.new)):
                    work = os.path.join(tmp, f"{side}-{seed}")
                    os.makedirs(work)
                    jobs[(seed, side)] = pool.submit(run, binary, seed, args.levels, work, args.ads)
            try:
                results = {key: job.result() for key, job in jobs.items()}
            except RuntimeError as e:
                print(f"same_play: {e}", file=sys.stderr)
                return 2
    for seed in seeds:
        old, old_wall, old_cpu = results[(seed, "old")]
        new, new_wall, new_cpu = results[(seed, "new")]
        game = sum(l["gameSeconds"] for l in new["levels"])
        diff = list(differences(game_part(old), game_part(new), "levels"))
        print(f"seed {seed}: {len(new['levels'])} levels, {game:.0f} game s; "
              f"processor time {old_cpu:.1f} s -> {new_cpu:.1f} s; "
              f"p99 frame {old['frames']['p99Ms']:.3f} -> {new['frames']['p99Ms']:.3f} ms"
              f"{cpu_p99(old, new)}; "
              f"{'same play' if not diff else f'{len(diff)} differences'}")
        for line in diff[:20]:
            print("   ", line)
        same = same and not diff
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
