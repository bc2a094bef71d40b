#!/usr/bin/env python3
"""Lists the levels each run report lost (run index, level name, zone, what
killed the player) with the run's idle share, and the total lost over all the
reports given. Usage: scripts/lost_levels.py report.json [report.json ...]"""
import json
import sys


def main(paths):
    total = 0
    for path in paths:
        try:
            with open(path) as f:
                report = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{path}: unreadable ({e})")
            continue
        levels = report.get("levels", [])
        lost = [(i, lv) for i, lv in enumerate(levels) if not lv.get("IsComplete")]
        total += len(lost)
        idle = report.get("totals", {}).get("idleShare")
        print(f"{path}: {len(levels)} levels, {len(lost)} lost, idle share {idle}")
        for i, lv in lost:
            print(f"   #{i} {lv.get('LevelName')} zone {lv.get('KilledInZoneId')} by {lv.get('KilledByEnemyType')}")
    print(f"total lost: {total}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
