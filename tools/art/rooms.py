"""Rooms of each president's era as layered 1920 x 1080 pictures, back to front, so a screen can
slide or shift the layers apart: the briefing room (wall, window, furniture, desk) and the
interview background (back, front). Layers after the wall are transparent where they are empty."""

from svg import (BRASS, INK, MANILA, NAVY, OXBLOOD, PAPER, PARCHMENT, PINE, circle, document, ellipse,
                 group, line, path, polygon, rect, shade, shadow_ellipse)

W, H = 1920, 1080
FLOOR_Y = 800

ERAS = {
    "lincoln": dict(wall="#6E5A48", trim="#4A3A2E", stripe="#7B6552", floor="#4E3B2C", rug="#6B2F39",
                    drapes="#5E2A30", sky="#A9B8C2", wood="#5A3E2B", lamp="gas", extra="map"),
    "roosevelt": dict(wall="#8FA38E", trim="#E9E2D0", stripe="#98AC97", floor="#5C4633", rug="#2F4A6B",
                      drapes="#3A4E6E", sky="#BCD0DA", wood="#6B4A32", lamp="desk", extra="ship"),
    "kennedy": dict(wall="#EDE6D4", trim="#F8F4EA", stripe="#E4DCC6", floor="#7A6A55", rug="#23395B",
                    drapes="#B08D57", sky="#C4D9E6", wood="#7A5336", lamp="desk", extra="flags"),
}


def _wall(e):
    parts = [rect(0, 0, W, FLOOR_Y, e["wall"])]
    for x in range(0, W, 96):  # wallpaper or panelling stripes
        parts.append(rect(x, 0, 44, FLOOR_Y, e["stripe"]))
    parts.append(rect(0, 0, W, 60, e["trim"]))                        # crown moulding
    parts.append(rect(0, 60, W, 10, shade(e["trim"], 0.85)))
    parts.append(rect(0, FLOOR_Y - 90, W, 90, shade(e["wall"], 0.82)))  # wainscot
    parts.append(rect(0, FLOOR_Y - 96, W, 8, e["trim"]))
    parts.append(rect(0, FLOOR_Y, W, H - FLOOR_Y, e["floor"]))
    parts.append(rect(0, FLOOR_Y, W, 14, shade(e["floor"], 0.75)))
    parts.append(ellipse(960, 990, 900, 120, e["rug"]))
    parts.append(ellipse(960, 990, 820, 96, shade(e["rug"], 1.2), opacity=0.35))
    parts.append(ellipse(960, 990, 900, 120, stroke=BRASS, width=6, opacity=0.7))
    return document(W, H, parts)


def _window(e, x, y, w, h):
    sky = e["sky"]
    parts = [rect(x - 16, y - 16, w + 32, h + 32, e["trim"]),
             rect(x, y, w, h, sky),
             path(f"M {x} {y + h * 0.7} C {x + w * 0.3} {y + h * 0.62} {x + w * 0.6} {y + h * 0.74} {x + w} {y + h * 0.66} "
                  f"L {x + w} {y + h} L {x} {y + h} Z", PINE, opacity=0.55),
             rect(x, y, w, h * 0.3, PAPER, opacity=0.25)]
    for i in range(1, 3):
        parts.append(rect(x + w * i / 3 - 4, y, 8, h, e["trim"]))
    for i in range(1, 4):
        parts.append(rect(x, y + h * i / 4 - 4, w, 8, e["trim"]))
    parts.append(rect(x - 30, y + h + 16, w + 60, 18, shade(e["trim"], 0.9)))
    drape = e["drapes"]
    for side, sx in ((-1, x - 90), (1, x + w - 20)):
        parts.append(path(f"M {sx} {y - 50} L {sx + 110} {y - 50} C {sx + 90} {y + h * 0.5} {sx + 120} {y + h} {sx + 110} {y + h + 90} "
                          f"L {sx} {y + h + 90} Z", drape))
        parts.append(path(f"M {sx + 30} {y - 50} C {sx + 24} {y + h * 0.4} {sx + 44} {y + h * 0.8} {sx + 36} {y + h + 90}",
                          stroke=shade(drape, 0.75), width=10))
        parts.append(path(f"M {sx + 74} {y - 50} C {sx + 66} {y + h * 0.4} {sx + 84} {y + h * 0.8} {sx + 78} {y + h + 90}",
                          stroke=shade(drape, 1.2), width=8))
    parts.append(rect(x - 120, y - 70, w + 240, 26, shade(e["wood"], 0.9), rx=10))
    return "".join(parts)


