"""Levels 21-40 (scenes Level20 ... Level39): big groups, tough enemies.

From level 21 groups of four to six, three-hit men from level 23, waves
that arrive together; from level 31 groups of five to eight. Levels 30 and
40 end in the largest arenas of the game.
"""
from levelkit import Level, S, M, W, C, T, J, B, row, col


def Level20():
    L = Level("Level20", "A museum: the entrance hall, a door into the sculpture room (plinths), a "
              "second door, a right turn into the long gallery and a left turn into the last "
              "room. Later: glass cases on the plinths that break when enemies hit them.")
    L.space(-4, 4, -2, 9, walls="LRB")
    L.go(1)
    L.stop([S(-1.6, 5.5), S(0, 6.5), S(1.6, 5.5), M(0.4, 7.2, hp=2, d=0.6)])
    L.door(8, frame=8)
    L.space(-7, 7, 8, 26, walls="LRF", gaps={"R": [(22, 3.2)]})
    for r, f in ((-4.5, 12), (4.5, 12), (-4.5, 17), (4.5, 17)):
        L.block(r - 0.5, r + 0.5, f - 0.5, f + 0.5, 0, 1.0, "light")
    L.go(10)
    L.stop([S(-2.2, 6), W(0, 7, hp=2), S(2.4, 6.2), S(-1.2, 8.4, d=0.8), M(1.4, 8.6, hp=2, d=0.8)])
    for r in (-4.5, 4.5):
        L.prop("Glass", r, 8.2, size=(1.2, 2.2, 0.06))
    L.go(12)
    L.turn(90)
    L.space(-2.5, 2.5, 7.2, 34, walls="LRF", gaps={"L": [(30, 3.2)]})
    L.door(18, frame=5)
    L.go(9)
    L.stop([S(-1, 5.4), S(1, 5.8), W(0, 6.6, hp=2, d=0.4)])
    L.go(12)
    L.stop(col("SSM", -0.8, 5, gap=1.3, hp=[1, 1, 2]) + col("SW", 1.0, 5.6, gap=1.4, hp=[1, 2], d=0.8))
    L.go(9)
    L.turn(-90)
    L.space(-5, 5, 2.7, 20, walls="LR")
    L.go(4)
    L.stop([S(-2.5, 6), M(-0.8, 7.2, hp=2), S(1, 6), W(2.6, 7.4, hp=2, d=0.6), S(0, 8.8, d=1.2)])
    L.go(4)
    L.stop([S(-2, 6), S(-0.6, 7), S(0.8, 6), M(2.2, 7.2, hp=2, d=0.6), S(0, 8.6, d=1.2)])
    L.finish(10, wall=10)
    return L


def Level21():
    L = Level("Level21", "The subway: down the station stairs into the concourse, through the "
              "turnstiles, along the platform past its columns and up the far stairs to the street "
              "exit. Later: a thrower on the opposite platform, electric boxes by the tracks.")
    L.space(-3, 3, -2, 6, walls="LRB")
    L.go(1)
    L.stop([S(-1, 4.6), S(1.2, 5)])
    L.go(5)
    L.climb(12, -2.64, width=5, side_walls=True)
    L.space(-8, 8, 0, 14, walls="LR", h=3.4)
    for r in (-6, -3.5, 3.5, 6):
        L.block(r - 1.0, r + 1.0, 9.8, 10.2, 0, 1.0, "trim")
    L.go(2)
    L.stop([S(-3, 6), S(-1, 7), M(1, 6.4, hp=2), S(3, 6.8, d=0.6), W(0, 9.0, hp=2, d=1)])
    L.go(11)
    L.space(-4, 4, 1, 40, walls="LR", h=3.4)
    L.block(-8.4, -4.2, 1, 40, -1.2, -0.2, "dark")
    for f in range(5, 40, 7):
        L.pillar(3, f, size=0.6, h=3.4, color="light")
    L.go(4)
    L.stop([S(-2, 6), S(0, 7), S(2, 6), M(-1, 8.6, hp=2, d=0.8), S(1, 8.8, d=0.8)])
    L.prop("ElectricBox", -3.4, 9.5, turn=-90)
    L.go(12)
    L.stop(col("SMS", -0.5, 5.2, gap=1.3, hp=[1, 3, 1]) + [W(1.6, 6.4, hp=2), S(-2, 7.2, d=0.6)])
    L.prop("ElectricBox", -3.4, 9.0, turn=-90)
    L.go(12)
    L.stop([S(-2, 5.5), S(-0.5, 6.5), S(1, 5.8), M(2.2, 7, hp=2, d=0.6), S(0, 8.6, d=1.2)])
    L.go(6)
    L.climb(12, 2.64, width=5, side_walls=True)
    L.space(-3, 3, 0, 10, walls="LR", base=-2.64)
    L.finish(5, wall=6)
    return L


def Level22():
    L = Level("Level22", "A market street in the open: stalls on both sides, a left turn into the "
              "spice alley and out onto the fountain square. Groups mix stickmen, men and women "
              "and come in two waves; a chicken has got loose in the alley, and on the fountain "
              "square a poulterer throws live chickens from his stall. Later: pick-ups on the "
              "stalls.")
    L.space(-6, 6, -2, 34, walls="B")
    L.block(-14, -7, -2, 34, 0, 6, "dark")
    L.block(7, 14, -2, 24, 0, 7, "dark")
    for f in (4, 12, 20, 28):
        L.block(-5.8, -4, f, f + 3, 0, 1.1, "accent")
        L.block(4, 5.8, f + 2, f + 5, 0, 1.1, "trim")
    L.go(2)
    L.stop([S(-2, 6), W(0, 7, hp=2), S(2, 6.5), S(-0.8, 8.6, d=0.8)])
    L.go(9)
    L.stop([S(-2.6, 6), S(-0.8, 7), M(1, 6.2, hp=2), S(2.6, 7, d=0.6), S(0.2, 8.8, d=1.2)])
    L.go(17)
    L.turn(90)
    L.space(-2.5, 2.5, 6, 22, walls="LR")
    L.go(4)
    L.stop([S(-1, 6), M(0.6, 7, hp=2), S(-0.2, 8.4, d=0.8), W(1.2, 8.8, hp=2, d=0.8), C(-0.8, 8.8, d=0.3)])
    L.go(12)
    L.space(-9, 9, 6, 26, walls="LR", parapet=True)
    L.block(1.2, 4.8, 18, 21.6, 0, 0.8, "light")
    L.stop([S(-1.5, 5.5), S(1.5, 5.5), S(0, 6.4), M(-2.6, 7.6, hp=2, d=0.6), M(2.6, 7.6, hp=2, d=0.6),
            T(0.4, 8.8, d=1.2, ammo=2, obj="Chicken")])
    L.go(7)
    L.go(4, r=-4)
    L.stop([S(-2.4, 6), W(-0.8, 7, hp=2), S(1, 6), S(2.6, 7.4, d=0.6), M(0, 8.8, hp=3, d=1.2)])
    L.go(5)
    L.stop([S(-3, 5.5), S(-1, 6.5), S(1, 5.5), S(3, 6.5, d=0.6), M(-0.5, 8, hp=2, d=1), W(1.4, 8.4, hp=2, d=1)])
    L.finish(9)
    return L


