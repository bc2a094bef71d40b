#!/usr/bin/env python3
"""Draws a level file seen from above, for a designer's quick look.

    python3 tools/levels/topview.py assets/levels/Level7.json /tmp/level7.png

Floors are grey (lighter = higher), stairs orange, walls and boxes dark,
the route red, stops blue, enemies green (darker = more hit points), doors
brown, elevators violet.
"""
import json
import math
import struct
import sys
import zlib

PX = 12  # pixels per metre


def png(path, w, h, pix):
    raw = b"".join(b"\0" + bytes(pix[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(src, dst):
    d = json.load(open(src))
    boxes = []
    for g in d.get("geometry", []):
        c, s = g["position"], g["size"]
        yaw = g.get("rotation", [0, 0, 0])[1] % 180
        sx, sz = (s[2], s[0]) if abs(yaw - 90) < 1 else (s[0], s[2])
        boxes.append((g["kind"], c[0] - sx / 2, c[0] + sx / 2, c[2] - sz / 2, c[2] + sz / 2,
                      c[1] + (s[1] if g["kind"] == "stairs" else s[1] / 2)))
    xs = [b[1] for b in boxes] + [b[2] for b in boxes]
    zs = [b[3] for b in boxes] + [b[4] for b in boxes]
    x0, x1, z0, z1 = min(xs) - 2, max(xs) + 2, min(zs) - 2, max(zs) + 2
    w, h = int((x1 - x0) * PX), int((z1 - z0) * PX)
    pix = bytearray([250, 250, 250] * (w * h))

    def to(x, z):
        return int((x - x0) * PX), int((z1 - z) * PX)

    def rect(ax, bx, az, bz, col):
        (i0, j1), (i1, j0) = to(ax, az), to(bx, bz)
        for j in range(max(0, j0), min(h, j1)):
            for i in range(max(0, i0), min(w, i1)):
                pix[(j * w + i) * 3:(j * w + i) * 3 + 3] = bytes(col)

    def dot(x, z, r, col):
        ci, cj = to(x, z)
        for j in range(cj - r, cj + r + 1):
            for i in range(ci - r, ci + r + 1):
                if 0 <= i < w and 0 <= j < h and (i - ci) ** 2 + (j - cj) ** 2 <= r * r:
                    pix[(j * w + i) * 3:(j * w + i) * 3 + 3] = bytes(col)

    def line(a, b, col):
        n = int(math.dist(a, b) * PX) + 1
        for k in range(n + 1):
            t = k / n
            dot(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, 1, col)

    order = {"floor": 0, "ramp": 1, "stairs": 2, "box": 3, "pillar": 4, "wall": 5}
    for k, ax, bx, az, bz, top in sorted(boxes, key=lambda b: (b[5], order[b[0]])):
        if k == "floor":
            v = max(60, min(235, int(200 + top * 6)))
            col = (v, v, v)
        elif k in ("stairs", "ramp"):
            col = (240, 170, 80)
        elif k == "box":
            col = (120, 110, 100)
        else:
            col = (40, 40, 50)
        rect(ax, bx, az, bz, col)
    pts = [d["rig"]["position"]]
    for s in d["route"] + d["elevator"]["route"]:
        pts += [w_["position"] for w_ in s["waypoints"]]
    for a, b in zip(pts, pts[1:]):
        line((a[0], a[2]), (b[0], b[2]), (220, 40, 40))
    for s in d["route"]:
        for w_ in s["waypoints"]:
            p = w_["position"]
            dot(p[0], p[2], 4 if "zone" in w_ else 2, (40, 80, 230) if "zone" in w_ else (220, 40, 40))
    for z in d["zones"]:
        for e in z["enemies"]:
            p = e["position"]
            g = max(60, 200 - 60 * (e.get("health", 1) - 1))
            dot(p[0], p[2], 3, (30, g, 60))
    for p in d.get("props", []):
        c = p["position"]
        dot(c[0], c[2], 5, (150, 90, 40))
    for e in [d["elevator"]] + d.get("decoys", []):
        c = e["position"]
        rect(c[0] - 1.2, c[0] + 1.2, c[2] - 1.2, c[2] + 1.2, (160, 80, 200) if e is d["elevator"] else (220, 170, 240))
    dot(pts[0][0], pts[0][2], 5, (0, 0, 0))
    png(dst, w, h, pix)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
