#!/usr/bin/env python3
"""Writes the team's thirteen formation files into data/formations/.

The build does not run this script; the files it writes are checked in. Change a shape here,
run `python3 scripts/make-formations.py` from the repository root (or pass another output
directory), and check the files in together with the script.

The team plays a 4-3-3: goalie 1, centre backs 2 and 3, side backs 4 and 5, defensive half 6,
offensive halves 7 and 8, side forwards 9 and 10, centre forward 11. Even numbers of each pair
play on the negative-y side, odd numbers mirror them.

Play-on and set-play shapes are Delaunay-triangulation formations: every sample is a ball
position with the eleven places for it, computed by one shape model per file. The ball positions
form a staggered lattice over the whole pitch (no four of them on one empty circle, so the
triangulation is unique and mirrors itself across the x axis), and each sample for a ball with
negative y is the mirror of the sample for the positive y, with each pair of roles swapped, so
the interpolated places stay mirrored for every ball position. The before-kick-off shape is
static: the ball is always at the centre spot then.
"""

import math
import os
import sys

PITCH_HALF_LENGTH = 52.5
PITCH_HALF_WIDTH = 34.0
CENTER_CIRCLE_R = 9.15

# Limits of a home position, a little inside the lines.
MAX_X = 51.5
MAX_Y = 32.5

ROLES = [
    (1, "Goalie", 0),
    (2, "CenterBack", -1),
    (3, "CenterBack", 2),
    (4, "SideBack", -1),
    (5, "SideBack", 4),
    (6, "DefensiveHalf", 0),
    (7, "OffensiveHalf", -1),
    (8, "OffensiveHalf", 7),
    (9, "SideForward", -1),
    (10, "SideForward", 9),
    (11, "CenterForward", 0),
]

# Mirror partner of each uniform number (centre players are their own).
PARTNER = {1: 1, 2: 3, 3: 2, 4: 5, 5: 4, 6: 6, 7: 8, 8: 7, 9: 10, 10: 9, 11: 11}

# Line of each field player and its lateral place in the line (negative-y side for even
# numbers), before the shape's width factor.
LINE = {2: "back", 3: "back", 4: "back", 5: "back", 6: "pivot", 7: "mid", 8: "mid",
        9: "front", 10: "front", 11: "front"}
BASE_Y = {2: -7.0, 3: 7.0, 4: -20.0, 5: 20.0, 6: 0.0, 7: -12.0, 8: 12.0,
          9: -21.0, 10: 21.0, 11: 0.0}
# Extra depth within a line (the side backs a little ahead of the centre backs, the side
# forwards a little behind the centre forward).
DEPTH = {2: 0.0, 3: 0.0, 4: 2.0, 5: 2.0, 6: 0.0, 7: 0.0, 8: 0.0, 9: -2.0, 10: -2.0, 11: 0.0}


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


class Shape:
    """A play shape: each line's x follows the ball's x, each player's y follows the ball's y.

    line x = clamp(base + rate * ball x, lo, hi); y = width * base y + shift * ball y.
    """

    def __init__(self, lines, width, shift, goalie_rate=0.04, max_x=MAX_X,
                 keep_from_ball=None, goalie_on_goal_line=False, keep_out_of_their_area=False):
        self.lines = lines              # name -> (base, rate, lo, hi)
        self.width = width              # line name -> width factor
        self.shift = shift              # line name -> share of the ball's y
        self.goalie_rate = goalie_rate
        self.max_x = max_x
        # For the opponents' set plays: the distance kept from the ball.
        self.keep_from_ball = keep_from_ball
        # In an indirect free kick near our goal the goalie may stay on the goal line.
        self.goalie_on_goal_line = goalie_on_goal_line
        self.keep_out_of_their_area = keep_out_of_their_area

    def line_x(self, name, bx):
        base, rate, lo, hi = self.lines[name]
        return clamp(base + rate * bx, lo, hi)

    def positions(self, bx, by):
        pos = {}
        gx = clamp(-50.0 + self.goalie_rate * (bx + PITCH_HALF_LENGTH), -50.0, -46.0)
        gy = clamp(0.12 * by, -5.0, 5.0)
        if self.goalie_on_goal_line:
            gx = -PITCH_HALF_LENGTH + clamp(0.25 * (bx + 36.0), 0.0, 2.5)
        pos[1] = (gx, gy)
        for unum in range(2, 12):
            line = LINE[unum]
            x = self.line_x(line, bx) + DEPTH[unum]
            y = self.width[line] * BASE_Y[unum] + self.shift[line] * by
            pos[unum] = (clamp(x, -MAX_X, self.max_x), clamp(y, -MAX_Y, MAX_Y))
        if self.keep_out_of_their_area:
            for unum in range(2, 12):
                x, y = pos[unum]
                pos[unum] = (min(x, 34.0), y)
        if self.keep_from_ball:
            # Goal-side of the ball, where there is room for it; each line at its own depth, so
            # that players of one y stay apart.
            for unum in range(2, 12):
                behind, deepest = GOAL_SIDE[LINE[unum]]
                x, y = pos[unum]
                pos[unum] = (min(x, max(bx - behind, deepest)), y)
            for unum in range(1, 12):
                if unum == 1 and pos[1][0] <= -PITCH_HALF_LENGTH:
                    continue
                pos[unum] = keep_away(pos[unum], (bx, by), self.keep_from_ball)
        return pos


