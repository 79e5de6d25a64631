#!/usr/bin/env python3
"""Writes the gun view scene ("mainScene"), the intro scene, the host's yes-or-no dialogs
(prefabs/ui/question_*.json) and, for a row that no family generator writes yet, a static rig
template marked "generated". All of these are generated: edit this script, not the JSON. A
family's working rig comes from its own generator in tools/rigs/ (assets/GENERATED.txt lists
them), and no rig is ever edited by hand.

    python3 tools/scenes/gen_content.py
"""
import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "art")
SCENES = os.path.join(ROOT, "assets", "scenes")
RIGS = os.path.join(ROOT, "assets", "prefabs", "rigs")
PREFABS = os.path.join(ROOT, "assets", "prefabs")

# Capacity per catalogue row (the tube guns count the round in the chamber).
MAGAZINE_ROWS = (1, 4, 5, 7)
CAPACITY = [6, 10, 1, 5, 10, 28, 1, 30, 6, 6, 1, 2, 6]

SWITCH_LABEL_KEYS = [f"SettingsSwitch{i}" for i in range(20)]
SWITCH_LABELS = [
    "Vibrate on every shot", "Shot timer", "Readiness readout", "Left-handed view",
    "Malfunctions", "Unlimited ammunition", "Rain sound", "Wind sound",
    "Birds", "Night insects", "Rain", "Fog",
    "Sparks", "Reserved", "Shooting range backdrop", "Outdoor backdrop",
    "Menu music", "Malfunctions at the training rate", "Crowd", "Reserved",
]


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": list(amin), "anchor_max": list(amax),
            "pivot": list(pivot), "anchored_position": list(pos), "size_delta": list(size)}


def text(s, size=16, color=(1, 1, 1, 1), align="center", bold=False):
    return {"type": "UIText", "text": s, "font_size": size, "color": list(color), "align": align,
            "bold": bold}


def image(sprite, color=(1, 1, 1, 1), raycast=True):
    c = {"type": "UIImage", "color": list(color), "raycast_target": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def button(**binds):
    b = {"type": "UIButton"}
    for k, v in binds.items():
        b[k] = v
    return b


def node(name, components=(), children=(), active=True, **kw):
    n = {"name": name, "components": list(components), "children": list(children)}
    if not active:
        n["active"] = False
    n.update(kw)
    return n


def tool_buttons():
    out = []
    y = -55
    for i in range(1, 10):
        me = f"InitMenuMain/GunCanvas/panel_gun_menu/btn_gun_meny_{i}"
        panel = "InitMenuMain/GunCanvas/panel_gun_menu"
        out.append(node(f"btn_gun_meny_{i}", [
            rect((0, 1), (0, 1), (34, y), (40, 40)),
            image(f"scene_gun/Menu_Guns/0{i - 1}"),
            button(on_press=[{"target": me, "handler": "OnPress"},
                             {"target": panel, "handler": "SET_cekaj_smanji_alpha"}],
                   on_release=[{"target": me, "handler": "OnRelease"}],
                   on_enter=[{"target": me, "handler": "OnEnter"}],
                   on_leave=[{"target": me, "handler": "OnLeave"}],
                   on_click=[{"target": me, "handler": "OnClick"}]),
            {"type": "_toolScript_ButtonsReflection"},
        ]))
        y -= 35
    return out


def settings_panel(outer="InitMenuMain/GunCanvas/PanelSettings", receivers=None, flash=None):
    base = f"{outer}/SettingsPanel"
    toggles = []
    # The switches that do something are shown in two columns; the reserved ones keep their
    # place in the stored array but are not offered as controls.
    shown = [i for i in range(20) if SWITCH_LABELS[i] != "Reserved"]
    per_column = (len(shown) + 1) // 2
    for i in range(20):
        slot = shown.index(i) if i in shown else 0
        col, row = divmod(slot, per_column)
        x = -150 + col * 300
        y = 150 - row * 31
        toggles.append(node(f"Toggle{i}", [
            rect((0.5, 0.5), (0.5, 0.5), (x, y), (280, 26)),
            image(None, (1, 1, 1, 0.0)),
            {"type": "UIToggle", "graphic": f"{base}/Toggle{i}/Box/Check"},
        ], [
            node("Box", [rect((0, 0.5), (0, 0.5), (13, 0), (24, 24)),
                         image("ui/toggle_off", raycast=False)],
                 [node("Check", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                 image("ui/toggle_on", raycast=False)], active=False)]),
            node("Label", [rect((0, 0), (1, 1), (18, 0), (-36, 0)),
                           text(SWITCH_LABELS[i], 13, align="left"),
                           {"type": "tx_LOC", "STRING": SWITCH_LABEL_KEYS[i]}]),
        ], active=i in shown))
    slider = node("SlowMotion", [
        rect((0.5, 0.5), (0.5, 0.5), (0, -135), (400, 24)),
        image("ui/slider_track"),
        {"type": "UISlider", "min": 1, "max": 100, "value": 100, "whole_numbers": True,
         "handle": f"{base}/SlowMotion/Knob",
         "on_change": [{"target": f"{base}/SlowMotion/SliderLabel", "handler": "sli_calc_text"}]},
    ], [
        node("Knob", [rect((1, 0.5), (1, 0.5), (0, 0), (30, 30)),
                      image("ui/slider_knob", raycast=False)]),
        # Both labels sit above the track, clear of the knob at either end.
        node("SliderLabel", [rect((1, 1), (1, 1), (-60, 18), (120, 22)),
                             text("100%", 14, align="right"), {"type": "sli_slow_tools"}]),
        node("SliderTitle", [rect((0, 1), (0, 1), (100, 18), (200, 22)),
                             text("Slow motion", 13, align="left"),
                             {"type": "tx_LOC", "STRING": "SettingsSlowMotion"}]),
    ])
    close = node("Close", [
        rect((1, 1), (1, 1), (-30, -24), (90, 32)),
        image("ui/button"),
        button(on_click=[{"target": f"{base}/Close", "handler": "Hide"}]),
        {"type": "ActiveSwitch", "target": outer},
    ], [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Close", 14),
                       {"type": "tx_LOC", "STRING": "MenuClose"}])])
    title = node("Title", [rect((0.5, 1), (0.5, 1), (0, -22), (400, 30)),
                           text("Settings", 20, (0.95, 0.85, 0.6, 1), bold=True),
                           {"type": "tx_LOC", "STRING": "SettingsTitle"}])
    panel = node("SettingsPanel", [
        rect((0.5, 0.5), (0.5, 0.5), (0, 0), (660, 430)),
        image("ui/panel"),
        {"type": "save_load_GlobalSettings",
         "checkKontrole": [f"{base}/Toggle{i}#UIToggle" for i in range(20)],
         "slider": f"{base}/SlowMotion#UISlider",
         **(receivers or {"initGO": "InitMenuMain/_init"})},
    ], toggles + [slider, close, title] + ([flash_toggle(base, **flash)] if flash else []))
    return node(outer.rsplit("/", 1)[-1], [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                           image(None, (0, 0, 0, 0.85))], [panel], active=False)


