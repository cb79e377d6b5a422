"""What the screen generators (tools/ui/make_controls_screens.py, tools/economy/make_bond_screens.py)
build their templates from: the fonts and paper the screens share, and the JSON nodes and
components of a screen (rect transforms, labels, images, the opening animator) written the way the
template loader reads them. Keep the output of every generator byte for byte the same when changing
a helper here: the JSON they write is what ships."""
import json
import os

FONT = 'Fonts/Komika Axis SDF'
DROP = 'Fonts/Komika Axis SDF Drop'
TITLE_FONT = 'Fonts/Armalite Rifle Pro SDF'
PAPER = '#efe3c4'
OLIVE = '#6f8038'
# The tints of every button, list and switch.
COLORS = {'normalColor': '#d6d6d6', 'highlightedColor': '#ffffff', 'pressedColor': '#a4a4a4',
          'selectedColor': '#ffffff', 'disabledColor': '#8a8a8a80', 'fadeDuration': 0.08}


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), size=(0, 0), pos=(0, 0)):
    amax = amax or amin
    return {'type': 'RectTransform', 'anchorMin': list(amin), 'anchorMax': list(amax), 'pivot': list(pivot),
            'sizeDelta': list(size), 'anchoredPosition': list(pos)}


def fill():
    return rect((0, 0), (1, 1))


def node(name, components, children=None, active=True):
    n = {'name': name, 'components': components}
    if children:
        n['children'] = children
    if not active:
        n['active'] = False
    return n


# The ink differs between the screens, so each generator passes its own.
def label(name, r, text, size, color, align='MiddleCenter', term=None, font=FONT, material=None):
    t = {'type': 'Text', 'text': text, 'font': font, 'fontSize': size, 'color': color, 'alignment': align,
         'raycastTarget': False}
    if material:
        t['fontMaterial'] = material
    comps = [r, t]
    if term:
        comps.append({'type': 'Localize', 'term': term})
    return node(name, comps)


def image(name, r, color='#ffffff', sprite=None, sliced=False, raycast=False, children=None, active=True,
          extra=None):
    i = {'type': 'Image', 'color': color}
    if sprite:
        i['sprite'] = sprite
    if sliced:
        i['imageType'] = 'Sliced'
    if not raycast:
        i['raycastTarget'] = False
    return node(name, [r, i] + (extra or []), children, active)


# Opens a screen by scaling `panel` up from 92 % over 0.15 s, in real time so a paused game opens
# it too; closing is immediate.
def animator(panel='Panel'):
    return {'type': 'Animator', 'defaultState': 'Closed', 'realTime': True, 'parameters': [{'name': 'Open'}],
            'states': [{'name': 'Closed', 'clip': 'Closed'}, {'name': 'Open', 'clip': 'Opening'}],
            'transitions': [{'from': 'Closed', 'to': 'Open', 'parameter': 'Open', 'value': True, 'duration': 0},
                            {'from': 'Open', 'to': 'Closed', 'parameter': 'Open', 'value': False, 'duration': 0}],
            'clips': [{'name': 'Opening', 'wrapMode': 'Once', 'length': 0.15,
                       'tracks': [{'path': panel, 'property': 'Scale', 'interpolation': 'Smooth',
                                   'keys': [[0, 0.92, 0.92, 1], [0.15, 1, 1, 1]]}]},
                      {'name': 'Closed', 'wrapMode': 'Once', 'length': 0.01,
                       'tracks': [{'path': panel, 'property': 'Scale', 'keys': [[0, 1, 1, 1]]}]}]}


# Writes `template` to assets/Templates/UI/`filename` under the comment lines that say what it is
# and which generator wrote it.
def write(filename, comment, template):
    root = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'Templates', 'UI')
    with open(os.path.join(root, filename), 'w') as out:
        for line in comment:
            out.write('// ' + line + '\n')
        json.dump(template, out, indent=1, ensure_ascii=False)
        out.write('\n')