def inside(p):
    return abs(p[0]) <= MAX_X and abs(p[1]) <= MAX_Y


def keep_away(p, ball, r):
    """Moves p away from the ball so that it keeps at least r from it.

    A radial map round the ball: a player at distance d < 2r goes to r + d / 2 along the same
    direction, farther ones stay. Distances from the ball keep their order, so no two players
    are pushed onto one spot, and the map is continuous in the ball position. The result is
    kept inside the pitch.
    """
    dx = p[0] - ball[0]
    dy = p[1] - ball[1]
    d = math.hypot(dx, dy)
    if d >= 2.0 * r:
        return p
    if d < 1.0e-9:
        dx, dy, d = -1.0, 0.0, 1.0
    k = (r + 0.5 * d) / d
    q = (clamp(ball[0] + dx * k, -MAX_X, MAX_X), clamp(ball[1] + dy * k, -MAX_Y, MAX_Y))
    dy = q[1] - ball[1]
    if math.hypot(q[0] - ball[0], dy) < r and abs(dy) < r:
        # Held back by a touch line: along the line, on the side of the ball it was pushed to.
        along = math.sqrt(r * r - dy * dy)
        behind = ball[0] - along
        if dx < 0.0 and behind >= -MAX_X:
            q = (behind, q[1])
        else:
            q = (min(ball[0] + along, MAX_X), q[1])
    return q


def lattice():
    """Ball positions of the samples, y >= 0 only; the others are their mirrors.

    Columns every 10.5 m from goal line to goal line; even columns hold y = 0, 17, 34 and odd
    columns y = 8.5, 25.5, 34, so the triangles are acute and the triangulation unique.
    """
    points = []
    for i in range(11):
        x = -PITCH_HALF_LENGTH + 10.5 * i
        ys = (0.0, 17.0, 34.0) if i % 2 == 0 else (8.5, 25.5, 34.0)
        for y in ys:
            points.append((x, y))
    return points


def r2(v):
    v = round(v, 2)
    return 0.0 if v == 0.0 else v


def fmt(v):
    text = "%.2f" % r2(v)
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def mirror(pos):
    return {unum: (pos[PARTNER[unum]][0], -pos[PARTNER[unum]][1]) for unum in pos}


def symmetric_samples(shape):
    samples = []
    for bx, by in lattice():
        pos = {u: (r2(p[0]), r2(p[1])) for u, p in shape.positions(bx, by).items()}
        if by == 0.0:
            # Centre players on the axis, each pair exactly mirrored.
            pos = {u: (p[0], 0.0) if PARTNER[u] == u else p for u, p in pos.items()}
            for unum in (3, 5, 8, 10):
                pos[unum] = (pos[PARTNER[unum]][0], -pos[PARTNER[unum]][1])
            samples.append(((bx, 0.0), pos))
        else:
            samples.append(((bx, by), pos))
            samples.append(((bx, -by), mirror(pos)))
    return samples


def write_dt(path, title, shape):
    samples = symmetric_samples(shape)
    with open(path, "w", newline="\n") as f:
        f.write("Formation DelaunayTriangulation 2\n")
        f.write("# %s\n" % title)
        f.write("# Written by scripts/make-formations.py: change the shape there.\n")
        f.write("Begin Roles\n")
        for unum, name, sym in ROLES:
            f.write("%d %s %d\n" % (unum, name, sym))
        f.write("End Roles\n")
        f.write("Begin Samples 2 %d\n" % len(samples))
        for i, (ball, pos) in enumerate(samples):
            f.write("----- %d -----\n" % i)
            f.write("Ball %s %s\n" % (fmt(ball[0]), fmt(ball[1])))
            for unum in range(1, 12):
                f.write("%d %s %s\n" % (unum, fmt(pos[unum][0]), fmt(pos[unum][1])))
        f.write("End Samples\n")
        f.write("End\n")


