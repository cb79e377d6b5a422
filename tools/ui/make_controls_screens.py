#!/usr/bin/env python3
"""Writes the controls screen's and the gyroscope calibration screen's templates
(assets/Templates/UI/Menu_Controls.json and Menu_GyroCalibration.json). Run it after changing a
layout; the JSON it writes is what ships.

The controls screen is one paper sheet whose rows stack in a vertical layout, so the rows the
current input mode hides (MenuControls.Init) close up instead of leaving holes."""
import screen_json
from screen_json import COLORS, DROP, FONT, OLIVE, PAPER, TITLE_FONT, animator, fill, image, node, rect, write

TITLE_DROP = 'Fonts/Armalite Rifle Pro SDF Drop'
INK = '#2b2a24'
LIGHT = '#f6eed8'
BANNER = '#56652d'
NAVY = '#30435e'
TAN = '#e2d2a8'
TRACK = '#b9ab86'
ROW = 84          # height of a list, button or switch row (canvas units; the canvas is 1080 tall)
SHEET = 'Panel/Content/'


def row(height):
    return [{'type': 'RectTransform'}, {'type': 'LayoutElement', 'preferredHeight': height, 'minHeight': height}]


# Labels in this ink unless told otherwise.
def label(name, r, text, size, color=INK, *rest, **kw):
    return screen_json.label(name, r, text, size, color, *rest, **kw)


def calls(*methods):
    return [{'target': '.', 'method': m} for m in methods]


def button(name, path, methods, text, term=None, color=OLIVE, components=None):
    return node(name, (components or row(ROW)) + [
        {'type': 'Image', 'color': color, 'sprite': 'UI/Builtin/RoundedBox', 'imageType': 'Sliced'},
        {'type': 'Button', 'targetGraphic': path, 'colors': COLORS, 'onClick': calls(*methods, 'Menu.ButtonClick')}],
        [label('Text', fill(), text, 40, LIGHT, term=term, material=DROP)])


def dropdown(name, method, text):
    path = SHEET + name
    return node(name, row(ROW) + [
        {'type': 'Image', 'color': TAN, 'sprite': 'UI/Builtin/RoundedBox', 'imageType': 'Sliced'},
        {'type': 'Dropdown', 'targetGraphic': path, 'colors': COLORS, 'captionText': path + '/Label',
         'itemHeight': 64, 'listMaxHeight': 420, 'listSprite': 'UI/Builtin/RoundedBox', 'listColor': LIGHT,
         'itemColor': '#f6eed800', 'itemHighlightColor': TAN, 'itemCheckedColor': '#e9dcb8',
         'itemTextColor': INK, 'itemFontSize': 34,
         'onValueChanged': calls(method, 'Menu.ButtonClick')}], [
        label('Label', rect((0, 0), (1, 1), size=(-120, 0), pos=(-40, 0)), text, 36, INK, 'MiddleLeft'),
        image('Arrow', rect((1, 0.5), pivot=(1, 0.5), size=(40, 40), pos=(-28, 0)), NAVY, 'UI/Builtin/ArrowDown'),
    ])


def switch(name, method, text, term):
    path = SHEET + name
    return node(name, row(ROW) + [
        {'type': 'Toggle', 'targetGraphic': path + '/Box', 'graphic': path + '/Box/Checkmark', 'colors': COLORS,
         'isOn': False, 'onValueChanged': calls(method, 'Menu.CheckboxClick')}], [
        image('Box', rect((0, 0.5), pivot=(0, 0.5), size=(64, 64), pos=(0, 0)), TRACK, 'UI/Builtin/RoundedBox',
              sliced=True, raycast=True, children=[
                  image('Checkmark', rect(size=(48, 48)), OLIVE, 'UI/Builtin/Checkmark'),
              ]),
        label('Label', rect((0, 0), (1, 1), pivot=(0, 0.5), size=(-96, 0), pos=(96, 0)), text, 36, INK,
              'MiddleLeft', term=term),
    ])