def _windows(e):
    return document(W, H, [_window(e, 300, 170, 300, 420), _window(e, 1320, 170, 300, 420)])


def _flag_stand(x, colour_a=OXBLOOD, colour_b=PAPER):
    parts = [rect(x - 4, 180, 8, 620, BRASS), circle(x, 172, 12, BRASS),
             path(f"M {x + 4} 200 C {x + 80} 230 {x + 60} 360 {x + 40} 520 L {x + 4} 520 Z", colour_a),
             path(f"M {x + 4} 240 C {x + 60} 270 {x + 48} 380 {x + 30} 500", stroke=colour_b, width=12),
             path(f"M {x + 4} 300 C {x + 40} 330 {x + 34} 420 {x + 20} 480", stroke=colour_b, width=10),
             path(f"M {x + 4} 200 C {x + 46} 214 {x + 50} 260 {x + 44} 300 L {x + 4} 300 Z", NAVY),
             ellipse(x, 800, 60, 14, shade(BRASS, 0.8))]
    return "".join(parts)


def _fireplace(e, x):
    stone = shade(e["trim"], 0.95)
    return "".join([
        rect(x - 200, 470, 400, 330, stone),
        rect(x - 230, 450, 460, 34, shade(stone, 0.85), rx=6),
        rect(x - 130, 560, 260, 240, "#2A2220"),
        # A brass fire screen in front of an unlit hearth (the president stands before it).
        rect(x - 120, 600, 240, 200, BRASS, opacity=0.25, rx=110),
        "".join(line(x + dx, 606, x + dx, 796, shade(BRASS, 0.8), 3, opacity=0.6) for dx in range(-100, 101, 25)),
        rect(x - 110, 780, 220, 20, shade(e["wood"], 0.6)),
    ])


def _frame_on_wall(x, y, w, h, inner):
    return (rect(x - 14, y - 14, w + 28, h + 28, BRASS, rx=4) + rect(x, y, w, h, inner) +
            rect(x - 14, y - 14, w + 28, h + 28, rx=4, stroke=shade(BRASS, 0.7), width=3))


def _landscape(x, y, w, h):
    return (path(f"M {x} {y + h * 0.6} C {x + w * 0.3} {y + h * 0.45} {x + w * 0.6} {y + h * 0.65} {x + w} {y + h * 0.5} "
                 f"L {x + w} {y + h} L {x} {y + h} Z", PINE) +
            circle(x + w * 0.75, y + h * 0.28, h * 0.1, "#E8D3A2"))


def _map(x, y, w, h):
    return (rect(x, y, w, h, MANILA) +
            path(f"M {x + 30} {y + 60} C {x + 120} {y + 20} {x + 200} {y + 90} {x + 260} {y + 50} C {x + 300} {y + 120} "
                 f"{x + 220} {y + 200} {x + 140} {y + 190} C {x + 80} {y + 200} {x + 20} {y + 140} {x + 30} {y + 60} Z",
                 shade(MANILA, 0.8)) +
            path(f"M {x + 60} {y + 90} L {x + 200} {y + 150}", stroke=NAVY, width=5) +
            path(f"M {x + 200} {y + 60} L {x + 120} {y + 170}", stroke=OXBLOOD, width=5) +
            rect(x, y, w, h, stroke=shade(MANILA, 0.6), width=4))


def _ship_model(x, y):
    return (path(f"M {x - 110} {y} L {x + 110} {y} L {x + 80} {y + 40} L {x - 80} {y + 40} Z", shade(NAVY, 1.1)) +
            rect(x - 4, y - 150, 8, 150, INK) + rect(x - 64, y - 120, 8, 120, INK) +
            polygon([(x, y - 140), (x + 70, y - 20), (x, y - 20)], PAPER) +
            polygon([(x - 60, y - 110), (x - 10, y - 20), (x - 60, y - 20)], shade(PAPER, 0.9)) +
            rect(x - 70, y + 40, 140, 14, shade(BRASS, 0.8)))


