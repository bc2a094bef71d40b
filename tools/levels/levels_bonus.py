"""The bonus scenes Level0b ... Level6b: speed runs.

The route never stops; zones wake as the rig runs past the waypoint that
links them, and their enemies wait beside the way, a few metres ahead, to be
flicked on the run. Each scene has a fixed style of its own.
"""
from levelkit import Level, S, M, W


def Level0b():
    L = Level("Level0b", "A bonus run down a long hall that turns right into a second one; stickmen "
              "wait in pairs on both sides. Later: pick-ups between the pairs.", style="Aqua", speed=True)
    L.space(-4, 4, -2, 48, walls="LRBF", gaps={"R": [(44, 4)]})
    L.go(4, speed=1.2)
    L.passing([S(-1.4, 5), S(1.5, 6.5)])
    L.prop("Pickup", 0, 9)
    L.go(12)
    L.passing([S(1.5, 5), M(-1.3, 6.2), S(1.2, 7.6)])
    L.prop("Pickup", 0, 9)
    L.go(12)
    L.passing([S(-1.6, 5.5), S(1.4, 6.5), W(-1.2, 7.8)])
    L.go(16)
    L.turn(90)
    L.space(-4, 4, 4.2, 44, walls="LR")
    L.go(6, speed=1.3)
    L.passing([S(-1.5, 5), S(1.5, 5.4), S(-1.2, 7.2)])
    L.go(12)
    L.passing([M(1.6, 5), S(-1.4, 6), S(1.3, 7.6)])
    L.go(12)
    L.go(6)
    L.finish(10, wall=8)
    return L


def Level1b():
    L = Level("Level1b", "A bonus sprint over the rooftops: three roofs joined by plank bridges, "
              "stickmen standing by the parapets. Later: a fan pushing from the side on the middle "
              "roof.", style="Orange", speed=True, start=(0, 5.28, 0))
    L.building(-5, 5, -3, 24, 5.28, gaps={"F": [(0, 2.2)]})
    L.block(12, 22, -3, 90, 0, 11, "dark")
    L.go(3, speed=1.3)
    L.passing([S(-1.6, 5), S(1.5, 6.5)])
    L.go(11)
    L.passing([S(1.5, 4.5), W(-1.5, 5.8), S(1.2, 7.4)])
    L.go(10)
    L.space(-1.1, 1.1, 0, 6, walls="LR", parapet=True, color="trim")
    L.building(-6, 6, 6, 36, 5.28, gaps={"B": [(0, 2.2)], "F": [(0, 2.2)]})
    L.go(9)
    L.passing([S(-1.5, 5), S(1.6, 5.5), M(-1.2, 7.5)])
    L.prop("Fan", -3.8, 8)
    L.go(12)
    L.passing([S(1.4, 4.5), S(-1.4, 6), S(1.6, 7.6)])
    L.go(15)
    L.space(-1.1, 1.1, 0, 6, walls="LR", parapet=True, color="trim")
    L.building(-6, 6, 6, 30, 5.28, gaps={"B": [(0, 2.2)]})
    L.go(9)
    L.passing([W(-1.5, 5), S(1.5, 6), S(-1.3, 7.6)])
    L.go(10)
    L.finish(8)
    return L


def Level2b():
    L = Level("Level2b", "A bonus run through the underpass: down the stairs, along the tiled "
              "tunnel with stickmen against both walls, and up again into the station square.",
              style="Blue", speed=True)
    L.space(-4, 4, -2, 8, walls="LRB")
    L.go(2, speed=1.2)
    L.go(6)
    L.climb(8, -1.76, width=5, side_walls=True)
    L.space(-3, 3, 0, 44, walls="LR", h=3.2)
    L.go(2)
    L.passing([S(-1.4, 5), S(1.4, 6.2)])
    L.go(10)
    L.passing([M(1.4, 4.8), S(-1.4, 6), S(1.2, 7.6)])
    L.go(10)
    L.passing([S(-1.5, 5), W(1.4, 5.6), S(-1.2, 7.4)])
    L.go(10)
    L.passing([S(1.5, 4.5), S(-1.5, 5.5), M(1.3, 7.6)])
    L.go(12)
    L.climb(8, 1.76, width=5, side_walls=True)
    L.space(-6, 6, 0, 22, walls="LR", base=-1.76)
    L.go(2)
    L.passing([S(-1.8, 5), S(1.8, 5.4), W(-1.5, 7.4)])
    L.go(8)
    L.finish(8, wall=12)
    return L