def flash_toggle(base, check, target, handler_component=None):
    """The camera-flash switch of a settings panel. Its check mark is shown and hidden by the
    menu controller (check1 in the menu, check2 in the gun view), not by a toggle state."""
    me = f"{base}/FlashToggle"
    comps = [rect((0.5, 0), (0.5, 0), (170, 34), (260, 28)), image(None, (1, 1, 1, 0.0)),
             button(on_click=[{"target": target, "handler": "AskForCameraPremission"}])]
    if handler_component:
        comps.append({"type": handler_component})
    return node("FlashToggle", comps, [
        node("Box", [rect((0, 0.5), (0, 0.5), (13, 0), (24, 24)),
                     image("ui/toggle_off", raycast=False)],
             [node(check, [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                           image("ui/toggle_on", raycast=False)], active=False)]),
        node("Label", [rect((0, 0), (1, 1), (18, 0), (-36, 0)),
                       text("Camera flash on every shot", 13, align="left"),
                       {"type": "tx_LOC", "STRING": "SettingsFlash"}]),
    ])


def effect_switches(panel):
    """The Effects panel's switches, each standing for stored switches of the settings."""
    out = []
    for k, (name, label, key, indices) in enumerate([
            ("RainSwitch", "Rain", SWITCH_LABEL_KEYS[10], [10]),
            ("FogSwitch", "Fog", SWITCH_LABEL_KEYS[11], [11]),
            ("SparksSwitch", "Sparks and leaves", SWITCH_LABEL_KEYS[12], [12]),
            ("SoundsSwitch", "Ambient sounds", "SettingsSounds", [6, 7, 8, 9, 18])]):
        me = f"{panel}/{name}"
        label_comps = [rect((0, 0), (1, 1), (18, 0), (-36, 0)), text(label, 15, align="left")]
        if key:
            label_comps.append({"type": "tx_LOC", "STRING": key})
        out.append(node(name, [
            rect((0.5, 1), (0.5, 1), (0, -72 - 34 * k), (300, 28)),
            image(None, (1, 1, 1, 0.0)),
            {"type": "UIToggle", "graphic": f"{me}/Box/Check",
             "on_change": [{"target": me, "handler": "Switched"}]},
            {"type": "EffectSwitch", "indices": indices, "toggle": f"{me}#UIToggle",
             "view": "InitMenuMain/_init"},
        ], [
            node("Box", [rect((0, 0.5), (0, 0.5), (13, 0), (24, 24)),
                         image("ui/toggle_off", raycast=False)],
                 [node("Check", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                 image("ui/toggle_on", raycast=False)], active=False)]),
            node("Label", label_comps),
        ]))
    return out


def effect_particles():
    """Rain, fog, sparks and leaves of the gun view, switched on by the stored switches 10 to 12.
    The view is 17.8 by 10 units at 16:9; every system covers it. The fog drifts behind the weapon
    (the rig is at z = -3) and, fainter, in front of it; the rest lies in front (nearer the camera
    at z = -10). Rain
    splashes land on a ground line below the weapon."""
    def system(**kw):
        ps = {"type": "ParticleSystem", "play_on_awake": True, "looping": True,
              "world_space": True, "duration": 5}
        ps.update(kw)
        return ps
    rain = system(max_particles=700, emission_rate=420, start_lifetime=[0.55, 0.8],
                  start_speed=[17, 21], start_size=[0.9, 1.3], start_rotation=[-9, -7],
                  direction=[-0.14, -1], spread_degrees=1.5, shape_radius=10,
                  start_color=[0.85, 0.9, 1, 0.55], end_color=[0.85, 0.9, 1, 0.35],
                  sprite="fx/rain_streak", order=5)
    fog = system(max_particles=60, emission_rate=3.2, start_lifetime=[9, 13], start_speed=[0.25, 0.6],
                 start_size=[5, 8], start_rotation=[0, 360], direction=[1, 0.05], spread_degrees=25,
                 shape_radius=9, start_color=[0.85, 0.88, 0.9, 0.16], end_color=[0.85, 0.88, 0.9, 0.0],
                 sprite="fx/fog_puff", order=4)
    sparks = system(max_particles=160, emission_rate=26, start_lifetime=[1.4, 2.4],
                    start_speed=[1.4, 3.4], start_size=[0.22, 0.42], direction=[0.2, 1],
                    spread_degrees=35, shape_radius=6, gravity=[0, -1.2],
                    start_color=[1, 0.85, 0.5, 1], end_color=[1, 0.35, 0.05, 0], sprite="fx/spark",
                    order=6)
    leaves = system(max_particles=40, emission_rate=1.6, start_lifetime=[7, 10],
                    start_speed=[0.8, 1.6], start_size=[0.35, 0.6], start_rotation=[0, 360],
                    direction=[0.45, -1], spread_degrees=30, shape_radius=9,
                    start_color=[1, 1, 1, 1], end_color=[1, 1, 1, 0.6], sprite="fx/leaf", order=6)
    near_fog = system(max_particles=24, emission_rate=1.2, start_lifetime=[9, 13], start_speed=[0.3, 0.7],
                      start_size=[4, 7], start_rotation=[0, 360], direction=[1, 0.05], spread_degrees=25,
                      shape_radius=9, start_color=[0.85, 0.88, 0.9, 0.07], end_color=[0.85, 0.88, 0.9, 0.0],
                      alpha_over_life=[0, 1, 1], sprite="fx/fog_puff", order=7)
    # The splashes' node is squashed flat, so that its disc of emission is the ground line.
    splash = system(max_particles=200, emission_rate=90, start_lifetime=[0.2, 0.35],
                    start_speed=[1.0, 2.2], start_size=[0.06, 0.12], direction=[0, 1],
                    spread_degrees=60, shape_radius=9, gravity=[0, -9],
                    start_color=[0.9, 0.95, 1, 0.7], end_color=[0.9, 0.95, 1, 0], order=5)
    crowns = system(max_particles=80, emission_rate=45, start_lifetime=[0.18, 0.28], start_speed=[0, 0],
                    start_size=[0.5, 0.8], shape_radius=9, size_over_life=[0.5, 1.3],
                    start_color=[0.9, 0.95, 1, 0.9], end_color=[0.9, 0.95, 1, 0.1],
                    sprite="fx/rain_splash", order=5)
    # In the order of the view's effect list: sparks and leaves (switch 12), fog (11), and the
    # rain with its splashes (10).
    return [node("Sparks", [sparks], [node("Leaves", [leaves], position=[-3, 14, 0])],
                 active=False, position=[0, -6, -6]),
            node("Fog", [fog], [node("FogNear", [near_fog], position=[4, 1, -5])],
                 active=False, position=[-4, -1, -1]),
            node("Rain", [rain], active=False, position=[0, 7, -6]),
            node("RainSplash", [splash], [node("Crowns", [crowns])], active=False,
                 position=[0, -3, -6], scale=[1, 0.02, 1])]