def _bookcase(e, x):
    wood = e["wood"]
    parts = [rect(x, 250, 300, 550, shade(wood, 0.85)), rect(x + 16, 266, 268, 518, shade(wood, 0.55))]
    colours = [OXBLOOD, NAVY, PINE, MANILA, BRASS, shade(OXBLOOD, 1.3), SLATE_BOOK]
    for shelf in range(4):
        y = 266 + shelf * 130
        parts.append(rect(x + 16, y + 118, 268, 12, shade(wood, 0.9)))
        bx = x + 24
        i = shelf
        while bx < x + 270:
            bw = 18 + (i * 7) % 14
            bh = 80 + (i * 13) % 34
            parts.append(rect(bx, y + 118 - bh, bw, bh, colours[i % len(colours)]))
            bx += bw + 3
            i += 1
    return "".join(parts)


SLATE_BOOK = "#5B6B7A"


def _furniture(e, era):
    parts = [_bookcase(e, 1640), _bookcase(e, -20)]
    if era == "kennedy":
        parts += [_flag_stand(760), _flag_stand(1150, NAVY, PAPER), _fireplace(e, 960),
                  _frame_on_wall(860, 170, 200, 240, "#D7CDB6"), _landscape(860, 170, 200, 240)]
    elif era == "roosevelt":
        parts += [_fireplace(e, 960), _frame_on_wall(850, 160, 220, 250, "#CBD5D0"), _ship_model(960, 440),
                  _flag_stand(1180)]
    else:
        parts += [_frame_on_wall(780, 170, 320, 240, MANILA), _map(780, 170, 320, 240),
                  _fireplace(e, 960), _flag_stand(1230)]
        for x in (700, 1220):  # gas wall lamps
            parts.append(rect(x - 6, 380, 12, 60, BRASS) + ellipse(x, 370, 22, 30, "#F2D48A", opacity=0.85) +
                         ellipse(x, 370, 70, 80, "#F2D48A", opacity=0.12))
    for x in (560, 1360):  # visitors' chairs
        parts.append(shadow_ellipse(x, 820, 120, 20, 0.25))
        parts.append(rect(x - 90, 560, 180, 200, shade(e["rug"], 0.9), rx=30))
        parts.append(rect(x - 110, 680, 220, 90, e["rug"], rx=24))
        parts.append(rect(x - 100, 760, 16, 50, shade(e["wood"], 0.7)) + rect(x + 84, 760, 16, 50, shade(e["wood"], 0.7)))
    return document(W, H, parts)


