#!/usr/bin/env python3
"""Writes the store, purchase, boost and reception dialogs' templates and their pictures.

The skins are JSON templates under assets/UI/Dialog (and the store's list rows under
assets/UI/Dialog/Item); the pictures are flat SVG drawn with shapes only (the game's SVG
rasteriser draws no text: every word is a Text node of the template). Panels and buttons
are sliced pictures: their root element names the border that keeps its size
(data-border="left bottom right top"). Run from anywhere; it rewrites the files it owns.
"""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

BROWN = "#5A3A22"
CREAM = "#FFF8EC"
ORANGE = "#EE8F3C"
DARK_ORANGE = "#D9711A"
RED = "#D9503F"
GREEN = "#4CAF50"
DARK_GREEN = "#2E7D32"
TEXT = "#5A3A22"
LIGHT = "#FFF4E0"


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def svg(w, h, body, border=None):
    b = f' data-border="{border}"' if border else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{b}>\n{body}</svg>\n'


# ---------------------------------------------------------------- pictures

def pictures():
    write("UI/Texture/Store/panel.svg", svg(120, 120,
        f'  <rect x="0" y="4" width="120" height="116" rx="36" fill="{BROWN}" fill-opacity="0.35"/>\n'
        f'  <rect x="0" y="0" width="120" height="114" rx="36" fill="{BROWN}"/>\n'
        f'  <rect x="7" y="7" width="106" height="100" rx="30" fill="{LIGHT}"/>\n', "40 44 40 40"))
    write("UI/Texture/Store/header.svg", svg(120, 96,
        f'  <rect x="0" y="0" width="120" height="96" rx="30" fill="{ORANGE}"/>\n'
        f'  <rect x="10" y="8" width="100" height="18" rx="9" fill="#FFB25E"/>\n', "40 30 40 30"))
    write("UI/Texture/Store/row_bg.svg", svg(90, 90,
        f'  <rect x="0" y="3" width="90" height="87" rx="22" fill="#E8CFA8"/>\n'
        f'  <rect x="0" y="0" width="90" height="84" rx="22" fill="{CREAM}" stroke="#E0B98A" stroke-width="3"/>\n',
        "30 30 30 30"))
    for name, top, side in (("btn_green", GREEN, DARK_GREEN), ("btn_orange", ORANGE, DARK_ORANGE),
                            ("btn_grey", "#BDB2A6", "#8E8378")):
        write(f"UI/Texture/Store/{name}.svg", svg(120, 88,
            f'  <rect x="0" y="6" width="120" height="82" rx="38" fill="{side}"/>\n'
            f'  <rect x="0" y="0" width="120" height="80" rx="38" fill="{top}"/>\n'
            f'  <rect x="18" y="8" width="84" height="20" rx="10" fill="#FFFFFF" fill-opacity="0.3"/>\n', "40 20 40 20"))
    write("Sprites/Store/img_store_tab.svg", svg(120, 80,
        f'  <rect x="0" y="0" width="120" height="80" rx="24" fill="#C99A6B"/>\n'
        f'  <rect x="6" y="6" width="108" height="68" rx="20" fill="#E8CFA8"/>\n'))
    write("Sprites/Store/img_store_tab_select.svg", svg(120, 80,
        f'  <rect x="0" y="0" width="120" height="80" rx="24" fill="{DARK_ORANGE}"/>\n'
        f'  <rect x="6" y="6" width="108" height="68" rx="20" fill="{ORANGE}"/>\n'
        f'  <rect x="18" y="12" width="84" height="14" rx="7" fill="#FFB25E"/>\n'))
    # Button pictures beside their labels: a bag to buy, an arrow to upgrade, a crown at the top.
    write("Sprites/Common/ic_text_buy.svg", svg(48, 48,
        f'  <rect x="8" y="16" width="32" height="26" rx="5" fill="{CREAM}" stroke="{BROWN}" stroke-width="3"/>\n'
        f'  <path d="M17 18 Q17 6 24 6 Q31 6 31 18" fill="none" stroke="{BROWN}" stroke-width="3"/>\n'))
    write("Sprites/Common/ic_text_upgrade.svg", svg(48, 48,
        f'  <path d="M24 4 L42 24 L31 24 L31 44 L17 44 L17 24 L6 24 Z" fill="{CREAM}" stroke="{BROWN}" stroke-width="3"/>\n'))
    write("Sprites/Store/ic_max.svg", svg(160, 64,
        f'  <rect x="0" y="4" width="160" height="56" rx="28" fill="#F2C14E" stroke="{BROWN}" stroke-width="3"/>\n'
        f'  <path d="M52 44 L46 20 L62 30 L80 14 L98 30 L114 20 L108 44 Z" fill="{CREAM}" stroke="{BROWN}" stroke-width="3"/>\n'))
    write("UI/Texture/Store/red_dot.svg", svg(28, 28,
        f'  <circle cx="14" cy="14" r="12" fill="#FF3B30" stroke="#FFFFFF" stroke-width="3"/>\n'))
    write("UI/Texture/Store/lock.svg", svg(120, 120,
        f'  <rect x="0" y="0" width="120" height="120" rx="20" fill="#000000" fill-opacity="0.45"/>\n'
        f'  <path d="M42 56 L42 42 Q42 26 60 26 Q78 26 78 42 L78 56" fill="none" stroke="{CREAM}" stroke-width="8"/>\n'
        f'  <rect x="34" y="54" width="52" height="40" rx="8" fill="{CREAM}"/>\n'
        f'  <circle cx="60" cy="72" r="6" fill="{BROWN}"/>\n'))
    write("UI/Texture/Store/tag_up.svg", svg(40, 40,
        f'  <circle cx="20" cy="20" r="18" fill="{GREEN}" stroke="#FFFFFF" stroke-width="3"/>\n'
        f'  <path d="M20 8 L31 21 L24 21 L24 31 L16 31 L16 21 L9 21 Z" fill="#FFFFFF"/>\n'))
    write("UI/Texture/Store/btn_close.svg", svg(72, 72,
        f'  <circle cx="36" cy="38" r="32" fill="{BROWN}" fill-opacity="0.35"/>\n'
        f'  <circle cx="36" cy="35" r="32" fill="{RED}" stroke="{CREAM}" stroke-width="5"/>\n'
        f'  <path d="M24 23 L48 47 M48 23 L24 47" stroke="{CREAM}" stroke-width="8" stroke-linecap="round"/>\n'))
    write("UI/Texture/Store/glow.svg", svg(200, 200,
        '  <circle cx="100" cy="100" r="96" fill="#FFE9A8" fill-opacity="0.5"/>\n'
        '  <circle cx="100" cy="100" r="70" fill="#FFE9A8" fill-opacity="0.7"/>\n'))

    # The items' own pictures, from the street's art at list size.
    def resized(src, dst, w, h):
        text = open(os.path.join(ROOT, src), encoding="utf-8").read()
        text = re.sub(r'<svg([^>]*?) width="[^"]*" height="[^"]*"', f'<svg\\1 width="{w}" height="{h}"', text, count=1)
        write(dst, text)

    for n in range(1, 6):
        resized(f"Sprites/Street/stall_{n}.svg", f"UI/Texture/Main/Shop/{n}.svg", 144, 120)
        resized(f"Sprites/Street/ornament_{n}.svg", f"UI/Texture/Main/Shop/{n + 5}.svg", 100, 120)
        resized(f"Sprites/Street/ornament_{n}.svg", f"UI/Texture/Main/Adornment/{n}.svg", 100, 120)
    for n in range(1, 11):
        resized(f"Sprites/Reception/{n}.svg", f"UI/Texture/Main/Reception/{n}.svg", 160, 120)
    hats = ["#FFFFFF", "#FFE0B2", "#E3F2FD", "#FCE4EC", "#E8F5E9"]
    aprons = [RED, "#3F7CC8", GREEN, "#8E5BC2", ORANGE]
    for n in range(1, 6):
        write(f"UI/Texture/Main/Staff/{n}.svg", svg(120, 120,
            f'  <rect x="28" y="78" width="64" height="40" rx="14" fill="{aprons[n - 1]}" stroke="{BROWN}" stroke-width="3"/>\n'
            f'  <circle cx="60" cy="58" r="26" fill="#F6D2B0" stroke="{BROWN}" stroke-width="3"/>\n'
            f'  <circle cx="51" cy="56" r="3" fill="{BROWN}"/><circle cx="69" cy="56" r="3" fill="{BROWN}"/>\n'
            f'  <path d="M50 68 Q60 76 70 68" fill="none" stroke="{BROWN}" stroke-width="3"/>\n'
            f'  <rect x="38" y="24" width="44" height="14" fill="{hats[n - 1]}" stroke="{BROWN}" stroke-width="3"/>\n'
            f'  <circle cx="46" cy="18" r="11" fill="{hats[n - 1]}" stroke="{BROWN}" stroke-width="3"/>\n'
            f'  <circle cx="60" cy="13" r="13" fill="{hats[n - 1]}" stroke="{BROWN}" stroke-width="3"/>\n'
            f'  <circle cx="74" cy="18" r="11" fill="{hats[n - 1]}" stroke="{BROWN}" stroke-width="3"/>\n'))


