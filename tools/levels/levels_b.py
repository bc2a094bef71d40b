"""Levels 11-20 (scenes Level10 ... Level19): groups of three to five.

Two-hit men and women become common, groups set off in waves, the routes
climb stairwells, run down parking ramps and over rooftops; the block ends
on a rooftop where twelve enemies come at the rig.
"""
from levelkit import Level, S, M, W, C, T, J, B, row, col


def Level10():
    L = Level("Level10", "An office floor: reception, a door into the open-plan office with rows of "
              "desks, a right turn into the corridor and the meeting room. A lone thrower in the "
              "reception teaches flicking a thrown bottle back; another waits behind the last desk "
              "row. Later: glass walls around the meeting room.")
    L.space(-4, 4, -2, 10, walls="LRB")
    L.block(-3.6, -1.4, 5, 6, 0, 1.1, "accent")
    L.go(2)
    L.stop([T(0.3, 7.4, obj="Bottle", tutorial=True)])
    L.door(8, frame=8)
    L.space(-9, 9, 8, 38, walls="LRF", gaps={"R": [(30, 3.6)]})
    for f in (12, 20, 28):
        L.block(-7, -3, f, f + 1.2, 0, 0.8, "light")
        L.block(3, 7, f, f + 1.2, 0, 0.8, "light")
    L.go(10)
    L.stop([S(-4, 6), S(-1.5, 7), S(1.2, 6), S(3.8, 7.5), M(0, 8.8, hp=2, d=1)])
    L.go(8)
    L.stop([W(-3.5, 6.5, hp=2), S(-1, 7.5), S(1.5, 6.5, d=0.6), S(3.6, 8, d=0.6)])
    L.go(12)
    L.turn(90)
    L.space(-1.8, 1.8, 9.2, 22, walls="LR")
    L.space(-5, 5, 22, 36, walls="LR")
    L.go(6)
    L.stop([S(-0.6, 6), S(0.7, 7.2), M(0, 8.6, hp=2, d=0.8)])
    L.go(12)
    L.block(-4.6, -3.4, 4, 8, 0, 0.8, "dark")
    L.stop([S(-2.5, 6), W(-0.8, 7), S(1, 6.5), S(2.8, 7.5, d=1), T(0.4, 8.8, hp=2, d=1, obj="Bottle")])
    L.finish(10, wall=10)
    return L


def Level11():
    L = Level("Level11", "A parking garage: from the street entrance down a ramp to the first deck, "
              "through its pillars, a left turn and down the second ramp to the lower deck where "
              "the elevator is. A chicken runs between the pillars of the first deck. Later: cars as "
              "breakable props.")
    L.space(-4, 4, -2, 8, walls="LRB")
    L.go(1)
    L.stop([S(-1.2, 5.5), S(1.4, 6.5)])
    L.go(7)
    L.slope(10, -1.5, width=6)
    L.space(-10, 10, 0, 24, walls="LRBF", gaps={"B": [(0, 6)], "L": [(18, 6)]}, sills="L")
    for f in (5, 11, 22):
        L.pillar(-5, f, size=0.7, h=3)
        L.pillar(5, f, size=0.7, h=3)
    L.go(3)
    L.stop([S(-3, 6), M(0, 7, hp=2), S(3, 6.5), S(-1, 8.5, d=0.8)])
    L.go(7)
    L.stop([S(-3.6, 6), S(-1.2, 7.5), S(2, 6.5), W(3.8, 7.8, d=1), C(0.6, 8.6, d=0.4)])
    L.go(8)
    L.turn(-90)
    L.space(-3, 3, 10.2, 14, walls="LR")
    L.go(14)
    L.slope(10, -1.5, width=6)
    L.space(-6, 6, 0, 18, walls="LR")
    L.pillar(-4, 8, size=0.7, h=3)
    L.pillar(4, 8, size=0.7, h=3)
    L.go(3)
    L.stop([S(-2.5, 6), S(-0.8, 7.2), M(1, 6.4, hp=2), S(2.6, 7.6, d=0.8), S(0, 8.8, d=1.6)])
    L.finish(11, wall=12)
    return L