def Level23():
    L = Level("Level23", "Climbing a tower from the outside: a stair up the south face, a right turn "
              "onto the east face and up again, a right turn onto the north face and a last flight "
              "to the roof. Enemies wait on the landings and the flights above; a jetpack "
              "stickman hovers on the roof.")
    L.space(-4, 4, -2, 6, walls="B")
    L.block(1.6, 10.4, 6, 14.9, 0, 9.0, "wall")
    L.go(2)
    L.stairs(9, 1.98, width=3, f=4)
    L.stop([S(-1.0, 5.2), S(0.4, 5.8), S(-0.6, 7.2, d=0.6)])
    L.go(4)
    L.climb(9, 1.98, build=False)
    L.space(-1.5, 1.5, 0, 3, walls="LF", parapet=True, base=0)
    L.go(1.5)
    L.turn(90)
    L.stairs(9, 1.98, width=3, f=1.5)
    L.go(1.5)
    L.stop([S(-0.5, 4.4), M(0.6, 5.0, hp=2), S(0, 5.6, d=0.6)])
    L.climb(9, 1.98, build=False)
    L.space(-1.5, 1.5, 0, 3, walls="LF", parapet=True, base=0)
    L.go(1.5)
    L.turn(90)
    L.stairs(9, 1.98, width=3, f=1.5)
    L.go(1.5)
    L.stop([S(0.4, 4.4), S(-0.4, 5.0), W(0.2, 5.6, hp=2, d=0.6)])
    L.climb(9, 1.98, build=False)
    L.building(-6, 6, 0, 16, L.p[1], ground=0, parapet="LRB", gaps={"B": [(0, 3)]})
    L.go(3)
    L.stop([S(-2, 6), S(0, 7), M(2, 6, hp=2), J(-1, 8.6, d=0.8), W(1.4, 8.8, hp=2, d=0.8)])
    L.go(4)
    L.stop([S(-2, 5.5), S(0, 6.2), S(2, 5.5), M(-1, 7.6, hp=3, d=1), S(1, 7.8, d=1)])
    L.finish(8)
    return L


def Level24():
    L = Level("Level24", "A shopping mall on two floors: the ground-floor arcade, the escalator "
              "stairs up in the middle, a decoy elevator on the upper floor that opens on a group, "
              "a left turn to the food court. Later: glass shop windows along the arcade.")
    L.space(-7, 7, -2, 24, walls="LRB")
    for f in (3, 10, 17):
        L.block(-6.8, -5.2, f, f + 4, 0, 2.4, "accent")
        L.block(5.2, 6.8, f, f + 4, 0, 2.4, "trim")
    L.go(2)
    L.stop([S(-2, 6), S(0, 7), S(2, 6), M(-0.8, 8.6, hp=2, d=0.8), W(1, 8.8, hp=2, d=0.8)])
    for r in (-4.8, 4.8):
        L.prop("Glass", r, 10, size=(3.6, 2.2, 0.06), turn=90)
    L.go(8)
    L.stairs(6, 2.2, width=3, f=4)
    # The tough one stands low enough on the stairs to walk down them alive.
    L.stop([S(-2.6, 5.5), S(2.6, 5.5), S(-0.3, 5.6), S(0.3, 7.2), M(-0.9, 7.3, hp=2, d=1)])
    L.go(4)
    L.climb(6, 2.2, build=False)
    L.space(-7, 7, 0, 22, walls="LRF", gaps={"L": [(18, 4)], "F": [(0, 2.7)]}, base=0)
    L.decoy(0, 22 + 1.25)
    L.go(3)
    L.stop([S(-2, 6), W(-0.6, 7, hp=2), S(1, 6), S(2.5, 7.4, d=0.6), M(0, 8.6, hp=2, d=1.2)])
    L.go(12)
    L.stop([S(-0.4, 7.3, d=1.4), S(0.4, 7.5, d=1.8), M(-2.5, 6, hp=2), S(2.5, 6)],
           actions=["StartFakeFinishAnimation"])
    L.go(3)
    L.turn(-90)
    L.space(-3, 3, 7.2, 30, walls="LR", base=0)
    L.go(8)
    L.stop([S(-1.5, 6), S(0, 7), S(1.5, 6), M(-0.6, 8.4, hp=3, d=0.8), W(0.8, 8.6, hp=2, d=0.8)])
    L.go(9)
    L.stop([S(-2, 5.5), S(-0.7, 6.6), S(0.7, 5.5), S(2, 6.6, d=0.5), M(0, 8.2, hp=2, d=1)])
    L.finish(10, wall=6)
    return L


