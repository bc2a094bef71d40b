"""Building blocks for designing level scenes.

A level is laid out like a walk with a turtle: a cursor on the floor (the
rig's path) with a heading (0 = +Z, 90 = +X, 180 = -Z, 270 = -X). Spaces
(floors, walls, stairs, buildings) are placed in the cursor's own frame:
`r` to the right, `f` forward, heights from the cursor's floor. Route
commands move the cursor and drop waypoints; `stop` ends a segment at an
enemy zone whose enemies are placed in front of the stop point.

The kit checks what a player would trip over (a waypoint in mid-air, an
enemy inside a wall or out of the aiming range, a door off the route) and
refuses to write a level that breaks a rule.
"""
import json
import math

EYE = 1.6
STEP = 0.22          # preferred step rise
# Pacing: an enemy that takes more than one flick is flicked away and walks
# back to the stop, and the player has nothing to flick meanwhile. Such an
# enemy is heavier (a flick sends it less far: forward push in place of the
# enemy's own 200) and strides back fast (m/s; the others keep the enemy's
# own 1.6: faster, they crowd the player and it loses levels).
TOUGH_WALK_SPEED = 4.5
TOUGH_FORWARD_POWER = 90
WALKABLE = ("floor", "stairs", "ramp")
# Props a flicked enemy sets off; they stand off the route, where a stop's flicks fly.
HAZARDS = ("Fan", "Glass", "Wall", "Extinguisher", "ElectricBox")
# How far from its stop, and how far aside of the stop's facing, a hazard may
# stand and still be in reach of a flick (the aim limits of its zone).
HAZARD_REACH = (3.5, 14.0)
HAZARD_ANGLE = 40.0
# How much room each prop takes on the floor (a radius round its foot).
PROP_ROOM = {"Fan": 0.6, "Glass": 0.1, "Wall": 0.2, "Extinguisher": 0.25, "ElectricBox": 0.35, "Pickup": 0.3,
             "EnergyDetector": 0.3}


def _r(v):
    v = round(v, 2)
    return 0.0 if v == 0 else v


def _fwd(h):
    a = math.radians(h)
    return math.sin(a), math.cos(a)


def _right(h):
    a = math.radians(h)
    return math.cos(a), -math.sin(a)


def yaw_to(frm, to):
    """Yaw (degrees, 0..360) that looks from `frm` towards `to` in the ground plane."""
    dx, dz = to[0] - frm[0], to[2] - frm[2]
    return math.degrees(math.atan2(dx, dz)) % 360


class DesignError(Exception):
    pass


# --- enemies --------------------------------------------------------------

def _enemy(kind, r, f, hp=1, d=0.0, anim=None, up=0.0):
    e = {"type": kind, "r": r, "f": f, "hp": hp, "d": d, "up": up}
    if anim:
        e["anim"] = anim
    return e


def S(r, f, hp=1, d=0.0, anim=None, up=0.0):
    """A stickman `r` metres right and `f` metres ahead of the stop."""
    return _enemy("Stickman", r, f, hp, d, anim, up)


def M(r, f, hp=1, d=0.0, anim=None, up=0.0):
    return _enemy("Man", r, f, hp, d, anim, up)


def W(r, f, hp=1, d=0.0, anim=None, up=0.0):
    return _enemy("Woman", r, f, hp, d, anim, up)


def C(r, f, hp=1, d=0.0, up=0.0):
    """A chicken: it walks in and leaps at the player from a few metres."""
    return _enemy("Chicken", r, f, hp, d, None, up)


def Sh(r, f, hp=1, d=0.0, up=0.0):
    """A sheep: the chicken's behaviour in a bigger, woollier body."""
    return _enemy("Sheep", r, f, hp, d, None, up)


def T(r, f, hp=1, d=0.0, up=0.0, ammo=None, obj=None, delay=None, tutorial=False):
    """A thrower: stands where it is and throws at the rig (`ammo` throws, an `obj` of
    Bottle/Brick/Barrel, a random one, or "Chicken": live chickens tossed onto the ground in
    front, each joining the zone), then walks in. `tutorial`: it teaches the
    player to flick a thrown object back (put it alone in the first zone of its level:
    the first death in the level ends the lesson)."""
    e = _enemy("Thrower", r, f, hp, d, None, up)
    extra = {}
    if tutorial:
        extra["throwTutorial"] = True
    if ammo is not None:
        extra["ammo"] = ammo
    if obj:
        extra["throwObject"] = obj
    if delay is not None:
        extra["activateDelay"] = delay
    e["extra"] = extra
    return e


def J(r, f, hp=1, d=0.0, up=0.0):
    """A jetpack stickman: hovers where it stands until its zone wakes, then walks in;
    knocked, it rockets away."""
    return _enemy("Jetpack", r, f, hp, d, None, up)


def B(r, f, hp=3, d=0.0, waves=3, delay=None, wait=False, escape=None):
    """The army boss: freezes the rest of its zone and sends it in `waves` (every `delay`
    seconds, or each once the last is dead with `wait`); then walks in, or, with an
    `escape` point (r, f from the stop), flees there once the zone is done."""
    e = _enemy("ArmyBoss", r, f, hp, d, None, 0.0)
    extra = {"sendArmyCount": waves}
    if delay is not None:
        extra["sendArmyDelay"] = delay
    if wait:
        extra["waitForDeath"] = True
    e["extra"] = extra
    if escape:
        e["escape"] = escape
    return e