def Level12():
    L = Level("Level12", "Three rooftops: start high on a roof, cross a plank bridge to the next "
              "one, turn right down an outside stair to the lower roof and run to the elevator "
              "kiosk. Enemies knocked over the parapet fall to the street. A jetpack stickman "
              "hovers over the second roof.", start=(0, 6.0, 0))
    L.building(-6, 6, -3, 16, 6.0, ground=0, gaps={"F": [(0, 2)]})
    L.block(-22, -12, -3, 50, -6, 8, "dark")
    L.block(20, 30, -3, 20, -6, 10, "dark")
    L.go(2)
    L.stop([S(-2, 6), S(1.5, 7), S(0, 8.5, d=0.6)])
    L.go(12)
    L.space(-1, 1, 2.2, 8, walls="LR", parapet=True, color="trim")
    L.building(-7, 7, 8, 28, 6.0, ground=0, gaps={"B": [(0, 2)], "R": [(18, 2.4)]})
    L.go(10)
    L.stop([M(-2.5, 6, hp=2), S(0, 7), S(2.5, 6), J(1, 8.5, hp=2, d=1)])
    L.go(8)
    L.turn(90)
    L.go(7)
    L.climb(8, -1.76, width=2.4, color="trim")
    L.building(-6, 6, 0, 26, L.p[1], ground=0, gaps={"B": [(0, 2.4)]})
    L.go(3)
    L.stop([S(-2, 6), S(0, 5.5), S(2, 6), M(-1, 8, hp=2, d=0.8), S(1.5, 8.5, d=1.2)])
    L.go(8)
    L.stop([W(-2, 6.5), S(0, 7), S(2.3, 6, d=0.5), S(0.8, 8.6, d=1)])
    L.block(-1.8, -1.3, 10, 13, 0, 3, "light")
    L.block(1.3, 1.8, 10, 13, 0, 3, "light")
    L.finish(10)
    return L


def Level13():
    L = Level("Level13", "A stairwell: from the hall up three flights that zigzag back and forth, "
              "with stickmen waiting on the flights above, into the top-floor hall. Later: an "
              "extinguisher on each landing.")
    L.space(-4, 4, -2, 7, walls="LRB")
    L.wall(-4.2, -1.8, 6.9, 7.1, 0, 4)
    L.wall(4.2, 7.8, 6.9, 7.1, 0, 4)
    L.wall(-2.0, -1.8, 7, 19.2, 0, 3.7)
    L.wall(7.8, 8.0, 7, 19.2, 0, 3.7)
    L.wall(-2.0, 8.0, 19.1, 19.3, 0, 3.7)
    L.space(-1.6, 7.6, 7, 10, walls="")
    L.go(2)
    L.stop([S(-1.5, 6), S(1.2, 6.5)])
    L.go(8)
    L.stairs(6, 1.32, width=2.4)
    L.climb(6, 1.32, build=False)
    L.space(-1.6, 4.6, 0, 3, walls="")
    L.go(1.5)
    L.turn(90)
    L.go(3)
    L.turn(90)
    L.stairs(6, 1.32, width=2.4, f=1.5)
    L.go(1.5)
    L.stop([S(-0.4, 4.0), S(0.5, 4.8), S(-0.2, 5.6, d=0.6)])
    L.climb(6, 1.32, build=False)
    L.space(-4.6, 1.6, 0, 3, walls="")
    L.go(1.5)
    L.turn(-90)
    L.go(3)
    L.turn(-90)
    L.stairs(6, 1.32, width=2.4, f=1.5)
    L.go(1.5)
    L.stop([S(0.3, 4.0), S(-0.5, 4.6), S(0.2, 5.2, d=0.6), M(0, 5.8, hp=2, d=1)])
    L.climb(6, 1.32, build=False)
    L.space(-4, 4, 0, 20, walls="LR")
    L.go(2)
    L.stop([S(-2, 6), M(0, 7, hp=2), S(2, 6.5), S(-0.8, 8.5, d=0.8)])
    L.go(5)
    L.stop([S(-2.4, 6), W(-0.6, 7, hp=2), S(1.2, 6.2), S(2.8, 7.6, d=0.8), S(0.2, 8.8, d=1.4)])
    L.finish(10, wall=8)
    return L