def gun_canvas():
    c = "InitMenuMain/GunCanvas"
    panel = node("panel_gun_menu", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                    {"type": "main_panel_gun_menu"}],
                 [node("txt_gun_name", [rect((0.5, 1), (0.5, 1), (0, -20), (420, 30)),
                                        text("", 20, (0.95, 0.85, 0.6, 1), bold=True)])]
                 + tool_buttons())
    back = node("btn_back", [
        rect((0, 1), (0, 1), (34, -20), (56, 28)), image("ui/button"),
        button(on_click=[{"target": "InitMenuMain/_init", "handler": "btn_menu_back"}]),
    ], [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Back", 13),
                       {"type": "tx_LOC", "STRING": "MenuBack"}])])
    open_settings = node("btn_settings", [
        # Wide enough for the longest word it carries ("Einstellungen").
        rect((1, 1), (1, 1), (-52, -20), (94, 28)), image("ui/button"),
        button(on_click=[{"target": f"{c}/btn_settings", "handler": "Show"}]),
        {"type": "ActiveSwitch", "target": f"{c}/PanelSettings"},
    ], [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Settings", 12),
                       {"type": "tx_LOC", "STRING": "SettingsTitle"}])])
    effects = node("btn_effects", [
        rect((1, 1), (1, 1), (-144, -20), (80, 28)), image("ui/button"),
        button(on_click=[{"target": f"{c}/btn_effects", "handler": "Show"}]),
        {"type": "ActiveSwitch", "target": f"{c}/PanelMediaMenu"},
    ], [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Effects", 12),
                       {"type": "tx_LOC", "STRING": "SettingsEffects"}])])
    media = node("PanelMediaMenu", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (420, 260)),
                                    image("ui/panel")], [
        node("Title", [rect((0.5, 1), (0.5, 1), (0, -24), (380, 30)),
                       text("Effects", 20, (0.95, 0.85, 0.6, 1), bold=True),
                       {"type": "tx_LOC", "STRING": "SettingsEffects"}]),
        *effect_switches(f"{c}/PanelMediaMenu"),
        node("Close", [rect((0.5, 0), (0.5, 0), (0, 30), (100, 32)), image("ui/button"),
                       button(on_click=[{"target": f"{c}/PanelMediaMenu/Close", "handler": "Hide"}]),
                       {"type": "ActiveSwitch", "target": f"{c}/PanelMediaMenu"}],
             [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Close", 14),
                             {"type": "tx_LOC", "STRING": "MenuClose"}])]),
    ], active=False)
    # Three lines of a weapon's loading paragraph, clear of the parts lying below the weapon.
    tips = node("Tips", [rect((0.5, 0), (0.5, 0), (0, 37), (520, 54)),
                         text("Touch the parts of the weapon, or use the buttons on the left.", 15,
                              (1, 1, 1, 0.85)),
                         {"type": "tx_LOC", "STRING": "TipFire"}], active=False)
    themes = []
    for i, (label, handler) in enumerate([("Default", "DefaulSndOn"), ("Metal", "MetalSndOn"),
                                          ("Zombie", "ZombieSndOn"), ("Glass", "GlassSndOn")]):
        themes.append(node(f"Snd{label}", [
            rect((1, 0), (1, 0), (-40, 30 + 34 * (3 - i)), (70, 28)), image("ui/button"),
            button(on_click=[{"target": f"{c}/VarSounds", "handler": handler}]),
        ], [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(label, 12),
                           {"type": "tx_LOC", "STRING": f"SoundTheme{label}"}])]))
    var_sounds = node("VarSounds", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "SndChange"}],
                      themes, active=False)
    zoom = node("menu_Zoom", [
        rect((1, 1), (1, 1), (-24, -60), (40, 40)),
        image("scene_gun/Menu_Guns/zoom0"),
        button(on_click=[{"target": f"{c}/menu_Zoom", "handler": "klik_zoom"}]),
        {"type": "btn_Zoom", "Z0": "scene_gun/Menu_Guns/zoom0", "Z1": "scene_gun/Menu_Guns/zoom1",
         "Z2": "scene_gun/Menu_Guns/zoom2"},
    ])
    show_tips = node("ShowTips", [
        rect((1, 1), (1, 1), (-24, -106), (34, 34)),
        image("ui/toggle_off"),
        {"type": "UIToggle", "graphic": f"{c}/ShowTips/Check",
         "on_change": [{"target": f"{c}/ShowTips", "handler": "tipsOffOn"}]},
        {"type": "showTips"},
    ], [node("Check", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image("ui/toggle_on", raycast=False)],
             active=False),
        node("Label", [rect((0, 0.5), (0, 0.5), (-40, 0), (60, 20)), text("Tips", 12, align="right"),
                       {"type": "tx_LOC", "STRING": "GunTips"}])])
    return node("GunCanvas", [{"type": "Canvas", "reference": [800, 480], "match": 0.5,
                               "sort_order": 10}],
                [panel, back, open_settings, effects, zoom, show_tips] + camera_buttons()
                + [tips, var_sounds, media,
                 settings_panel(flash={"check": "check2",
                                       "target": "InitMenuMain/GunCanvas/PanelSettings/SettingsPanel/FlashToggle",
                                       "handler_component": "btn_Flash"})])