def Level25():
    L = Level("Level25", "A hedge maze: the route pivots left and right at every corner of the "
              "garden labyrinth, with a small group waiting round each one; tough ones hide at "
              "the back. Chickens run loose in the maze.")
    L.passage([(0, -2.5), (0, 14), (-16, 14), (-16, 30), (0, 30), (0, 46), (-14, 46)], width=5, h=2.6,
              wall_color="accent", caps="S")
    L.go_to(0, 2)
    L.stop([S(-0.8, 6), S(0.8, 6.5), M(0, 8, hp=2, d=0.6)])
    L.go_to(0, 14)
    L.end()
    L.go_to(-3, 14)
    L.stop([S(-0.6, 5.5), W(0.8, 6.5, hp=2), S(0, 8, d=0.8)])
    L.go_to(-16, 14)
    L.end()
    L.go_to(-16, 17)
    L.stop([S(-0.8, 6), S(0.8, 6.2), M(0, 7.6, hp=2, d=0.6), S(-0.4, 8.8, d=1)])
    L.go_to(-16, 30)
    L.end()
    L.go_to(-13, 30)
    L.stop([S(-1, 6), S(0.6, 7), W(0, 8.6, hp=2, d=0.8), C(-0.9, 8.2, d=0.5), C(0.9, 8.8, d=0.9)])
    L.go_to(0, 30)
    L.end()
    L.go_to(0, 33)
    L.stop([S(-0.8, 5.5), M(0.8, 6.4, hp=3), S(0, 7.8, d=0.6), S(-0.6, 8.8, d=1.2)])
    L.go_to(0, 46)
    L.end()
    L.go_to(-3, 46)
    L.stop(col("SSM", 0, 5, gap=1.3, hp=[1, 1, 2]) + [S(-1.4, 7.4, d=0.8)])
    # the rose garden at the heart of the maze, with the elevator
    L.space(-6, 6, 11, 26, walls="LRF", wall_color="accent", h=2.6, gaps={"F": [(0, 2.7)]})
    L.go_to(-17, 46)
    L.stop([S(-3, 6), S(-1.5, 7), S(1.5, 7), S(3, 6), M(0, 8.8, hp=3, d=1)])
    L.finish(9)
    return L


def Level26():
    L = Level("Level26", "A chain of rooftops, each lower than the one before: a bridge, two "
              "outside stairs down, a left turn over a gap on a plank. Later: fans on the roof "
              "vents.", start=(0, 7.04, 0))
    top = 7.04
    L.building(-6, 6, -3, 18, top, gaps={"F": [(0, 2)]})
    L.block(14, 24, -3, 60, 0, 12, "dark")
    L.go(2)
    L.stop([S(-2, 6), S(0, 7), S(2, 6.4), M(-0.6, 8.6, hp=2, d=0.8)])
    L.go(6)
    L.stop([S(-2.5, 6), W(-0.8, 7, hp=2), S(1, 6), S(2.8, 7.4, d=0.6), M(0, 8.6, hp=2, d=1)])
    L.go(8)
    L.space(-1, 1, 1.9, 7, walls="LR", parapet=True, color="trim")
    L.go(7)
    L.climb(6, -1.32, width=2, color="trim")
    L.building(-6, 6, 0, 18, L.p[1], gaps={"B": [(0, 2)], "L": [(14, 2)]})
    L.go(3)
    L.stop([S(-2, 6), S(-0.6, 7.2), M(0.8, 6.2, hp=2), S(2.2, 7.4, d=0.6), W(0, 8.8, hp=2, d=1)])
    L.go(11)
    L.turn(-90)
    L.go(6)
    L.space(-1, 1, 0.2, 6, walls="LR", parapet=True, color="trim")
    L.go(6)
    L.climb(6, -1.32, width=2, color="trim")
    L.building(-7, 7, 0, 24, L.p[1], gaps={"B": [(0, 2)]})
    L.block(-6.5, -4.5, 5, 8, 0, 1.4, "dark")
    L.block(4.5, 6.5, 12, 15, 0, 1.4, "dark")
    L.go(3)
    L.stop([S(-2.6, 6), S(-1, 7), S(1, 6), S(2.6, 7, d=0.6), M(-0.4, 8.6, hp=3, d=1), M(1.2, 8.8, hp=2, d=1)])
    # a fan by the far roof vent
    L.prop("Fan", 3.5, 10)
    L.go(8)
    L.stop([S(-2.4, 5.5), W(-0.8, 6.5, hp=2), S(0.8, 5.5), S(2.4, 6.5, d=0.6), M(0, 8.2, hp=2, d=1)])
    L.finish(9)
    return L


def Level27():
    L = Level("Level27", "A factory: the goods yard, the assembly hall with two conveyor lines and "
              "presses, up the steps onto the control platform, down again past the boilers to "
              "the dispatch elevator. Later: extinguishers on the pillars, electric boxes by the "
              "presses.")
    L.space(-5, 5, -2, 10, walls="LRB")
    L.go(2)
    L.stop([S(-2, 5.6), S(0, 6.4), S(2, 5.6), M(0.6, 7.3, hp=2, d=0.8)])
    L.door(8, frame=10)
    L.space(-12, 12, 8, 44, walls="LRF", gaps={"R": [(40, 4)]})
    L.block(-8, -6, 12, 38, 0, 0.9, "dark")
    L.block(6, 8, 12, 38, 0, 0.9, "dark")
    for f in (16, 26):
        L.block(-11.5, -9.5, f, f + 3, 0, 3.0, "trim")
        L.block(9.5, 11.5, f + 2, f + 5, 0, 3.0, "trim")
    L.go(10)
    L.stop([S(-3.6, 6.5), S(-1.8, 7.5), S(0, 6.5), S(1.8, 7.5), S(3.6, 6.5, d=0.6), M(0, 8.9, hp=3, d=1.2)])
    L.prop("ElectricBox", -5.3, 10, turn=-90)
    L.prop("ElectricBox", 5.3, 10, turn=90)
    L.go(8)
    L.stairs(4, 0.66, width=4, f=2)
    L.space(-4, 4, 6, 14, walls="", dy=0.66, base=0)
    L.stop([S(-3, 6), W(0, 7, hp=2), S(3, 6), M(-1.5, 8.5, hp=2, d=1), S(1.5, 8.5, d=1)])
    L.go(2)
    L.climb(4, 0.66, build=False)
    L.go(6)
    L.stop([S(-1.5, 7.5), S(1.5, 7.5), M(0, 7.8, hp=2), S(-3, 8.4, d=0.8), S(3, 8.4, d=0.8)])
    L.go(2)
    L.climb(4, -0.66, width=4)
    L.go(4)
    L.turn(90)
    L.space(-2.5, 2.5, 12.2, 30, walls="LR")
    L.go(10)
    L.stop([S(-1, 5.5), S(1, 6), M(0, 7.4, hp=2, d=0.5), W(-0.6, 8.8, hp=2, d=1), S(1, 8.8, d=1)])
    L.prop("Extinguisher", -1.9, 10.5)
    L.go(10)
    L.stop(col("SSMS", 0, 4.8, gap=1.2, hp=[1, 1, 3, 1]) + [S(-1.6, 6.6, d=0.8), S(1.6, 6.6, d=0.8)])
    L.finish(9.5, wall=5)
    return L