def Level14():
    L = Level("Level14", "A colonnade: one long hall with two rows of columns, cut by two partitions "
              "with doors. Enemies stand in files one behind the other: flick the front one into "
              "the rest. Later: fans at the far end blowing down the hall.")
    L.space(-5, 5, -2, 60, walls="LRB")
    for f in range(4, 58, 6):
        L.pillar(-3.4, f, size=0.6, h=5)
        L.pillar(3.4, f, size=0.6, h=5)
    L.go(2)
    L.stop(col("SSS", 0.2, 5.5, gap=1.2))
    L.door(18, frame=10)
    L.go(8)
    L.stop(col("SMS", -1.2, 5, gap=1.3, hp=[1, 2, 1]) + col("SS", 1.3, 5.6, gap=1.4, d=0.6))
    L.go(12)
    L.stop(col("SSW", 0, 5, gap=1.2, hp=[1, 1, 2]) + [S(-2.2, 7, d=0.8), S(2.2, 7.4, d=0.8)])
    L.door(13, frame=10)
    L.go(15.5)
    L.stop(col("MSS", -1.0, 5.2, gap=1.3, hp=[2, 1, 1], lean=0.2) + col("SSM", 1.2, 5.8, gap=1.3, hp=[1, 1, 2],
                                                                       lean=-0.2, d=0.5))
    L.go(4.5)
    L.stop(col("SSSS", 0, 4.8, gap=1.1) + [W(-2.2, 6.5, hp=2, d=1), M(2.2, 6.8, hp=2, d=1)])
    for r in (-2.3, 2.3):
        L.prop("Fan", r, 9.5)
    L.finish(13, wall=10)
    return L


def Level15():
    L = Level("Level15", "The basement: down a long stair from the street door, along low service "
              "corridors that turn left, right and left again past the boiler room, and up a "
              "short flight to the elevator. Later: electric boxes on the corridor walls.")
    L.space(-3, 3, -2, 6, walls="LRB")
    L.go(1)
    L.stop([S(-1, 4.5), S(1.2, 5)])
    L.prop("EnergyDetector", 0, 3)
    L.go(5)
    L.climb(10, -2.2, width=3, side_walls=True)
    L.space(-3, 3, 0, 10, walls="LRF", h=3, gaps={"L": [(7, 3)]})
    L.go(2)
    L.stop([S(-1.3, 5.5), M(0.4, 6.5, hp=2), S(1.8, 7.4, d=0.6)])
    L.go(5)
    L.turn(-90)
    L.space(-1.5, 1.5, 3.2, 16, walls="LRF", h=3, gaps={"R": [(14, 3)]})
    L.go(5)
    L.stop([S(-0.5, 5.0), S(0.6, 5.8), W(0, 6.3, d=0.8)])
    L.door(7, frame=3)
    L.go(9)
    L.turn(90)
    L.space(-5, 5, 1.6, 16, walls="LRF", h=3.4, gaps={"L": [(12, 3)]})
    L.block(2.5, 4.6, 6, 10, 0, 2.6, "dark")
    L.block(-4.6, -3.4, 4, 6, 0, 1.2, "trim")
    L.go(3)
    L.stop([S(-2.5, 6), S(-0.5, 7), S(1.5, 5.5), M(0.5, 8.6, hp=2, d=1), S(-2.2, 8.6, d=1)])
    L.prop("ElectricBox", 1.8, 11, turn=90)
    L.go(9)
    L.turn(-90)
    L.space(-2, 2, 5.2, 20, walls="LR", h=3)
    L.go(6)
    # A two-hit guard stands by the box and joins in last: a body sent along the
    # wall knocks her into it.
    L.stop([S(-0.8, 6), S(0.8, 6.2), S(0, 7.6, d=0.5), W(1.4, 8.5, hp=2, d=4)])
    L.prop("ElectricBox", 1.6, 9.5, turn=90)
    L.go(10)
    L.climb(4, 1.1, width=4, side_walls=True)
    L.space(-3, 3, 0, 10, walls="LR", base=L.p[1] - 1.1)
    L.finish(5, wall=6)
    return L


