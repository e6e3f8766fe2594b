"""Which code makes which asset: one maker for every path of the manifest.

A maker is (kind, function): "svg" returns the SVG text of a picture, "sound" is rendered by
audio.render from the path alone, "text" returns the text of a data file, "copy" returns the
file to copy.
"""
import functools

import anims
import hero
import scenes
import story
import ui
import world
from style import button

FONT_FILE = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-ipafont-mincho/copyright"


def makers():
    m = {}
    P = functools.partial

    def svg(path, fn, *a, **k):
        m[path] = ("svg", P(fn, *a, **k))

    # the course
    svg("back/gBack0.png", world.dawn_back)
    svg("back/gBack1.png", world.seam_back)
    svg("back/gBack2.png", world.space_back)
    for n, (w, h) in enumerate([(120, 120), (130, 130), (160, 160), (200, 136), (140, 140), (140, 140), (200, 200)], 1):
        svg("back/planet/%d.png" % n, world.planet_svg, n, w, h)
    svg("back/Hikari.png", world.light_svg)
    # the hero and his puffs
    svg("back/Fall.png", hero.hero_svg, "fall")
    svg("back/Right_0.png", hero.hero_svg, "fly")
    svg("back/Left_0.png", hero.hero_svg, "fly", mirror=True)
    svg("back/dead0.png", hero.hero_svg, "dead", mirror=True)
    svg("back/dead1.png", hero.hero_svg, "dead")
    svg("back/Hantei.png", scenes.empty_svg, 40, 72)
    svg("back/Right_Pu.png", hero.puff_svg, to_right=True)
    svg("back/Left_Pu.png", hero.puff_svg, to_right=False)
    # game frame
    svg("back/Bar.png", ui.bar_svg)
    svg("back/Button_Kyuukei.png", ui.stop_button, False)
    svg("back/Button_Kyuukei_Push.png", ui.stop_button, True)
    svg("back/Gamesetumei.png", ui.how_to_svg)
    svg("back/BG_Mask.png", ui.mask_svg, 480, 1040, 0.6)
    svg("button/Window.png", ui.pause_window_svg)
    for name, label, style in (("stop_gamehemodorubotan", "ゲームに戻る", "primary"),
                               ("stop_taitoruhemodorubotan", "タイトルに戻る", "plain")):
        svg("button/%s.png" % name, button, 300, 76, label, style, False, 30)
        svg("button/%s_Push.png" % name, button, 300, 76, label, style, True, 30)
    for s in range(7):
        for n in range(1, 20, 2):
            svg("back/anime/%d/%d.png" % (s, n), story.story_svg, s, n)
    # flames
    m["back/Hono/Hono.ExportJson"] = ("text", anims.hono_data)
    for style in ("warm", "cold"):
        for part, (w, h) in (("outer", (36, 40)), ("core", (20, 26))):
            for v in "ab":
                svg("back/Hono/%s_%s_%s.png" % (style, part, v), anims.flame_part_svg, style, part, v, w, h)
    # logo
    m["Rogo/Rogo/Rogo.ExportJson"] = ("text", anims.rogo_data)
    svg("Rogo/Rogo/rogo_mark.png", anims.logo_mark_svg)
    svg("Rogo/Rogo/rogo_word.png", anims.logo_word_svg)
    svg("Rogo/Rogo/rogo_sub.png", anims.logo_sub_svg)
    # opening
    svg("back/mask.png", ui.backdrop_svg)
    for k in range(9):
        svg("back/Opening/%d.png" % k, scenes.opening_svg, k)
    # title
    svg("back/Title/Title_Back.png", scenes.title_back_svg)
    svg("back/Title/Start.png", button, 280, 96, "スタート", "primary", False, 40)
    svg("back/Title/Start_Push.png", button, 280, 96, "スタート", "primary", True, 40)
    svg("back/Title/Game.png", ui.small_button, "ゲーム", False, icon="game")
    svg("back/Title/Game_Push.png", ui.small_button, "ゲーム", True, icon="game")
    svg("back/Title/Twitter.png", ui.small_button, "シェア", False, icon="share")
    svg("back/Title/Twitter_Push.png", ui.small_button, "シェア", True, icon="share")
    svg("back/Title/Sound_On.png", ui.sound_switch, True)
    svg("back/Title/Sound_Off.png", ui.sound_switch, False)
    # result
    svg("back/Retry/Retry.png", scenes.retry_back_svg)
    svg("back/Retry/Button_Tobu.png", button, 124, 100, "飛ぶ", "primary", False, 44)
    svg("back/Retry/Button_Tobu_Push.png", button, 124, 100, "飛ぶ", "primary", True, 44)
    svg("back/Retry/Button_Akirame.png", button, 176, 72, "あきらめる", "plain", False, 28)
    svg("back/Retry/Button_Akirame_push.png", button, 176, 72, "あきらめる", "plain", True, 28)
    svg("back/Retry/Button_Twitter.png", ui.small_button, "シェア", False, icon="share")
    svg("back/Retry/Button_Twitter_Push.png", ui.small_button, "シェア", True, icon="share")
    svg("back/Retry/Review_Window.png", ui.review_window_svg)
    for name, label, style in (("Button_ReviewNo", "レビューしない", "plain"), ("Review_Kondo", "今度にする", "teal"),
                               ("Button_Review", "レビューする", "primary")):
        svg("back/Retry/%s.png" % name, button, 300, 68, label, style, False, 28)
        svg("back/Retry/%s_Push.png" % name, button, 300, 68, label, style, True, 28)
    # share, ending
    svg("back/Twitter.png", scenes.share_svg)
    svg("back/Clear.png", scenes.clear_svg)
    svg("back/Arasuji1.png", scenes.frame_bottom_svg)
    svg("back/Arasuji2.png", scenes.frame_top_svg)
    # font
    m["Font/HGRME.TTC"] = ("copy", lambda: FONT_FILE)
    m["Font/IPA_Font_License.txt"] = ("copy", lambda: FONT_LICENCE)
    # sounds
    for name in ("button", "fall", "fire", "gameover", "gameclear", "he0", "he1", "he2", "he3", "he4",
                 "title", "game", "result", "op", "end"):
        m["sound/%s.ogg" % name] = ("sound", None)
    return m