def Level28():
    L = Level("Level28", "A hotel floor: a long corridor of rooms with fire doors across it, a right "
              "turn at the linen room, a left turn at the lifts. Guests burst out of the rooms one "
              "after another. Later: a thrower at the end of each corridor.")
    L.space(-2, 2, -2, 40, walls="LRBF", gaps={"R": [(36, 4)]})
    for f in range(3, 30, 5):
        L.block(-2.05, -1.95, f, f + 1.2, 0, 2.4, "accent")
        L.block(1.95, 2.05, f + 2, f + 3.2, 0, 2.4, "accent")
    L.go(2)
    L.stop([S(-0.6, 5.5), S(0.8, 6.4, d=0.4), S(-0.2, 7.6, d=0.8), T(0.4, 8.2, hp=2, d=1.2, obj="Brick")])
    L.door(9, frame=4)
    L.go(11)
    L.stop([S(-0.8, 5.5), W(0.6, 6.5, hp=2, d=0.4), S(0, 7.5, d=0.8), M(-0.5, 7.9, hp=2, d=1.2)])
    L.door(8.5, frame=4)
    L.go(10.5)
    L.stop([S(-0.6, 5), S(0.6, 5.6), M(0, 6.8, hp=3, d=0.6), S(-0.8, 8.2, d=1), S(0.8, 8.6, d=1.2)])
    L.go(12.5)
    L.turn(90)
    L.space(-4, 4, 2.2, 12, walls="LRF", gaps={"L": [(8, 4)]})
    L.go(2)
    L.stop([S(-2, 6), S(-0.5, 7), S(1, 6), S(2.4, 7.2, d=0.6), W(0, 8.8, hp=2, d=1)])
    L.go(6)
    L.turn(-90)
    L.space(-2, 2, 4.2, 30, walls="LR")
    L.door(12, frame=4)
    L.go(4)
    L.stop([S(-0.6, 5.4), S(0.7, 6.2), M(-0.2, 7.2, hp=2, d=0.5), S(0.5, 7.5, d=1)])
    L.go(12)
    L.stop([S(-0.8, 5), S(0.8, 5.4), M(0, 6.4, hp=2), W(-0.6, 7.8, hp=2, d=0.8), S(0.6, 8.6, d=1.2),
            S(0, 9.0, d=1.6)])
    L.finish(11, wall=4)
    return L


def Level29():
    L = Level("Level29", "The third climax: across the loading yard, through the warehouse door, "
              "past the racks into the shipping hall where thirteen enemies come in three waves, "
              "sent by the army boss, the last of them three-hit men.")
    L.space(-6, 6, -2, 14, walls="B")
    L.block(-14, -7, -2, 30, 0, 3, "trim")
    L.go(2)
    L.stop([S(-2.4, 6), S(-0.8, 7), M(1, 6, hp=2), S(2.6, 7.2, d=0.6), W(0, 8.6, hp=2, d=1)])
    L.door(12, frame=12)
    L.space(-6, 6, 12, 36, walls="LR")
    for f in (16, 22, 28):
        L.block(-5.8, -3.6, f, f + 4, 0, 3.2, "dark")
        L.block(3.6, 5.8, f, f + 4, 0, 3.2, "dark")
    L.go(14)
    L.stop(col("SMS", -0.6, 5, gap=1.3, hp=[1, 2, 1]) + col("SSW", 0.8, 5.6, gap=1.3, hp=[1, 1, 2], d=0.6))
    L.go(10)
    L.space(-14, 14, 12, 40, walls="LRFB", gaps={"B": [(0, 12)]})
    for r, f in ((-9, 18), (9, 18), (-9, 32), (9, 32)):
        L.pillar(r, f, size=1.0, h=6)
    L.stop([S(-2, 6), S(0, 7), S(2, 6), M(-1, 8.6, hp=3, d=1), M(1, 8.6, hp=2, d=1)])
    L.go(14)
    L.stop(row("SSMSS", 5, 5.6, hp=[1, 1, 2, 1, 1]) + row("SWMWS", 6.6, 7.6, hp=[1, 2, 2, 2, 1], d=1.5)
           + row("MSM", 8.4, 4.6, hp=3, d=3) + [B(0, 8.95, hp=3, waves=3, delay=4)])
    L.finish(13, wall=28)
    return L