# ---------------------------------------------------------------- templates

def node(name, size, pos, comps=None, children=None, active=True, **rect):
    r = {"size": list(size), "pos": list(pos)}
    r.update({k: list(v) for k, v in rect.items()})
    n = {"name": name, "rect": r, "components": comps or []}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite=None, raycast=False, sliced=False, color="#FFFFFF", preserve=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if preserve:
        c["preserveAspect"] = True
    return c


def text(value, size=30, color=TEXT, align="MiddleCenter", bold=False, rich=False, outline=None):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}
    if bold:
        c["bold"] = True
    if rich:
        c["richText"] = True
    if outline:
        c["outline"] = outline
    return c


BUTTON = {"type": "Button"}


def button(name, size, pos, label, colour="green", label_size=32, icon=None, extra=None):
    kids = [node("Text_Btn", (size[0] - 20, size[1] - 16), (18 if icon else 0, 3),
                 [text(label, label_size, "#FFFFFF", bold=True, outline="#5A3A22")])]
    if icon:
        kids.insert(0, node("Img_BtnText", (40, 40), (-size[0] / 2 + 42, 3), [image(icon, preserve=True)]))
    return node(name, size, pos, [image(f"UI/Texture/Store/btn_{colour}", True, True), BUTTON], kids + (extra or []))


