#!/usr/bin/env python3
"""Writes assets/levels/Level*.json from the level designs in levels_*.py.

    python3 tools/levels/design_levels.py            # check and write every level
    python3 tools/levels/design_levels.py --check    # check only
    python3 tools/levels/design_levels.py Level7     # one level

Each level is a function in a design module that lays out its own spaces,
route and enemy groups with the kit in levelkit.py. A level that breaks a
design rule (no floor under a waypoint, an enemy out of aiming range, a door
off the route...) is reported and not written.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import levelkit  # noqa: E402
import levels_a  # noqa: E402
import levels_b  # noqa: E402
import levels_c  # noqa: E402
import levels_bonus  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "levels"))


def designs():
    found = {}
    for mod in (levels_a, levels_b, levels_c, levels_bonus):
        for name in dir(mod):
            if re.fullmatch(r"Level\d+b?", name):
                found[name] = getattr(mod, name)
    return found


def main(argv):
    only_check = "--check" in argv
    wanted = [a for a in argv if not a.startswith("--")]
    table = designs()
    names = wanted or sorted(table, key=lambda s: (s.endswith("b"), int(s[5:].rstrip("b"))))
    bad = 0
    for name in names:
        level = table[name]()
        problems = levelkit.check(level)
        if problems:
            bad += 1
            print("\n".join(problems))
            continue
        total = sum(len(z["enemies"]) for z in level.zones)
        sizes = "/".join(str(len(z["enemies"])) for z in level.zones)
        print("%-8s zones %d  enemies %3d  (%s)" % (name, len(level.zones), total, sizes))
        if not only_check:
            with open(os.path.join(OUT, name + ".json"), "w") as f:
                f.write(levelkit.dump(level.data()))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
