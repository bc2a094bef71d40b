"""Levels 1-10 (scenes Level0 ... Level9): learning to flick.

One-hit stickmen in small groups, the first doors, steps and turns, the
first rooftop and the first two-hit men; the block ends in a hall of ten.
"""
from levelkit import Level, S, M, W, B, row, col


def Level0():
    L = Level("Level0", "The first level: a straight entrance hall, a door, a corridor and a small "
              "room with the elevator. Three groups of one, two and three one-hit stickmen standing "
              "still in front of the rig. Later: a pick-up on the crate by the first stop.")
    L.space(-3, 3, -2, 15, walls="LRB")
    L.block(-2.7, -1.7, 2, 3, 0, 1, "accent")
    L.block(2.0, 2.8, 11, 11.8, 0, 0.8, "accent")
    L.space(-2.5, 2.5, 15, 31, walls="LR")
    L.space(-4, 4, 31, 49, walls="LR")
    L.pillar(-3.2, 40)
    L.pillar(3.2, 40)
    L.go(5)
    L.stop([S(0.4, 6)])
    L.prop("Pickup", 0, 2.5)
    L.door(10, frame=6)
    L.go(8)
    L.go(9, r=0.5)
    L.stop([S(-1.0, 5.5), S(1.1, 6.5)])
    L.go(11, r=-0.5)
    L.stop([S(-1.6, 6), S(0, 7.5), S(1.6, 6.5)])
    L.finish(7, wall=8)
    return L


def Level1():
    L = Level("Level1", "Up the steps: a hall, a short flight of stairs up into a reading room, a right "
              "turn into a corridor and the elevator at its end. Pairs of stickmen, the last group "
              "of three with one standing behind the others.")
    L.space(-3, 3, -2, 12, walls="LRBF", gaps={"F": [(0, 4)]})
    L.block(-2.8, -2.0, 5, 9, 0, 1.2, "dark")
    L.go(4)
    L.stop(row("SS", 6.5, 2.6))
    L.go(8)
    L.climb(4, 1.1, width=4, side_walls=True)
    L.space(-5, 5, 0, 12, walls="LRBF", gaps={"B": [(0, 4)], "R": [(3, 3.2)]}, base=0)
    L.block(-4.6, -3.4, 6, 11, 0, 1.4, "accent")
    L.go(3)
    L.stop([S(-1.2, 6.5), S(1.5, 7.5)])
    L.turn(90)
    L.space(-1.6, 1.6, 5.2, 22, walls="LR", base=0)
    L.space(-4, 4, 22, 34, walls="LR", base=0)
    L.go(12)
    L.stop([S(-0.8, 5.5), S(0.9, 5.5), S(0.1, 7.2)])
    L.finish(14, wall=8)
    return L


def Level2():
    L = Level("Level2", "A corridor with a door into a lobby with pillars and sofas (boxes), a left "
              "turn at the lobby's end into the back office. Stickmen spread left and right so the "
              "player has to aim. Later: glass panes between the lobby pillars.")
    L.space(-2, 2, -2, 10, walls="LRB")
    L.go(1)
    L.stop([S(-0.7, 5.5), S(0.9, 6.5)])
    L.door(9, frame=4)
    L.space(-7, 7, 10, 27, walls="LRF", gaps={"L": [(20, 3.4)]})
    for f in (14, 24):
        L.pillar(-4, f)
        L.pillar(4, f)
    L.block(-6.6, -5.4, 12, 16, 0, 0.6, "accent")
    L.block(5.4, 6.6, 20, 24, 0, 0.6, "accent")
    L.go(11)
    L.stop([S(-3.0, 6.5), S(0.5, 8), S(3.2, 7)])
    L.prop("Glass", -3.0, 9.5, size=(2.4, 2.6, 0.06))
    L.prop("Glass", 0.5, 10.5, size=(2.4, 2.6, 0.06))
    L.prop("Glass", 3.2, 9.5, size=(2.4, 2.6, 0.06))
    L.go(8)
    L.turn(-90)
    L.space(-1.7, 1.7, 7, 18, walls="LR")
    L.space(-4, 4, 18, 30, walls="LR")
    L.block(-3.8, -2.8, 26, 29, 0, 1.0, "dark")
    L.go(13)
    L.stop([S(-1.4, 6), S(0.2, 7.5), S(1.8, 6.5)])
    L.finish(11, wall=8)
    return L


