#!/usr/bin/env python3
"""Writes every UI layout of the game (assets/UI/*.ExportJson and the *.json layouts) and their
pictures (assets/UI/layout_pics/). Deterministic: two runs give identical files.

Usage: tools/layouts/make_layouts.py [assets folder]   (default: the repository's assets/)

The tutorial layout gets one picture widget per tutorial page picture named in UI/ui_cfg.json.
"""
import json
import multiprocessing
import os
import sys

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
# After this folder: tools/ has a raster module of its own.
sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import cli  # noqa: E402
import pictures as P  # noqa: E402
from raster import hexc  # noqa: E402

FONT = 'DejaVu Sans Bold'
NOTICE_FONT = 'DejaVu Sans'  # narrower, for the long notices of the configuration
INK = [75, 42, 140]
PINK = [230, 50, 130]
WHITE = [255, 255, 255]
PICS = 'layout_pics'

# name -> function drawing it; every picture a layout names must be here.
PICTURES = {
    'panel_l': lambda: P.panel(310, 400),
    'panel_m': lambda: P.panel(310, 330),
    'panel_s': lambda: P.panel(280, 220),
    'ribbon': lambda: P.ribbon(520, 110),
    'btn_green': lambda: P.button(260, 100, 'green'),
    'btn_orange': lambda: P.button(260, 100, 'orange'),
    'btn_blue': lambda: P.button(260, 100, 'blue'),
    'btn_green_s': lambda: P.button(184, 88, 'green'),
    'btn_orange_s': lambda: P.button(184, 88, 'orange'),
    'btn_blue_s': lambda: P.button(184, 88, 'blue'),
    'btn_play': lambda: P.button(340, 130, 'green'),
    'btn_video': lambda: P.button(340, 120, 'green'),
    'btn_pill': lambda: P.button(200, 90, 'green'),
    'skip': lambda: P.button(220, 84, 'green'),
    'rb_close': lambda: P.round_button(84, 'red', 'close'),
    'rb_pause': lambda: P.round_button(88, 'blue', 'pause'),
    'rb_plus': lambda: P.round_button(56, 'green', 'plus'),
    'rb_back': lambda: P.round_button(88, 'blue', 'back'),
    'rb_like': lambda: P.round_button(120, 'pink', 'heart'),
    'rb_share': lambda: P.round_button(120, 'blue', 'share'),
    'rb_gift': lambda: P.round_button(110, 'orange', 'gift'),
    'box_music': lambda: P.round_button(120, 'violet', 'note'),
    'box_sound': lambda: P.round_button(120, 'violet', 'speaker'),
    'mute': lambda: P.mute_cross(120),
    'slider_bar': lambda: P.bar(360, 30, None, None, track=True),
    'slider_fill': lambda: P.bar(360, 30, hexc('8ff07a'), hexc('2fae4a')),
    'knob': lambda: P.knob(56),
    'bar_track': lambda: P.bar(220, 26, None, None, track=True),
    'bar_fill': lambda: P.bar(220, 26, hexc('fff27a'), hexc('ffa41f')),
    'bar_track_l': lambda: P.bar(440, 36, None, None, track=True),
    'bar_fill_l': lambda: P.bar(440, 36, hexc('8ff07a'), hexc('2fae4a')),
    'star_on': lambda: P.star(96, True),
    'star_off': lambda: P.star(96, False),
    'shine': lambda: P.shine(300),
    'hud_top': lambda: P.hud_bar(720, 150, True),
    'hud_bottom': lambda: P.hud_bar(720, 150, False),
    'slot': lambda: P.disc(124, (1, 1, 1, 0.25), (1, 1, 1, 0.7), 4),
    'badge': lambda: P.disc(44, hexc('ff3b5c'), (1, 1, 1, 1), 3),
    'goal_ring': lambda: P.disc(118, (1, 1, 1, 0.95), hexc('c9b2ff'), 6),
    'pill': lambda: P.pill(150, 46, (0.18, 0.08, 0.38, 0.6)),
    'coin_bar': lambda: P.pill(250, 64, (0.18, 0.08, 0.38, 0.6)),
    'coin': lambda: P.coin(56),
    'coin_btn': lambda: P.coin(72),
    'skill_icon': lambda: P.disc(100, (0.92, 0.88, 1, 1), hexc('a27cf0'), 5),
    'card': lambda: P.card(180, 250),
    'logo': lambda: P.logo(560, 240),
    'sad': lambda: P.sad_bubble(150),
    'finger_flag': lambda: P.finger_flag(80),
    'font_big': lambda: P.digit_font(40, 50, hexc('fff27a'), hexc('ffb21f'), hexc('8a4b00')),
    'font_mid': lambda: P.digit_font(28, 36, hexc('ffffff'), hexc('e6dcff'), hexc('4b2a8c')),
    'font_small': lambda: P.digit_font(20, 26, hexc('ffffff'), hexc('ffe6ee'), hexc('7a1830')),
}
DRAWINGS = dict(PICTURES)  # plus the tutorial pictures, added once the configuration is read
FONTS = {'big': (40, 50), 'mid': (28, 36), 'small': (20, 26)}


