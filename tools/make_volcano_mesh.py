#!/usr/bin/env python3
# Writes assets/Templates/Scenery/Props/VolcanoMesh.json, World07's volcano: a concave cone with a
# broken crater rim, a sunken crater floor and ridges running down its flanks, one unit high and
# about 3.4 across (the world scales it), coloured by height and by the ridges.
#
#   tools/make_volcano_mesh.py
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = ROOT + '/assets/Templates/Scenery/Props/VolcanoMesh.json'

SEGMENTS = 56          # around
BASE, RIM, FLOOR = 1.7, 0.26, 0.11   # radii: the foot, the crater's rim, its floor
RINGS = 14             # from the rim down to the foot

def rim_height(a):
    # The summit is broken: one side of the rim stands lower.
    return 1.0 - 0.07 * (0.5 + 0.5 * math.sin(a + 2.2)) - 0.02 * math.sin(5 * a)

def ridge(a):
    # Ridges and gullies of uneven spacing and depth: a few waves of unrelated periods, so the
    # flanks do not read as pleats.
    w = (0.55 * math.sin(11 * a + 0.6 * math.sin(2 * a)) + 0.3 * math.sin(17 * a + 1.3)
         + 0.25 * math.sin(6 * a + 2.1) + 0.15 * math.sin(29 * a + 0.4))
    return min(max(0.5 + 0.6 * w, 0.0), 1.0)

def flank(a, t):
    # t 0 at the rim, 1 at the foot: a concave profile, the ridges strongest mid-way down.
    r = RIM + (BASE - RIM) * t * (1.0 + 0.05 * math.sin(4 * a + 0.7))
    h = rim_height(a) * (1.0 - t) ** 1.7
    h -= 0.06 * math.sin(math.pi * t) * (1.0 - ridge(a))
    r += 0.05 * math.sin(math.pi * t) * (ridge(a) - 0.5)
    return r, max(h, 0.0)

verts, cols, tris = [], [], []
grid = []  # rings from the crater floor's centre out to the foot

def colour(h, t, a, inside):
    if inside:
        return '#3b3430'
    ash = (0x5a, 0x52, 0x4c)
    rock = (0x6e, 0x64, 0x58)
    scrub = (0x5a, 0x5c, 0x3c)
    green = (0x4e, 0x54, 0x30)
    k = min(max((t - 0.25) / 0.55, 0.0), 1.0)
    base = tuple(int(rock[i] + (scrub[i] - rock[i]) * k) for i in range(3))
    if t < 0.2:
        a_ = 1.0 - t / 0.2  # the ash-dark summit
        base = tuple(int(base[i] + (ash[i] - base[i]) * a_) for i in range(3))
    if t > 0.8:
        g = (t - 0.8) / 0.2
        base = tuple(int(base[i] + (green[i] - base[i]) * g) for i in range(3))
    shade = 0.93 + 0.07 * ridge(a)
    return '#%02x%02x%02x' % tuple(int(c * shade) for c in base)

angles = [2 * math.pi * s / SEGMENTS for s in range(SEGMENTS)]
# The crater: floor centre, floor ring, inner wall up to the rim.
centre = len(verts)
verts.append([0.0, 0.84, 0.0]); cols.append('#3b3430')
floor = []
for a in angles:
    floor.append(len(verts)); verts.append([FLOOR * math.cos(a), 0.86, FLOOR * math.sin(a)]); cols.append('#3b3430')
rings = [floor]
for i in range(RINGS + 1):
    t = i / RINGS
    ring = []
    for a in angles:
        r, h = flank(a, t)
        ring.append(len(verts)); verts.append([r * math.cos(a), h, r * math.sin(a)])
        cols.append(colour(h, t, a, False))
    rings.append(ring)

def tri(a, b, c, crater=False):
    # Front faces outward/up: cross(b - a, c - a) points away from the axis or up (in the crater,
    # up: its wall faces the sky and the axis).
    pa, pb, pc = verts[a], verts[b], verts[c]
    u = [pb[k] - pa[k] for k in range(3)]
    v = [pc[k] - pa[k] for k in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    mid = [(pa[k] + pb[k] + pc[k]) / 3 for k in range(3)]
    out = n[1] if crater else n[0] * mid[0] + n[2] * mid[2] + n[1] * 0.2
    tris.extend([a, b, c] if out >= 0 else [a, c, b])

for s in range(SEGMENTS):
    n = (s + 1) % SEGMENTS
    tri(centre, floor[s], floor[n], True)
for k in range(len(rings) - 1):
    inner, outer = rings[k], rings[k + 1]
    for s in range(SEGMENTS):
        n = (s + 1) % SEGMENTS
        tri(inner[s], outer[s], outer[n], k == 0)
        tri(inner[s], outer[n], inner[n], k == 0)

def r3(v):
    return [round(x, 3) for x in v]

with open(OUT, 'w') as f:
    f.write('// Vesuvius: a concave cone with a broken crater rim, a sunken crater and ridges down its flanks, one unit\n'
            '// high and about 3.4 across (vertex colours). Written by tools/make_volcano_mesh.py; run it rather than edit.\n')
    f.write(json.dumps({"vertices": [r3(v) for v in verts], "colors": cols, "triangles": tris, "flatShading": True},
                       separators=(',', ':')))
    f.write('\n')
print(f"VolcanoMesh: {len(verts)} vertices, {len(tris) // 3} triangles")