KINDS = {"S": S, "M": M, "W": W, "C": C}


def row(kinds, f, span, hp=1, d=0.0, shift=0.0, dstep=0.0, up=0.0):
    """Enemies side by side at distance `f`, spread over `span` metres.
    `kinds` is a string such as "SMS"; `hp` an int or a list per enemy."""
    n = len(kinds)
    out = []
    for i, k in enumerate(kinds):
        r = shift + (0 if n == 1 else -span / 2 + span * i / (n - 1))
        h = hp[i] if isinstance(hp, (list, tuple)) else hp
        out.append(KINDS[k](r, f, h, d + dstep * i))
    return out


def col(kinds, r, f, gap=1.3, hp=1, d=0.0, dstep=0.0, lean=0.0):
    """Enemies one behind the other (knock the front one into the rest)."""
    out = []
    for i, k in enumerate(kinds):
        h = hp[i] if isinstance(hp, (list, tuple)) else hp
        out.append(KINDS[k](r + lean * i, f + gap * i, h, d + dstep * i))
    return out


# --- the level -------------------------------------------------------------

class Level:
    def __init__(self, name, notes, style="ByLevelGenerate", speed=False, start=(0, 0, 0), heading=0):
        self.name = name
        self.notes = notes
        self.style = style
        self.speed = speed
        self.p = list(start)
        self.h = heading % 360
        self.start = (list(start), heading % 360)
        self.geometry = []
        self.segments = []
        self.seg = []
        self.zones = []
        self.props = []
        self.decoys = []
        self.elevator = None
        self.stops = []      # (waypoint position, facing yaw, zone)

    # -- frames --
    def at(self, r=0.0, f=0.0, dy=0.0):
        fx, fz = _fwd(self.h)
        rx, rz = _right(self.h)
        return [self.p[0] + r * rx + f * fx, self.p[1] + dy, self.p[2] + r * rz + f * fz]

    def piece(self, kind, r0, r1, f0, f1, y0, y1, color=None, group=None):
        """A box between two corners of the cursor's frame (heights absolute)."""
        a, b = self.at(r0, f0), self.at(r1, f1)
        x0, x1 = sorted((a[0], b[0]))
        z0, z1 = sorted((a[2], b[2]))
        if x1 - x0 < 1e-3 or z1 - z0 < 1e-3 or y1 - y0 < 1e-3:
            return
        g = {"kind": kind, "position": [(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2],
             "size": [x1 - x0, y1 - y0, z1 - z0]}
        if color:
            g["color"] = color
        if group:
            g["group"] = group
        self.geometry.append(g)

    # -- spaces --
    def space(self, r0, r1, f0, f1, walls="LR", gaps=None, h=4.0, dy=0.0, parapet=False,
              color="floor", wall_color="wall", group=None, thick=0.2, base=None, sills=None):
        """A floor from (r0, f0) to (r1, f1) at the cursor's height + dy, with walls on
        the sides named in `walls` (L, R, F = far end, B = near end). `gaps` maps a side
        to openings: (centre, width) along that side (f for L/R, r for F/B). Each opening
        gets a threshold under it, except on sides left out of `sills` (a side where a
        ramp or stairs already cross the wall)."""
        y = self.p[1] + dy
        self.piece("floor", r0, r1, f0, f1, y - thick, y, color, group)
        if base is not None and base < y - thick:
            # the solid below a raised floor, down to `base` (absolute)
            self.piece("box", r0, r1, f0, f1, base, y - thick, "dark" if parapet else wall_color, group)
        wh = 1.0 if parapet else h
        wc = "trim" if parapet else wall_color
        gaps = gaps or {}
        for side in walls:
            cuts = gaps.get(side, [])
            if side in "LR":
                r = r0 - 0.1 if side == "L" else r1 + 0.1
                for a, b in _split(f0 - 0.2, f1 + 0.2, cuts):
                    self.piece("wall", r - 0.1, r + 0.1, a, b, y, y + wh, wc, group)
            else:
                f = f0 - 0.1 if side == "B" else f1 + 0.1
                for a, b in _split(r0, r1, cuts):
                    self.piece("wall", a, b, f - 0.1, f + 0.1, y, y + wh, wc, group)
            # A threshold under each opening: the floor goes on through the
            # wall's thickness, so walkers cross to the floor beyond. It stays
            # inside the wall's footprint and sits 2 cm low, so no ramp or floor
            # that meets the wall shares a face with it.
            for c, w in (cuts if sills is None or side in sills else []):
                if side in "LR":
                    r = r0 - 0.1 if side == "L" else r1 + 0.1
                    self.piece("floor", r - 0.05, r + 0.05, c - w / 2, c + w / 2, y - thick - 0.02, y - 0.02, color, group)
                else:
                    f = f0 - 0.1 if side == "B" else f1 + 0.1
                    self.piece("floor", c - w / 2, c + w / 2, f - 0.05, f + 0.05, y - thick - 0.02, y - 0.02, color, group)

    def block(self, r0, r1, f0, f1, y0, y1, color="wall", kind="box", group=None):
        """Scenery: a crate, a counter, a building seen from the roof."""
        self.piece(kind, r0, r1, f0, f1, self.p[1] + y0, self.p[1] + y1, color, group)

    def pillar(self, r, f, size=0.6, h=4.0, color="trim", group=None):
        self.piece("pillar", r - size / 2, r + size / 2, f - size / 2, f + size / 2, self.p[1], self.p[1] + h,
                   color, group)

    def building(self, r0, r1, f0, f1, top, ground=0.0, color="wall", roof="floor", parapet="LRFB", gaps=None,
                 group=None):
        """A building whose roof is walkable at absolute height `top`, with low parapets."""
        self.piece("box", r0, r1, f0, f1, ground, top - 0.2, color, group)
        old = self.p[1]
        self.p[1] = top
        self.space(r0, r1, f0, f1, walls=parapet, gaps=gaps, parapet=True, color=roof, group=group)
        self.p[1] = old

    def wall(self, r0, r1, f0, f1, y0=0.0, y1=4.0, color="wall", group=None):
        self.piece("wall", r0, r1, f0, f1, self.p[1] + y0, self.p[1] + y1, color, group)

    def slope(self, run, rise, width=4.0, color="floor", side_walls=True):
        """A ramp from the cursor with the route down (or up) it."""
        self.stairs(run, rise, width, color=color, side_walls=side_walls, kind="ramp")
        self.go(run / 2, dy=rise / 2)
        self.go(run / 2, dy=rise / 2)

    def stairs(self, run, rise, width=3.0, r=0.0, f=0.0, color="accent", side_walls=False, group=None,
               kind="stairs"):
        """A flight from the cursor's floor (at `f` ahead) rising `rise` (negative: going down)
        over `run` metres along the heading."""
        n = max(2, int(round(abs(rise) / STEP)))
        c = self.at(r, f + run / 2)
        base = self.p[1] if rise > 0 else self.p[1] + rise
        yaw = self.h if rise > 0 else (self.h + 180) % 360
        big = self.h % 180 == 0
        g = {"kind": kind, "position": [c[0], base, c[2]], "rotation": [0, yaw, 0],
             "size": [width, abs(rise), run], "color": color}
        if kind == "stairs":
            g["steps"] = n
        if group:
            g["group"] = group
        self.geometry.append(g)
        if side_walls:
            top = self.p[1] + max(rise, 0)
            low = self.p[1] + min(rise, 0)
            for s in (-1, 1):
                rr = r + s * (width / 2 + 0.1)
                # As high as the walls of the floor the flight leads to, so the wall
                # tops run level from one space into the next.
                self.piece("wall", rr - 0.1, rr + 0.1, f, f + run, low, top + 4.0, "wall", group)
        del big

    # -- route --
    def go(self, f, r=0.0, dy=0.0, speed=None, delay=None, reveal=None, actions=None):
        """A waypoint `f` ahead and `r` aside; the cursor moves there."""
        p = self.at(r, f, dy)
        if r and not f:
            pass
        w = {"position": p, "rotation": [0, self.h, 0]}
        if speed is not None:
            w["speed"] = speed
        if delay is not None:
            w["actionDelay"] = delay
        if reveal:
            w["reveal"] = reveal
        if actions:
            w["actions"] = actions
        self.seg.append(w)
        self.p = p
        return w

    def climb(self, run, rise, width=3.0, color="accent", side_walls=False, speed=None, build=True):
        """Stairs from the cursor with waypoints up (or down) them (`build=False`: the
        flight was placed already)."""
        if build:
            self.stairs(run, rise, width, color=color, side_walls=side_walls)
        self.go(run / 2, dy=rise / 2, speed=speed)
        self.go(run / 2, dy=rise / 2)

    def turn(self, deg, pivot=True):
        """Turn the heading; with `pivot` the segment ends here so the rig turns on the spot."""
        self.h = (self.h + deg) % 360
        if pivot:
            self.end()

    def end(self):
        if self.seg:
            self.segments.append(self.seg)
            self.seg = []

    def _zone_id(self):
        return "z%d" % (len(self.zones) + 1)

    def _place(self, wanted, face, waits=False):
        fx, fz = _fwd(face)
        rx, rz = _right(face)
        sp = self.p
        out = []
        for e in wanted:
            x = sp[0] + e["r"] * rx + e["f"] * fx
            z = sp[2] + e["r"] * rz + e["f"] * fz
            y = self.surface(x, z, sp[1] + 2.0 + e["up"])
            if y is None:
                raise DesignError("%s: enemy at r=%s f=%s has no floor" % (self.name, e["r"], e["f"]))
            pos = [x, y, z]
            en = {"type": e["type"], "position": pos, "rotation": [0, yaw_to(pos, sp), 0]}
            if e["hp"] != 1:
                en["health"] = e["hp"]
            if e["d"]:
                en["delay"] = e["d"]
            if e["hp"] >= 2 and not waits:
                en["speed"] = TOUGH_WALK_SPEED
                en["forwardPower"] = TOUGH_FORWARD_POWER
            if e.get("anim"):
                en["animation"] = e["anim"]
            if waits:
                en["waits"] = True
            en.update(e.get("extra", {}))
            if e.get("escape"):
                er, ef = e["escape"]
                ex, ez = sp[0] + er * rx + ef * fx, sp[2] + er * rz + ef * fz
                ey = self.surface(ex, ez, sp[1] + 2.0)
                if ey is None:
                    raise DesignError("%s: the boss's escape point r=%s f=%s has no floor" % (self.name, er, ef))
                en["escapePoint"] = [ex, ey, ez]
            out.append(en)
        return out

    def stop(self, enemies, face=0, actions=None, delay=None, label=None, aim=0):
        """The rig stops at the last waypoint until the zone is cleared. It ends up facing
        the heading turned by `face`; enemies are placed in that frame."""
        if not self.seg:
            raise DesignError("%s: stop without a waypoint" % self.name)
        w = self.seg[-1]
        yaw = (self.h + face) % 360
        look = (yaw + aim) % 360   # `aim` turns the rig without turning the enemies' frame
        w["rotation"] = [0, look, 0]
        zid = label or self._zone_id()
        w["zone"] = zid
        if actions:
            w["actions"] = actions
        if delay is not None:
            w["actionDelay"] = delay
        self.zones.append({"id": zid, "enemies": self._place(enemies, yaw)})
        self.stops.append((list(w["position"]), look, zid))
        self.end()
        if face:
            self.h = yaw

    def passing(self, enemies):
        """Speed levels: the last waypoint wakes a zone as the rig runs past it."""
        w = self.seg[-1]
        zid = self._zone_id()
        w["zone"] = zid
        self.zones.append({"id": zid, "enemies": self._place(enemies, self.h, waits=True),
                           "_from": (list(w["position"]), self.h)})

    # -- props --
    def door(self, f, frame=None, color="trim"):
        """A door across the route `f` ahead; `frame` = width of the space, to wall it in."""
        p = self.at(0, f)
        self.props.append({"type": "Door", "position": p, "rotation": [0, self.h, 0], "size": [2, 3, 0.2]})
        if frame:
            y = self.p[1]
            self.piece("wall", -frame / 2, -1.05, f - 0.15, f + 0.15, y, y + 4, "wall")
            self.piece("wall", 1.05, frame / 2, f - 0.15, f + 0.15, y, y + 4, "wall")
            self.piece("wall", -1.05, 1.05, f - 0.15, f + 0.15, y + 3.05, y + 4, color)

    def prop(self, kind, r, f, size=None, turn=0, zone=None):
        """A level prop `f` ahead and `r` aside of the cursor, on the floor below it, turned
        with the heading (plus `turn`). Hazards (Fan, Glass, Wall, Extinguisher, ElectricBox)
        stand off the route where flicked enemies fly; Pickup and EnergyDetector stand on it."""
        x, _, z = self.at(r, f)
        y = self.surface(x, z, self.p[1] + 0.5)
        if y is None:
            raise DesignError("%s: %s at r=%s f=%s has no floor" % (self.name, kind, r, f))
        d = {"type": kind, "position": [x, y, z], "rotation": [0, (self.h + turn) % 360, 0]}
        if size:
            d["size"] = list(size)
        if kind in HAZARDS:
            # A hazard serves the fight it is placed for: the stop just made,
            # unless the design names another.
            if zone is None and self.stops and math.dist(self.stops[-1][0], self.p) < 1e-6:
                zone = self.stops[-1][2]
            if zone:
                d["zone"] = zone
        self.props.append(d)

    def decoy(self, r, f, opens=None, floor=True):
        """A decoy elevator; `opens` = world yaw its open side looks along (default: back at the rig)."""
        p = self.at(r, f)
        if opens is None:
            opens = (self.h + 180) % 360
        yaw = (opens + 180) % 360
        self.decoys.append({"position": p, "rotation": [0, yaw, 0]})
        if floor:
            # the cabin's footprint, in the decoy's own frame
            old = (self.p, self.h)
            self.p, self.h = p, yaw
            self.piece("floor", -1.5, 1.5, -1.5, 1.5, p[1] - 0.2, p[1], "floor")
            self.p, self.h = old
        return p

    def finish(self, dist, wall=None, approach=4.0):
        """The elevator `dist` ahead (its door on that line), the rig rides into the cabin.
        `wall` = width of the end wall to build around the doorway."""
        y = self.p[1]
        centre = self.at(0, dist + 1.25)
        self.elevator = {"position": centre, "rotation": [0, self.h, 0]}
        self.piece("floor", -1.6, 1.6, dist - 0.5, dist + 2.7, y - 0.2, y, "floor")
        if wall:
            self.piece("wall", -wall / 2, -1.35, dist - 0.1, dist + 0.1, y, y + 4, "wall")
            self.piece("wall", 1.35, wall / 2, dist - 0.1, dist + 0.1, y, y + 4, "wall")
            self.piece("wall", -1.35, 1.35, dist - 0.1, dist + 0.1, y + 3.2, y + 4, "wall")
        a = max(0.6, dist - approach)
        first = {"position": self.at(0, a), "rotation": [0, self.h, 0]}
        if not self.decoys:
            # the real elevator's door slides open as the rig comes up to it
            first["actions"] = ["OpenDoor"]
        self.end()
        # In the cabin the rig turns round and looks out of the open door (facing
        # the back wall a metre away, the whole view would be one flat panel).
        self.elevator_route = [[first, {"position": centre, "rotation": [0, (self.h + 180) % 360, 0]}]]

    # -- queries --
    def surface(self, x, z, below):
        """Top of the highest walkable piece under (x, z) not above `below`."""
        best = None
        for g in self.geometry:
            if g["kind"] not in WALKABLE:
                continue
            t = top_at(g, x, z)
            if t is not None and t <= below + 1e-6 and (best is None or t > best):
                best = t
        return best

    def solid_at(self, x, z, y0, y1, pad=0.2):
        for g in self.geometry:
            if g["kind"] in ("wall", "box", "pillar"):
                c, s = g["position"], g["size"]
                if (abs(x - c[0]) < s[0] / 2 + pad and abs(z - c[2]) < s[2] / 2 + pad
                        and c[1] - s[1] / 2 < y1 and c[1] + s[1] / 2 > y0):
                    return g
        return None

    # -- output --
    def data(self):
        self.end()
        if not self.elevator:
            raise DesignError(self.name + ": no elevator")
        zones = [{k: v for k, v in z.items() if not k.startswith("_")} for z in self.zones]
        d = {"name": self.name, "style": self.style}
        if self.speed:
            d["speedLevel"] = True
        d["notes"] = self.notes
        d["rig"] = {"position": self.start[0], "rotation": [0, self.start[1], 0]}
        d["geometry"] = self.geometry
        d["route"] = [{"waypoints": s} for s in self.segments]
        d["elevator"] = dict(self.elevator, route=[{"waypoints": s} for s in self.elevator_route])
        if self.decoys:
            d["decoys"] = self.decoys
        d["zones"] = zones
        if self.props:
            d["props"] = self.props
        d = _rounded(d)
        d["geometry"] = no_shared_faces(d["geometry"])
        return d


def _split(lo, hi, cuts):
    spans = [(lo, hi)]
    for c, w in cuts:
        a, b = c - w / 2, c + w / 2
        nxt = []
        for s0, s1 in spans:
            if b <= s0 or a >= s1:
                nxt.append((s0, s1))
                continue
            if a > s0:
                nxt.append((s0, a))
            if b < s1:
                nxt.append((b, s1))
        spans = nxt
    return [(a, b) for a, b in spans if b - a > 0.05]


# Colour slots in the order a piece gives way when two pieces of different
# colours would share a face: the detail stands 2 cm proud of the surface.
_DETAIL_RANK = {"floor": 0, "wall": 0, "dark": 1, "trim": 2, "accent": 2, "light": 2}
_PROUD = 0.02


def _box(g):
    """World box (lo, hi) of an axis-aligned piece, or None (ramps, odd angles)."""
    if g["kind"] == "ramp":
        return None
    yaw = g.get("rotation", [0, 0, 0])[1] % 360
    if abs(yaw % 90) > 1e-6:
        return None
    sx, sy, sz = g["size"]
    if round(yaw) % 180 == 90:
        sx, sz = sz, sx
    x, y, z = g["position"]
    y0 = y if g["kind"] == "stairs" else y - sy / 2
    return [x - sx / 2, y0, z - sz / 2], [x + sx / 2, y0 + sy, z + sz / 2]


def _grow(g, axis, side):
    """Moves one face of a piece `_PROUD` outwards (side -1: its low face, +1: its high face)."""
    yaw = round(g.get("rotation", [0, 0, 0])[1]) % 360
    local = axis
    if axis != 1 and yaw % 180 == 90:
        local = 2 - axis
    g["size"][local] = round(g["size"][local] + _PROUD, 2)
    if g["kind"] == "stairs" and axis == 1:
        if side < 0:
            g["position"][1] = round(g["position"][1] - _PROUD, 2)
        return
    g["position"][axis] = round(g["position"][axis] + side * _PROUD / 2, 3)


def shared_faces(geometry):
    """(i, j, axis, side) for pieces of different colours with a face in the same
    plane, facing the same way, sharing more than a sliver of area: the depth
    buffer would show one or the other from frame to frame."""
    boxes = [_box(g) for g in geometry]
    out = []
    for i, a in enumerate(boxes):
        for j in range(i + 1, len(boxes)):
            b = boxes[j]
            if a is None or b is None or geometry[i].get("color", "floor") == geometry[j].get("color", "floor"):
                continue
            for axis in range(3):
                u, v = [k for k in range(3) if k != axis]
                ou = min(a[1][u], b[1][u]) - max(a[0][u], b[0][u])
                ov = min(a[1][v], b[1][v]) - max(a[0][v], b[0][v])
                if ou <= 0 or ov <= 0 or ou * ov < 1e-3:
                    continue
                for side, k in ((-1, 0), (1, 1)):
                    if abs(a[k][axis] - b[k][axis]) < 2e-3:
                        out.append((i, j, axis, side))
    return out


def no_shared_faces(geometry):
    """Lifts the detail piece of every shared face 2 cm proud of the other."""
    geometry = [dict(g, position=list(g["position"]), size=list(g["size"])) for g in geometry]
    for _ in range(6):
        found = shared_faces(geometry)
        if not found:
            break
        moved = set()
        for i, j, axis, side in found:
            gi, gj = geometry[i], geometry[j]
            ri, rj = _DETAIL_RANK.get(gi.get("color", "floor"), 2), _DETAIL_RANK.get(gj.get("color", "floor"), 2)
            vi = gi["size"][0] * gi["size"][1] * gi["size"][2]
            vj = gj["size"][0] * gj["size"][1] * gj["size"][2]
            k = i if (ri, -vi) > (rj, -vj) else j
            if (k, axis, side) in moved:
                continue
            moved.add((k, axis, side))
            _grow(geometry[k], axis, side)
    return geometry


def _rounded(v):
    if isinstance(v, float):
        return _r(v)
    if isinstance(v, list):
        return [_rounded(x) for x in v]
    if isinstance(v, dict):
        return {k: _rounded(x) for k, x in v.items()}
    return v


def top_at(g, x, z):
    """Height of a piece's top surface at (x, z), or None when (x, z) is outside it."""
    c, s = g["position"], g["size"]
    yaw = math.radians(g.get("rotation", [0, 0, 0])[1])
    dx, dz = x - c[0], z - c[2]
    lx = dx * math.cos(yaw) - dz * math.sin(yaw)
    lz = dx * math.sin(yaw) + dz * math.cos(yaw)
    if abs(lx) > s[0] / 2 + 1e-6 or abs(lz) > s[2] / 2 + 1e-6:
        return None
    k = g["kind"]
    if k == "stairs":
        n = g.get("steps") or max(2, int(s[1] / 0.25))
        i = min(n - 1, int((lz + s[2] / 2) / (s[2] / n)))
        return c[1] + s[1] * (i + 1) / n
    if k == "ramp":
        return c[1] + (lz + s[2] / 2) / s[2] * s[1]
    return c[1] + s[1] / 2


def dump(d):
    """JSON with one line per piece, waypoint, enemy and prop: easy to read and diff."""
    def line(v):
        return json.dumps(v, separators=(", ", ": "))
    out = ["{"]
    keys = list(d.keys())
    for i, k in enumerate(keys):
        v = d[k]
        comma = "," if i + 1 < len(keys) else ""
        if k in ("geometry", "props", "decoys") and v:
            out.append('  "%s": [' % k)
            out += ["    " + line(x) + ("," if j + 1 < len(v) else "") for j, x in enumerate(v)]
            out.append("  ]" + comma)
        elif k == "route" or k == "elevator" or k == "zones":
            if k == "elevator":
                head = {kk: vv for kk, vv in v.items() if kk != "route"}
                out.append('  "elevator": {%s, "route": [' % line(head)[1:-1])
                segs = v["route"]
            elif k == "route":
                out.append('  "route": [')
                segs = v
            else:
                out.append('  "zones": [')
                for j, z in enumerate(v):
                    out.append('    {"id": %s, "enemies": [' % json.dumps(z["id"]))
                    out += ["      " + line(e) + ("," if m + 1 < len(z["enemies"]) else "")
                            for m, e in enumerate(z["enemies"])]
                    out.append("    ]}" + ("," if j + 1 < len(v) else ""))
                out.append("  ]" + comma)
                continue
            for j, s in enumerate(segs):
                out.append('    {"waypoints": [')
                out += ["      " + line(w) + ("," if m + 1 < len(s["waypoints"]) else "")
                        for m, w in enumerate(s["waypoints"])]
                out.append("    ]}" + ("," if j + 1 < len(segs) else ""))
            out.append("  ]}" + comma if k == "elevator" else "  ]" + comma)
        else:
            out.append("  %s: %s%s" % (json.dumps(k), line(v), comma))
    out.append("}")
    return "\n".join(out) + "\n"


# --- the design rules -------------------------------------------------------

def _seg_points(level):
    """The route as a polyline from the rig's start, elevator route included."""
    pts = [list(level.start[0])]
    for s in level.segments + level.elevator_route:
        pts += [w["position"] for w in s]
    return pts


def _dist_to_polyline(p, pts):
    best = 1e9
    for a, b in zip(pts, pts[1:]):
        ab = [b[i] - a[i] for i in range(3)]
        ap = [p[i] - a[i] for i in range(3)]
        L = sum(x * x for x in ab)
        t = 0 if L == 0 else max(0, min(1, sum(ab[i] * ap[i] for i in range(3)) / L))
        q = [a[i] + t * ab[i] for i in range(3)]
        best = min(best, math.dist(p, q))
    return best


# An enemy dies when it is this far below where it started (the game's falling death).
FALL_DEATH_HEIGHT = 1.5
FALL_DEATH_MARGIN = 0.1


def _crosses(p, q, a, b, pad=0.0):
    """Whether the walk from p to q (x, z) passes within `pad` of the line a-b,
    sampled every 10 cm."""
    steps = max(1, int(math.dist(p, q) / 0.1))
    for i in range(steps + 1):
        t = i / steps
        x, z = p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])
        ab = (b[0] - a[0], b[1] - a[1])
        L = ab[0] ** 2 + ab[1] ** 2
        u = max(0.0, min(1.0, ((x - a[0]) * ab[0] + (z - a[1]) * ab[1]) / L))
        if math.hypot(x - (a[0] + u * ab[0]), z - (a[1] + u * ab[1])) <= pad:
            return True
    return False