def pic(name):
    return '%s/%s.png' % (PICS, name)


# --- widget helpers ----------------------------------------------------------------------------

def widget(kind, name, pos=None, children=None, **members):
    out = {'kind': kind}
    if name:
        out['name'] = name
    if pos is not None:
        out['position'] = [round(pos[0], 2), round(pos[1], 2)]
    renames = {'z': 'zOrder', 'touch': 'touchEnabled'}
    for key, value in members.items():
        out[renames.get(key, key)] = value
    if children:
        out['children'] = children
    return out


def group(name, pos, children, **kw):
    return widget('widget', name, pos, children, **kw)


def centre_panel(name, children, pos=(360, 640), **kw):
    """A panel without size whose origin is the dialog's centre: its children sit around it."""
    return widget('panel', name, pos, children, size=[0, 0], **kw)


def img(name, picture, pos, children=None, **kw):
    return widget('image', name, pos, children, picture=pic(picture), **kw)


def text(name, value, pos, size=30, colour=INK, font=FONT, **kw):
    return widget('text', name, pos, text=value, font=font, fontSize=size, colour=colour, **kw)


def shadowed(name, value, pos, size, colour=WHITE, **kw):
    """A text with a soft dark copy under it, readable on any background."""
    drop = max(2, size // 16)
    return [text(name + '_shadow' if name else '', value, (pos[0] + drop / 2, pos[1] - drop), size, INK,
                 opacity=150, **kw),
            text(name, value, pos, size, colour, **kw)]


def atlas(name, value, pos, font='mid', **kw):
    w, h = FONTS[font]
    return widget('atlas_label', name, pos, text=value, charMap=pic('font_' + font), itemWidth=w,
                  itemHeight=h, startChar='0', **kw)


def button(name, picture, pos, title=None, size=36, children=None, **kw):
    members = dict(normal=pic(picture))
    if title:
        members.update(title=title, titleFont=FONT, titleSize=size, titleColour=WHITE)
    members.update(kw)
    return widget('button', name, pos, children, **members)


def slider(name, pos, percent, tag):
    return widget('slider', name, pos, tag=tag, bar=pic('slider_bar'), progress=pic('slider_fill'), ball=pic('knob'),
                  percent=percent)


def ribbon(name, title, pos, size=38, children=None):
    return img(name, 'ribbon', pos, shadowed('', title, (260, 62), size) + (children or []))


def dialog_root(name, children, touch=True):
    return widget('panel', name, (0, 0), children, size=[720, 1280], touch=touch)


def key(time, **values):
    out = {'time': time}
    out.update(values)
    return out


def track(widget_name, *keys):
    return {'widget': widget_name, 'tracks_keys': list(keys)}


def animation(name, duration, *tracks):
    return {'name': name, 'duration': duration,
            'tracks': [{'widget': t['widget'], 'keys': t['tracks_keys']} for t in tracks]}


def pop_in(panel, duration=0.4):
    return animation('Add', duration,
                     track(panel, key(0, scale=0.7, easing='backOut'),
                           key(duration * 0.85, scale=1.0), key(duration, scale=1.0)),
                     track(panel, key(0, opacity=0, easing='quadOut'), key(duration * 0.5, opacity=255)))


def pop_out(panel, duration=0.3):
    return animation('Remove', duration,
                     track(panel, key(0, scale=1.0, easing='quadIn'), key(duration, scale=0.7)),
                     track(panel, key(0, opacity=255, easing='quadIn'), key(duration, opacity=0)))


def layout(root, animations=()):
    out = {'version': 1, 'root': root}
    if animations:
        out['animations'] = list(animations)
    return out


# --- the layouts -------------------------------------------------------------------------------

def game_ui():
    stars = [img('main_progress_track', 'bar_track', (225, 548)),
             widget('loading_bar', 'main_progress_bar', (225, 548), picture=pic('bar_fill'), percent=0)]
    for n, x in ((1, 188), (2, 260), (3, 332)):
        stars.append(group('main_star%d_1' % n, (x, 578), [img('', 'star_off', (0, 0), scale=0.45)]))
        stars.append(img('main_star%d_2' % n, 'star_on', (x, 578), scale=0.45, visible=False))
    skills = []
    for n, x in ((1, 180), (2, 360), (3, 540)):
        skills += [img('main_skill%d_slot' % n, 'slot', (x, 72)),
                   img('main_skill%d_pic' % n, 'skill_icon', (x, 72), tag=2066 + n, touch=True),
                   img('main_skill%dnum_pic' % n, 'badge', (x + 42, 112),
                       [atlas('main_skill%d_num' % n, '0', (22, 22), 'small')]),
                   img('main_skill%d_bt' % n, 'rb_plus', (x + 42, 112), tag=2061 + n, touch=True, visible=False)]
    children = [
        widget('panel', 'main_goal', (0, 1130), size=[720, 150], backgroundPicture=pic('hud_top')),
        img('main_bottom', 'hud_bottom', (360, 75)),
        img('main_pause_bt', 'rb_pause', (56, 1213), tag=2061, touch=True),
        text('main_level_l', 'LV.1', (170, 1242), 34, WHITE),
        atlas('main_score', '0', (170, 1178)),
        group('main_goal_box', (360, 1205), [
            img('main_goal_ring', 'goal_ring', (0, 8)),
            img('main_goal_pic', 'star_on', (0, 8), scale=0.8),
            img('main_goal_pill', 'pill', (0, -52)),
            atlas('AtlasLabel_num', '0:0', (0, -52))]),
        group('main_centre', (360, 640), [group('main_stars', (0, 0), stars)]),
    ] + skills + [
        group('main_add5', (650, 72), [img('', 'coin', (-24, -30), scale=0.6),
                                       atlas('add5_cornnumber', '0', (16, -30), 'small')], visible=False),
    ]
    return layout(widget('panel', 'main_root', (0, 0), children, size=[720, 1280]))


def result_ui(win):
    prefix = 'win' if win else 'lose'
    buttons_panel = 'Panel_btn_next' if win else 'Panel_btn_restart'
    second = (button('btn_next', 'btn_green', (140, 0), 'Next', 40, tag=20003) if win
              else button('btn_restart', 'btn_orange', (140, 0), 'Retry', 40, tag=20002))
    buttons = widget('panel', buttons_panel, (0, -285 if win else -215),
                     [button('btn_menu', 'btn_blue', (-140, 0), 'Menu', 40, tag=20001), second], size=[0, 0])
    if win:
        stars = []
        for i, (x, y, s) in enumerate(((-165, -20, 1.0), (0, 15, 1.25), (165, -20, 1.0)), 1):
            stars += [img('win_%dstar_1' % i, 'star_off', (x, y), scale=s),
                      img('win_%dstar' % i, 'star_on', (x, y), scale=s),
                      group('win_%dstar_2' % i, (x, y), [])]
        body = [img('win_shine', 'shine', (0, 230), scale=1.6, opacity=0),
                img('win_bg', 'panel_l', (0, 0), size=[620, 800]),
                ribbon('win_ribbon', 'Level complete!', (0, 385), 36),
                widget('panel', 'Panel_star', (0, 215), stars, size=[0, 0]),
                text('win_score_title', 'Score', (0, 50), 30),
                atlas('score', '0', (0, -15), 'big'),
                text('win_cheer', 'Great shooting!', (0, -130), 30, PINK),
                buttons]
    else:
        body = [img('lose_bg', 'panel_m', (0, 0), size=[620, 660]),
                ribbon('lose_ribbon', 'Out of shots', (0, 318)),
                img('lose_picture', 'sad', (0, 160)),
                text('lose_score_title', 'Score', (0, 45), 30),
                atlas('score', '0', (0, -15), 'big'),
                buttons]
    panel = prefix + '_panel'
    anims = [pop_in(panel), pop_out(panel)]
    if win:
        star_keys = []
        for i, start in ((1, 0.2), (2, 0.7), (3, 1.2)):
            star_keys.append(track('win_%dstar' % i, key(0, scale=0), key(start, scale=0, easing='backOut'),
                                   key(start + 0.3, scale=1.25 if i == 2 else 1.0)))
        anims.append(animation('star', 1.5, *star_keys))
        anims.append(animation('on', 2.0,
                               track('win_shine', key(0, opacity=0, easing='sineOut'), key(0.5, opacity=200)),
                               track('win_shine', key(0, rotation=0), key(2.0, rotation=60)),
                               track('score', key(0, scale=1.0, easing='sineOut'), key(0.2, scale=1.2, easing='sineIn'),
                                     key(0.45, scale=1.0))))
    return layout(dialog_root(prefix + '_root', [centre_panel(panel, body)]), anims)


def reborn_ui():
    body = [img('reborn_bg', 'panel_m', (0, 0), size=[620, 660]),
            ribbon('reborn_ribbon', 'Continue?', (0, 318)),
            text('reborn_text1', 'Watch a video and get', (0, 175), 30),
            text('reborn_text2', '5 more shots!', (0, 125), 36, PINK),
            img('reborn_track', 'bar_track_l', (0, 30)),
            widget('loading_bar', 'reborm_progress', (0, 30), picture=pic('bar_fill_l'), percent=100),
            button('btn_free', 'btn_video', (0, -140), '\u25b6 Watch', 46, tag=3001, scale=0.75, visible=False,
                   enabled=False),
            button('btn_close', 'rb_close', (270, 290), tag=3007)]
    return layout(dialog_root('reborn_root', [centre_panel('reborn_panel', body)]))


def paused_ui():
    row = widget('panel', 'Panel_btn_menu', (0, -195),
                 [button('btn_menu', 'btn_blue_s', (-200, 0), 'Menu', 30, tag=2021),
                  button('btn_restart', 'btn_orange_s', (0, 0), 'Retry', 30, tag=2022),
                  button('btn_resume', 'btn_green_s', (200, 0), 'Resume', 30, tag=2023)], size=[0, 0])
    body = [img('paused_bg', 'panel_m', (0, 0), size=[620, 660]),
            ribbon('paused_ribbon', 'Paused', (0, 318)),
            text('paused_level', 'Level', (-45, 213), 36),
            atlas('AtlasLabel_27', '1', (75, 210), 'big'),
            text('paused_music', 'Music', (50, 140), 26),
            img('paused_music_icon', 'box_music', (-215, 95), scale=0.75),
            slider('Slider_music', (50, 95), 92, 2024),
            text('paused_sound', 'Sound', (50, 30), 26),
            img('paused_sound_icon', 'box_sound', (-215, -15), scale=0.75),
            slider('Slider_sound', (50, -15), 92, 2025),
            row]
    return layout(dialog_root('paused_root', [centre_panel('paused_panel', body)]),
                  [pop_in('paused_panel'), pop_out('paused_panel')])


def item_ui():
    body = [img('item_bg', 'panel_m', (0, 0), size=[620, 660]),
            ribbon('item_ribbon', 'Power-ups', (0, 318)),
            img('item_coin_bar', 'coin_bar', (0, 235)),
            button('btn_coins', 'coin_btn', (-100, 235), scale=0.8, enabled=False, disabled=pic('coin_btn')),
            atlas('AtlasLabel_coins', '0', (10, 235)),
            button('btn_add', 'rb_plus', (105, 235), visible=False),
            text('item_text', 'Pick a pack', (0, 172), 26, font=NOTICE_FONT, scale=0.76)]
    for (letter, count), x in zip((('a', 1), ('b', 3), ('c', 9)), (-195, 0, 195)):
        price = [img('', 'coin', (40, 48), scale=0.6), atlas('AtlasLabel_%d' % count, '0', (112, 46))]
        body += [img('item_card_%s' % letter, 'card', (x, -15)),
                 img('item_' + letter, 'skill_icon', (x, 35)),
                 text('item_count_%s' % letter, 'x%d' % count, (x, -85), 34),
                 button('btn_buy_%d' % count, 'btn_green_s', (x, -212), children=price, tag=20012 + (1, 3, 9).index(count))]
    body.append(button('item_btn_close', 'rb_close', (270, 290), tag=20011))
    return layout(dialog_root('item_root', [centre_panel('item_panel', body)]),
                  [pop_in('item_panel'), pop_out('item_panel')])


def level_select_ui():
    body = [img('level_bg', 'panel_l', (0, 0), size=[620, 800]),
            img('level_ribbon', 'ribbon', (0, 385), shadowed('', 'Level', (215, 62), 38) +
                [atlas('level_data', '1', (330, 60), 'big')])]
    for i, (x, y, s) in enumerate(((-115, 265, 0.85), (0, 285, 1.05), (115, 265, 0.85)), 1):
        body += [img('level_start_star%d_1' % i, 'star_off', (x, y), scale=s),
                 img('level_start_star%d_2' % i, 'star_on', (x, y), scale=s)]
    body += [img('level_goal_ring', 'goal_ring', (0, 140)),
             img('selected_pic', 'star_on', (0, 140), scale=0.8),
             text('clear_label', 'Reach the goal!', (0, 55), 28),
             text('level_skills_title', 'Power-ups', (0, -15), 24, [150, 120, 200])]
    for i, x in ((1, -190), (2, 0), (3, 190)):
        body += [img('selected_skill%d_slot' % i, 'goal_ring', (x, -100)),
                 img('selected_skill%d_pic' % i, 'skill_icon', (x, -100), tag=2055 + i, touch=True),
                 widget('panel', 'skill%d_bt_pannel' % i, (x + 42, -58),
                        [atlas('skill%d_data' % i, '0', (22, 22), 'small')],
                        size=[44, 44], anchor=[0.5, 0.5], backgroundPicture=pic('badge')),
                 button('skill%d_bt' % i, 'rb_plus', (x + 42, -58), tag=2050 + i, visible=False)]
    body += [button('level_start_bt', 'btn_play', (0, -270), 'Play', 56, tag=2054),
             button('level_start_close_bt', 'rb_close', (270, 355), tag=2055)]
    return layout(dialog_root('level_root', [centre_panel('level_panel', body)]),
                  [pop_in('level_panel'), pop_out('level_panel')])


def setting_ui():
    body = [img('set_bg', 'panel_s', (0, 0), size=[560, 480]),
            ribbon('set_ribbon', 'Settings', (0, 235)),
            text('set_music', 'Music', (60, 125), 26),
            img('set_music_icon', 'box_music', (-185, 80), scale=0.75),
            slider('set_music_slider', (60, 80), 80, 2032),
            text('set_sound', 'Sound', (60, -15), 26),
            img('set_sound_icon', 'box_sound', (-185, -60), scale=0.75),
            slider('set_sound_slider', (60, -60), 80, 2033),
            button('set_close_bt', 'rb_close', (245, 205), tag=2031)]
    return layout(dialog_root('set_root', [centre_panel('set_panel', body)]),
                  [pop_in('set_panel'), pop_out('set_panel')])


def free_coins_ui():
    body = [img('free_bg', 'panel_m', (0, 0), size=[620, 660]),
            ribbon('free_ribbon', 'Free coins', (0, 318)),
            img('free_coin1', 'coin', (-60, 175), scale=1.3),
            img('free_coin2', 'coin', (60, 180), scale=1.3),
            img('free_coin3', 'coin', (0, 160), scale=1.7),
            text('free_text', 'Watch a video to earn coins', (0, 65), 28),
            button('btn_free', 'btn_green', (0, -60), '\u25b6 Watch', 40, tag=3001),
            button('btn_offer', 'btn_blue', (0, -190), 'More offers', 32, tag=3002),
            button('btn_close', 'rb_close', (270, 290), tag=3003)]
    return layout(dialog_root('free_root', [centre_panel('free_panel', body)]),
                  [pop_in('free_panel'), pop_out('free_panel')])


def video_load_ui():
    body = [img('video_bg', 'panel_s', (0, -40), size=[520, 400]),
            text('video_text', 'Loading video\u2026', (0, 95), 34)]
    return layout(dialog_root('video_root', [centre_panel('video_panel', body)]),
                  [pop_in('video_panel'), pop_out('video_panel')])


def video_fail_ui():
    body = [img('fail_bg', 'panel_s', (0, 0), size=[560, 440]),
            ribbon('fail_ribbon', 'Sorry', (0, 215)),
            text('fail_text1', 'The video could not be loaded.', (0, 75), 28),
            text('fail_text2', 'Please try again later.', (0, 30), 28),
            button('close_btn', 'btn_green_s', (0, -110), 'OK', 36, tag=3005)]
    return layout(dialog_root('fail_root', [centre_panel('fail_panel', body)]),
                  [pop_in('fail_panel'), pop_out('fail_panel')])


def rate_ui():
    stars = [img('rate_star%d' % i, 'star_on', (x, 160), scale=0.7) for i, x in enumerate((-180, -90, 0, 90, 180), 1)]
    rate = group('rate', (0, 0), [ribbon('rate_ribbon', 'Enjoying Bubbles?', (0, 318), 34)] + stars +
                 [text('rate_text', 'Tell us with a rating!', (0, 50), 30)])
    reborn = group('reborn', (0, 0), [ribbon('reborn_ribbon', 'One more try?', (0, 318), 36),
                                      text('reborn_text1', 'Rate the game and get', (0, 175), 30),
                                      text('reborn_text2', '5 more shots!', (0, 125), 36, PINK),
                                      img('reborn_track', 'bar_track_l', (0, 40)),
                                      widget('loading_bar', 'reborm_progress', (0, 40), picture=pic('bar_fill_l'),
                                             percent=100)], visible=False)
    body = [img('rate_bg', 'panel_m', (0, 0), size=[620, 660]), rate, reborn,
            button('btn_rate', 'btn_green', (0, -150), 'Rate \u2605', 40, tag=55),
            button('btn_close', 'rb_close', (270, 290), tag=56)]
    return layout(dialog_root('rate_root', [centre_panel('rate_dialog', body)]))


def play_ui():
    local = [ribbon('play_ribbon', 'Gift box', (300, 705)),
             text('play_level', 'Level', (255, 622), 32),
             atlas('AtlasLabel_level', '1', (350, 620)),
             text('play_text', 'Open the chest for extra bubbles!', (300, 565), 26, scale=0.85),
             img('play_shine', 'shine', (300, 375), scale=1.3),
             button('btn_getAd', 'btn_green', (300, 95), 'Open', 40, tag=101),
             button('btn_ADplay', 'btn_green', (300, 95), 'Play', 40, tag=100, visible=False),
             button('btn_close', 'rb_close', (560, 680), tag=100)]
    panel = widget('panel', 'play_panel', (360, 640), local, size=[600, 720], anchor=[0.5, 0.5],
                   backgroundPicture=pic('panel_l'))
    return layout(dialog_root('play_root', [panel], touch=False))


def main_ui():
    def check_box(name, box, pos, tag):
        return widget('check_box', name, pos, tag=tag, box=pic(box), cross=pic('mute'))
    children = [img('main_logo', 'logo', (360, 960))] + shadowed('main_title', 'Bubbles', (360, 790), 110) + [
        button('btn_play', 'btn_play', (360, 560), 'Play', 60, tag=19991),
        check_box('CheckBox_music', 'box_music', (150, 330), 19997),
        check_box('CheckBox_sound', 'box_sound', (290, 330), 19998),
        button('btn_like', 'rb_like', (430, 330), tag=19993),
        button('btn_share', 'rb_share', (570, 330), tag=19995),
        button('welcome_icon1', 'rb_gift', (630, 1180), tag=199981, visible=False)]
    return layout(widget('panel', 'main_root', (0, 0), children, size=[720, 1280]))


def level_ui():
    children = [img('level_top_bar', 'hud_top', (360, 1205)),
                button('btn_back', 'rb_back', (64, 1205), tag=1981),
                img('level_coin_bar', 'coin_bar', (330, 1205)),
                button('btn_coins', 'coin_btn', (215, 1205), tag=199982, scale=0.8),
                atlas('AtlasLabel_coins', '0', (330, 1205)),
                button('btn_add', 'rb_plus', (445, 1205), tag=199982, scale=0.8),
                button('btn_FreeCoins', 'btn_pill', (610, 1205), '\u25b6 Free', 36, tag=199982, scale=0.8)]
    return layout(widget('panel', 'level_top_root', (0, 0), children, size=[720, 1280]))


def tutorial_ui(picture_names):
    pages = [img(name, 'guid/' + name, (310, 365), visible=(i == 0)) for i, name in enumerate(picture_names)]
    card = img('guid_main_pannel_pic', 'panel_m', (360, 690),
               [ribbon('guid_ribbon', 'How to play', (310, 590), 36)] + pages +
               [text('guid_notice', '', (310, 185), 30, font=NOTICE_FONT, scale=0.64)], size=[620, 600])
    skip = img('guid_skip_pic', 'skip', (360, 470), shadowed('', 'Next \u25b6', (110, 46), 34), touch=True)
    main = widget('panel', 'guid_main_pannel', (0, 0),
                  [card, skip, img('guid_finger_flag', 'finger_flag', (360, 420), visible=False)],
                  size=[720, 1280], background=[30, 10, 60, 60], touch=True)
    add = animation('Add', 0.45,
                    track('guid_main_pannel_pic', key(0, scale=0.6, opacity=0, easing='backOut'), key(0.35, scale=1.0)),
                    track('guid_main_pannel_pic', key(0, opacity=0), key(0.2, opacity=255)),
                    track('guid_skip_pic', key(0, scale=0), key(0.2, scale=0, easing='backOut'), key(0.45, scale=1.0)))
    remove = animation('Remove', 0.3,
                       track('guid_main_pannel_pic', key(0, scale=1.0, opacity=255, easing='quadIn'),
                             key(0.3, scale=0.6, opacity=0)),
                       track('guid_skip_pic', key(0, opacity=255), key(0.2, opacity=0)))
    return layout(dialog_root('guid_pannal_root', [main]), [add, remove])


def tutorial_picture_names(assets):
    """The tutorial page pictures the UI configuration names, in first-use order."""
    try:
        with open(os.path.join(assets, 'UI', 'ui_cfg.json'), encoding='utf-8') as f:
            config = json.load(f)
    except (OSError, ValueError) as error:
        sys.exit('make_layouts: cannot read UI/ui_cfg.json: %s' % error)
    names = []
    for entry in config.get('guid_param', []):
        for page in entry.get('picarray', []):
            name = page.get('picname', '')
            if name and name != 'guid_finger' and name not in names:
                names.append(name)
    return names


def main(assets):
    ui = os.path.join(assets, 'UI')
    pics = os.path.join(ui, PICS)
    os.makedirs(os.path.join(pics, 'guid'), exist_ok=True)
    guid_names = tutorial_picture_names(assets)

    layouts = {
        'Game_UI.ExportJson': game_ui(),
        'Win_UI.ExportJson': result_ui(True),
        'Lose_UI.ExportJson': result_ui(False),
        'Reborn_UI.ExportJson': reborn_ui(),
        'Paused_UI.ExportJson': paused_ui(),
        'Main_UI.ExportJson': main_ui(),
        'Level_UI.ExportJson': level_ui(),
        'Play_UI.ExportJson': play_ui(),
        'FreeCoins_UI.ExportJson': free_coins_ui(),
        'Rate_UI.ExportJson': rate_ui(),
        'Item_UI.ExportJson': item_ui(),
        'LevelSelectUi_1.json': level_select_ui(),
        'SettingUi_1.json': setting_ui(),
        'VideoLoadUI_1.json': video_load_ui(),
        'VideoLoadFailUI_1.json': video_fail_ui(),
        'guidUi_1.json': tutorial_ui(guid_names),
    }
    for name, data in layouts.items():
        with open(os.path.join(ui, name), 'w', encoding='utf-8') as f:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write('\n')

    for name in guid_names:
        DRAWINGS['guid/' + name] = lambda n=name: P.tutorial_picture(n)
    jobs = [(name, os.path.join(pics, name + '.png')) for name in sorted(DRAWINGS)]
    with multiprocessing.get_context('fork').Pool(4) as pool:
        pool.map(draw_picture, jobs, chunksize=1)
    print('make_layouts: %d layouts, %d pictures' % (len(layouts), len(jobs)))


def draw_picture(job):
    name, path = job
    DRAWINGS[name]().save(path)


if __name__ == '__main__':
    main(cli.assets_folder(__doc__))