# ---------------------------------------------------------------------------------------------
# Camera backdrop: a plane behind the weapon (in front of the backdrop picture) that shows the
# live camera, and the gun view's three buttons that switch it.

CAMERA_PLANE = "InitMain/CameraPlane"


def camera_plane():
    # 10 x 10 units; the DeviceCamera scales it to cover the screen on its first frame.
    return node("CameraPlane", [{"type": "SpriteRenderer", "size": [10, 10], "enabled": False},
                                {"type": "DeviceCamera"}], position=[0, 0, 19])


def camera_buttons():
    # Stacked in the bottom-left corner, below the tool buttons and clear of every weapon.
    out = []
    for i, (name, caption, handler, key) in enumerate(
            [("btn_cam_front", "Front camera", "turnOnFrontCamera", "CameraFront"),
             ("btn_cam_rear", "Rear camera", "turnOnRearCamera", "CameraRear"),
             ("btn_cam_off", "Camera off", "turnOFF", "CameraOff")]):
        out.append(node(name, [rect((0, 0), (0, 0), (48, 90 - 30 * i), (88, 26)), image("ui/button"),
                               button(on_click=[{"target": CAMERA_PLANE, "handler": handler}])],
                        [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(caption, 11),
                                        {"type": "tx_LOC", "STRING": key}])]))
    return out


# ---------------------------------------------------------------------------------------------
# Menu side: the menu controller, the main menu, the weapon carousel and the panels the menu
# closes. The controller sits in the group "Init1", the menu canvas in "InitMenu".

MC = "InitMenu/MenuCanvas"
CAROUSEL = f"{MC}/Panel_main-menu2"
START = "Init1/_start"
# One carousel picture per catalogue row, then the machine gun's.
WEAPON_PICTURES = [f"scene_gun/Menu_Guns/weapon_{r:02d}" for r in range(14)]
LINKS = {"site": "https://gunroom.example.org",
         "store": "https://play.google.com/store/apps"}


def label(s, key, size=14, color=(1, 1, 1, 1), bold=False):
    return node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(s, size, color, bold=bold),
                          {"type": "tx_LOC", "STRING": key}])


def menu_button(name, pos, size, caption, key, clicks, font=14, sprite="ui/button",
                anchor=(0.5, 0.5), extra=()):
    # Every menu button clicks.
    clicks = [{"target": START, "handler": "playShort"}] + clicks
    return node(name, [rect(anchor, anchor, pos, size), image(sprite), button(on_click=clicks)]
                + list(extra), [label(caption, key, font)] if caption else [])


def switch_button(path, pos, size, caption, key, target, verb="Show", font=14, anchor=(0.5, 0.5),
                  more=()):
    """A button that shows (or hides) another object through an ActiveSwitch on itself."""
    name = path.rsplit("/", 1)[-1]
    return menu_button(name, pos, size, caption, key,
                       [{"target": path, "handler": verb}] + list(more), font, anchor=anchor,
                       extra=[{"type": "ActiveSwitch", "target": target}])


def modal(name, size, title, title_key, body, body_key, extra_children=(), close=True):
    """A hidden full-screen panel: a dimmed back, a card with a title, a text and Close."""
    path = f"{MC}/{name}"
    card = f"{path}/Card"
    children = []
    if title_key:
        children.append(node("Title", [rect((0.5, 1), (0.5, 1), (0, -28), (size[0] - 40, 32)),
                                       text(title, 20, (0.95, 0.85, 0.6, 1), bold=True),
                                       {"type": "tx_LOC", "STRING": title_key}]))
    if body_key:
        children.append(node("Body", [rect((0, 0), (1, 1), (0, 4), (-48, -120)),
                                      text(body, 15), {"type": "tx_LOC", "STRING": body_key}]))
    children += list(extra_children)
    if close:
        children.append(switch_button(f"{card}/Close", (0, 30), (120, 34), "Close", "MenuClose",
                                      path, "Hide", anchor=(0.5, 0)))
    # Every dialog alike: an opaque card over a back dark enough that nothing under it competes.
    return node(name, [rect((0, 0), (1, 1), (0, 0), (0, 0)), image(None, (0, 0, 0, 0.85))],
                [node("Card", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), size),
                               image("ui/panel")], children)], active=False)


def shown_hidden(prefix, target):
    """Clips and controller of a panel driven by "isHidden": its content shows with a small
    grow and goes with a small shrink."""
    clips = {
        f"{prefix}_shown": {"length": 0.15, "tracks": [
            {"path": target, "property": "active", "keys": [[0, True]]},
            {"path": target, "property": "scale", "keys": [[0, [0.94, 0.94]], [0.15, [1, 1]]]}]},
        f"{prefix}_hidden": {"length": 0.12, "tracks": [
            {"path": target, "property": "scale", "keys": [[0, [1, 1]], [0.12, [0.9, 0.9]]]},
            {"path": target, "property": "active", "keys": [[0, True], [0.12, False]]}]},
    }
    controller = {"default": "Shown", "parameters": {"isHidden": False},
                  "states": [{"name": "Shown", "clip": f"{prefix}_shown"},
                             {"name": "Hidden", "clip": f"{prefix}_hidden"}],
                  "transitions": [{"from": "Shown", "to": "Hidden", "conditions": {"isHidden": True}},
                                  {"from": "Hidden", "to": "Shown", "conditions": {"isHidden": False}}]}
    return clips, controller


