#!/usr/bin/env python3
# Writes the enemy plane templates assets/Planes/<model>.json from the model descriptions
# (assets/Models/Planes/<model>.json) and the aircraft table (assets/Data/AirplaneSpecs.csv).
#
#   tools/make_plane_templates.py
#
# The templates place their parts (propellers, engines, contrails, the body trigger) where the
# description builds them, in world units, so run this again after changing a description's
# engines, propellers, wing or unitsPerMetre. The class, physics and sound choices are here.
import csv
import json
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DESC = ROOT + '/assets/Models/Planes'
OUT = ROOT + '/assets/Planes'

def strip(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return '\n'.join(re.sub(r'(^|[^:"])//.*$', r'\1', l) for l in text.split('\n'))

# Every trigger is outlined in green in debug runs, to check hits against what is drawn.
OUTLINE = {"type": "DrawCollider"}

def load(name):
    return json.loads(strip(open(f'{DESC}/{name}.json').read()))

rows = {}
with open(ROOT + '/assets/Data/AirplaneSpecs.csv') as f:
    lines = [l for l in f if not l.startswith('#')]
for row in csv.DictReader(lines):
    rows[row['PrefabName']] = row

# Full throttle levels off at this multiple of a row's MaxSpeed (the tests hold planes to it).
TOP_SPEED_MULTIPLE = 3.0
MASS_PER_THRUST = 2.0
MIN_MASS = 10.0

ORDER = ['ME109','FW190','BF110','ME262','JU88','A6M2b','Ju87B1','F1M2','A6M2N','B5N1','HE111','G4M','V1','Ju390','V2',
         'MC202','CR42','SM79','BR20']
COMPONENT = {'Fighter': 'EnemyFighter', 'Bomber': 'EnemyBomber', 'Drone': 'EnemyDrone', 'Static': 'EnemyJu390', 'V2': 'V2'}

def r(v, n=2):
    v = round(v, n)
    return int(v) if v == int(v) else v

def vec(v, s=1.0):
    return [r(v[0]*s), r(v[1]*s), r(v[2]*s)]

def bounds(d):
    # The box round every loft section and surface corner, in metres: the body trigger.
    pts = []
    for l in d.get('lofts', []):
        at = l.get('at', [0,0,0])
        for z,y,hw,hh in l['sections']:
            for sx in ([1,-1] if l.get('mirror') else [1]):
                pts += [(sx*at[0]+hw, at[1]+y+hh, at[2]+z), (sx*at[0]-hw, at[1]+y-hh, at[2]+z)]
    for s in d.get('surfaces', []):
        root = s['root']; span = s['span']; chord = s['chord']; taper = s.get('taper',1)
        sweep = math.tan(math.radians(s.get('sweep',0)))
        panels = s.get('panels') or [[1, s.get('dihedral',0)]]
        x,y = root[0], root[1]; f0 = 0
        for f,dh in panels:
            l = (f-f0)*span; a = math.radians(dh)
            if s.get('vertical'): x += l*math.sin(a); y += l*math.cos(a)
            else: x += l*math.cos(a); y += l*math.sin(a)
            f0 = f
        tz = root[2] - span*sweep
        for sx in ([1,-1] if s.get('mirror', True) else [1]):
            pts += [(sx*root[0], root[1], root[2]), (sx*root[0], root[1], root[2]-chord),
                    (sx*x, y, tz), (sx*x, y, tz-chord*taper)]
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    return lo, hi

def wing_tip_trailing_edge(s):
    # Where the wingtip's trailing edge is, in metres (one side, +x), as the mesh builds it.
    root = s['root']; span = s['span']
    panels = s.get('panels') or [[1, s.get('dihedral', 0)]]
    x, y, f0 = root[0], root[1], 0
    for f, dh in panels:
        a = math.radians(dh); x += (f - f0) * span * math.cos(a); y += (f - f0) * span * math.sin(a); f0 = f
    z = root[2] - span * math.tan(math.radians(s.get('sweep', 0))) - s['chord'] * s.get('taper', 1)
    return [x, y, z]

def expand(items):
    out = []
    for it in items:
        out.append((it, 1))
        if it.get('mirror'): out.append((it, -1))
    return out

def names(base, items):
    ex = expand(items)
    if len(ex) == 1: return [(ex[0][0], 1, base)]
    # The one on the centre line is "_C"; mirrored pairs "_L"/"_R", numbered from the fuselage out.
    pairs = sorted([it for it in items if it.get('mirror')], key=lambda it: abs(it['at'][0]))
    res = []
    for it, sx in ex:
        if not it.get('mirror'):
            res.append((it, sx, base + '_C')); continue
        suffix = '' if len(pairs) == 1 else str(pairs.index(it) + 1)
        res.append((it, sx, f"{base}_{'R' if sx > 0 else 'L'}{suffix}"))
    return res

def audio(name, clip, loop, volume=1.0):
    return {"name": name, "components": [{"type": "AudioSource", "clip": "Sounds/" + clip, "loop": loop,
            "playOnAwake": False, "volume": volume, "spatialBlend": 1, "minDistance": 300, "maxDistance": 6000,
            "rolloffMode": "Linear", "spread": 180}]}

def mesh(part_path, material, extra=None):
    c = [{"type": "MeshFilter", "mesh": part_path}, {"type": "MeshRenderer", "materials": [material]}]
    return c + (extra or [])

HEADER = {
 'Fighter': 'an enemy fighter (EnemyFighter)', 'Bomber': 'an enemy bomber (EnemyBomber)',
 'Drone': 'the flying bomb (EnemyDrone)', 'Static': 'the giant static target (EnemyJu390)', 'V2': 'the special target (V2)'}

def dump(v, indent=0):
    # Small values on one line, the object tree indented.
    flat = json.dumps(v, separators=(', ', ': '))
    if len(flat) + indent <= 110 or not isinstance(v, (dict, list)):
        return flat
    pad = '  ' * (indent + 1)
    if isinstance(v, dict):
        items = [pad + json.dumps(k) + ': ' + dump(x, indent + 1) for k, x in v.items()]
        return '{\n' + ',\n'.join(items) + '\n' + '  ' * indent + '}'
    items = [pad + dump(x, indent + 1) for x in v]
    return '[\n' + ',\n'.join(items) + '\n' + '  ' * indent + ']'

for name in ORDER:
    d = load(name)
    row = rows[name]
    cls = row['Class']
    upm = d.get('unitsPerMetre', 8)
    model = 'Models/Planes/' + name
    # The giant target's hull covers its fuselage only: the rounds that go for the engine
    # nacelles must reach the parts' own triggers, since a round stops at the first it touches.
    lo, hi = bounds(d)
    size = [(hi[i]-lo[i])*upm for i in range(3)]
    if cls == 'Static':
        lo, hi = bounds({'lofts': [l for l in d['lofts'] if l['name'] in ('Fuselage', 'Nose', 'Canopy')]})
    hull_centre = [(lo[i]+hi[i])/2*upm for i in range(3)]
    hull_size = [(hi[i]-lo[i])*upm for i in range(3)]
    power = float(row['EnginePower']); maxSpeed = float(row['MaxSpeed'])
    # The mass sets how far a one-off kick moves the plane: the kill's kick-up (25,000 to 50,000
    # for one step) lifts a plane of 10 to 50 by a few units, where a mass of 1 threw it hundreds.
    # It follows the thrust the engines give at top speed (power / speed), so the big twins and
    # the bombers are the heavy ones.
    mass = r(max(MIN_MASS, MASS_PER_THRUST * power / maxSpeed), 1)
    # Drag at which full throttle (engine force = power x throttle) levels off at
    # TOP_SPEED_MULTIPLE times the top speed: attack runs and the climb-out after passing stay near
    # the table's speed. The approach holds the top speed (over it the approach control drops to
    # 0.1) until the throttle schedule falls below it, so planes slow as they close in.
    drag = power / (TOP_SPEED_MULTIPLE * mass * maxSpeed) if cls not in ('Static', 'V2') else 0.0
    comp = {"type": COMPONENT[cls], "m_prefabName": name,
            "m_attackPlayer": cls not in ('Static', 'V2'),
            "m_physicsDriven": cls not in ('Static', 'V2'),
            "m_verticalThrust": 1.0,
            "m_engineSmoke": cls not in ('V2',),
            "m_farScale": 0.1 if cls in ('Bomber', 'Static') else 0.25,
            "m_engineFadeTime": 5.0,
            "m_passTime": float(row['PassTime'])}
    children = [{"name": "Body", "components": mesh(model + "/Body", "Materials/Planes/PlaneBody")}]
    if cls == 'Drone':
        comp["m_pulseJet"] = "PulseJet"
    if cls == 'Static':
        comp.update({"m_startPos": [0, 900, 5200], "m_endPos": [0, 320, 1500], "m_spawnTime": 20.0,
                     "m_sound": "EngineSound", "m_type": "Ju390",
                     "m_perLevelRocketFreqOffset": -0.1, "m_minRocketFreqMultiplier": 0.5})
    if cls == 'V2':
        comp = {"type": "V2", "m_prefabName": name, "m_attackPlayer": False, "m_physicsDriven": False,
                "m_verticalThrust": 1.0, "m_engineSmoke": False, "m_farScale": 0.25, "m_engineFadeTime": 5.0,
                "m_passTime": float(row['PassTime']),
                "m_startSpeed": 200, "m_acceleration": 20, "m_spinRate": 15, "m_fallBackRate": 1,
                "m_soundFadeInTime": 3}
        # The rocket's model turns in "Spin" about its long axis.
        children = [{"name": "Spin", "children": [
            {"name": "Body", "components": mesh(model + "/Body", "Materials/Planes/PlaneBody")},
            {"name": "Exhaust", "transform": {"position": [0, 0, r(-7.3*upm)], "scale": [2.6, 2.6, 2.2]},
             "components": mesh(model + "/Flame", "Materials/Planes/Flame")}]},
            {"name": "EngineSound", "components": audio("EngineSound", "SteamLoop", True)["components"]}]
    props = names('Propeller', d.get('propellers', []))
    for it, sx, pname in props:
        at = [sx*it['at'][0], it['at'][1], it['at'][2]]
        children.append({"name": pname, "transform": {"position": vec(at, upm), "rotation": [90, 0, 0]},
            "components": mesh(model + "/Disc", "Materials/Planes/PropDisc",
                [{"type": "Propellor", "m_blades": pname + "/Blades", "m_maxRotationRate": 1440,
                  "m_minRotationRate": 0, "m_transitionTime": 5}]),
            "children": [{"name": "Blades", "components": mesh(model + "/Blades", "Materials/Planes/PropBlades")}]})
    engines = names('Engine', d.get('engines', []))
    clip = 'PulseJetLoop' if cls == 'Drone' else 'EngineLoop'
    for it, sx, ename in engines:
        at = [sx*it['at'][0], it['at'][1], it['at'][2]]
        comps = [{"type": "Engine", "m_sound": ename + "/Sound", "m_soundDamaged": ename + "/SoundDamaged",
                  "m_soundFlyby": ename + "/SoundFlyby", "m_HitPoints": 10}]
        if cls == 'Drone':
            comps[0]["m_pulseJet"] = "PulseJet"
        if cls != 'Static':
            comps.append({"type": "SphereCollider", "isTrigger": True, "radius": r(it.get('radius', 1)*upm)})
            comps.append(OUTLINE)
        children.append({"name": ename, "layer": "Enemy", "transform": {"position": vec(at, upm)},
            "components": comps,
            "children": [audio("Sound", clip, True, 0.8 if len(engines) > 1 else 1.0),
                         audio("SoundDamaged", "EngineDamagedLoop", True),
                         audio("SoundFlyby", "EngineFlyby", False)]})
    if cls == 'Drone':
        tube = next(l for l in d['lofts'] if l['name'] == 'PulseJetTube')
        end = [0, tube['at'][1], tube['at'][2] + min(s[0] for s in tube['sections'])]
        children.append({"name": "PulseJet", "transform": {"position": vec(end, upm)},
            "components": [{"type": "PulseJet", "m_flameJet": "PulseJet/FlameJet", "m_flamePuffFront": "PulseJet/FlamePuffFront"}],
            "children": [
              {"name": "FlameJet", "components": mesh(model + "/Flame", "Materials/Planes/Flame")},
              {"name": "FlamePuffFront", "transform": {"scale": [1.6, 1.6, 0.35]},
               "components": mesh(model + "/Flame", "Materials/Planes/Flame")}]})
    if cls == 'Static':
        # Each engine nacelle is a part to shoot away; its propeller winds down with it.
        for it, sx, pname in props:
            at = [sx*it['at'][0], it['at'][1], it['at'][2] - 2.5]
            part = pname.replace('Propeller', 'Nacelle')
            # The nacelle is drawn by the part (Models/Planes/Ju390Nacelle<n>) so that its
            # DeathEffect can swap it for the burnt stub, throw two pieces of cowling off to fall
            # and shrink away, and set the stub burning and smoking.
            n = pname[-1] if pname[-1].isdigit() else '1'
            debris = []
            for j, (dx, dy, dz, sc) in enumerate([(0.6, 0.5, 1.2, [7, 2.5, 9]), (-0.5, -0.4, -1.5, [5, 3.5, 6])]):
                debris.append({"name": f"Debris{j+1}", "transform": {"position": vec([sx*dx, dy, dz], upm),
                                "rotation": [15*(j+1), 30*sx, 40*sx*(1 if j else -1)], "scale": sc},
                    "components": mesh("Builtin/Cube", "FX/Materials/Debris",
                        [{"type": "Rigidbody", "mass": 1.5, "drag": 0.3, "angularDrag": 0.5}])})
            fire = {"name": "Fire", "transform": {"position": vec([0, 0.2, 0.4], upm)}, "components": [{
                "type": "ParticleSystem", "materials": ["FX/Materials/FireGlow"],
                "main": {"duration": 1, "looping": True, "startLifetime": [0.2, 0.4], "startSpeed": [8, 24],
                         "startSize": [10, 18], "startRotation": [0, 360], "startColor": "#fff4c0ff",
                         "startColor2": "#ffb050ff",
                         "sizeOverLifetimeKeys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.3}],
                         "colorOverLifetimeKeys": [{"time": 0, "color": "#ffffffff"},
                                                   {"time": 0.5, "color": "#ff9030ff"},
                                                   {"time": 1, "color": "#a0200000"}]},
                "emission": {"rateOverTime": 50, "bursts": []}, "shape": {"shape": "Sphere", "radius": 6},
                "sortingOrder": 2}]}
            smoke = {"name": "Smoke", "transform": {"position": vec([0, 0.6, -0.5], upm)}, "components": [{
                "type": "ParticleSystem", "materials": ["FX/Materials/Smoke"],
                "main": {"duration": 1, "looping": True, "startLifetime": [2.0, 3.0], "startSpeed": [10, 30],
                         "startSize": [20, 36], "startRotation": [0, 360], "angularVelocity": [-20, 20],
                         "drag": 0.5, "gravityModifier": -0.4, "startColor": "#1e1c1aff",
                         "startColor2": "#4a4640ff",
                         "sizeOverLifetimeKeys": [{"time": 0, "value": 0.5}, {"time": 1, "value": 2.5}],
                         "colorOverLifetimeKeys": [{"time": 0, "color": "#ffffff00"},
                                                   {"time": 0.1, "color": "#ffffffc0"},
                                                   {"time": 1, "color": "#ffffff00"}]},
                "emission": {"rateOverTime": 8, "bursts": []}, "shape": {"shape": "Sphere", "radius": 5},
                "sortingOrder": 1}]}
            children.append({"name": part, "layer": "Enemy", "transform": {"position": vec(at, upm)},
                "components": [{"type": "TargetComponent", "m_HitPoints": 40, "m_HPincreasePerWave": 10,
                                "m_maxHitPoints": 80, "m_destructElements": [pname]},
                               {"type": "SphereCollider", "isTrigger": True, "radius": r(2.2*upm)}, OUTLINE,
                               {"type": "DeathEffect", "m_hideOnDeath": [part + "/Intact"],
                                "m_showOnDeath": [part + "/Wreck"] + [part + "/" + d["name"] for d in debris],
                                "m_dissolve": [part + "/" + d["name"] for d in debris],
                                "m_playParticles": [part + "/Fire", part + "/Smoke"],
                                "m_dissolveTime": 8, "m_dissolveDelay": 5}],
                "children": [{"name": "Intact", "components": mesh(f"Models/Planes/{name}Nacelle{n}/Body",
                                                                   "Materials/Planes/PlaneBody")},
                             {"name": "Wreck", "components": mesh(f"Models/Planes/{name}NacelleWreck/Body",
                                                                  "Materials/Planes/PlaneBody")}]
                            + debris + [fire, smoke]})
        for i, (x, delay) in enumerate([(-7.0, 3.0), (7.0, 5.0), (-12.0, 7.0), (12.0, 9.0)]):
            children.append({"name": f"RocketLauncher{i+1}", "transform": {"position": vec([x, -1.4, 2.0], upm)},
                "components": [{"type": "RocketLauncher", "m_launchDelay": delay, "m_launchFreq": 8.0}]})
        children.append({"name": "EngineSound", "components": audio("EngineSound", "EngineLoop", True)["components"]})
    # Contrails stream from the wingtips (or the tail of the rocket types).
    wing = next((s for s in d.get('surfaces', []) if s['name'] in ('Wing', 'UpperWing')), None)
    if wing and cls != 'V2':
        tip = wing_tip_trailing_edge(wing)
        for side, sx in (('L', -1), ('R', 1)):
            children.append({"name": "Contrail_" + side, "transform": {"position": vec([sx*tip[0], tip[1], tip[2]], upm)},
                             "components": [{"type": "Contrail", "m_width": r(max(6, 0.12*size[0]))}]})
    # The aim-assist marker: "Target" is moved ahead of the plane; "Poster/Marker" shows it, a
    # ring smaller than a fighter's fuselage is long, turned to face the gunner.
    children.append({"name": "AimAssist", "components": [{"type": "AimAssist"}], "children": [
        {"name": "Target", "children": [{"name": "Poster", "components": [{"type": "PosterToCamera"}], "children": [
            {"name": "Marker", "transform": {"scale": [30, 30, 30]},
             "components": mesh("Builtin/Quad", "Materials/Planes/AimMarker")}]}]}]})
    root = {"name": name, "layer": "Enemy",
            "components": [comp,
                           {"type": "Rigidbody", "mass": mass, "drag": r(drag, 3), "angularDrag": 0.2,
                            "useGravity": False, "isKinematic": cls in ('Static',)},
                           {"type": "BoxCollider", "isTrigger": True, "center": [r(c) for c in hull_centre],
                            "size": [r(s) for s in hull_size]}, OUTLINE],
            "children": children}
    text = dump({"root": root})
    head = (f"// {row['Name']}: {HEADER[cls]}, loaded as \"Planes/{name}\". Written by\n"
            f"// tools/make_plane_templates.py from {model}.json (the model and where its parts sit) and\n"
            f"// Data/AirplaneSpecs (the mass and drag); change those and run the tool rather than editing here.\n")
    open(f'{OUT}/{name}.json', 'w').write(head + text + '\n')
    print(f"Planes/{name}: {cls}, {len(props)} propellers, {len(engines)} engines")
