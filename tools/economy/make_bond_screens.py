#!/usr/bin/env python3
"""Writes the war-bond and promotion screens' templates (assets/Templates/UI): the war-bond
screen, the award popup and the two start-up promotion panels. Run it after changing a layout;
the JSON it writes is what ships."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'ui'))
import screen_json  # noqa: E402  (after the path it is found on)
from screen_json import COLORS, DROP, FONT, OLIVE, PAPER, TITLE_FONT, animator, fill, image, node, rect, write  # noqa: E402

INK = '#22324a'
RED = '#a23b2c'
GOLD = '#d9b24c'


# Labels in this ink unless told otherwise.
def label(name, r, text, size, color=INK, *rest, **kw):
    return screen_json.label(name, r, text, size, color, *rest, **kw)


def button(name, path, r, calls, text, term=None, color=OLIVE, size=44, extra=None):
    on_click = [{'target': '.', 'method': m, **({'argument': a} if a is not None else {})} for m, a in calls]
    on_click.append({'target': '.', 'method': 'Menu.ButtonClick'})
    children = [label('Text', fill(), text, size, '#f6eed8', term=term, material=DROP)]
    children += extra or []
    return node(name, [r, {'type': 'Image', 'color': color, 'sprite': 'UI/Builtin/RoundedBox', 'imageType': 'Sliced'},
                       {'type': 'Button', 'targetGraphic': path, 'colors': COLORS, 'onClick': on_click}], children)


def flare(size):
    return {'template': 'Templates/UI/Results/LensFlare', 'name': 'LensFlare',
            'overrides': [{'path': 'Flare', 'components': [{'type': 'RectTransform', 'sizeDelta': [size, size]}]}]}


def screen(name, component, children):
    return {'root': node(name, [fill(), {'type': 'CanvasGroup', 'alpha': 0, 'interactable': False,
                                         'blocksRaycasts': False}, component, animator()],
                         [image('Backdrop', fill(), '#0d1320c8', raycast=True)] + children)}


# --- The war-bond screen -------------------------------------------------------------------------
# A paper sheet: the poster on the left, the balance and the advert row on the right, Back below.
buy_panel = image('Panel', rect(size=(1400, 820)), PAPER, 'UI/Builtin/Paper', sliced=True, raycast=True, children=[
    image('PosterFrame', rect((0, 0.5), pivot=(0, 0.5), size=(480, 700), pos=(44, 0)), '#2b2a26',
          'UI/Builtin/RoundedBox', sliced=True, children=[
              image('Poster', rect(size=(450, 670)), '#ffffff'),
          ]),
    label('Title', rect((0, 1), pivot=(0, 1), size=(800, 110), pos=(564, -40)), 'War bonds', 84, RED,
          'MiddleLeft', term='Shop/WarBonds', font=TITLE_FONT),
    label('Description', rect((0, 1), pivot=(0, 1), size=(800, 110), pos=(564, -150)),
          'War bonds buy power-ups, blitz games and more.', 36, INK, 'UpperLeft', term='Shop/Description'),
    image('Balance', rect((0, 1), pivot=(0, 1), size=(792, 130), pos=(564, -280)), '#e2d2a8',
          'UI/Builtin/RoundedBox', sliced=True, children=[
              label('Caption', rect((0, 0.5), pivot=(0, 0.5), size=(520, 100), pos=(30, 0)), 'Your war bonds', 44,
                    INK, 'MiddleLeft', term='WarBonds/YourWarBonds'),
              node('text_Bonds', [rect((1, 0.5), pivot=(1, 0.5), size=(260, 110), pos=(-30, 0)),
                                  {'type': 'Text', 'text': '0', 'font': FONT, 'fontSize': 72, 'color': RED,
                                   'alignment': 'MiddleRight', 'raycastTarget': False},
                                  {'type': 'WarBondsCounter'}], [flare(260)]),
          ]),
    node('Rows', [rect((0, 1), pivot=(0, 1), size=(792, 150), pos=(564, -450))], [
        button('Button_WatchAd', 'Panel/Rows/Button_WatchAd', rect((0, 0.5), pivot=(0, 0.5), size=(556, 130)),
               [('MenuBuyBonds.Button_BuyBonds', 0)], 'Watch a film reel for free bonds', 'PreWave/WatchVideo',
               OLIVE, 36),
        image('Amount0', rect((1, 0.5), pivot=(1, 0.5), size=(220, 130)), GOLD, 'UI/Builtin/RoundedBox',
              sliced=True, children=[
                  label('text_Amount0', fill(), '+30', 60, '#2b2a26'),
              ]),
    ]),
    button('Button_Back', 'Panel/Button_Back', rect((1, 0), pivot=(1, 0), size=(320, 100), pos=(-44, 50)),
           [('Menu.Back', None)], 'Back', 'SettingsMenu/Back', RED),
    # Over everything while an advert is under way: the screen cannot be pressed.
    image('BusyOverlay', fill(), '#0d1320a0', raycast=True, active=False, children=[
        image('Reel', rect(size=(180, 180)), '#f6eed8', 'UI/Builtin/Knob'),
    ]),
])
write('Menu_BuyBonds.json',
      ['The war-bond screen (screen BuyBonds): a poster, the balance, the advert row for free bonds',
       '(row 0) and Back. Written by tools/economy/make_bond_screens.py.'],
      screen('Menu_BuyBonds', {'type': 'MenuBuyBonds', 'm_type': 'BuyBonds', 'm_buyBondsPoster': 'Panel/PosterFrame/Poster',
                               'm_bondsText': 'Panel/Balance/text_Bonds',
                               'm_bondAmountTexts': ['Panel/Rows/Amount0/text_Amount0'],
                               'm_watchAdButton': 'Panel/Rows/Button_WatchAd', 'm_busyOverlay': 'Panel/BusyOverlay'},
             [buy_panel]))

# --- The award popup -----------------------------------------------------------------------------
award_panel = image('Panel', rect(size=(980, 660)), PAPER, 'UI/Builtin/Paper', sliced=True, raycast=True, children=[
    label('text_title', rect((0.5, 1), pivot=(0.5, 1), size=(900, 110), pos=(0, -40)), '', 72, RED,
          font=TITLE_FONT),
    image('Badge', rect(size=(420, 190), pos=(0, 60)), GOLD, 'UI/Builtin/RoundedBox', sliced=True, children=[
        node('text_value', [fill(), {'type': 'Text', 'text': '30', 'font': FONT, 'fontSize': 120, 'color': '#2b2a26',
                                     'alignment': 'MiddleCenter', 'raycastTarget': False}]),
        flare(360),
    ]),
    label('text_reason', rect((0.5, 0), pivot=(0.5, 0), size=(860, 130), pos=(0, 170)), '', 38),
    button('Button_OK', 'Panel/Button_OK', rect((0.5, 0), pivot=(0.5, 0), size=(320, 100), pos=(0, 44)),
           [('MenuBondAward.OKClicked', None)], 'OK', 'Common/OK'),
])
write('Menu_BondAward.json',
      ['The award popup (screen BondAward): "text_title", the amount in "text_value" with its flare,',
       '"text_reason" and OK. Written by tools/economy/make_bond_screens.py.'],
      screen('Menu_BondAward', {'type': 'MenuBondAward', 'm_type': 'BondAward'}, [award_panel]))

# --- The promotion panels ------------------------------------------------------------------------
kelpfall_panel = image('Panel', rect(size=(1300, 860)), PAPER, 'UI/Builtin/Paper', sliced=True, raycast=True,
                       children=[
    label('Title', rect((0.5, 1), pivot=(0.5, 1), size=(1200, 100), pos=(0, -30)), 'Enjoyed the fight?', 64, RED,
          term='GameResults/KelpfallAd1', font=TITLE_FONT),
    image('Promo', rect(size=(940, 470), pos=(0, 45)), '#ffffff'),
    label('Text', rect((0.5, 0), pivot=(0.5, 0), size=(1200, 70), pos=(0, 156)), 'Try our other games too!', 40,
          term='GameResults/KelpfallAd2'),
    node('Buttons', [rect((0.5, 0), pivot=(0.5, 0), size=(760, 100), pos=(0, 40))], [
        button('Button_yes', 'Panel/Buttons/Button_yes', rect((0, 0.5), pivot=(0, 0.5), size=(340, 100)),
               [('KelpfallAd.YesClicked', None)], 'Yes', 'Common/Yes'),
        button('Button_no', 'Panel/Buttons/Button_no', rect((1, 0.5), pivot=(1, 0.5), size=(340, 100)),
               [('KelpfallAd.NoClicked', None)], 'No', 'Common/No', RED),
    ]),
])
kelpfall = screen('panel_KelpfallAd', {'type': 'KelpfallAd', 'm_type': 'KelpfallAd', 'm_allowBack': False,
                                       'm_promoImage': 'Panel/Promo'}, [kelpfall_panel])
write('Menu_KelpfallAd.json',
      ['The start-up panel for the makers\' other game (screen KelpfallAd): its picture and Yes (the store',
       'page) or No. Written by tools/economy/make_bond_screens.py.'], kelpfall)

italy_panel = image('Panel', rect(size=(1300, 860)), PAPER, 'UI/Builtin/Paper', sliced=True, raycast=True, children=[
    image('Promo', rect((0.5, 1), pivot=(0.5, 1), size=(1040, 520), pos=(0, -40)), '#ffffff'),
    node('Text', [rect((0.5, 0), pivot=(0.5, 0), size=(1180, 150), pos=(0, 150)),
                  {'type': 'Text', 'text': '', 'font': FONT, 'fontSize': 38, 'color': INK,
                   'alignment': 'MiddleCenter', 'raycastTarget': False}]),
    node('Buttons', [rect((0.5, 0), pivot=(0.5, 0), size=(760, 100), pos=(0, 40))], [
        button('Button_yes', 'Panel/Buttons/Button_yes', rect((0, 0.5), pivot=(0, 0.5), size=(340, 100)),
               [('Italy01Ad.YesClicked', None)], 'OK', 'Common/OK'),
        button('Button_no', 'Panel/Buttons/Button_no', rect((1, 0.5), pivot=(1, 0.5), size=(340, 100)),
               [('Italy01Ad.NoClicked', None)], 'Cancel', 'Common/Cancel', RED),
    ]),
])
write('Menu_Italy01Ad.json',
      ['The start-up panel for the expansion pack (screen Italy01Ad): its picture, the text filled in by',
       'the code, and two buttons that close it. Written by tools/economy/make_bond_screens.py.'],
      screen('panel_Italy01Ad', {'type': 'Italy01Ad', 'm_type': 'Italy01Ad', 'm_allowBack': False,
                                 'm_text': 'Panel/Text', 'm_promoImage': 'Panel/Promo'}, [italy_panel]))