def check(level, zones_range=(3, 7)):
    problems = []
    say = problems.append
    n = level.name

    def grounded(p, what):
        t = level.surface(p[0], p[2], p[1] + 0.3)
        if t is None or t < p[1] - 0.3:
            say("%s: %s at %s has no floor under it" % (n, what, [_r(v) for v in p]))

    for i, s in enumerate(level.segments):
        for j, w in enumerate(s):
            grounded(w["position"], "waypoint %d.%d" % (i, j))
    for s in level.elevator_route:
        for w in s:
            grounded(w["position"], "elevator waypoint")
    for z in level.zones:
        for e in z["enemies"]:
            grounded(e["position"], "enemy of zone " + z["id"])
            p = e["position"]
            g = level.solid_at(p[0], p[2], p[1] + 0.1, p[1] + 1.7, pad=0.15)
            if g:
                say("%s: enemy of zone %s at %s stands inside a %s" % (n, z["id"], [_r(v) for v in p], g["kind"]))

    # An enemy that walks to the rig must not come down more than the height
    # at which a fall kills it (with a little to spare), or it dies on the
    # stairs on its way instead of by the player's hand.
    stop_at = {zid: p for p, _, zid in level.stops}
    for z in level.zones:
        wp = stop_at.get(z["id"]) or z.get("_from", ([0, -1e9, 0],))[0]
        for e in z["enemies"]:
            drop = e["position"][1] - wp[1]
            if not e.get("waits") and drop > FALL_DEATH_HEIGHT - FALL_DEATH_MARGIN:
                say("%s: enemy of zone %s at %s walks %.2f down to the rig; a fall of %.1f kills" %
                    (n, z["id"], [_r(v) for v in e["position"]], drop, FALL_DEATH_HEIGHT))

    # The rig's body never runs through a wall, box or pillar.
    pts = _seg_points(level)
    for a, b in zip(pts, pts[1:]):
        L = math.dist(a, b)
        k = max(1, int(L / 0.4))
        for i in range(k + 1):
            t = i / k
            q = [a[m] + t * (b[m] - a[m]) for m in range(3)]
            g = level.solid_at(q[0], q[2], q[1] + 0.3, q[1] + 1.8, pad=0.3)
            if g:
                say("%s: the route at %s runs into a %s at %s" % (n, [_r(v) for v in q], g["kind"],
                                                                  [_r(v) for v in g["position"]]))
                break

    if level.speed:
        for i, s in enumerate(level.segments):
            if "zone" in s[-1]:
                say("%s: segment %d stops at a zone" % (n, i))
        for z in level.zones:
            wp, h = z["_from"]
            fx, fz = _fwd(h)
            rx, rz = _right(h)
            for e in z["enemies"]:
                d = [e["position"][0] - wp[0], e["position"][2] - wp[2]]
                f = d[0] * fx + d[1] * fz
                r = d[0] * rx + d[1] * rz
                if not (4 <= f <= 8.01) or abs(r) > 2.2:
                    say("%s: zone %s enemy is %.1f ahead, %.1f aside of its waypoint" % (n, z["id"], f, r))
                if not e.get("waits"):
                    say("%s: zone %s enemy does not wait" % (n, z["id"]))
    else:
        if not zones_range[0] <= len(level.zones) <= zones_range[1]:
            say("%s: %d zones" % (n, len(level.zones)))
        for s in level.segments:
            for w in s[:-1]:
                if "zone" in w:
                    say("%s: a zone on a waypoint the rig runs past" % n)
        for sp, yaw, zid in level.stops:
            zone = next(z for z in level.zones if z["id"] == zid)
            eye = [sp[0], sp[1] + EYE, sp[2]]
            for e in zone["enemies"]:
                p = e["position"]
                dx, dz = p[0] - sp[0], p[2] - sp[2]
                dist = math.hypot(dx, dz)
                rel = (math.degrees(math.atan2(dx, dz)) - yaw + 540) % 360 - 180
                chest = [p[0], p[1] + 1.0, p[2]]
                elev = math.degrees(math.atan2(chest[1] - eye[1], dist))
                if not 4 <= dist <= 9.01:
                    say("%s: zone %s enemy %.1f m from the stop" % (n, zid, dist))
                if abs(rel) > 38:
                    say("%s: zone %s enemy %.0f degrees aside" % (n, zid, rel))
                if abs(elev) > 10:
                    say("%s: zone %s enemy %.0f degrees up/down" % (n, zid, elev))
                back = (yaw_to(p, sp) - e["rotation"][1] + 540) % 360 - 180
                if abs(back) > 1:
                    say("%s: zone %s enemy does not face the rig" % (n, zid))
                for i in range(1, 10):
                    t = i / 10
                    q = [eye[m] + t * (chest[m] - eye[m]) for m in range(3)]
                    if level.solid_at(q[0], q[2], q[1] - 0.01, q[1] + 0.01, pad=0.0):
                        say("%s: zone %s enemy at %s hidden behind a wall" % (n, zid, [_r(v) for v in p]))
                        break

    stops = [s[0] for s in level.stops]
    for d in level.props:
        if d["type"] != "Door":
            continue
        p = d["position"]
        if _dist_to_polyline(p, pts) > 0.3:
            say("%s: door at %s is off the route" % (n, [_r(v) for v in p]))
        for s in stops:
            if math.dist(s, p) < 2.0:
                say("%s: door at %s too close to a stop" % (n, [_r(v) for v in p]))
    on_route = ("Pickup", "EnergyDetector")
    for d in level.props:
        if d["type"] == "Door":
            continue
        p = d["position"]
        off = _dist_to_polyline(p, pts)
        if d["type"] in on_route and off > 0.6:
            say("%s: %s at %s is off the route" % (n, d["type"], [_r(v) for v in p]))
        if d["type"] not in on_route and off < 1.5:
            say("%s: %s at %s stands in the rig's way" % (n, d["type"], [_r(v) for v in p]))
        if level.elevator and math.dist(p, level.elevator["position"]) < 3:
            say("%s: %s at %s crowds the elevator" % (n, d["type"], [_r(v) for v in p]))
    say_hazards(level, say)
    # Walkers go round what is in the way, but not through a door the rig has
    # not kicked off yet: every enemy that sets off must not have a closed door
    # between it and its stop.
    if not level.speed:
        for sp, yaw, zid in level.stops:
            k = next(i for i, q in enumerate(pts) if math.dist(q, sp) < 1e-6)
            before = pts[:k + 1]
            zone = next(z for z in level.zones if z["id"] == zid)
            for d in level.props:
                if d["type"] != "Door" or _dist_to_polyline(d["position"], before) <= 0.3:
                    continue
                c = d["position"]
                rx, rz = _right(d["rotation"][1])
                a0, a1 = (c[0] - rx * 1.3, c[2] - rz * 1.3), (c[0] + rx * 1.3, c[2] + rz * 1.3)
                for e in zone["enemies"]:
                    p = e["position"]
                    if not e.get("waits") and _crosses((p[0], p[2]), (sp[0], sp[2]), a0, a1, pad=0.45):
                        say("%s: zone %s enemy at %s is behind the closed door at %s" %
                            (n, zid, [_r(v) for v in p], [_r(v) for v in c]))
    for dec in level.decoys:
        if level.elevator and math.dist(dec["position"], level.elevator["position"]) < 6:
            say("%s: decoy next to the real elevator" % n)
    return problems