def carousel_clips():
    """The weapon picture squeezes and fades as it leaves (levo: to the left, desno: to the
    right) and comes back in the idle clip that follows."""
    pic = "Content/SelWeap/btn_Oruzje"

    def leave(to):
        return {"length": 0.12, "tracks": [
            {"path": pic, "property": "scale", "keys": [[0, [1, 1]], [0.12, to]]},
            {"path": pic, "property": "color", "keys": [[0, [1, 1, 1, 1]], [0.12, [1, 1, 1, 0.15]]]}]}

    def back(frm):
        return {"length": 0.18, "tracks": [
            {"path": pic, "property": "scale", "keys": [[0, frm], [0.18, [1, 1]]]},
            {"path": pic, "property": "color", "keys": [[0, [1, 1, 1, 0.15]], [0.18, [1, 1, 1, 1]]]}]}

    return {"oruzje_levo": leave([0.55, 0.92]), "oruzje_idleL": back([0.55, 0.92]),
            "oruzje_desno": leave([0.6, 0.85]), "oruzje_idleD": back([0.6, 0.85])}


def main_menu():
    path = f"{MC}/Panel_main-menu1"
    c = f"{path}/Content"
    title = node("Title", [rect((0.5, 1), (0.5, 1), (0, -78), (480, 120)),
                           image("menu/title", raycast=False) | {"preserve_aspect": True}])
    glint = node("EffGlint", [rect((0.5, 1), (0.5, 1), (-198, -66), (84, 84)),
                              image("menu/glint", raycast=False)], active=False)
    buttons = [
        switch_button(f"{c}/btn_play", (0, 30), (280, 58), "Choose a weapon", "MenuPlay",
                      CAROUSEL, font=20),
        switch_button(f"{c}/btn_settings", (-140, -42), (260, 46), "Settings", "MenuSettings",
                      f"{MC}/PanelSettings"),
        switch_button(f"{c}/btn_info", (140, -42), (260, 46), "About", "MenuInfo", f"{MC}/PanelINFO"),
        menu_button("btn_rate", (-210, -108), (130, 42), "Rate", "MenuRate",
                    [{"target": START, "handler": "rate_Adroid"}]),
        menu_button("btn_share", (-70, -108), (130, 42), "Share", "MenuShare",
                    [{"target": START, "handler": "share_Adroid"}]),
        menu_button("btn_more", (70, -108), (130, 42), "More games", "MenuMoreGames",
                    [{"target": START, "handler": "MoreGames"}]),
        switch_button(f"{c}/btn_links", (210, -108), (130, 42), "Links", "MenuLinks",
                      f"{MC}/PanelMediaMenu"),
        switch_button(f"{c}/btn_exit", (0, -175), (170, 42), "Exit", "MenuExit", f"{MC}/PanelEXIT"),
    ]
    content = node("Content", [rect((0, 0), (1, 1), (0, 0), (0, 0))], [title, glint] + buttons)
    return node("Panel_main-menu1", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                     {"type": "AnimController", "controller": "#menu1",
                                      "clips": ["#menu1_shown", "#menu1_hidden"]}], [content])


def carousel():
    c = f"{CAROUSEL}/Content"
    me = CAROUSEL
    sel = node("SelWeap", [rect((0.5, 0.5), (0.5, 0.5), (0, 40), (620, 230)),
                           image("ui/panel", (1, 1, 1, 0.9))], [
        node("btn_Oruzje", [rect((0, 0), (1, 1), (0, 0), (-40, -40)),
                            image(WEAPON_PICTURES[0]) | {"preserve_aspect": True},
                            button(on_click=[{"target": me, "handler": "btn_Oruzje"}])]),
    ])
    plate = node("Panel", [rect((0, 0), (1, 1), (0, 0), (0, 0))], [
        node("NamePlate", [rect((0.5, 0.5), (0.5, 0.5), (0, -112), (460, 46)),
                           image("ui/button", raycast=False)],
             [node("gun_name", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                text("", 22, (0.95, 0.85, 0.6, 1), bold=True)])]),
        switch_button(f"{c}/Panel/btn_weapon_info", (0, -168), (220, 40), "Data sheet",
                      "MenuDataSheet", f"{MC}/PanelWeaponInfo",
                      more=[{"target": me, "handler": "WeaponInfo"}]),
    ])
    more = node("MoreWeap", [rect((0.5, 0.5), (0.5, 0.5), (0, 40), (620, 230)),
                             image("menu/end_card")], [
        node("Title", [rect((0.5, 1), (0.5, 1), (0, -40), (560, 34)),
                       text("More weapons soon", 22, (0.95, 0.85, 0.6, 1), bold=True),
                       {"type": "tx_LOC", "STRING": "MenuMoreWeaponsTitle"}]),
        node("Text", [rect((0.5, 0), (0.5, 0), (0, 48), (560, 50)),
                      text("New weapons arrive with the next updates.", 15),
                      {"type": "tx_LOC", "STRING": "MenuMoreWeaponsText"}]),
    ], active=False)
    badge = node("panelNEW", [rect((0.5, 0.5), (0.5, 0.5), (282, 138), (84, 84)),
                              image("menu/badge_new", raycast=False)],
                 [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                 text("NEW", 15, bold=True), {"type": "tx_LOC", "STRING": "MenuNew"}])],
                 active=False)
    hint = node("Hint", [rect((0.5, 1), (0.5, 1), (0, -26), (600, 26)),
                         text("Swipe or use the arrows; tap the weapon to pick it up", 15,
                              (1, 1, 1, 0.8)),
                         {"type": "tx_LOC", "STRING": "MenuSwipe"}])
    arrows = [
        menu_button("btn_prev", (-355, 40), (64, 64), None, None,
                    [{"target": me, "handler": "prevWPN"}], sprite="ui/arrow_left"),
        menu_button("btn_next", (355, 40), (64, 64), None, None,
                    [{"target": me, "handler": "nextWPN"}], sprite="ui/arrow_right"),
    ]
    # The Back key's way out of the carousel, for a mouse.
    back = menu_button("btn_back_menu", (52, -24), (84, 32), "Back", "MenuBack",
                       [{"target": me, "handler": "sakri_Menu2"},
                        {"target": me, "handler": "prikazi_Menu1"}], font=13, anchor=(0, 1))
    content = node("Content", [rect((0, 0), (1, 1), (0, 0), (0, 0))],
                   [hint, sel, more, plate, badge] + arrows + [back])
    return node("Panel_main-menu2", [
        rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": "Panel_Main_Menu2", "Menu_Oruzja": WEAPON_PICTURES,
         "oruzje": f"{c}/SelWeap/btn_Oruzje",
         "Init1": "Init1", "InitMenu": "InitMenu", "InitMain": "InitMain",
         "InitMenuMain": "InitMenuMain",
         "SelWeap": f"{c}/SelWeap", "Panel": f"{c}/Panel", "MoreWeap": f"{c}/MoreWeap",
         "panelNEW": f"{c}/panelNEW", "Txt": f"{MC}/PanelWeaponInfo/Card/Txt"},
        {"type": "_swipe"},
        {"type": "ClipPlayer", "clips": [f"#{n}" for n in carousel_clips()]},
        {"type": "AnimController", "controller": "#menu2",
         "clips": ["#menu2_shown", "#menu2_hidden"]},
    ], [content], active=False)