def Level30():
    L = Level("Level30", "A skybridge: up a long stair to the bridge between two towers, across it "
              "with only low rails on either side, and down the far tower's stair. Enemies "
              "flicked off the bridge fall a long way. A fan on a balcony halfway across.")
    L.space(-4, 4, -2, 8, walls="LRB")
    L.go(2)
    L.stop([S(-1.6, 4.5), S(0, 5.2), S(1.6, 4.5), M(-0.8, 5.8, hp=2, d=0.8), S(0.8, 5.8, d=0.8)])
    L.go(6)
    L.climb(16, 3.52, width=3, side_walls=True)
    top = L.p[1]
    L.space(-4, 4, 0, 8, walls="LR", base=0)
    L.go(2)
    # Halfway across, a viewing balcony juts out over the drop on the right, through
    # an opening in the rail; its fan catches a body flicked off the bridge's right side.
    L.space(-1.5, 1.5, 6, 40, walls="LR", gaps={"R": [(26.5, 3.0)]}, parapet=True, color="light")
    L.space(1.7, 4.5, 25, 28, walls="RFB", parapet=True, color="light")
    L.stop([S(-2, 4.5), W(-0.6, 5.2, hp=2), S(0.8, 4.5), S(2, 5.4, d=0.6), M(0, 7.5, hp=3, d=1), S(-0.4, 8.6, d=1)])
    L.go(8)
    L.stop(col("SSM", 0, 5, gap=1.3, hp=[1, 1, 2]) + col("SWS", 0.6, 5.7, gap=1.3, hp=[1, 2, 1], d=0.8))
    L.go(12)
    L.stop(col("MSSM", -0.3, 5, gap=1.3, hp=[2, 1, 1, 3]) + [S(0.9, 6.2, d=0.5), S(-0.9, 7.6, d=1)])
    L.prop("Fan", 3.1, 6.5)
    L.go(14)
    L.space(-4, 4, 0, 4, walls="LR", base=0)
    L.go(4)
    L.climb(16, -3.52, width=3, side_walls=True)
    L.space(-5, 5, 0, 16, walls="LR")
    L.go(2)
    L.stop([S(-2.4, 6), S(-0.8, 7), M(0.8, 6, hp=2), S(2.4, 7, d=0.6), W(-1, 8.6, hp=2, d=1), M(1.4, 8.8, hp=3, d=1)])
    L.finish(11, wall=10)
    del top
    return L


def Level31():
    L = Level("Level31", "Downtown: along an avenue between tall blocks, right at the crossroads, "
              "left at the newspaper kiosk and into the plaza with the elevator tower. Crowds of "
              "six to eight. Later: throwers on the kiosk roof, pick-ups in the plaza.")
    L.space(-7, 7, -2, 40, walls="B")
    L.block(-18, -8, -2, 28, 0, 14, "dark")
    L.block(8, 18, -2, 28, 0, 10, "dark")
    L.block(-18, -8, 38, 60, 0, 12, "dark")
    L.go(2)
    L.stop([S(-3, 6), S(-1, 7), S(1, 6), S(3, 7, d=0.6), M(0, 8.6, hp=2, d=1), W(-2, 8.6, hp=2, d=1)])
    L.go(10)
    L.stop(row("SMSMS", 6, 6, hp=[1, 2, 1, 2, 1]) + row("SWS", 8, 3.6, hp=[1, 2, 1], d=1))
    L.go(21)
    L.space(-7, 7, 5, 30, walls="", dy=0)
    L.turn(90)
    L.space(-7, 7, 7, 30, walls="")
    L.go(4)
    L.stop([S(-2.5, 6), M(-0.8, 7, hp=3), S(1, 6), S(2.5, 7, d=0.6), W(0, 8.6, hp=2, d=1), S(-2, 8.4, d=1)])
    L.go(12)
    L.block(-6.5, -4.5, 1, 3, 0, 2.5, "accent")
    L.stop([S(-1, 6), S(1, 6), M(0, 7, hp=2), S(-2.6, 7.2, d=0.6), S(2.6, 7.2, d=0.6), W(0.4, 8.8, hp=2, d=1.2)])
    L.go(6)
    L.turn(-90)
    L.space(-10, 10, 7, 30, walls="LRF")
    L.go(4)
    L.stop(row("SSMSS", 6, 6.4, hp=[1, 1, 3, 1, 1]) + row("WMW", 8, 3.6, hp=2, d=1.2))
    L.prop("Pickup", 0, 3)
    L.go(6)
    L.stop([S(-2.4, 5.5), S(-0.8, 6.5), S(0.8, 5.5), S(2.4, 6.5, d=0.6), M(-1.2, 8, hp=2, d=1), M(1.2, 8.2, hp=3, d=1)])
    L.finish(10, wall=20)
    return L


def Level32():
    L = Level("Level32", "A bank: the banking hall with its counters, the first door into the staff "
              "corridor, a second door, down the stairs to the vault corridor and through the vault "
              "door into the strongroom. Big groups, two- and three-hit guards. Later: electric "
              "boxes by the vault door, pick-ups in the strongroom.")
    L.space(-6, 6, -2, 16, walls="LRB")
    L.block(-6, -1.6, 10.5, 11.5, 0, 1.1, "accent")
    L.block(1.6, 6, 10.5, 11.5, 0, 1.1, "accent")
    L.go(2)
    L.stop(row("SSMSS", 5.6, 6, hp=[1, 1, 2, 1, 1]) + [W(-1.2, 7.4, hp=2, d=0.8), S(1.2, 7.6, d=0.8)])
    L.door(14, frame=12)
    L.space(-2.5, 2.5, 14, 30, walls="LR")
    L.go(16)
    L.stop(col("SMS", -0.7, 5, gap=1.3, hp=[1, 2, 1]) + col("SSM", 0.8, 5.6, gap=1.3, hp=[1, 1, 3], d=0.6))
    L.door(11, frame=5)
    L.go(13)
    L.climb(4, -1.1, width=5, side_walls=True)
    L.space(-3, 3, 0, 12, walls="LR")
    L.go(1)
    L.stop([S(-1.6, 5.5), S(0, 6.4), S(1.6, 5.5), M(-0.8, 7.6, hp=2, d=0.8), M(0.8, 7.8, hp=3, d=0.8),
            S(0, 8.8, d=1.4)])
    L.door(10, frame=6)
    L.space(-8, 8, 11, 30, walls="LR")
    L.pillar(-5, 20, size=0.8)
    L.pillar(5, 20, size=0.8)
    L.go(12)
    L.stop(row("SMSMS", 5.6, 6.4, hp=[1, 2, 1, 3, 1]) + row("WSW", 7.2, 3.6, hp=2, d=1))
    L.go(7)
    L.stop(row("SSWSS", 5.6, 6, hp=[1, 1, 2, 1, 1]) + row("MM", 7.4, 2.4, hp=3, d=1) + [S(0, 8.8, d=1.6)])
    L.finish(10, wall=16)
    return L