def close_button(pos):
    return node("Btn_Close", (72, 72), pos, [image("UI/Texture/Store/btn_close", True), BUTTON])


def panel(width, height, title, children, y=0):
    return node("Bg", (width, height), (0, y), [image("UI/Texture/Store/panel", True, True)], [
        node("Header", (width - 40, 96), (0, height / 2 - 60), [image("UI/Texture/Store/header", False, True)], [
            node("Title", (width - 160, 70), (0, 4), [text(title, 42, LIGHT, bold=True, outline="#8C4A24")]),
        ]),
        close_button((width / 2 - 44, height / 2 - 44)),
    ] + children)


def dialog(name, bg):
    return {"name": name, "rect": {"size": [720, 1280], "pos": [0, 0]}, "components": [], "children": [bg]}


def save(name, template, folder="UI/Dialog"):
    write(f"{folder}/{name}.json", json.dumps(template, ensure_ascii=False, indent=2) + "\n")


def price_line(y, width=260):
    return node("PriceLine", (width, 56), (0, y), [], [
        node("Img_PriceIcon", (48, 48), (-width / 2 + 30, 0), [image("UI/Texture/Main/icon_gold", preserve=True)]),
        node("Text_Price", (width - 70, 50), (28, 0), [text("0", 36, "#C0561B", "MiddleLeft", bold=True)]),
    ])


def value_row(name, caption, y, icon):
    return node(name + "Row", (460, 56), (0, y), [image("UI/Texture/Store/row_bg", False, True)], [
        node("Icon", (40, 40), (-195, 0), [image(icon, preserve=True)]),
        node("Caption", (220, 44), (-60, 0), [text(caption, 28, TEXT, "MiddleLeft")], ),
        node(name, (180, 44), (120, 0), [text("+0", 30, "#C0561B", "MiddleRight", bold=True)]),
    ])