def weapon_info_panel():
    sheet = [
        node("WeaponImg", [rect((0.5, 1), (0.5, 1), (0, -96), (560, 150)),
                           image(WEAPON_PICTURES[0], raycast=False) | {"preserve_aspect": True}]),
        node("Txt", [rect((0, 0), (1, 1), (0, -50), (-60, -250))], [
            node("txt_description", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                     text("", 14, align="left") | {"valign": "top"},
                                     {"type": "tx_LOC", "STRING": "WeaponInfo00"}])]),
    ]
    return modal("PanelWeaponInfo", (700, 440), "", None, None, None, sheet)


def exit_panel():
    card = f"{MC}/PanelEXIT/Card"
    answers = [
        menu_button("btn_exit_yes", (-80, 34), (130, 38), "Yes", "ExitYes",
                    [{"target": START, "handler": "exitApp"}], anchor=(0.5, 0)),
        switch_button(f"{card}/btn_exit_no", (80, 34), (130, 38), "No", "ExitNo",
                      f"{MC}/PanelEXIT", "Hide", anchor=(0.5, 0)),
    ]
    return modal("PanelEXIT", (420, 220), "Leave Gunroom?", "ExitTitle",
                 "Do you want to close the simulator?", "ExitText", answers, close=False)


# The desktop host's questions: prefab name, then title, text, Yes and No with their keys.
HOST_QUESTIONS = {
    "exit": (("Leave Gunroom?", "ExitTitle"), ("Do you really want to quit?", "ExitText"),
             ("Quit", "ExitYes"), ("Stay", "ExitNo")),
    "rate": (("Enjoying Gunroom?", "RateTitle"),
             ("If you like the simulator, please take a moment to rate it. It helps us a lot.",
              "RateText"), ("Rate now", "RateNow"), ("Later", "RateLater")),
    "camera": (("Camera access", "CameraPermissionTitle"),
               ("Allow access to the camera to blink the flash on every shot or to show the "
                "camera picture behind the weapon.", "CameraPermissionText"),
               ("Allow", "CameraAllow"), ("Not now", "CameraDeny")),
}


def host_dialog(question):
    """One of the desktop host's questions: a dialog like every other, on a canvas of its own
    above any scene's. Its Yes and No answer the host through the HostDialog on the root."""
    (title, title_key), (body, body_key), (yes, yes_key), (no, no_key) = HOST_QUESTIONS[question]

    def answer(name, pos, caption, key):
        return node(name, [rect((0.5, 0), (0.5, 0), pos, (150, 38)), image("ui/button"),
                           button(on_click=[{"target": ".", "handler": name}])],
                    [label(caption, key, 14)])
    card = node("Card", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (460, 240)), image("ui/panel")], [
        node("Title", [rect((0.5, 1), (0.5, 1), (0, -28), (420, 32)),
                       text(title, 20, (0.95, 0.85, 0.6, 1), bold=True),
                       {"type": "tx_LOC", "STRING": title_key}]),
        node("Body", [rect((0, 0), (1, 1), (0, 4), (-48, -120)), text(body, 15),
                      {"type": "tx_LOC", "STRING": body_key}]),
        answer("Yes", (-85, 34), yes, yes_key),
        answer("No", (85, 34), no, no_key),
    ])
    root = node(f"HostDialog_{question}", [
        {"type": "Canvas", "reference": [800, 480], "match": 0.5, "sort_order": 100},
        {"type": "HostDialog"},
    ], [node("Back", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image(None, (0, 0, 0, 0.85))],
             [card])])
    return {"format": "gunroom-prefab", "version": 1, "root": root}


def links_panel():
    rows = [menu_button(name, (0, 10 - 50 * i), (320, 40), caption, key,
                        [{"target": START, "handler": "Otvori_URL", "arg": url}])
            for i, (name, caption, key, url) in enumerate([
                ("btn_link_site", "Gunroom on the web", "LinksTitle", LINKS["site"]),
                ("btn_link_store", "More games", "MenuMoreGames", LINKS["store"])])]
    body = node("Body", [rect((0.5, 1), (0.5, 1), (0, -74), (420, 40)),
                         text("Pages about the simulator.", 14),
                         {"type": "tx_LOC", "STRING": "LinksText"}])
    return modal("PanelMediaMenu", (460, 300), "Links", "LinksTitle", None, None, [body] + rows)


# The banner feed's file names on the server (the address is "banner_server" and
# "banner_servers" of links.json in the data folder).
BANNER_NAMES = {"PACKAGE_NAME": "org.gunroom.simulator", "SIZE": "360x90", "MARKET_NAME": "desktop"}


def banner_slots():
    """The cached slide show at the top left, the two downloaders at the bottom corners."""
    def slot(name, anchor, pos, holder, tap):
        picture = node("Picture", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                   image(None) | {"preserve_aspect": True},
                                   button(on_click=[{"target": f"{MC}/{name}/Picture", "handler": "openHere"}]),
                                   {"type": tap}], active=False)
        return node(name, [rect(anchor, anchor, pos, (180, 45)), holder], [picture])
    feed = dict(BANNER_NAMES, type="_banner", banners=[f"{MC}/BannerFeed/Picture"],
                UrlMat=f"{MC}/BannerFeed/Picture", SlideShowPause=5)
    ad0 = dict(BANNER_NAMES, type="BannerDownloader", banners=[f"{MC}/BannerAd0/Picture"], intervalTime=4)
    ad1 = dict(BANNER_NAMES, type="BannerDownloader1", banners=[f"{MC}/BannerAd1/Picture"], intervalTime=5)
    return [slot("BannerFeed", (0, 1), (100, -32), feed, "_bannerURL"),
            slot("BannerAd0", (0, 0), (100, 32), ad0, "banerUrl"),
            slot("BannerAd1", (1, 0), (-100, 32), ad1, "banerUrl1")]