def Level33():
    L = Level("Level33", "A stadium: down the middle of the pitch between two grandstands. The rig "
              "turns to face fans standing on the terraces of the left stand, then the right one, "
              "before the players' tunnel leads to the elevator. Later: throwers high in the stands.")
    L.space(-5, 5, -2, 50, walls="B", color="accent")
    L.turn(-90, pivot=False)
    L.stairs(10, 2.2, width=40, r=25, f=5, color="light")
    L.turn(180, pivot=False)
    L.stairs(10, 2.2, width=40, r=-25, f=5, color="light")
    L.turn(-90, pivot=False)
    L.wall(-15.3, -15.1, 5, 45, 0, 5)
    L.wall(15.1, 15.3, 5, 45, 0, 5)
    L.go(2)
    L.stop(row("SSMSS", 6, 6, hp=[1, 1, 2, 1, 1]) + row("SWS", 7.8, 3.6, hp=[1, 2, 1], d=1))
    L.go(10)
    L.stop(row("SSSS", 6, 5.6, up=0) + row("MSWM", 7.6, 6, hp=[2, 1, 2, 3], d=0.8),
           face=-90)
    L.turn(90, pivot=False)
    L.go(10)
    L.stop(col("SMSS", -0.8, 5, gap=1.2, hp=[1, 2, 1, 1]) + col("SSW", 0.9, 5.5, gap=1.3, hp=[1, 1, 2], d=0.6))
    L.go(8)
    L.stop(row("SSSS", 6, 5.6) + row("WSMW", 7.6, 6, hp=[2, 1, 3, 2], d=0.8), face=90)
    L.turn(-90, pivot=False)
    L.space(-3, 3, 20, 32, walls="LR", h=3.2)
    L.go(10)
    L.stop(row("SMSMS", 5.6, 6.4, hp=[1, 2, 1, 2, 1]) + row("SMS", 7.4, 3.6, hp=[1, 3, 1], d=1.2))
    L.finish(17, wall=6)
    return L


def Level34():
    L = Level("Level34", "A penthouse: the marble lobby, where an elevator lights up and opens on "
              "nobody while a group rushes in from behind the columns; two flights up to the roof "
              "terrace round the pool, a right turn into the penthouse and its lounge. Later: "
              "glass balustrades round the pool. A jetpack stickman hovers over the terrace.")
    L.space(-7, 7, -2, 18, walls="LRBF", gaps={"F": [(0, 3)], "L": [(10, 2.7)]})
    L.decoy(-7 - 1.25, 10, opens=90)
    for f in (4, 12):
        L.pillar(-4, f, size=0.9, h=5, color="light")
        L.pillar(4, f, size=0.9, h=5, color="light")
    L.go(2)
    L.stop([S(-2.4, 6), S(-0.8, 7), M(0.8, 6, hp=2), S(2.4, 7, d=0.6), W(0, 8.6, hp=2, d=1), S(-2, 8.6, d=1)])
    L.go(8, actions=["StartFakeFinishAnimation"])
    L.stop([S(-2, 5.5), S(0, 6.4), S(2, 5.5), M(-1, 7.6, hp=3, d=0.8), W(1, 7.6, hp=2, d=0.8), S(0, 7.9, d=1.4)])
    L.go(8)
    L.climb(6, 1.32, width=3, side_walls=True)
    L.space(-1.5, 1.5, 0, 2.5, walls="", base=0)
    L.go(1.2)
    L.climb(6, 1.32, width=3, side_walls=True)
    top = L.p[1]
    L.space(-9, 9, 0, 22, walls="LRF", parapet=True, gaps={"R": [(17, 3.6)]}, base=0)
    L.block(-8.2, -4.4, 7, 15, -0.6, 0.15, "light")
    L.go(3)
    L.stop(row("SSMSS", 5.6, 6.4, hp=[1, 1, 2, 1, 1]) + row("WM", 7.4, 2.8, hp=[2, 3], d=1) + [J(0, 8.4, d=1.2)])
    L.go(10)
    L.stop([S(-2, 5.2), S(-0.7, 6.2), S(0.7, 5.2), S(2, 6.2, d=0.5), M(-1.2, 7.6, hp=2, d=1), M(1.2, 7.8, hp=2, d=1),
            W(0, 8.8, hp=3, d=1.5)])
    L.go(4)
    L.turn(90)
    L.space(-3.5, 3.5, 9.2, 30, walls="LR", base=top - 2.64)
    L.go(10)
    L.stop(row("SMSWS", 5.6, 5, hp=[1, 2, 1, 2, 1]) + row("SS", 7.2, 2.4, d=0.8) + [M(0, 8.8, hp=3, d=1.4)])
    L.go(8)
    L.stop(row("SSMSS", 5.4, 5.6, hp=[1, 1, 3, 1, 1]) + row("WSW", 7.2, 3.6, hp=2, d=1))
    L.finish(10, wall=7)
    return L