# Before kick-off and after a goal: all in our half, all outside the centre circle, so the same
# places serve the side that kicks off and the side that does not.
BEFORE_KICK_OFF = {
    1: (-49.0, 0.0),
    2: (-30.0, -7.0),
    3: (-30.0, 7.0),
    4: (-27.0, -20.0),
    5: (-27.0, 20.0),
    6: (-21.0, 0.0),
    7: (-13.0, -10.0),
    8: (-13.0, 10.0),
    9: (-2.0, -21.0),
    10: (-2.0, 21.0),
    11: (-10.5, 0.0),
}


def write_static(path, title, pos):
    with open(path, "w", newline="\n") as f:
        f.write("Formation Static 1\n")
        f.write("# %s\n" % title)
        f.write("# Written by scripts/make-formations.py: change the places there.\n")
        for unum, name, _ in ROLES:
            f.write("%d %s %s %s\n" % (unum, name, fmt(pos[unum][0]), fmt(pos[unum][1])))


def lines(back, pivot, mid, front):
    return {"back": back, "pivot": pivot, "mid": mid, "front": front}


def widths(back, mid, front):
    return {"back": back, "pivot": 1.0, "mid": mid, "front": front}


# Distance kept from the ball in the opponents' set plays: more than the 9.15 m the rules ask,
# so that places interpolated between samples keep the rules' distance too.
KEEP = 11.0
# Per line: how far goal-side of the ball, and the deepest x this pulls a player to.
GOAL_SIDE = {"back": (KEEP + 7.0, -46.0), "pivot": (KEEP + 3.5, -42.5),
             "mid": (KEEP + 3.5, -42.5), "front": (KEEP, -39.0)}