def Level16():
    L = Level("Level16", "An atrium: a square court under a glass roof. The rig stops in the middle "
              "and turns to face groups coming from the right wing, then the left wing, before "
              "going on through the far gate. Later: glass panes in the wings' doorways.")
    L.space(-3, 3, -2, 8, walls="LRB")
    L.go(1)
    L.stop([S(-1, 5.5), S(1, 6), S(0, 7, d=0.5)])
    L.space(-12, 12, 8, 32, walls="LRBF", gaps={"B": [(0, 6)], "F": [(0, 4)]})
    for r, f in ((-6, 14), (6, 14), (-6, 26), (6, 26)):
        L.pillar(r, f, size=0.9, h=6, color="light")
    L.go(10)
    L.stop([S(-3, 6), S(-1, 7.5), S(1.5, 6.5), M(3.5, 7.2, hp=2)])
    L.go(9)
    L.stop([S(-2.5, 6), W(-0.5, 7, hp=2), S(1.5, 6), S(3, 8, d=0.8), S(0.5, 8.8, d=0.8)], face=90)
    L.prop("Glass", -1.0, 10, size=(2.0, 2.4, 0.06))
    L.prop("Glass", 2.2, 10.4, size=(2.0, 2.4, 0.06))
    L.turn(-90, pivot=False)
    L.go(0.5)
    L.stop([S(-2.5, 6.5), M(0, 7, hp=2), S(2.5, 6), S(-1, 8.5, d=0.8), S(1.2, 8.6, d=1.2)], face=-90)
    L.prop("Glass", 1.0, 10, size=(2.0, 2.4, 0.06))
    L.prop("Glass", -2.2, 10.4, size=(2.0, 2.4, 0.06))
    L.turn(90, pivot=False)
    L.go(4)
    L.space(-4, 4, 8.5, 19.5, walls="LR")
    L.stop([S(-1.8, 6.5), S(0, 5.5), S(1.8, 6.5), M(-0.8, 8.4, hp=2, d=0.6), W(1, 8.6, hp=2, d=0.6)])
    L.go(7)
    L.stop([S(-1.6, 6), S(1.4, 6.5), S(-0.2, 7.4, d=0.6), S(0.6, 8.8, d=1.2)])
    L.finish(9, wall=8)
    return L


def Level17():
    L = Level("Level17", "Two decoys: a lift lobby with elevators in alcoves on both sides. The "
              "first one lights up as the rig walks past, the second opens on a group stepping out; "
              "the real one waits round the corner. Later: a pick-up in the first alcove.")
    L.space(-3.5, 3.5, -2, 36, walls="LRBF", gaps={"L": [(8, 2.8)], "R": [(21, 2.8), (32, 3.4)]})
    L.decoy(-3.5 - 1.25, 8, opens=90)
    L.decoy(3.5 + 1.25, 21, opens=270)
    L.go(2)
    L.stop([S(-1.2, 5.5), M(0.8, 6.5, hp=2), S(0, 7.8, d=0.5)])
    L.prop("Pickup", 0, 6)
    L.go(6, actions=["StartFakeFinishAnimation"])
    L.go(7)
    L.stop([S(4.4, 6.1, d=1.4), S(5.0, 6.6, d=1.8), S(-1.5, 6.5), S(0.5, 7.5)],
           actions=["StartFakeFinishAnimation"], aim=15)
    L.go(11)
    L.stop([S(-1.5, 6), W(0, 6.8, hp=2), S(1.5, 6), S(-0.5, 8.4, d=1)])
    L.go(6)
    L.turn(90)
    L.space(-1.7, 1.7, 3.7, 14, walls="LR")
    L.space(-4, 4, 14, 26, walls="LR")
    L.go(7)
    L.stop([S(-0.6, 5.5), M(0.6, 6.2, hp=2), S(0, 7.4, d=0.6)])
    L.go(7)
    L.stop([S(-2.4, 6), S(-0.8, 7.2), S(0.8, 6), S(2.4, 7.2, d=0.8), M(0, 8.6, hp=2, d=1.2)])
    L.finish(10, wall=8)
    return L