def Level3():
    L = Level("Level3", "A courtyard: out of the house, a right turn, down a wide flight into a "
              "sunken courtyard with planters, up again to the gate. The courtyard group walks in "
              "from the far side one after the other. Later: a fan by the gate.")
    L.space(-3, 3, -2, 10, walls="LRBF", gaps={"R": [(7, 3)]})
    L.go(2)
    L.stop(row("SS", 6.5, 2.4))
    L.go(5)
    L.turn(90)
    L.space(-1.6, 1.6, 3.2, 14, walls="LR")
    L.go(7)
    L.stop([S(-0.5, 5), S(0.6, 6.8)])
    L.go(7)
    # wide steps down into the courtyard
    L.climb(4, -1.0, width=8, color="light")
    L.space(-7, 7, 0, 20, walls="LRF", gaps={"F": [(0, 4)]})
    L.block(-6, -4, 5, 7, 0, 0.7, "accent")
    L.block(4, 6, 5, 7, 0, 0.7, "accent")
    L.block(-6, -4.5, 13, 15, 0, 0.7, "accent")
    L.block(4.5, 6, 13, 15, 0, 0.7, "accent")
    L.go(4)
    L.stop([S(-3, 7), S(-0.8, 8.5, d=0.8), S(2.5, 7.5, d=1.6)])
    L.go(14)
    L.climb(4, 1.0, width=4, side_walls=True)
    L.space(-3, 3, 0, 12, walls="LR", base=-1.0)
    L.go(2)
    L.stop([S(-1.2, 5.5), S(1.0, 6.5, d=0.6), S(0, 8, d=1.2)])
    L.prop("Fan", -2.2, 6.2)
    L.finish(8, wall=6)
    return L


def Level4():
    L = Level("Level4", "The first rooftop: from the street up an outside stair onto a flat roof with "
              "low parapets, across it and over a plank bridge to the next roof, where the elevator "
              "stands in its kiosk. Flicked stickmen fall off the edge. Later: an electric box on "
              "the first roof, a fan on the second.")
    # the street, with the houses across it
    L.space(-4, 4, -3, 10, walls="B")
    L.block(-12, -6, -3, 40, 0, 7, "dark")
    L.go(2)
    L.stairs(11, 3.52, width=3, f=4, color="trim")
    L.stop([S(-2.2, 5.5), S(0.6, 6.5)])
    L.go(4)
    L.climb(11, 3.52, build=False)
    L.building(-6, 6, 0, 22, L.p[1], ground=0, gaps={"B": [(0, 3)], "F": [(1.5, 2)]})
    L.go(3)
    L.stop([S(-2.2, 6.5), S(0.3, 7.5), S(2.6, 6)])
    L.prop("ElectricBox", -3.2, 9)
    L.go(8, r=1.5)
    L.stop([S(-0.6, 6), S(1.2, 7.2, d=0.6), S(-1.8, 8, d=1.2)])
    top = L.p[1]
    L.space(-1.0, 1.0, 11, 16.5, walls="LR", parapet=True, color="trim")
    L.building(-7, 7, 16.5, 34, top, ground=0, gaps={"B": [(0, 2)]})
    L.go(10)
    L.go(6)
    L.stop([S(-2.4, 6), S(-0.3, 8.3), S(2.0, 6.8)])
    # a fan by the far parapet: a body flicked towards the drop lifts the whole group
    L.prop("Fan", -4.2, 9)
    L.block(-1.8, -1.3, 8, 11.5, 0, 3, "light")
    L.block(1.3, 1.8, 8, 11.5, 0, 3, "light")
    L.finish(8)
    return L