def say_hazards(level, say):
    """Every hazard serves a zone of the level, stands within the aim limits of
    that zone's stop with a clear line of flight to it, and no prop stands in
    the scenery or on another prop."""
    n = level.name
    stops = {zid: (p, yaw) for p, yaw, zid in level.stops}
    zones = {z["id"] for z in level.zones}
    for d in level.props:
        if d["type"] == "Door":
            continue
        p = d["position"]
        where = "%s: %s at %s" % (n, d["type"], [_r(v) for v in p])
        room = PROP_ROOM.get(d["type"], 0.3)
        g = level.solid_at(p[0], p[2], p[1] + 0.1, p[1] + 1.5, pad=room if d["type"] != "Glass" else 0.0)
        if g:
            say("%s stands in a %s at %s" % (where, g["kind"], [_r(v) for v in g["position"]]))
        for o in level.props:
            if o is d or o["type"] == "Door":
                continue
            if math.dist(o["position"], p) < room + PROP_ROOM.get(o["type"], 0.3) + 0.2:
                say("%s overlaps the %s at %s" % (where, o["type"], [_r(v) for v in o["position"]]))
        if d["type"] not in HAZARDS or level.speed:
            continue
        z = d.get("zone")
        if not z or z not in zones:
            say("%s serves no zone of the level" % where)
            continue
        if z not in stops:
            continue
        sp, yaw = stops[z]
        dx, dz = p[0] - sp[0], p[2] - sp[2]
        dist = math.hypot(dx, dz)
        rel = (math.degrees(math.atan2(dx, dz)) - yaw + 540) % 360 - 180
        if not HAZARD_REACH[0] <= dist <= HAZARD_REACH[1]:
            say("%s is %.1f m from the stop of zone %s" % (where, dist, z))
        if abs(rel) > HAZARD_ANGLE:
            say("%s is %.0f degrees aside of the stop of zone %s" % (where, rel, z))
        eye = [sp[0], sp[1] + EYE, sp[2]]
        aim = [p[0], p[1] + 1.0, p[2]]
        for i in range(1, 10):
            t = i / 10
            q = [eye[m] + t * (aim[m] - eye[m]) for m in range(3)]
            blocker = level.solid_at(q[0], q[2], q[1] - 0.01, q[1] + 0.01, pad=0.0)
            if blocker:
                say("%s is out of the flicks' reach behind a %s" % (where, blocker["kind"]))
                break


