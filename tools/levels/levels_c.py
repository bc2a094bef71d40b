"""Levels 21-40 (scenes Level20 ... Level39): big groups, tough enemies.

From level 21 groups of four to six, three-hit men from level 23, waves
that arrive together; from level 31 groups of five to eight. Levels 30 and
40 end in the largest arenas of the game.
"""
from levelkit import Level, S, M, W, row, col


def Level20():
    L = Level("Level20", "A museum: the entrance hall, a door into the sculpture room (plinths), a "
              "second door, a right turn into the long gallery and a left turn into the last "
              "room. Later: glass cases on the plinths that break when enemies hit them.")
    L.space(-4, 4, -2, 9, walls="LRB")
    L.go(1)
    L.stop([S(-1.6, 5.5), S(0, 6.5), S(1.6, 5.5), M(0.4, 7.8, hp=2, d=0.6)])
    L.door(8, frame=8)
    L.space(-7, 7, 8, 26, walls="LRF", gaps={"R": [(22, 3.2)]})
    for r, f in ((-4.5, 12), (4.5, 12), (-4.5, 17), (4.5, 17)):
        L.block(r - 0.5, r + 0.5, f - 0.5, f + 0.5, 0, 1.0, "light")
    L.go(10)
    L.stop([S(-2.2, 6), W(0, 7, hp=2), S(2.4, 6.2), S(-1.2, 8.4, d=0.8), M(1.4, 8.6, hp=2, d=0.8)])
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
    L.go(12)
    L.stop(col("SMS", -0.5, 5.2, gap=1.3, hp=[1, 3, 1]) + [W(1.6, 6.4, hp=2), S(-2, 7.2, d=0.6)])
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
              "and come in two waves. Later: pick-ups on the stalls, a chicken in the alley.")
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
    L.stop([S(-1, 6), M(0.6, 7, hp=2), S(-0.2, 8.4, d=0.8), W(1.2, 8.8, hp=2, d=0.8)])
    L.go(12)
    L.space(-9, 9, 6, 26, walls="LR", parapet=True)
    L.block(1.2, 4.8, 18, 21.6, 0, 0.8, "light")
    L.stop([S(-1.5, 5.5), S(1.5, 5.5), S(0, 6.4), M(-2.6, 7.6, hp=2, d=0.6), M(2.6, 7.6, hp=2, d=0.6),
            S(0.4, 8.6, d=1.2)])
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
              "to the roof. Enemies wait on the landings and the flights above. Later: a jetpack "
              "coming round the corner of the tower.")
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
    L.stop([S(-2, 6), S(0, 7), M(2, 6, hp=2), S(-1, 8.6, d=0.8), W(1.4, 8.8, hp=2, d=0.8)])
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
    L.go(8)
    L.stairs(6, 2.2, width=3, f=4)
    L.stop([S(-2.6, 5.5), S(2.6, 5.5), S(-0.3, 5.6), S(0.3, 7.2), M(0, 8.4, hp=2, d=1)])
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
              "the back. Later: chickens loose in the maze.")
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
    L.stop([S(-1, 6), S(0.6, 7), W(0, 8.6, hp=2, d=0.8)])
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
    L.stop([S(-0.6, 5.5), S(0.8, 6.4, d=0.4), S(-0.2, 7.6, d=0.8), M(0.4, 8.8, hp=2, d=1.2)])
    L.door(9, frame=4)
    L.go(11)
    L.stop([S(-0.8, 5.5), W(0.6, 6.5, hp=2, d=0.4), S(0, 7.5, d=0.8), M(-0.5, 8.7, hp=2, d=1.2)])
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
    L.stop([S(-0.6, 5.4), S(0.7, 6.2), M(-0.2, 7.2, hp=2, d=0.5), S(0.4, 8.6, d=1)])
    L.go(12)
    L.stop([S(-0.8, 5), S(0.8, 5.4), M(0, 6.4, hp=2), W(-0.6, 7.8, hp=2, d=0.8), S(0.6, 8.6, d=1.2),
            S(0, 9.0, d=1.6)])
    L.finish(11, wall=4)
    return L


def Level29():
    L = Level("Level29", "The third climax: across the loading yard, through the warehouse door, "
              "past the racks into the shipping hall where thirteen enemies come in three waves, "
              "the last of them three-hit men. Later: the army boss drives in here.")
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
           + row("MSM", 8.4, 4.6, hp=3, d=3))
    L.finish(13, wall=28)
    return L


def Level30():
    L = Level("Level30", "A skybridge: up a long stair to the bridge between two towers, across it "
              "with only low rails on either side, and down the far tower's stair. Enemies "
              "flicked off the bridge fall a long way. Later: a fan halfway across.")
    L.space(-4, 4, -2, 8, walls="LRB")
    L.go(2)
    L.stop([S(-1.6, 4.5), S(0, 5.2), S(1.6, 4.5), M(-0.8, 5.8, hp=2, d=0.8), S(0.8, 5.8, d=0.8)])
    L.go(6)
    L.climb(16, 3.52, width=3, side_walls=True)
    top = L.p[1]
    L.space(-4, 4, 0, 8, walls="LR", base=0)
    L.go(2)
    L.space(-1.5, 1.5, 6, 40, walls="LR", parapet=True, color="light")
    L.stop([S(-2, 4.5), W(-0.6, 5.2, hp=2), S(0.8, 4.5), S(2, 5.4, d=0.6), M(0, 7.5, hp=3, d=1), S(-0.4, 8.6, d=1)])
    L.go(8)
    L.stop(col("SSM", 0, 5, gap=1.3, hp=[1, 1, 2]) + col("SWS", 0.6, 5.7, gap=1.3, hp=[1, 2, 1], d=0.8))
    L.go(12)
    L.stop(col("MSSM", -0.3, 5, gap=1.3, hp=[2, 1, 1, 3]) + [S(0.9, 6.2, d=0.5), S(-0.9, 7.6, d=1)])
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
    L.go(6)
    L.stop([S(-2.4, 5.5), S(-0.8, 6.5), S(0.8, 5.5), S(2.4, 6.5, d=0.6), M(-1.2, 8, hp=2, d=1), M(1.2, 8.2, hp=3, d=1)])
    L.finish(10, wall=20)
    return L