def Level5():
    L = Level("Level5", "A warehouse: the loading bay, a door into the hall of crate stacks, the first "
              "two-hit man between the stacks, a right turn down the packing aisle and steps up to "
              "the foreman's office. Later: extinguishers on the aisle wall, a thrower on the "
              "crates.")
    L.space(-3, 3, -2, 10, walls="LRB")
    L.block(-2.8, -1.8, 1, 2, 0, 1, "accent")
    L.go(1)
    L.stop([S(-1.0, 5), S(1.2, 5.5), S(0.1, 6.6)])
    L.door(8, frame=6)
    L.space(-10, 10, 9, 36, walls="LRBF", gaps={"B": [(0, 6)], "R": [(28, 4)]})
    L.block(-8, -5, 12, 15, 0, 2.2, "accent")
    L.block(5, 8, 14, 17, 0, 1.4, "accent")
    L.block(-7, -4, 22, 25, 0, 2.0, "trim")
    L.block(3, 6, 23, 26, 0, 1.5, "trim")
    L.block(-9.5, -7.5, 30, 35, 0, 3.0, "dark")
    L.go(12)
    L.stop([S(-3, 6), M(0, 7.5, hp=2), S(3, 6.5)])
    L.go(16)
    L.turn(90)
    L.space(-2, 2, 10.2, 24, walls="LR")
    L.go(7)
    L.stop([S(-1.5, 6), S(0.5, 7.5, d=0.5), S(1.5, 5.5)])
    L.prop("Extinguisher", -1.6, 8.5)
    L.prop("Extinguisher", 1.6, 11.5)
    L.go(13)
    L.climb(4, 1.1, width=4, side_walls=True)
    L.space(-4, 4, 0, 12, walls="LRB", gaps={"B": [(0, 4)]}, base=0)
    L.block(2.6, 3.8, 3, 5, 0, 0.8, "dark")
    L.go(3)
    L.stop([S(-1.8, 6), M(0.2, 7, hp=2), W(2, 6.5)])
    L.finish(9, wall=8)
    return L


def Level6():
    L = Level("Level6", "Zigzag corridors: left, right, left again through a service wing, with a door "
              "in the second corridor. Enemies start to come in waves (a second one sets off a "
              "moment after the first). Later: a fan blowing across the last corridor.")
    L.space(-2, 2, -2, 14, walls="LRBF", gaps={"L": [(12, 4)]})
    L.go(2)
    L.stop([S(-0.6, 6), S(0.8, 7.5)])
    L.go(10)
    L.turn(-90)
    L.space(-2, 2, 2.2, 18, walls="LRF", gaps={"R": [(16, 4)]})
    L.go(4)
    L.stop([S(-1, 6), S(0.7, 7), S(0, 8.5, d=0.6)])
    L.door(10, frame=4)
    L.go(12)
    L.turn(90)
    L.space(-2, 2, 2.2, 20, walls="LRF", gaps={"L": [(18, 4)]})
    L.go(5)
    L.stop([M(-0.8, 6, hp=2), S(1, 7), S(-0.2, 8.5, d=0.8)])
    L.go(13)
    L.turn(-90)
    L.space(-3, 3, 2.2, 20, walls="LR")
    L.go(4)
    L.stop([S(-1.5, 6), W(0, 7.5), S(1.5, 6.5), S(0.4, 8.8, d=1)])
    L.prop("Fan", 2.2, 8.0)
    L.finish(10, wall=6)
    return L


def Level7():
    L = Level("Level7", "A gallery: a foyer, a grand stair with stickmen waiting on its steps, the "
              "gallery upstairs, a right turn over a landing and down into the long hall. "
              "Knock the ones on the steps down into each other. Later: glass cases in the gallery.")
    L.space(-4, 4, -2, 12, walls="LRBF", gaps={"F": [(0, 4)]})
    L.stairs(5, 1.54, width=4, f=12, side_walls=True)
    L.block(-3.6, -2.6, 3, 9, 0, 0.9, "accent")
    L.go(4)
    L.stop([S(-2, 6), S(2, 6.5)])
    L.go(4)
    L.stop([S(-0.8, 5.5), S(0.6, 6.5), S(-0.2, 7.8, d=0.6)])
    L.go(4)
    L.climb(5, 1.54, build=False)
    L.space(-6, 6, 0, 14, walls="LRBF", gaps={"B": [(0, 4)], "R": [(10, 4)]}, base=0)
    L.pillar(-4.5, 5)
    L.pillar(4.5, 5)
    L.go(3)
    L.stop([S(-3, 6), M(0, 7, hp=2), S(2.8, 6.5), S(-1, 8.5, d=1)])
    L.prop("Glass", -3.2, 10, size=(1.6, 2.2, 0.06))
    L.prop("Glass", 2.6, 10, size=(1.6, 2.2, 0.06))
    L.go(7)
    L.turn(90)
    L.space(-2, 2, 6.2, 12, walls="LR", base=0)
    L.go(12)
    L.climb(5, -1.54, width=4, side_walls=True)
    L.space(-5, 5, 0, 19, walls="LR")
    L.go(2)
    # The man stands off the line of the middle stickman: struck straight into him it
    # launched him out of the hall and the stop stood still until he was back.
    L.stop([S(-2, 6), S(0, 5), S(2, 6), M(1.2, 7, hp=2, d=1)])
    L.go(7)
    L.stop([W(-1.5, 6), S(0.5, 7, d=0.5), S(2, 6), S(-0.5, 8.5, d=1)])
    L.finish(10, wall=10)
    return L