def _desk(e, era):
    wood = e["wood"]
    top = 820
    parts = [shadow_ellipse(960, 1070, 820, 40, 0.3),
             rect(180, top, 1560, 60, shade(wood, 1.1), rx=12),
             rect(200, top + 50, 1520, 240, wood),
             rect(200, top + 50, 1520, 22, shade(wood, 0.75))]
    for x in (260, 1460):
        parts.append(rect(x, top + 96, 200, 150, shade(wood, 0.9), rx=8))
        parts.append(rect(x + 84, top + 160, 32, 10, BRASS, rx=5))
    parts.append(rect(800, top + 110, 320, 140, shade(wood, 0.85), rx=10))
    parts.append(circle(960, top + 180, 40, BRASS) + circle(960, top + 180, 26, shade(BRASS, 0.8)))  # seal medallion, no words
    # Things on the desk.
    parts.append(polygon([(560, top + 8), (820, top - 4), (836, top + 30), (570, top + 40)], PAPER))
    parts.append(polygon([(600, top + 4), (860, top - 10), (870, top + 20), (606, top + 34)], MANILA))
    if era == "roosevelt":  # a radio microphone for the fireside talks
        parts.append(rect(1240, top - 150, 90, 130, "#6B6F78", rx=30) + rect(1270, top - 20, 30, 30, "#3A3D44") +
                     ellipse(1285, top + 10, 70, 14, "#3A3D44") +
                     "".join(line(1252, top - 120 + i * 22, 1318, top - 120 + i * 22, "#4A4E57", 5) for i in range(5)))
    elif era == "lincoln":  # an oil lamp and an inkwell with a quill
        parts.append(ellipse(1300, top - 10, 60, 16, BRASS) + rect(1286, top - 110, 28, 100, BRASS) +
                     ellipse(1300, top - 150, 44, 60, "#F5E6C0", opacity=0.9) + ellipse(1300, top - 150, 110, 120, "#F2D48A", opacity=0.15))
        parts.append(rect(1420, top - 40, 50, 40, INK, rx=8) +
                     path(f"M 1450 {top - 40} C 1480 {top - 140} 1520 {top - 170} 1540 {top - 190}", stroke=PAPER, width=8))
    else:  # a desk lamp and a telephone
        parts.append(ellipse(1300, top - 6, 50, 12, "#2F3A2F") + rect(1294, top - 120, 12, 116, BRASS) +
                     path(f"M 1230 {top - 110} L 1370 {top - 110} L 1340 {top - 170} L 1260 {top - 170} Z", PINE))
        parts.append(rect(1420, top - 50, 120, 50, INK, rx=14) +
                     path(f"M 1410 {top - 60} C 1420 {top - 90} 1540 {top - 90} 1550 {top - 60}", stroke=INK, width=22))
    return document(W, H, parts)


def _interview_back(e, era):
    parts = [rect(0, 0, W, H, shade(e["wall"], 0.92))]
    for x in range(0, W, 120):
        parts.append(rect(x, 0, 60, H, shade(e["stripe"], 0.92)))
    parts.append(rect(0, 0, W, 40, e["trim"]))
    parts.append(_window(e, 1380, 180, 340, 460))
    # A filing cabinet or bookshelf at the left, a framed picture in the middle.
    cab = "#6B7480" if era != "lincoln" else shade(e["wood"], 0.9)
    parts.append(rect(120, 420, 300, 560, cab, rx=8))
    for i in range(4):
        parts.append(rect(140, 440 + i * 134, 260, 118, shade(cab, 1.1), rx=6) + rect(240, 490 + i * 134, 60, 14, BRASS, rx=6))
    parts.append(_frame_on_wall(700, 220, 360, 260, "#D7CDB6"))
    parts.append(_map(700, 220, 360, 260) if era == "lincoln" else _landscape(700, 220, 360, 260))
    parts.append(rect(0, 900, W, 180, shade(e["floor"], 1.05)))
    return document(W, H, parts)


def _interview_front(e):
    wood = e["wood"]
    return document(W, H, [
        shadow_ellipse(960, 1060, 900, 40, 0.3),
        rect(-20, 930, W + 40, 40, shade(wood, 1.12), rx=8),
        rect(-20, 964, W + 40, 140, wood),
        polygon([(240, 944), (520, 930), (530, 956), (250, 968)], PAPER),
        ellipse(1600, 940, 60, 14, "#EDE6D4") + rect(1572, 880, 56, 60, "#F4EFE6", rx=8),  # a cup
    ])


def _stacked(layers):
    """One picture of the layers drawn back to front."""
    bodies = [text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")].strip() for text in layers]
    return document(W, H, [group([b]) for b in bodies])


def briefing_room(era, president_parts):
    """{layer name: svg} back to front, and the whole room as one picture under "". The president
    (the shapes of a 400 x 480 bust) stands between the furniture and the desk."""
    e = ERAS[era]
    president = document(W, H, [group(president_parts, "translate(600 158) scale(1.4)")])
    layers = {"wall": _wall(e), "window": _windows(e), "furniture": _furniture(e, era), "president": president,
              "desk": _desk(e, era)}
    return {**layers, "": _stacked(layers.values())}


def interview_background(era):
    e = ERAS[era]
    layers = {"back": _interview_back(e, era), "front": _interview_front(e)}
    return {**layers, "": _stacked(layers.values())}