def Level3b():
    L = Level("Level3b", "A bonus zigzag: left, right, left through narrow service corridors, "
              "stickmen waiting in every stretch, the rig turning on the spot at each corner.",
              style="Violet", speed=True)
    L.space(-2.5, 2.5, -2, 22, walls="LRBF", gaps={"L": [(19, 5)]})
    L.go(2, speed=1.2)
    L.passing([S(-1.2, 5), S(1.2, 6.6)])
    L.go(17)
    L.turn(-90)
    L.space(-2.5, 2.5, 2.6, 24, walls="LRF", gaps={"R": [(21.5, 5)]})
    L.go(4)
    L.passing([M(1.2, 5), S(-1.2, 6.4), S(1.0, 7.8)])
    L.go(17.5)
    L.turn(90)
    L.space(-2.5, 2.5, 2.6, 24, walls="LRF", gaps={"L": [(21.5, 5)]})
    L.go(4)
    L.passing([S(-1.2, 4.8), W(1.2, 6.2), S(-1.0, 7.6)])
    L.go(17.5)
    L.turn(-90)
    L.space(-3, 3, 2.6, 30, walls="LR")
    L.go(4)
    L.passing([S(1.4, 5), S(-1.4, 5.8), M(1.2, 7.6)])
    L.go(10)
    L.passing([S(-1.4, 5), S(1.4, 6)])
    L.go(6)
    L.finish(8, wall=6)
    return L


def Level4b():
    L = Level("Level4b", "A bonus run through the park: a winding path between lawns and flower "
              "beds, the rig sweeping round the bends without stopping; joggers (stickmen) wait "
              "by the path. Later: chickens on the lawn.", style="Green", speed=True)
    L.space(-12, 12, -3, 86, walls="B", parapet=True, color="floor")
    for r, f, s in ((-8, 10, 3), (7, 22, 4), (-7, 36, 3), (8, 50, 3), (-9, 60, 2)):
        L.block(r - s / 2, r + s / 2, f - s / 2, f + s / 2, 0, 0.5, "accent")
    L.go(3, speed=1.3)
    L.passing([S(-1.5, 5), S(1.5, 6)])
    L.go(10)
    L.go(8, r=-3)
    L.passing([S(1.6, 4.6), S(-1.4, 6), W(1.3, 7.8)])
    L.go(12)
    L.go(8, r=5)
    L.passing([M(-1.5, 5), S(1.5, 5.6), S(-1.2, 7.6)])
    L.go(12)
    L.go(8, r=-4)
    L.passing([S(1.5, 4.6), S(-1.6, 5.8), S(1.2, 7.4)])
    L.go(10)
    L.finish(6)
    return L


def Level5b():
    L = Level("Level5b", "A bonus run through the warehouse: along the main aisle between the "
              "racks, through the door into the dispatch hall, with packers waiting by the racks. "
              "Later: boxes to knock off the racks.", style="Orange", speed=True)
    L.space(-5, 5, -2, 40, walls="LRB")
    for f in (6, 14, 22, 30):
        L.block(-4.8, -3, f, f + 6, 0, 3.2, "dark")
        L.block(3, 4.8, f, f + 6, 0, 3.2, "dark")
    L.go(2, speed=1.25)
    L.passing([S(-1.6, 5), S(1.6, 6.4)])
    L.go(10)
    L.passing([S(1.5, 4.6), M(-1.5, 5.8), S(1.4, 7.6)])
    L.go(10)
    L.passing([W(-1.5, 5), S(1.6, 5.4), S(-1.2, 7.4)])
    L.door(14, frame=10)
    L.space(-8, 8, 16, 40, walls="LR")
    L.go(16)
    L.passing([S(-1.7, 5), S(1.6, 5.5), S(-1.3, 7.5), M(1.4, 7.9)])
    L.go(10)
    L.passing([S(1.5, 4.6), S(-1.5, 5.6)])
    L.go(5)
    L.finish(9, wall=16)
    return L


def Level6b():
    L = Level("Level6b", "A bonus climb: along a courtyard, up a long flight of steps past stickmen "
              "on the landings and out along the roof terrace to the elevator kiosk.",
              style="Violet", speed=True)
    L.space(-4, 4, -2, 24, walls="LRB")
    L.go(2, speed=1.2)
    L.passing([S(-1.4, 5), S(1.4, 6.4)])
    L.go(10)
    L.passing([S(1.5, 4.8), W(-1.5, 6), S(1.3, 7.6)])
    L.go(10)
    L.stairs(10, 2.2, width=5, side_walls=True)
    L.go(5, dy=1.1)
    L.go(5, dy=1.1)
    L.space(-2.5, 2.5, 0, 4, walls="LR", base=0)
    L.go(4)
    L.stairs(10, 2.2, width=5, side_walls=True)
    L.go(5, dy=1.1)
    L.go(5, dy=1.1)
    L.building(-6, 6, 0, 40, L.p[1], gaps={"B": [(0, 5)]})
    L.go(2)
    L.passing([S(-1.5, 5), M(1.5, 5.6), S(-1.3, 7.4)])
    L.go(12)
    L.passing([S(1.5, 4.6), S(-1.6, 5.8), S(1.3, 7.6)])
    L.go(12)
    L.passing([W(-1.4, 4.6), S(1.5, 5.4)])
    L.go(6)
    L.finish(6)
    return L
