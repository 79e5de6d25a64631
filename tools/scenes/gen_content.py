#!/usr/bin/env python3
"""Writes the gun view scene ("mainScene") and the static rig templates.

mainScene.json is generated: edit this script, not the JSON. The rig templates are written only
when missing (a family's working rig replaces its static one and is edited by hand), unless
--rigs is given.

    python3 tools/scenes/gen_content.py [--rigs]
"""
import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "art")
SCENES = os.path.join(ROOT, "assets", "scenes")
RIGS = os.path.join(ROOT, "assets", "prefabs", "rigs")

# Capacity per catalogue row (the tube guns count the round in the chamber).
CAPACITY = [6, 10, 1, 5, 10, 28, 1, 30, 6, 6, 1, 2, 6]

SWITCH_LABEL_KEYS = [f"SettingsSwitch{i}" for i in range(20)]
SWITCH_LABELS = [
    "Vibrate on every shot", "Reserved", "Reserved", "Left-handed view",
    "Reserved", "Unlimited ammunition", "Rain sound", "Wind sound",
    "Birds", "Night insects", "Rain", "Fog",
    "Sparks", "Reserved", "Shooting range backdrop", "Outdoor backdrop",
    "Menu music", "Reserved", "Crowd", "Reserved",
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


def settings_panel():
    base = "InitMenuMain/GunCanvas/PanelSettings/SettingsPanel"
    toggles = []
    for i in range(20):
        col, row = divmod(i, 10)
        x = -150 + col * 300
        y = 150 - row * 30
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
        ]))
    slider = node("SlowMotion", [
        rect((0.5, 0.5), (0.5, 0.5), (0, -170), (400, 24)),
        image("ui/slider_track"),
        {"type": "UISlider", "min": 1, "max": 100, "value": 100, "whole_numbers": True,
         "handle": f"{base}/SlowMotion/Knob",
         "on_change": [{"target": f"{base}/SlowMotion/SliderLabel", "handler": "sli_calc_text"}]},
    ], [
        node("Knob", [rect((1, 0.5), (1, 0.5), (0, 0), (30, 30)),
                      image("ui/slider_knob", raycast=False)]),
        node("SliderLabel", [rect((0.5, 1), (0.5, 1), (0, 16), (300, 22)),
                             text("500%", 14), {"type": "sli_slow_tools"}]),
        node("SliderTitle", [rect((0, 0.5), (0, 0.5), (-70, 0), (130, 22)),
                             text("Slow motion", 13, align="right"),
                             {"type": "tx_LOC", "STRING": "SettingsSlowMotion"}]),
    ])
    close = node("Close", [
        rect((1, 1), (1, 1), (-30, -24), (90, 32)),
        image("ui/button"),
        button(on_click=[{"target": f"{base}/Close", "handler": "Hide"}]),
        {"type": "ActiveSwitch", "target": "InitMenuMain/GunCanvas/PanelSettings"},
    ], [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Close", 14),
                       {"type": "tx_LOC", "STRING": "MenuClose"}])])
    title = node("Title", [rect((0.5, 1), (0.5, 1), (0, -22), (400, 30)),
                           text("Settings", 20, (0.95, 0.85, 0.6, 1), bold=True),
                           {"type": "tx_LOC", "STRING": "SettingsTitle"}])
    panel = node("SettingsPanel", [
        rect((0.5, 0.5), (0.5, 0.5), (0, 0), (660, 430)),
        image("ui/panel", (1, 1, 1, 0.96)),
        {"type": "save_load_GlobalSettings",
         "checkKontrole": [f"{base}/Toggle{i}#UIToggle" for i in range(20)],
         "slider": f"{base}/SlowMotion#UISlider",
         "initGO": "InitMenuMain/_init"},
    ], toggles + [slider, close, title])
    return node("PanelSettings", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                  image(None, (0, 0, 0, 0.55))], [panel], active=False)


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
        rect((1, 1), (1, 1), (-40, -20), (70, 28)), image("ui/button"),
        button(on_click=[{"target": f"{c}/btn_settings", "handler": "Show"}]),
        {"type": "ActiveSwitch", "target": f"{c}/PanelSettings"},
    ], [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Settings", 12),
                       {"type": "tx_LOC", "STRING": "SettingsTitle"}])])
    effects = node("btn_effects", [
        rect((1, 1), (1, 1), (-120, -20), (80, 28)), image("ui/button"),
        button(on_click=[{"target": f"{c}/btn_effects", "handler": "Show"}]),
        {"type": "ActiveSwitch", "target": f"{c}/PanelMediaMenu"},
    ], [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Effects", 12),
                       {"type": "tx_LOC", "STRING": "SettingsEffects"}])])
    media = node("PanelMediaMenu", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (420, 260)),
                                    image("ui/panel", (1, 1, 1, 0.96))], [
        node("Title", [rect((0.5, 1), (0.5, 1), (0, -24), (380, 30)),
                       text("Effects", 20, (0.95, 0.85, 0.6, 1), bold=True),
                       {"type": "tx_LOC", "STRING": "SettingsEffects"}]),
        node("Hint", [rect((0, 0), (1, 1), (0, -10), (-40, -90)),
                      text("Ambient sounds, weather and backdrops are switched in Settings.", 14)]),
        node("Close", [rect((0.5, 0), (0.5, 0), (0, 30), (100, 32)), image("ui/button"),
                       button(on_click=[{"target": f"{c}/PanelMediaMenu/Close", "handler": "Hide"}]),
                       {"type": "ActiveSwitch", "target": f"{c}/PanelMediaMenu"}],
             [node("Label", [rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Close", 14),
                             {"type": "tx_LOC", "STRING": "MenuClose"}])]),
    ], active=False)
    tips = node("Tips", [rect((0.5, 0), (0.5, 0), (0, 40), (520, 40)),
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
                [panel, back, open_settings, effects, zoom, show_tips, tips, var_sounds, media,
                 settings_panel()])


def main_scene():
    rigs = [f"rigs/row{r:02d}" for r in range(13)]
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
                                  ("Rain", "Fog", "Sparks", "Leaves")],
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
    particles = node("EffectParticles", [], [node(n, active=False)
                                             for n in ("Rain", "Fog", "Sparks", "Leaves")])
    objects = [
        # The language and the sound bank come first, so that every text below finds its words.
        node("_language", [{"type": "ImportAudio"}]),
        node("Main Camera", [{"type": "Camera", "size": 5, "background": [0, 0, 0, 1]},
                             {"type": "mirror"}],
             [node("Backdrop", [{"type": "SpriteRenderer", "size": [20.2, 11.4]}],
                   position=[0, 0, 30])],
             position=[0, 0, -10]),
        node("MasterParent", position=[-0.5, 0, -3]),
        node("MasterParent_drag", [{"type": "TouchVolume", "size": [60, 40]}, {"type": "_drag"}],
             position=[0, 0, 1]),
        node("Init1", active=False),
        node("InitMenu", active=False),
        node("InitMain", [], [rain, particles]),
        # The gun scene object comes after the canvas, so that the settings panel it opens on
        # enabling is already in the active hierarchy.
        node("InitMenuMain", [], [gun_canvas(), init, feedback]),
    ]
    return {"format": "gunroom-scene", "version": 1, "objects": objects}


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
                         position=[w / 200.0 - 1.2, top + 0.6, -0.1]))
    root = node(f"rig_{folder}", [{"type": "_toolScript"}], children)
    return {"format": "gunroom-prefab", "version": 1, "root": root}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write(os.path.join(SCENES, "mainScene.json"), main_scene())
    for r in range(13):
        p = os.path.join(RIGS, f"row{r:02d}.json")
        if "--rigs" in sys.argv or not os.path.exists(p):
            write(p, static_rig(r))


if __name__ == "__main__":
    main()