def templates():
    # ---- the store
    rows_area = (600, 760)
    tabs = []
    for i, (name, label) in enumerate((("Btn_Adornment", "店铺"), ("Btn_Dishes", "菜品"), ("Btn_Staff", "员工"))):
        tabs.append(node(name, (180, 76), (-200 + 200 * i, 0), [image("Sprites/Store/img_store_tab", True), BUTTON], [
            node("Label", (170, 60), (0, 2), [text(label, 32, "#FFFFFF", bold=True, outline="#8C4A24")]),
            node("RedDot", (28, 28), (78, 28), [image("UI/Texture/Store/red_dot")], active=False),
        ]))
    lists = []
    for name, row_height, spacing in (("List_Shop", 150, 12), ("List_Dishes", 220, 14), ("List_Staff", 150, 12)):
        lists.append(node(name, rows_area, (0, -70), [
            {"type": "RecyclingListView", "rowHeight": row_height, "spacing": spacing, "paddingTop": 8,
             "paddingBottom": 8, "wheelStep": 90}], active=name == "List_Shop"))
    store = dialog("DialogStore", panel(660, 1040, "经营管理", [
        node("Tabs", (600, 80), (0, 370), [], tabs),
        node("ListBg", (620, 780), (0, -70), [image("UI/Texture/Store/row_bg", False, True, "#F3E3C8")]),
    ] + lists))
    save("DialogStore", store)

    def list_row(info_rich=False):
        return {"name": "Row", "rect": {"size": [580, 150], "pos": [0, 0]},
                "components": [image("UI/Texture/Store/row_bg", False, True)], "children": [
            node("IconBg", (124, 124), (-214, 0), [image("UI/Texture/Store/row_bg", False, True, "#F6E6CC")], [
                node("Img_Icon", (112, 100), (0, 0), [image(None, preserve=True)]),
            ]),
            node("Text_Title", (300, 44), (-10, 38), [text("", 30, TEXT, "MiddleLeft", bold=True)]),
            node("Text_Info", (300, 40), (-10, -4), [text("", 26, "#8B582C", "MiddleLeft", rich=info_rich)]),
            node("RewardLine", (300, 40), (-10, -44), [], [
                node("Icon", (34, 34), (-133, 0), [image("UI/Texture/Main/icon_cash", preserve=True)]),
                node("Text_Reward", (250, 40), (16, 0), [text("+0", 28, "#FF5A00", "MiddleLeft", bold=True)]),
            ]),
            button("Btn_Item", (150, 76), (200, -10), "升级", "green", 30, extra=[
                node("Tag_Up", (40, 40), (62, 30), [image("UI/Texture/Store/tag_up")], active=False)]),
        ]}
    save("ShopListViewItem", list_row(), "UI/Dialog/Item")
    save("StaffListViewItem", list_row(True), "UI/Dialog/Item")
    cards = []
    for i in range(3):
        cards.append(node(f"Card{i}", (180, 212), (-194 + 194 * i, 0), [image("UI/Texture/Store/row_bg", False, True)], [
            node("Img_Icon", (112, 112), (0, 34), [image(None, preserve=True)]),
            node("Text_Name", (170, 40), (0, -40), [text("", 26, TEXT, bold=True)]),
            node(f"Btn_Card{i}" if i else "Btn_Card0", (150, 60), (0, -82), [image("UI/Texture/Store/btn_green", True, True), BUTTON], [
                node("Img_BtnText", (32, 32), (-50, 3), [image("Sprites/Common/ic_text_buy", preserve=True)]),
                node("Text_Btn", (110, 48), (12, 3), [text("购买", 26, "#FFFFFF", bold=True, outline="#5A3A22")]),
            ]),
            node("Tag_Full", (150, 50), (0, -82), [text("已满级", 28, "#C0561B", bold=True)], active=False),
            node("RedDot", (28, 28), (74, 90), [image("UI/Texture/Store/red_dot")], active=False),
            node("Lock", (180, 212), (0, 0), [image("UI/Texture/Store/lock", False, True)], active=False),
        ]))
    save("DishesListViewItem", {"name": "Row", "rect": {"size": [580, 220], "pos": [0, 0]}, "components": [],
                                "children": cards}, "UI/Dialog/Item")

    # ---- purchase dialogs
    def purchase(name, title, buy_name, extra, height=860):
        return dialog(name, panel(600, height, title, [
            node("Glow", (220, 220), (0, height / 2 - 230), [image("UI/Texture/Store/glow")]),
            node("Img_Icon", (180, 150), (0, height / 2 - 230), [image(None, preserve=True)]),
            node("Text_Name", (500, 50), (0, height / 2 - 345), [text("", 36, TEXT, bold=True)]),
            node("Text_Level", (500, 36), (0, height / 2 - 385), [text("", 26, "#8B582C")]),
            node("Text_Desc", (500, 80), (0, height / 2 - 440), [text("", 26, "#8B582C")]),
        ] + extra + [
            price_line(-height / 2 + 170),
            button(buy_name, (300, 96), (0, -height / 2 + 90), "购买", "green", 38, "Sprites/Common/ic_text_buy"),
        ]))

    save("DialogAdornmentUp", purchase("DialogAdornmentUp", "店铺升级", "Btn_Buy", [
        value_row("Text_Reward", "购买奖励：", -80, "UI/Texture/Main/icon_cash"),
        node("RevenueRow", (460, 56), (0, -150), [image("UI/Texture/Store/row_bg", False, True)], [
            node("Icon", (40, 40), (-195, 0), [image("UI/Texture/Main/icon_gold", preserve=True)]),
            node("Text_RevenueTitle", (240, 44), (-50, 0), [text("每分钟充值：", 28, TEXT, "MiddleLeft")]),
            node("Text_Revenue", (160, 44), (130, 0), [text("+0", 30, "#C0561B", "MiddleRight", bold=True)]),
        ]),
    ]))
    save("DialogStaff", purchase("DialogStaff", "员工升级", "Btn_DownLeveUp", [
        node("Current", (460, 110), (0, -75), [image("UI/Texture/Store/row_bg", False, True)], [
            node("Caption", (120, 40), (-160, 26), [text("当前", 26, "#8B582C", "MiddleLeft")]),
            node("Text_Reward", (200, 40), (100, 26), [text("+0", 28, "#FF5A00", "MiddleRight", bold=True)]),
            node("Text_Buff", (420, 40), (0, -22), [text("", 28, TEXT)]),
        ]),
        node("NextLevel", (460, 110), (0, -195), [image("UI/Texture/Store/row_bg", False, True, "#E9F6E3")], [
            node("Caption", (120, 40), (-160, 26), [text("下一级", 26, DARK_GREEN, "MiddleLeft")]),
            node("Text_NextReward", (200, 40), (100, 26), [text("+0", 28, "#FF5A00", "MiddleRight", bold=True)]),
            node("Text_NextBuff", (420, 40), (0, -22), [text("", 28, DARK_GREEN)]),
        ]),
        node("FullofClass", (460, 110), (0, -195), [text("已满级", 40, "#C0561B", bold=True)], active=False),
        node("LeveUpShow", (600, 200), (0, 120), [image("UI/Texture/Store/row_bg", True, True)], [
            node("Text", (500, 60), (0, 30), [text("升级成功！", 36, DARK_GREEN, bold=True)]),
            node("Btn_CloseLeveup", (200, 70), (0, -50), [image("UI/Texture/Store/btn_orange", True, True), BUTTON], [
                node("Text", (180, 60), (0, 3), [text("好的", 30, "#FFFFFF", bold=True)])]),
        ], active=False),
    ], 960))
    save("DialogDishes", purchase("DialogDishes", "菜品", "Btn_DownLeveUp", [
        value_row("Text_Reward", "购买奖励：", -70, "UI/Texture/Main/icon_cash"),
        value_row("Text_Time", "制作时间：", -136, "UI/Texture/Main/icon_tips"),
        value_row("Text_Revenue", "售价：", -202, "UI/Texture/Main/icon_gold"),
    ], 900))

    # ---- boost dialogs
    def boost(name, title, picture, lines, button_name, label, count=True, colour="orange"):
        kids = [
            node("Glow", (240, 240), (0, 100), [image("UI/Texture/Store/glow")]),
            node("Img_Icon", (200, 170), (0, 100), [image(picture, preserve=True)]),
            node("Text_Desc", (480, 110), (0, -40), [text(lines, 30, TEXT)]),
        ]
        if count:
            kids.append(node("Text_Count", (480, 44), (0, -120), [text("今日剩余 <color=red>0</color> 次", 28, "#8B582C", rich=True)]))
        kids.append(node(button_name, (340, 100), (0, -225), [image(f"UI/Texture/Store/btn_{colour}", True, True), BUTTON], [
            node("Video", (56, 40), (-120, 3), [image("UI/Texture/Store/video", preserve=True)]),
            node("Text_Btn", (260, 70), (24, 3), [text(label, 34, "#FFFFFF", bold=True, outline="#5A3A22")]),
        ]))
        save(name, dialog(name, panel(580, 680, title, kids)))

    boost("DialogSolicitCustomer", "招揽顾客", "UI/Texture/Main/btn_solicit", "观看视频，一次招揽15名客人", "Btn_AddCustomer", "免费招揽")
    boost("DialogAutoService", "自动服务", "UI/Texture/Main/btn_auto", "观看视频，获得10分钟自动服务", "Btn_AddCustomer", "免费领取")
    boost("DialogRevenueDouble", "收益翻倍", "UI/Texture/Main/btn_double", "观看视频，10分钟内顾客付款翻倍", "Btn_AddCustomer", "免费翻倍")
    boost("DialogClearTable", "清理店铺", "Sprites/Street/litter", "店铺太脏了，顾客不愿意光顾\n清理后即可重新上客", "Btn_Clear", "立即清理",
          count=False, colour="green")
    boost("DialogInvestment", "金币不足", "UI/Texture/Main/icon_gold", "观看视频，立即获得3000金币", "Btn_RvReward", "领取3000", count=False)

    # ---- reception
    save("DialogReception", dialog("DialogReception", panel(580, 720, "欢迎台收益", [
        node("Glow", (240, 240), (0, 120), [image("UI/Texture/Store/glow")]),
        node("Img_Icon", (200, 150), (0, 120), [image("UI/Texture/Main/Reception/1", preserve=True)]),
        node("Caption", (480, 40), (0, -10), [text("欢迎台累计的收益", 28, "#8B582C")]),
        node("RewardLine", (300, 70), (0, -66), [], [
            node("Icon", (52, 52), (-110, 0), [image("UI/Texture/Main/icon_gold", preserve=True)]),
            node("RewardText", (220, 70), (30, 0), [text("+0", 44, "#C0561B", "MiddleLeft", bold=True)]),
        ]),
        node("Btn_Reward", (220, 96), (-130, -230), [image("UI/Texture/Store/btn_orange", True, True), BUTTON], [
            node("Text_Btn", (200, 70), (0, 3), [text("领取", 34, "#FFFFFF", bold=True, outline="#5A3A22")])]),
        node("Btn_RvReward", (240, 96), (125, -230), [image("UI/Texture/Store/btn_green", True, True), BUTTON], [
            node("Video", (48, 36), (-80, 3), [image("UI/Texture/Store/video", preserve=True)]),
            node("Text_Btn", (170, 70), (22, 3), [text("双倍领取", 32, "#FFFFFF", bold=True, outline="#5A3A22")])]),
    ])))
    write("UI/Texture/Store/video.svg", svg(56, 40,
        f'  <rect x="2" y="4" width="38" height="32" rx="8" fill="{CREAM}" stroke="{BROWN}" stroke-width="3"/>\n'
        f'  <path d="M40 14 L54 6 L54 34 L40 26 Z" fill="{CREAM}" stroke="{BROWN}" stroke-width="3"/>\n'
        f'  <path d="M16 12 L28 20 L16 28 Z" fill="{RED}"/>\n'))


if __name__ == "__main__":
    pictures()
    templates()
    print("economy dialogs written under", os.path.normpath(ROOT))