def Level35():
    L = Level("Level35", "The sewer: down the manhole stairs and along the brick tunnels, left, "
              "right, right and left, past the sluice, up the maintenance stair to the pump room. "
              "Tight tunnels, long files of enemies. Later: electric boxes on the tunnel walls, "
              "a fan in the pump room.")
    L.space(-3, 3, -2, 6, walls="LRB")
    L.go(1)
    L.stop([S(-1.4, 4.2), S(1.4, 4.4), M(0, 4.8, hp=2, d=0.6)])
    L.go(5)
    L.climb(10, -2.64, width=3, side_walls=True)
    y = L.p[1]
    L.passage([(0, 15.5), (0, 30), (-18, 30), (-18, 48), (0, 48), (0, 64)], width=4, h=3,
              wall_color="dark", color="floor")
    L.go_to(0, 17)
    L.stop(col("SSMS", 0, 5, gap=1.2, hp=[1, 1, 2, 1]) + [S(-1.2, 6.6, d=0.6), S(1.2, 6.8, d=0.6)])
    L.prop("ElectricBox", 1.6, 10, turn=90)
    L.go_to(0, 30)
    L.end()
    L.go_to(-3, 30)
    L.stop(col("SMSS", -0.5, 5, gap=1.2, hp=[1, 2, 1, 1]) + col("SW", 0.8, 5.6, gap=1.3, hp=[1, 3], d=0.8))
    L.go_to(-18, 30)
    L.end()
    L.go_to(-18, 33)
    L.stop(col("MSS", 0.3, 5, gap=1.3, hp=[2, 1, 1]) + col("SSW", -0.6, 5.6, gap=1.3, hp=[1, 1, 2], d=0.8))
    L.go_to(-18, 48)
    L.end()
    L.go_to(-15, 48)
    L.stop([S(-1, 5), S(1, 5.4), M(0, 6.4, hp=3, d=0.4), S(-0.8, 7.6, d=0.8), S(0.8, 8.0, d=0.8), W(0, 8.8, hp=2, d=1.2)])
    L.go_to(0, 48)
    L.end()
    L.go_to(0, 51)
    L.stop(col("SSSM", 0, 4.8, gap=1.1, hp=[1, 1, 1, 3]) + [W(-1.2, 6.4, hp=2, d=0.8), S(1.2, 6.6, d=0.8)])
    L.prop("ElectricBox", -1.6, 9, turn=-90)
    L.go_to(0, 62)
    L.climb(4, 1.1, width=4, side_walls=True)
    L.space(-5, 5, 0, 14, walls="LR", base=y)
    L.go(2)
    L.stop(row("SMSMS", 5.6, 6, hp=[1, 2, 1, 2, 1]) + row("SWS", 7.4, 3.6, hp=[1, 3, 1], d=1))
    L.prop("Fan", 3.2, 9)
    L.finish(10, wall=10)
    return L


def Level36():
    L = Level("Level36", "The docks at dusk: along the quay between container stacks, a left turn "
              "onto the pier, up the gangway onto the freighter's deck and aft to the elevator in "
              "the bridge house. Enemies flicked off the quay fall into the harbour. Later: "
              "throwers on the container stacks, a chicken coop on deck.")
    L.space(-8, 8, -2, 40, walls="B")
    L.block(-16, -9, -2, 40, -6, 0, "dark")
    for f, h in ((4, 2.6), (14, 5.2), (24, 2.6)):
        L.block(4.5, 8, f, f + 6, 0, h, "accent")
        L.block(-8, -4.5, f - 2, f + 4, 0, h, "trim")
    L.go(2)
    L.stop(row("SSMS", 6, 4.8, hp=[1, 1, 2, 1]) + row("SW", 7.8, 2.4, hp=[1, 2], d=0.8))
    L.go(12)
    L.stop(col("SMS", -0.5, 5, gap=1.3, hp=[1, 3, 1]) + col("SSW", 1, 5.6, gap=1.3, hp=[1, 1, 2], d=0.6)
           + [S(-2.4, 6.6, d=0.8)])
    L.go(20)
    L.turn(-90)
    L.space(-3, 3, 8.0, 34, walls="")
    L.go(4)
    L.stop([S(-2, 5.6), S(-0.6, 6.4), M(0.8, 5.6, hp=2), S(2, 6.6, d=0.6), W(-1.2, 8, hp=2, d=1),
            M(1.2, 8.4, hp=3, d=1)])
    L.go(12)
    L.stop(col("SSMS", 0, 5, gap=1.2, hp=[1, 1, 2, 1]) + [S(-1.8, 6.4, d=0.6), S(1.8, 6.6, d=0.6)])
    L.go(10)
    L.turn(90)
    L.climb(8, 2.64, width=2.4, color="trim", side_walls=False)
    L.space(-6, 6, 0, 34, walls="LRF", parapet=True, base=-3, gaps={"B": [(0, 2.4)]})
    L.go(3)
    L.stop(row("SMSMS", 5.6, 6, hp=[1, 2, 1, 3, 1]) + row("SWS", 7.4, 3.6, hp=[1, 2, 1], d=1))
    L.block(-3, 3, 24, 32, 0, 5.5, "wall")
    L.go(8)
    L.stop(row("SSWSS", 5.4, 6, hp=[1, 1, 2, 1, 1]) + row("MM", 7.2, 2.6, hp=3, d=1) + [S(0, 8.6, d=1.5)])
    L.finish(9.5)
    return L


def Level37():
    L = Level("Level37", "A spiral: walled walks that wind inwards round a square, always turning "
              "right, each one a few steps higher than the last, to the elevator at the top of the "
              "middle. Seven groups, one on each walk. Later: fans at two of the corners.")
    legs = [24, 24, 19, 19, 14, 14, 9]
    groups = [
        [S(-1.2, 5.5), S(0.2, 6.4), S(1.4, 5.6), M(-0.4, 7.8, hp=2, d=0.8), S(1, 8.6, d=0.8)],
        row("SMS", 5.6, 2.6, hp=[1, 2, 1]) + row("SWS", 7.2, 2.6, hp=[1, 2, 1], d=0.8),
        col("SSM", -0.6, 4.8, gap=1.2, hp=[1, 1, 3]) + col("SSW", 0.7, 5.4, gap=1.2, hp=[1, 1, 2], d=0.6),
        row("SMSS", 5.4, 3, hp=[1, 2, 1, 1]) + row("MSW", 7.2, 2.4, hp=[2, 1, 2], d=1),
        [S(-1.2, 4.6), S(1.2, 4.8), M(0, 5.6, hp=3), S(-1, 7, d=0.6), S(1, 7.2, d=0.6), W(0, 8.2, hp=2, d=1.2)],
        row("SSS", 4.6, 2.6) + row("MWM", 6.2, 2.6, hp=[2, 2, 3], d=0.8) + [S(0, 8.0, d=1.4)],
    ]
    L.space(-2, 2, -2, 2, walls="LRB")
    for k, length in enumerate(legs):
        y = L.p[1]
        last = k == len(legs) - 1
        L.stairs(3, 0.66, width=4, f=2)
        L.space(-2, 2, 5, length + 2, walls="", dy=0.66, base=0)
        # walls from the ground up: the outer one runs round the corner, the inner one stops short
        L.wall(-2.2, -2.0, 2, length + 2.2, -y, 0.66 + 3.5)
        L.wall(2.0, 2.2, 2, length + 2.2 if last else length - 2, -y, 0.66 + 3.5)
        if not last:
            L.wall(-2.2, 2.2, length + 2, length + 2.2, -y, 0.66 + 3.5)
        L.go(2)
        L.climb(3, 0.66, build=False)
        if last:
            L.finish(3.5)
            break
        L.go(1)
        L.stop(groups[k])
        at = 6  # how far along its walk the group's stop is
        if length <= 14:
            # the short walks near the top have a fan in their outer corner
            L.prop("Fan", -1.3, length - at + 1.3)
        if k == 0:
            L.go(8)
            L.stop([S(-1, 5), S(1, 5.5), S(0, 6.8, d=0.6), M(0, 8.2, hp=2, d=1)])
            at = 14
        L.go(length - at)
        L.turn(90)
    return L