def sensitivity():
    # The row is what the mode rules hide; the slider sits on a child of its own so a press on
    # the caption does not move it.
    path = SHEET + 'sld_Sensitivity/Slider'
    slider = node('Slider', [rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), size=(-540, 64), pos=(350, 0)),
                             {'type': 'Slider', 'fillRect': path + '/Fill Area/Fill',
                              'handleRect': path + '/Handle Slide Area/Handle', 'direction': 'LeftToRight',
                              'minValue': 0.25, 'maxValue': 4, 'wholeNumbers': False, 'value': 1,
                              'targetGraphic': path + '/Handle Slide Area/Handle', 'colors': COLORS,
                              'onValueChanged': calls('MenuControls.SetSensitivity')}], [
        image('Background', rect((0, 0.3), (1, 0.7)), TRACK, 'UI/Builtin/RoundedBox', sliced=True, raycast=True),
        node('Fill Area', [rect((0, 0.3), (1, 0.7), size=(-28, 0))], [
            image('Fill', rect((0, 0), (0, 1), size=(28, 0)), OLIVE, 'UI/Builtin/RoundedBox', sliced=True),
        ]),
        node('Handle Slide Area', [rect((0, 0), (1, 1), size=(-56, 0))], [
            image('Handle', rect((0, 0), (0, 1), size=(56, 0)), NAVY, 'UI/Builtin/Knob', raycast=True),
        ]),
    ])
    return node('sld_Sensitivity', row(100), [
        label('Label', rect((0, 0), (0, 1), pivot=(0, 0.5), size=(330, 0)), 'Sensitivity', 36, INK, 'MiddleLeft',
              term='SettingsMenu/Sensitivity'),
        slider,
        image('ValueBox', rect((1, 0.5), pivot=(1, 0.5), size=(160, 64)), NAVY, 'UI/Builtin/RoundedBox', sliced=True,
              children=[label('Value', fill(), '1.00', 38, LIGHT, material=DROP)]),
    ])


def banner(title, term):
    return node('Banner', [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-48, 116), pos=(0, -24)),
                           {'type': 'Image', 'color': BANNER, 'sprite': 'UI/Builtin/RoundedBox', 'imageType': 'Sliced',
                            'raycastTarget': False},
                           {'type': 'LayoutElement', 'ignoreLayout': True}], [
        label('Title', rect((0, 0), (1, 1), pos=(0, 2)), title, 66, LIGHT, term=term, font=TITLE_FONT,
              material=TITLE_DROP),
        image('Rule', rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-40, 4), pos=(0, 12)), '#d4e09a'),
    ])


# --- The controls screen ---------------------------------------------------------------------------
content = node('Content', [
    rect(size=(1040, 0)),
    {'type': 'Image', 'color': PAPER, 'sprite': 'UI/Builtin/Paper', 'imageType': 'Sliced'},
    {'type': 'VerticalLayoutGroup', 'padding': {'left': 64, 'right': 64, 'top': 164, 'bottom': 44}, 'spacing': 16,
     'childForceExpandHeight': False, 'childControlHeight': True, 'childAlignment': 'UpperCenter'},
    {'type': 'ContentSizeFitter', 'verticalFit': 'PreferredSize'}], [
    banner('CONTROLS', 'SettingsMenu/Controls'),
    # The lists' captions and the mouse button's caption are filled by the code.
    dropdown('ddl_InputMode', 'MenuControls.SelectInputMode', ''),
    sensitivity(),
    button('btn_MouseButton', SHEET + 'btn_MouseButton', ['MenuControls.SetMouseButton'], ''),
    switch('chk_invertHor', 'MenuControls.InvertHor', 'Invert horizontal', 'SettingsMenu/InvertHor'),
    switch('chk_invertVer', 'MenuControls.InvertVer', 'Invert vertical', 'SettingsMenu/InvertVer'),
    dropdown('ddl_fireButtons', 'MenuControls.SetFireButtons', ''),
    dropdown('ddl_powerupButtons', 'MenuControls.SetPowerupButtonLoc', ''),
    button('btn_GyroCalibration', SHEET + 'btn_GyroCalibration', ['MenuControls.GyroCalibration'],
           'Calibrate gyroscope', 'SettingsMenu/CalibrateGyro'),
    button('Button_Back', SHEET + 'Button_Back', ['Menu.Back'], 'Back', 'SettingsMenu/Back', NAVY),
])
controls = {'root': node('Menu_Controls', [
    fill(), {'type': 'CanvasGroup', 'alpha': 0, 'interactable': False, 'blocksRaycasts': False},
    {'type': 'MenuControls', 'm_type': 'Controls', 'm_firstSelected': SHEET + 'ddl_InputMode'}, animator()], [
    image('Backdrop', fill(), '#141c2ab0', raycast=True),
    node('Panel', [rect(size=(1040, 1000))], [content]),
])}
write('Menu_Controls.json',
      ['The controls screen (screen Controls): input mode, sensitivity, what the mouse button does, the',
       'invert switches, the fire-button and power-up layouts and the way to the gyroscope calibration;',
       'the code hides the rows that do not apply to the input mode. Written by',
       'tools/ui/make_controls_screens.py.'],
      controls)