def Level18():
    L = Level("Level18", "Terraces down a hillside garden: from the top terrace down wide steps to "
              "three lower terraces, each with its group, past hedges to the elevator in the "
              "garden house. A chicken runs loose on the second terrace.")
    y = 0.0
    L.space(-6, 6, -2, 10.5, walls="LRB", parapet=True)
    L.block(-5.5, -4, 2, 8, 0, 1.0, "accent")
    L.go(2)
    L.stop([S(-2, 6), S(1.5, 6.8), S(0, 7.6, d=0.5)])
    for i, enemies in enumerate([
        [S(-2.5, 6), M(0, 7, hp=2), S(2.5, 6.2), S(-1, 8.4, d=0.8)],
        [S(-3, 6.5), S(-1, 7.5), W(1.2, 6.4, hp=2), S(3, 7.5, d=0.8), S(0.2, 8.8, d=1.2), C(-1.8, 8.6, d=0.6)],
        [M(-2, 6.2, hp=2), S(0, 7.2), S(2, 6.2), S(-0.8, 8.6, d=1), S(1, 8.8, d=1)],
    ]):
        # Each terrace ends where the steps down begin, past its group.
        L.go(8.5 if i == 0 else 9.5)
        L.climb(3, -0.88, width=8, color="light")
        L.space(-6 + i, 6 - i, 0, 11 if i < 2 else 13, walls="LR", parapet=True)
        L.block(4.2 - i, 5.4 - i, 3, 9, 0, 1.0, "accent")
        L.go(1.5)
        L.stop(enemies)
        y -= 0.88
    L.go(4.5)
    L.space(-3, 3, 7, 13, walls="LR")
    L.stop([S(-2, 6), S(0, 5.5), S(2, 6), W(-1, 7.6, hp=2, d=0.6), S(1, 7.8, d=0.6)])
    L.finish(9)
    return L


def Level19():
    L = Level("Level19", "The second climax, on a rooftop: up the fire stairs, past two groups on the "
              "service roof, over onto the helipad roof where "
              "twelve enemies come in three waves sent by the army boss, who runs for his "
              "helicopter spot at the back of the pad once they are down.")
    L.space(-3, 3, -2, 8, walls="B")
    L.go(2)
    L.stairs(11, 3.52, width=3, f=4, color="trim")
    L.stop([S(-2.2, 5.5), S(0.5, 6.5), S(0, 7.8, d=0.6)])
    L.go(4)
    L.climb(11, 3.52, build=False)
    top = L.p[1]
    L.building(-5, 5, 0, 16, top, ground=0, gaps={"B": [(0, 3)], "F": [(0, 2.2)]})
    L.block(-4.5, -2.8, 6, 9, 0, 1.6, "dark")
    L.go(3)
    L.stop([S(-2, 6), M(0.5, 7, hp=2), S(2.4, 6.5), S(-0.5, 8.6, d=0.8)])
    L.go(10)
    L.building(-13, 13, 3, 29, top, ground=0, gaps={"B": [(0, 2.2)]})
    for r, f in ((-8, 9), (8, 9), (-8, 22), (8, 22)):
        L.block(r - 0.8, r + 0.8, f - 0.8, f + 0.8, 0, 1.2, "accent")
    L.stop([S(-1.5, 6), S(1.5, 6), W(0, 7, hp=2), S(-0.5, 8.6, d=1), M(1, 8.8, hp=2, d=1)])
    L.go(8)
    L.stop(row("SMSS", 5, 4.8, hp=[1, 2, 1, 1]) + row("SSWSS", 6.5, 7.2, hp=[1, 1, 2, 1, 1], d=1.5)
           + row("MSM", 8.3, 4.4, hp=2, d=3) + [B(0, 8.9, hp=3, waves=3, delay=4, escape=(6, 14))])
    L.finish(12)
    return L