def menu_groups():
    """The groups "Init1" and "InitMenu"."""
    settings = settings_panel(f"{MC}/PanelSettings", {"initMenuGO": START},
                              {"check": "check1", "target": START})
    canvas = node("MenuCanvas", [{"type": "Canvas", "reference": [800, 480], "match": 0.5,
                                  "sort_order": 0}], [
        node("MenuBackground", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                image("scene_gun/Menu_Guns/blur2", raycast=False)]),
        node("Shade", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                       image(None, (0, 0, 0, 0.35), raycast=False)]),
        main_menu(), carousel(), weapon_info_panel(),
        modal("PanelINFO", (560, 320), "About Gunroom", "InfoTitle",
              "Pick a weapon, load it and fire.", "InfoText"),
        links_panel(), exit_panel(), settings,
    ] + banner_slots())
    start = node("_start", [
        {"type": "start_init",
         "check1": f"{MC}/PanelSettings/SettingsPanel/FlashToggle/Box/check1",
         "check2": "InitMenuMain/GunCanvas/PanelSettings/SettingsPanel/FlashToggle/Box/check2",
         "PanelMenu1": f"{MC}/Panel_main-menu1",
         "PanelMenu2": CAROUSEL,
         "PanelEXIT": f"{MC}/PanelEXIT", "PanelINFO": f"{MC}/PanelINFO",
         "PanelWeaponInfo": f"{MC}/PanelWeaponInfo", "PanelMediaMenu": f"{MC}/PanelMediaMenu",
         "PanelSettings": f"{MC}/PanelSettings",
         "EffObject": f"{MC}/Panel_main-menu1/Content/EffGlint",
         "RainObject": "InitMain/RainGO",
         "btn_Short": "sounds/ui/button", "btn_Long": "sounds/ui/panel_on",
         # No pictures of its own: the routine shows the downloaders' banners once they have
         # their pictures.
         "Banners": [f"{MC}/BannerAd0/Picture", f"{MC}/BannerAd1/Picture"],
         "SpriteForBanners": [], "UrlBaners": LINKS["store"]},
        {"type": "AudioSource", "clip": "sounds/menu_music", "loop": True, "volume": 0.6},
    ])
    return node("Init1", [], [start]), node("InitMenu", [], [canvas])


def menu_animation():
    clips, controllers = {}, {}
    for name in ("menu1", "menu2"):
        c, ctrl = shown_hidden(name, "Content")
        clips.update(c)
        controllers[name] = ctrl
    clips.update(carousel_clips())
    return clips, controllers


# ---------------------------------------------------------------------------------------------
# The intro card ("intro"): a random weapon's picture and data sheet, then "continue".

def intro_scene():
    ic = "IntroCanvas"
    canvas = node(ic, [{"type": "Canvas", "reference": [800, 480], "match": 0.5}], [
        node("Background", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                            image("scene_gun/Menu_Guns/blur", raycast=False)]),
        node("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 24), (700, 400)),
                       image("menu/intro_frame", raycast=False)], [
            node("PanelOruzje", [rect((0.5, 1), (0.5, 1), (0, -100), (600, 160)),
                                 image(WEAPON_PICTURES[0], raycast=False) | {"preserve_aspect": True}]),
            node("Opis", [rect((0, 0), (1, 1), (0, -100), (-80, -230)),
                          text("", 14, align="left") | {"valign": "top"},
                          {"type": "tx_LOC", "STRING": "WeaponInfo10"}]),
        ]),
        # "Tap to continue" takes a tap anywhere once it shows: its rectangle is the screen.
        node("Continue", [rect((0, 0), (1, 1), (0, 13), (0, -26)),
                          text("Tap to continue", 20, bold=True) | {"raycast_target": True,
                                                                    "valign": "bottom"},
                          {"type": "tx_LOC", "STRING": "IntroContinue"},
                          button(on_click=[{"target": "_intro", "handler": "OpenScene"}])]),
    ])
    intro = node("_intro", [
        {"type": "LoadScene", "Menu_Oruzja": WEAPON_PICTURES, "Opis": f"{ic}/Panel/Opis",
         "continueGO": f"{ic}/Continue"},
        {"type": "AudioSource", "clip": "sounds/hammer_cock"},
    ])
    objects = [
        # The language and the sound bank are loaded here and kept for the main scene.
        node("_language", [{"type": "ImportAudio"}]),
        node("Main Camera", [{"type": "Camera", "size": 5, "background": [0, 0, 0, 1]}],
             position=[0, 0, -10]),
        canvas, intro,
    ]
    return {"format": "gunroom-scene", "version": 1, "objects": objects}


# Recoil clips played on "MasterParent" that the break-open templates keep.
RECOIL_CLIPS = ["rigs/row02#FlareP_Recoil", "rigs/row11#DerringerRec"]