# --- The gyroscope calibration screen --------------------------------------------------------------
# A phone held in landscape swings about (roll and yaw, drawn as a turn and a squeeze), comes to
# rest level, and a tick shows it is centred; then it starts again.
phone = node('GyroCalibrationMesh', [
    rect(size=(380, 200)),
    {'type': 'Animation', 'defaultClip': 'HoldLevel', 'playAutomatically': False, 'clips': [{
        'name': 'HoldLevel', 'wrapMode': 'Loop', 'length': 4,
        'tracks': [
            {'path': 'Phone', 'property': 'Rotation', 'interpolation': 'Smooth',
             'keys': [[0, 0, 0, 0], [0.6, 0, 0, -16], [1.3, 0, 0, 12], [1.9, 0, 0, -5], [2.4, 0, 0, 0], [4, 0, 0, 0]]},
            {'path': 'Phone', 'property': 'Scale', 'interpolation': 'Smooth',
             'keys': [[0, 1, 1, 1], [0.8, 0.82, 1, 1], [1.5, 0.9, 1, 1], [2.4, 1, 1, 1], [4, 1, 1, 1]]},
            {'path': 'Phone', 'property': 'Position', 'interpolation': 'Smooth',
             'keys': [[0, 0, 0, 0], [0.7, 0, 18, 0], [1.4, 0, -14, 0], [2.4, 0, 0, 0], [4, 0, 0, 0]]},
            {'path': 'Tick', 'property': 'Scale', 'interpolation': 'Linear',
             'keys': [[0, 0, 0, 1], [2.5, 0, 0, 1], [2.7, 1.2, 1.2, 1], [2.8, 1, 1, 1], [3.8, 1, 1, 1], [3.9, 0, 0, 1]]},
        ]}]}], [
    image('Phone', rect(size=(380, 200)), NAVY, 'UI/Builtin/RoundedBox', sliced=True, children=[
        image('Screen', rect(size=(300, 160)), '#9dbad0', 'UI/Builtin/RoundedBox', sliced=True, children=[
            image('Sea', rect((0, 0), (1, 0.45), pivot=(0.5, 0)), '#4f7890', 'UI/Builtin/RoundedBox', sliced=True),
            image('SightH', rect(size=(70, 6)), LIGHT),
            image('SightV', rect(size=(6, 70)), LIGHT),
        ]),
        image('Button', rect((1, 0.5), pivot=(1, 0.5), size=(18, 18), pos=(-14, 0)), '#8a97a8', 'UI/Builtin/Knob'),
    ]),
    image('Tick', rect((1, 1), pivot=(0.5, 0.5), size=(96, 96), pos=(10, 10)), OLIVE, 'UI/Builtin/Checkmark'),
])
calib_content = node('Content', [
    rect(size=(1040, 0)),
    {'type': 'Image', 'color': PAPER, 'sprite': 'UI/Builtin/Paper', 'imageType': 'Sliced'},
    {'type': 'VerticalLayoutGroup', 'padding': {'left': 64, 'right': 64, 'top': 164, 'bottom': 44}, 'spacing': 20,
     'childForceExpandHeight': False, 'childControlHeight': True, 'childAlignment': 'UpperCenter'},
    {'type': 'ContentSizeFitter', 'verticalFit': 'PreferredSize'}], [
    banner('CALIBRATE GYROSCOPE', 'SettingsMenu/CalibrateGyro'),
    node('Stage', row(340) + [{'type': 'Image', 'color': '#e6d7b2', 'sprite': 'UI/Builtin/RoundedBox',
                                'imageType': 'Sliced', 'raycastTarget': False}], [phone]),
    node('Text', row(130) + [{'type': 'Text', 'text': 'Hold the device the way you want to aim straight ahead.',
                              'font': FONT, 'fontSize': 36, 'color': INK, 'alignment': 'MiddleCenter',
                              'raycastTarget': False},
                             {'type': 'Localize', 'term': 'Help/GyroCalibration'}]),
    button('Button_Done', 'Canvas_GyroCalibration/' + SHEET + 'Button_Done', ['MenuGyroCalibration.HideMenu'], 'Done', 'Common/Done'),
])
calibration = {'root': node('Menu_GyroCalibration', [
    fill(), {'type': 'MenuGyroCalibration', 'm_type': 'GyroCalibration', 'm_allowBack': False}], [
    node('Canvas_GyroCalibration', [fill()], [
        image('Backdrop', fill(), '#141c2ab0', raycast=True),
        node('Panel', [rect(size=(1040, 1000))], [calib_content]),
    ]),
])}
write('Menu_GyroCalibration.json',
      ['The gyroscope calibration screen (screen GyroCalibration): how to hold the device, shown by a',
       'looping animation of a phone being levelled ("GyroCalibrationMesh"), and Done. The screen opens',
       'and closes "Canvas_GyroCalibration" itself. Written by tools/ui/make_controls_screens.py.'],
      calibration)