def Level38():
    L = Level("Level38", "The gauntlet: one long hall, up onto the raised middle section and down "
              "again, with seven groups that all set off together in two waves. Little cover, "
              "no tricks, a lot of flicking. Later: extinguishers along the walls.")
    L.space(-5, 5, -2, 40, walls="LRB")
    for f in (8, 18, 28, 38):
        L.pillar(-4.3, f, size=0.8, h=4)
        L.pillar(4.3, f, size=0.8, h=4)
    L.go(2)
    L.stop(row("SSMSS", 5.6, 6, hp=[1, 1, 2, 1, 1]) + row("SWS", 7.4, 3.6, hp=[1, 2, 1], d=1))
    L.prop("Extinguisher", -4.5, 9.5)
    L.go(10)
    L.stop(row("SMSMS", 5.6, 6, hp=[1, 2, 1, 2, 1], d=0.4) + row("SSS", 7.4, 3.6, d=1.4))
    L.go(10)
    L.stop(col("SMSS", -1, 5, gap=1.2, hp=[1, 3, 1, 1]) + col("SSWS", 1, 5, gap=1.2, hp=[1, 1, 2, 1], d=1))
    L.prop("Extinguisher", 4.5, 9.5)
    L.go(10)
    L.stairs(4, 1.1, width=10, f=6)
    L.space(-5, 5, 10, 36, walls="LR", dy=1.1, base=0)
    L.stop(row("SSMSS", 5.6, 6, hp=[1, 1, 2, 1, 1], d=0.3) + row("WMW", 7.8, 3.6, hp=[2, 3, 2], d=1.3))
    L.go(6)
    L.climb(4, 1.1, build=False)
    L.go(2)
    L.stop(row("SMSMS", 5.6, 6.4, hp=[1, 2, 1, 2, 1]) + row("SSS", 7.4, 4, hp=[1, 3, 1], d=1))
    L.go(10)
    L.stop(row("SSWSS", 5.4, 6, hp=[1, 1, 3, 1, 1], d=0.5) + row("MSM", 7.4, 4, hp=2, d=1.5))
    L.go(14)
    L.climb(4, -1.1, width=10)
    L.space(-5, 5, 0, 20, walls="LR")
    L.go(2)
    L.stop(row("SMSMS", 5.4, 6.4, hp=[1, 2, 1, 2, 1], d=0.5) + row("WSW", 7.4, 3.6, hp=[2, 1, 3], d=1.5))
    L.prop("Extinguisher", -4.5, 9)
    L.finish(14, wall=10)
    return L


def Level39():
    L = Level("Level39", "The last climax: through the guard room, up the ceremonial stair, past "
              "the gallery and through the great doors into the grand arena, where fourteen "
              "enemies, many of them three-hit, come in three waves sent by the army boss (each "
              "once the last is down), with two jetpack guards.")
    L.space(-3, 3, -2, 12, walls="LRB")
    L.go(2)
    L.stop(row("SSMS", 5.4, 4.4, hp=[1, 1, 2, 1]) + row("SMS", 7.2, 2.8, hp=[1, 2, 1], d=0.8))
    L.door(10, frame=6)
    L.space(-6, 6, 10, 20, walls="LR")
    L.go(12)
    L.stairs(6, 1.32, width=6, f=6)
    L.stop(row("SMSMS", 5.2, 6, hp=[1, 2, 1, 3, 1]) + row("SWS", 7, 3, hp=[1, 2, 1], d=1))
    L.go(6)
    L.climb(6, 1.32, build=False)
    L.space(-7, 7, 0, 16, walls="LR", base=0)
    L.pillar(-5, 6, size=0.8, h=5, color="light")
    L.pillar(5, 6, size=0.8, h=5, color="light")
    L.go(2)
    L.stop(row("SSWSS", 5.6, 6.4, hp=[1, 1, 2, 1, 1]) + row("MSM", 7.6, 4, hp=[3, 1, 2], d=1))
    L.go(3)
    L.stop(col("SMS", -1, 5, gap=1.2, hp=[1, 2, 1]) + col("SWS", 1, 5.2, gap=1.2, hp=[1, 2, 1], d=0.5)
           + [M(0, 7.6, hp=3, d=1)])
    L.door(9, frame=14)
    L.space(-15, 15, 11, 44, walls="LRF", base=0)
    for r, f in ((-10, 20), (10, 20), (-10, 34), (10, 34), (-4, 38), (4, 38)):
        L.pillar(r, f, size=1.0, h=7, color="light")
    # The arena lies far enough past the doors that bodies flicked down the gallery
    # do not land among its front row and wake it while the rig is on its way in.
    L.go(14)
    L.go(10)
    L.stop(row("SSMSS", 5, 5.6, hp=[1, 1, 3, 1, 1]) + row("SWMWS", 6.6, 7.6, hp=[1, 2, 3, 2, 1], d=1.5)
           + row("MSWM", 8.3, 6.2, hp=[3, 1, 2, 3], d=3) + [J(-1.6, 5.8, d=0.5), J(1.6, 5.8, d=0.5)]
           + [B(0, 8.95, hp=4, waves=3, wait=True)])
    L.finish(16)
    return L