SHAPES = {
    # Neither side has the ball: the block follows it at medium depth.
    "normal-formation.conf": ("play on, ball contested", Shape(
        lines((-18.0, 0.55, -45.0, 12.0), (-10.0, 0.6, -40.0, 20.0),
              (-3.0, 0.6, -34.0, 28.0), (10.0, 0.6, -22.0, 40.0)),
        widths(1.0, 1.0, 1.0),
        {"back": 0.45, "pivot": 0.5, "mid": 0.55, "front": 0.5})),
    # They reach the ball first: deeper, narrower, shorter gaps between the lines.
    "defense-formation.conf": ("play on, opponents reach the ball first", Shape(
        lines((-22.0, 0.5, -46.0, 5.0), (-15.0, 0.55, -41.0, 12.0),
              (-9.0, 0.55, -36.0, 20.0), (2.0, 0.55, -26.0, 32.0)),
        widths(0.8, 0.8, 0.85),
        {"back": 0.5, "pivot": 0.55, "mid": 0.6, "front": 0.55})),
    # We reach the ball first: higher and wider.
    "offense-formation.conf": ("play on, we reach the ball first", Shape(
        lines((-13.0, 0.55, -42.0, 18.0), (-4.0, 0.6, -36.0, 26.0),
              (3.0, 0.6, -30.0, 34.0), (16.0, 0.55, -18.0, 42.0)),
        widths(1.1, 1.15, 1.15),
        {"back": 0.4, "pivot": 0.45, "mid": 0.5, "front": 0.45})),
    # Our goal kick from the goal area: backs wide to receive, the rest spread up the pitch.
    "goal-kick-our.conf": ("our goal kick", Shape(
        lines((-16.0, 0.5, -42.0, 10.0), (-8.0, 0.55, -36.0, 18.0),
              (0.0, 0.6, -26.0, 28.0), (12.0, 0.55, -12.0, 40.0)),
        widths(1.4, 1.15, 1.15),
        {"back": 0.3, "pivot": 0.35, "mid": 0.35, "front": 0.3})),
    # Their goal kick: high press, but nobody in their penalty area.
    "goal-kick-opp.conf": ("their goal kick", Shape(
        lines((-14.0, 0.5, -44.0, 10.0), (-6.0, 0.55, -38.0, 20.0),
              (0.0, 0.6, -32.0, 28.0), (12.0, 0.6, -20.0, 34.0)),
        widths(1.0, 1.0, 1.05),
        {"back": 0.45, "pivot": 0.5, "mid": 0.5, "front": 0.5},
        keep_out_of_their_area=True)),
    # Our goalie holds the ball: the backs open wide, the halves show for the throw.
    "goalie-catch-our.conf": ("our goalie caught the ball", Shape(
        lines((-14.0, 0.45, -40.0, 12.0), (-6.0, 0.5, -32.0, 20.0),
              (2.0, 0.55, -22.0, 30.0), (14.0, 0.5, -8.0, 40.0)),
        widths(1.45, 1.2, 1.15),
        {"back": 0.3, "pivot": 0.35, "mid": 0.4, "front": 0.35})),
    # Their goalie holds the ball: drop back into the defending shape, out of their area.
    "goalie-catch-opp.conf": ("their goalie caught the ball", Shape(
        lines((-20.0, 0.45, -45.0, 5.0), (-12.0, 0.5, -40.0, 14.0),
              (-6.0, 0.5, -34.0, 22.0), (4.0, 0.5, -24.0, 30.0)),
        widths(0.9, 0.9, 0.95),
        {"back": 0.45, "pivot": 0.5, "mid": 0.55, "front": 0.5},
        keep_out_of_their_area=True)),
    # Our kick-in or corner: wide and high, the near side closes in on the ball.
    "kickin-our-formation.conf": ("our kick-in or corner kick", Shape(
        lines((-12.0, 0.55, -40.0, 20.0), (-3.0, 0.6, -34.0, 28.0),
              (4.0, 0.6, -28.0, 36.0), (16.0, 0.55, -16.0, 42.0)),
        widths(1.1, 1.1, 1.0),
        {"back": 0.45, "pivot": 0.5, "mid": 0.6, "front": 0.45})),
    # Their other set plays (free kicks, kick-ins, corners, their kick-off): defend, away from
    # the ball.
    "setplay-opp-formation.conf": ("their free kick, kick-in, corner or kick-off", Shape(
        lines((-22.0, 0.5, -46.0, 5.0), (-15.0, 0.55, -41.0, 12.0),
              (-9.0, 0.55, -36.0, 20.0), (2.0, 0.55, -26.0, 32.0)),
        widths(0.8, 0.8, 0.6),
        {"back": 0.5, "pivot": 0.55, "mid": 0.6, "front": 0.55},
        keep_from_ball=KEEP)),
    # Our other set plays (free kicks, our kick-off): the attacking shape.
    "setplay-our-formation.conf": ("our free kick or kick-off", Shape(
        lines((-14.0, 0.55, -42.0, 16.0), (-5.0, 0.6, -36.0, 24.0),
              (2.0, 0.6, -30.0, 32.0), (14.0, 0.55, -18.0, 42.0)),
        widths(1.05, 1.1, 1.1),
        {"back": 0.4, "pivot": 0.45, "mid": 0.5, "front": 0.45})),
    # Their indirect free kick or our back pass, mostly near our goal: everybody back, away
    # from the ball.
    "indirect-freekick-opp-formation.conf": ("their indirect free kick", Shape(
        lines((-24.0, 0.45, -46.0, 2.0), (-17.0, 0.5, -42.0, 8.0),
              (-11.0, 0.5, -38.0, 16.0), (-2.0, 0.5, -30.0, 26.0)),
        widths(0.75, 0.8, 0.6),
        {"back": 0.5, "pivot": 0.55, "mid": 0.6, "front": 0.45},
        keep_from_ball=KEEP, goalie_on_goal_line=True)),
    # Our indirect free kick, mostly near their goal: forwards and halves ready to shoot from a
    # pass.
    "indirect-freekick-our-formation.conf": ("our indirect free kick", Shape(
        lines((-12.0, 0.55, -40.0, 18.0), (-3.0, 0.6, -34.0, 26.0),
              (4.0, 0.6, -28.0, 36.0), (16.0, 0.55, -16.0, 44.0)),
        widths(1.0, 1.0, 0.9),
        {"back": 0.4, "pivot": 0.45, "mid": 0.5, "front": 0.45})),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "formations")
    os.makedirs(out, exist_ok=True)
    write_static(os.path.join(out, "before-kick-off.conf"),
                 "before kick-off and after a goal", BEFORE_KICK_OFF)
    for name, (title, shape) in sorted(SHAPES.items()):
        write_dt(os.path.join(out, name), title, shape)


if __name__ == "__main__":
    main()