def Level8():
    L = Level("Level8", "The decoy: a corridor ends in a T with an elevator straight ahead. It lights "
              "up and opens, and two stickmen step out of it. The way goes on to the left, along a "
              "corridor and right into the real elevator's hall.")
    L.space(-2, 2, -2, 20, walls="LRB")
    L.go(3)
    L.stop([S(-0.5, 6), S(0.7, 7.5)])
    L.space(-6, 6, 17, 23, walls="BRF", gaps={"B": [(0, 4)], "F": [(0, 2.7)]})
    L.decoy(0, 24.25)
    L.go(16.5)
    L.stop([S(-0.4, 7.75, d=1.4), S(0.4, 7.9, d=1.9), S(3, 5.5)], actions=["StartFakeFinishAnimation"])
    L.go(3.5)
    L.turn(-90)
    L.space(-2, 2, 6, 20.2, walls="LR")
    L.space(-4, 4, 20.2, 28, walls="LFB", gaps={"B": [(0, 4)]})
    L.go(10)
    L.stop([M(-0.8, 6, hp=2), S(0.8, 6.5), S(0, 8, d=0.7)])
    L.go(14)
    L.turn(90)
    L.space(-4, 4, 4, 20, walls="LR")
    L.go(4)
    L.stop([S(-1.8, 6), S(1.6, 6.4), W(0, 7.2, d=0.5), S(-0.6, 8.8, d=1.0)])
    L.finish(12, wall=8)
    return L


def Level9():
    L = Level("Level9", "The first climax: past three groups and a door into the great hall, where "
              "eleven enemies wait in three ranks; the army boss behind them sends them at the "
              "player in three waves, then comes himself. Fans in the hall's corners.")
    L.space(-2.5, 2.5, -2, 12, walls="LRBF", gaps={"F": [(0, 5)]})
    L.go(2)
    L.stop([S(-0.8, 6), S(0.9, 6.5), S(0, 8, d=0.6)])
    L.go(10)
    L.climb(3, 0.66, width=5, side_walls=True)
    L.space(-5, 5, 0, 14, walls="LRBF", gaps={"B": [(0, 5)], "L": [(10, 3.4)]}, base=0)
    L.go(3)
    L.stop([M(-1.5, 6.5, hp=2), S(0.5, 7), S(2.5, 6), S(-0.5, 8.5, d=1)])
    L.go(7)
    L.turn(-90)
    L.space(-1.7, 1.7, 5.2, 16, walls="LR", base=0)
    L.door(7, frame=3.4)
    L.go(10)
    L.space(-12, 12, 6, 30, walls="LRFB", gaps={"B": [(0, 3.4)]}, base=0)
    for r, f in ((-7, 10), (7, 10), (-7, 22), (7, 22)):
        L.pillar(r, f, size=0.8, h=5)
    L.stop([S(-0.6, 5.5), S(0.6, 6.5), W(0, 8, d=0.8)])
    L.go(12)
    L.stop(row("SSMS", 5, 4.6, hp=[1, 1, 2, 1]) + row("SWSMS", 6.5, 7, d=1.2, hp=[1, 1, 1, 2, 1])
           + row("MS", 8.2, 3, d=2.4) + [B(0, 8.9, hp=3, waves=3, delay=3.5)])
    for r in (-5.5, 5.5):
        L.prop("Fan", r, 11)
    L.finish(14, wall=24)
    return L