def main_scene():
    # The thirteen catalogue rows, then the belt-fed machine gun.
    rigs = [f"rigs/row{r:02d}" for r in range(14)]
    effect_sounds = ["sounds/rain_loop", "sounds/wind_loop", "sounds/birds_loop",
                     "sounds/insects_loop", "sounds/crowd_loop"]
    effect_sounds = [s for s in effect_sounds
                     if os.path.exists(os.path.join(ROOT, "assets", s + ".json"))]
    init = node("_init", [{
        "type": "main_init",
        "oruzja": rigs,
        "M_Parent": "MasterParent",
        "Sound_Effects": effect_sounds,
        "Particle_Media_Effect": [f"InitMain/EffectParticles/{n}" for n in
                                  ("Sparks", "Fog", "Rain", "RainSplash")],
        "Init1": "Init1", "InitMenu": "InitMenu",
        "InitMain": "InitMain", "InitMenuMain": "InitMenuMain",
        "PanelMediaMenu": "InitMenuMain/GunCanvas/PanelMediaMenu",
        "PanelSettings": "InitMenuMain/GunCanvas/PanelSettings",
        "MasterParentDrag": "MasterParent_drag",
        "Tips": "InitMenuMain/GunCanvas/Tips",
        "VarSoundsGO": "InitMenuMain/GunCanvas/VarSounds",
        "RainGO": "InitMain/RainGO",
        "BureRain": "InitMain/RainGO/BureRain",
        "RainSplit": "InitMain/RainGO/RainSplit",
    }])
    feedback = node("_initScript", [{"type": "_initScript_globalVar",
                                     "settings1": "InitMenuMain/GunCanvas/PanelSettings"}])
    rain = node("RainGO", [], [node("BureRain"), node("RainSplit")])
    particles = node("EffectParticles", [], effect_particles())
    init1, init_menu = menu_groups()
    # The menu groups are stored hidden: the scene file opens on the gun view (tools and tests
    # go there directly), and the intro's hand-over swaps the groups before anything runs.
    init1["active"] = False
    init_menu["active"] = False
    groups = node("_groups", [{"type": "InitGroups", "Init1": "Init1", "InitMenu": "InitMenu",
                                "InitMain": "InitMain", "InitMenuMain": "InitMenuMain"}])
    objects = [
        # The language and the sound bank come first, so that every text below finds its words.
        node("_language", [{"type": "ImportAudio"}]),
        groups,
        node("Main Camera", [{"type": "Camera", "size": 5, "background": [0, 0, 0, 1]},
                             {"type": "mirror"}],
             [node("Backdrop", [{"type": "SpriteRenderer", "size": [20.2, 11.4]}],
                   position=[0, 0, 30])],
             position=[0, 0, -10]),
        # The anchor of the rig; its clip player holds the recoil clips of the rigs that kick the
        # whole weapon: the long guns' kept in this scene, the break-open pistols' in their
        # templates.
        node("MasterParent",
             [{"type": "ClipPlayer", "clips": [f"#{n}" for n in recoil_clips()] + RECOIL_CLIPS}],
             position=[-0.5, 0, -3]),
        node("MasterParent_drag", [{"type": "TouchVolume", "size": [60, 40]}, {"type": "_drag"}],
             position=[0, 0, 1]),
        init1,
        init_menu,
        node("InitMain", [], [rain, particles, camera_plane()]),
        # The gun scene object comes after the canvas, so that the settings panel it opens on
        # enabling is already in the active hierarchy.
        node("InitMenuMain", [], [gun_canvas(), init, feedback]),
    ]
    clips, controllers = menu_animation()
    clips.update(recoil_clips())
    return {"format": "gunroom-scene", "version": 1, "objects": objects, "clips": clips,
            "controllers": controllers}


def recoil_clips():
    # Kick of the whole weapon about the anchor's rest place: muzzle up, a little back, settle.
    base = [-0.5, 0, -3]
    def kick(deg, back, length):
        at = lambda dx, dy: [round(base[0] + dx, 4), round(base[1] + dy, 4), base[2]]
        return {"length": length, "tracks": [
            {"path": "", "property": "rotation",
             "keys": [[0, [0, 0, 0]], [0.03, [0, 0, deg]], [length * 0.45, [0, 0, deg * 0.2]],
                      [length, [0, 0, 0]]]},
            {"path": "", "property": "position",
             "keys": [[0, at(0, 0)], [0.03, at(-back, back * 0.3)], [length, at(0, 0)]]}]}
    return {"PistolRecoil": kick(7, 0.1, 0.3), "Carvel_Recoil": kick(3, 0.08, 0.3),
            "Tessa Recoil": kick(2.5, 0.07, 0.28), "Brum recoil": kick(9, 0.14, 0.32),
            # The long guns from the shoulder: the pump gun's heavy kick, the lever gun's lighter.
            "Braskrecoil": kick(7, 0.22, 0.42), "Ostra_recoil": kick(6, 0.16, 0.36),
            # The belt-fed gun on its bipod: a short shove back, little climb.
            "recoil": kick(1.2, 0.06, 0.1)}


def static_rig(row):
    folder = next(d for d in sorted(os.listdir(os.path.join(ART, "weapons")))
                  if d.startswith(f"row{row:02d}_"))
    with open(os.path.join(ART, "weapons", folder, "parts.json")) as f:
        parts = json.load(f)
    w, h = parts["canvas"]
    children = []
    for i, p in enumerate(parts["parts"]):
        stem = os.path.splitext(p["file"])[0]
        # Loose pieces (rounds, casings, caps) have their own small canvas; the static rig
        # shows only what stacks into the whole weapon.
        if p.get("canvas") and list(p["canvas"]) != [w, h]:
            continue
        children.append(node(stem, [{"type": "SpriteRenderer",
                                     "sprite": f"weapons/{folder}/{stem}", "order": i}]))
    top = h / 200.0
    children.append(node("gui_bullets", [{"type": "bulletsNo", "brojMetkova": CAPACITY[row]}],
                         [node("txt_bullets_num", [{"type": "TextMesh", "text": "0/%d" % CAPACITY[row],
                                                    "char_size": 0.7, "bold": True,
                                                    "color": [0.95, 0.9, 0.75, 1]}])],
                         position=[w / 200.0 - 1.6, top - 0.5, -0.1]))
    # Handguns are drawn about a metre of canvas wide; they fill the view better a little larger.
    scale = 1.0 if w >= 1500 else 1.3
    root = node(f"rig_{folder}", [{"type": "_toolScript"}], children, scale=[scale, scale, 1])
    # "generated" marks a template this script may write again; a working rig drops it.
    return {"format": "gunroom-prefab", "version": 1, "generated": True, "root": root}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write(os.path.join(SCENES, "mainScene.json"), main_scene())
    write(os.path.join(SCENES, "intro.json"), intro_scene())
    for q in HOST_QUESTIONS:
        write(os.path.join(PREFABS, "ui", f"question_{q}.json"), host_dialog(q))
    for r in range(13):
        if r in MAGAZINE_ROWS:
            continue  # written by tools/rigs/magazine.py
        p = os.path.join(RIGS, f"row{r:02d}.json")
        if os.path.exists(p):
            with open(p) as f:
                if not json.load(f).get("generated"):
                    continue  # a working rig, written by its family's generator in tools/rigs/
        write(p, static_rig(r))


if __name__ == "__main__":
    main()