def _passage(self, pts, width=4.0, h=4.0, color="floor", wall_color="wall", dy=0.0, caps=""):
    """Corridors along a polyline of world (x, z) corners, walled on both sides, the walls
    running round the outside of every corner and stopping short on the inside.
    `caps` closes the start ("S") and/or the end ("E") with a wall."""
    y = self.p[1] + dy
    half = width / 2
    n = len(pts)

    def turn(i):  # +1 right turn, -1 left turn, 0 at the ends
        if i <= 0 or i >= n - 1:
            return 0
        a, b, c = pts[i - 1], pts[i], pts[i + 1]
        d1 = (b[0] - a[0], b[1] - a[1])
        d2 = (c[0] - b[0], c[1] - b[1])
        cross = d1[0] * d2[1] - d1[1] * d2[0]
        return -1 if cross > 0 else 1   # +Z forward, +X right: a turn towards +X from +Z is right

    for i in range(n - 1):
        a, b = pts[i], pts[i + 1]
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        hd = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360
        old = (self.p, self.h)
        self.p, self.h = [a[0], y, a[1]], hd
        t0, t1 = turn(i), turn(i + 1)
        self.piece("floor", -half, half, -half if i == 0 or t0 else 0, L + half, y - 0.2, y, color)
        for side in (-1, 1):   # -1 left, +1 right
            # at a corner the wall on the turn's outside runs round it, the inside one stops short
            s0 = -half if (t0 == -side or i == 0) else half
            e1 = L + half if (t1 == -side or i == n - 2) else L - half
            if t0 == 0 and i == 0:
                s0 = -half
            r = side * (half + 0.1)
            self.piece("wall", r - 0.1, r + 0.1, s0, e1, y, y + h, wall_color)
        if i == 0 and "S" in caps:
            self.piece("wall", -half, half, -half - 0.2, -half, y, y + h, wall_color)
        if i == n - 2 and "E" in caps:
            self.piece("wall", -half, half, L + half, L + half + 0.2, y, y + h, wall_color)
        self.p, self.h = old


def _go_to(self, x, z, dy=0.0, **kw):
    """A waypoint at world (x, z); the heading becomes the direction travelled."""
    dx, dz = x - self.p[0], z - self.p[2]
    self.h = round(math.degrees(math.atan2(dx, dz))) % 360
    return self.go(math.hypot(dx, dz), dy=dy, **kw)


Level.passage = _passage
Level.go_to = _go_to
