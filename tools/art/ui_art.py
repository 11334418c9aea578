"""The desk's paper and tools (notepad, pencil, marks, stamps, stars, cards, folders, dialog frames),
the certificate and its seal, the title art and the splash cards. No words inside: the screens
write them."""

import math

from svg import (BRASS, INK, MANILA, NAVY, OXBLOOD, PAPER, PARCHMENT, PINE, SLATE, circle, document, ellipse,
                 group, line, path, polygon, rect, shade, shadow_ellipse)

GRAPHITE = "#3A3F47"


def _soft_shadow(x, y, w, h, rx=12):
    return "".join(rect(x + d, y + d * 1.5, w, h, INK, rx=rx, opacity=0.06) for d in (4, 8, 12))


def notepad():
    w, h = 600, 800
    parts = [_soft_shadow(20, 20, w - 40, h - 40), rect(20, 20, w - 40, h - 40, PAPER, rx=8)]
    for y in range(170, h - 40, 48):
        parts.append(line(40, y, w - 40, y, "#9DB0C8", 2))
    parts.append(line(110, 80, 110, h - 30, OXBLOOD, 2))
    parts.append(rect(20, 20, w - 40, 70, NAVY, rx=8))
    parts.append(rect(20, 70, w - 40, 20, NAVY))
    for x in range(70, w - 40, 60):
        parts.append(circle(x, 55, 9, shade(NAVY, 0.7)) + circle(x, 55, 5, BRASS))
    return document(w, h, parts)


def pencil():
    return document(360, 48, [
        shadow_ellipse(180, 40, 170, 6, 0.2),
        polygon([(0, 22), (40, 8), (40, 36)], "#E8CFA0"),
        polygon([(0, 22), (13, 17.5), (13, 26.5)], GRAPHITE),
        rect(40, 8, 250, 28, BRASS), rect(40, 8, 250, 9, shade(BRASS, 1.2)), rect(40, 27, 250, 9, shade(BRASS, 0.85)),
        rect(290, 6, 30, 32, "#A9ADB3"), line(298, 6, 298, 38, "#8A8E94", 2), line(312, 6, 312, 38, "#8A8E94", 2),
        rect(320, 6, 34, 32, "#D98C8C", rx=8),
        path("M 0 22 L 40 8 L 290 8 L 290 36 L 40 36 Z M 320 6 L 354 6", stroke=INK, width=2),
    ])


def marks():
    """Pencil marks: a tick, a circle, an underline, a cross and an arrow (graphite strokes)."""
    def mark(w, h, *paths):
        return document(w, h, [path(d, stroke=GRAPHITE, width=6, opacity=0.9) for d in paths])
    return {
        "check.svg": mark(96, 96, "M 14 52 C 24 58 32 68 38 80 C 50 52 66 30 86 14"),
        "circle.svg": mark(240, 120, "M 200 30 C 150 6 40 12 18 56 C 4 90 70 112 140 108 C 206 104 236 70 214 40 C 200 22 170 14 150 16"),
        "underline.svg": mark(320, 24, "M 6 14 C 80 8 180 18 314 10", "M 30 20 C 120 16 220 20 290 16"),
        "cross.svg": mark(96, 96, "M 18 18 C 40 40 62 64 80 82", "M 80 16 C 58 40 36 62 16 80"),
        "arrow.svg": mark(200, 80, "M 8 56 C 60 24 120 20 180 36", "M 156 16 L 184 36 L 152 56"),
    }


def _rough_ring(cx, cy, r, width, colour, wobble=2.5, points=48):
    pts = []
    for i in range(points):
        a = 2 * math.pi * i / points
        rr = r + wobble * math.sin(i * 2.7) * math.cos(i * 1.3)
        pts.append((round(cx + rr * math.cos(a), 1), round(cy + rr * math.sin(a), 1)))
    return polygon(pts, stroke=colour, width=width, opacity=0.92)


def stamps():
    """Rubber-stamp frames in oxblood; the stamp's word is set by the screen inside the frame."""
    rect_stamp = document(420, 150, [
        rect(8, 8, 404, 134, rx=10, stroke=OXBLOOD, width=8, opacity=0.9),
        rect(22, 22, 376, 106, rx=6, stroke=OXBLOOD, width=3, opacity=0.9),
        circle(60, 30, 3, PAPER), circle(330, 130, 4, PAPER), circle(400, 60, 3, PAPER),
    ])
    round_stamp = document(220, 220, [
        _rough_ring(110, 110, 100, 8, OXBLOOD), _rough_ring(110, 110, 80, 3, OXBLOOD, 1.5),
        polygon([(110, 46), (119, 70), (144, 70), (124, 85), (131, 109), (110, 95), (89, 109), (96, 85), (76, 70), (101, 70)],
                OXBLOOD, opacity=0.85),
    ])
    return {"rect.svg": rect_stamp, "round.svg": round_stamp}


def _star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        pts.append((round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)))
    return pts


def stars():
    full = document(96, 96, [
        polygon(_star_points(48, 52, 44, 19), shade(BRASS, 0.8)),
        polygon(_star_points(48, 50, 44, 19), BRASS, stroke=INK, width=2),
        polygon(_star_points(44, 44, 18, 8), shade(BRASS, 1.3), opacity=0.7),
    ])
    empty = document(96, 96, [polygon(_star_points(48, 50, 44, 19), PARCHMENT, stroke=SLATE, width=3),
                              polygon(_star_points(48, 50, 30, 13), stroke=SLATE, width=1.5, opacity=0.6)])
    return {"full.svg": full, "empty.svg": empty}


def paper():
    card = document(820, 520, [_soft_shadow(10, 10, 800, 500), rect(10, 10, 800, 500, PAPER, rx=10),
                               rect(10, 10, 800, 500, rx=10, stroke=shade(PARCHMENT, 0.8), width=2)])
    index_parts = [_soft_shadow(10, 10, 700, 440, 6), rect(10, 10, 700, 440, PAPER, rx=6), line(10, 92, 710, 92, OXBLOOD, 3)]
    index_parts += [line(10, y, 710, y, "#9DB0C8", 2) for y in range(140, 450, 48)]
    index_card = document(720, 460, index_parts)
    memo_parts = [_soft_shadow(10, 10, 760, 1000, 4), rect(10, 10, 760, 1000, PAPER, rx=4),
                  rect(10, 10, 760, 14, NAVY), line(60, 210, 720, 210, INK, 3), line(60, 218, 720, 218, INK, 1)]
    memo_parts += [circle(390, 110, 50, stroke=BRASS, width=4), circle(390, 110, 38, stroke=BRASS, width=2),
                   polygon(_star_points(390, 112, 24, 10), BRASS)]
    memo = document(780, 1020, memo_parts)
    folder = document(940, 680, [
        _soft_shadow(10, 60, 920, 610),
        path("M 10 60 L 10 30 Q 10 14 26 14 L 300 14 Q 316 14 324 30 L 340 60 Z", shade(MANILA, 0.9)),
        rect(10, 60, 920, 610, shade(MANILA, 0.9), rx=10),
        rect(30, 40, 880, 600, PAPER, rx=4),
        path("M 10 120 L 930 120 L 930 660 Q 930 670 920 670 L 20 670 Q 10 670 10 660 Z", MANILA),
        line(10, 120, 930, 120, shade(MANILA, 0.75), 3),
    ])
    tab = document(320, 80, [path("M 0 80 L 0 24 Q 0 4 20 4 L 272 4 Q 292 4 300 24 L 320 80 Z", MANILA),
                             path("M 0 80 L 0 24 Q 0 4 20 4 L 272 4 Q 292 4 300 24 L 320 80", stroke=shade(MANILA, 0.7), width=2)])
    return {"card.svg": card, "index_card.svg": index_card, "memo.svg": memo, "folder.svg": folder, "tab.svg": tab}


def speech_tails():
    """The tail of a speech card, pointing left or up toward whoever speaks: paper with a soft shadow,
    drawn so its base meets the card's edge."""
    w, h = 48, 64
    left = document(w, h, [
        polygon([(w + 2, 10), (2, 30), (w + 2, 54)], INK, opacity=0.08),
        polygon([(w, 8), (0, 28), (w, 52)], PAPER),
    ])
    up = document(h, w, [
        polygon([(10, w + 2), (34, 2), (54, w + 2)], INK, opacity=0.08),
        polygon([(8, w), (28, 0), (52, w)], PAPER),
    ])
    # The same for a card with an ink outline: the two free edges inked, the base open onto the card.
    left_inked = document(w, h, [
        polygon([(w, 8), (0, 28), (w, 52)], PAPER),
        path(f"M {w} 8 L 1.5 28 L {w} 52", stroke=INK, width=3),
    ])
    up_inked = document(h, w, [
        polygon([(8, w), (28, 0), (52, w)], PAPER),
        path(f"M 8 {w} L 28 1.5 L 52 {w}", stroke=INK, width=3),
    ])
    return {"tail_left.svg": left, "tail_up.svg": up, "tail_left_inked.svg": left_inked, "tail_up_inked.svg": up_inked}


def dialog_frame():
    w, h = 1040, 680
    return document(w, h, [
        _soft_shadow(20, 20, w - 40, h - 40, 16),
        rect(20, 20, w - 40, h - 40, PAPER, rx=16),
        path(f"M 20 120 L 20 36 Q 20 20 36 20 L {w - 36} 20 Q {w - 20} 20 {w - 20} 36 L {w - 20} 120 Z", NAVY),
        rect(20, 120, w - 40, 6, BRASS),
        rect(20, 20, w - 40, h - 40, rx=16, stroke=INK, width=2),
    ])


def certificate_frame():
    w, h = 1920, 1080
    parts = [rect(0, 0, w, h, PARCHMENT), rect(40, 40, w - 80, h - 80, PAPER),
             rect(60, 60, w - 120, h - 120, stroke=NAVY, width=10), rect(84, 84, w - 168, h - 168, stroke=BRASS, width=4),
             rect(96, 96, w - 192, h - 192, stroke=NAVY, width=1.5)]
    for x in range(120, w - 100, 40):  # a band of small lozenges along top and bottom
        for y in (72, h - 72):
            parts.append(polygon([(x, y - 6), (x + 8, y), (x, y + 6), (x - 8, y)], BRASS, opacity=0.6))
    for cx, cy in ((84, 84), (w - 84, 84), (84, h - 84), (w - 84, h - 84)):
        parts.append(circle(cx, cy, 34, NAVY) + circle(cx, cy, 26, BRASS) + polygon(_star_points(cx, cy + 1, 18, 8), PAPER))
    parts.append(path("M 660 300 C 800 280 1120 280 1260 300", stroke=BRASS, width=3))
    parts.append(path("M 660 860 L 1000 860", stroke=INK, width=2))
    return document(w, h, parts)


def seal():
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = 110 if i % 2 == 0 else 100
        pts.append((round(150 + r * math.cos(a), 1), round(140 + r * math.sin(a), 1)))
    return document(300, 340, [
        polygon([(100, 200), (70, 330), (105, 305), (130, 336), (150, 220)], OXBLOOD),
        polygon([(200, 200), (230, 330), (195, 305), (170, 336), (150, 220)], shade(OXBLOOD, 0.85)),
        polygon(pts, shade(BRASS, 0.85)),
        circle(150, 140, 92, BRASS), circle(150, 140, 78, stroke=shade(BRASS, 1.3), width=3),
        circle(150, 140, 70, stroke=shade(BRASS, 0.7), width=2),
        polygon(_star_points(150, 142, 46, 19), shade(BRASS, 1.25)),
        polygon(_star_points(150, 142, 46, 19), stroke=shade(BRASS, 0.6), width=2),
    ])


def title_art():
    w, h = 1920, 1080
    sky = [rect(0, 0, w, h, NAVY), ellipse(960, 1200, 1400, 700, shade(NAVY, 1.25), opacity=0.6)]
    for i in range(90):  # a fixed scatter of stars
        x = (i * 733) % w
        y = (i * 389) % 640
        sky.append(circle(x, y, 1.5 + (i % 3), PAPER, opacity=0.5 + (i % 5) * 0.1))
    sky.append(circle(1560, 190, 70, "#F3EBDD") + circle(1586, 172, 64, NAVY, opacity=0.0))
    b = shade(NAVY, 0.7)
    building = [
        path("M 0 900 C 400 860 700 880 960 870 C 1300 860 1600 880 1920 860 L 1920 1080 L 0 1080 Z", shade(NAVY, 0.55)),
        rect(560, 640, 800, 240, b), rect(520, 620, 880, 30, b),
        polygon([(800, 620), (960, 540), (1120, 620)], b),
        rect(900, 470, 120, 80, b), ellipse(960, 470, 60, 40, b), rect(956, 400, 8, 40, b),
    ]
    for x in range(600, 1340, 80):
        building.append(rect(x, 680, 36, 70, "#F2D48A", opacity=0.8))
        building.append(rect(x, 780, 36, 60, "#F2D48A", opacity=0.55))
    for x in range(820, 1120, 50):
        building.append(rect(x, 650, 14, 230, shade(NAVY, 0.85)))
    desk = [rect(0, 930, w, 150, "#5A3E2B"), rect(0, 930, w, 18, "#6E4C34"),
            polygon([(180, 960), (640, 940), (660, 1030), (200, 1060)], PAPER),
            polygon([(240, 950), (690, 925), (700, 1010), (250, 1040)], MANILA),
            group([pencil_body()], "translate(1180 950) rotate(-8)"),
            circle(1620, 960, 60, shade(BRASS, 0.9), opacity=0.0)]
    return {"sky.svg": document(w, h, sky), "building.svg": document(w, h, building), "desk.svg": document(w, h, desk),
            "whole.svg": document(w, h, [group(sky), group(building), group(desk)])}


def pencil_body():
    return (rect(40, 8, 250, 28, BRASS) + rect(40, 8, 250, 9, shade(BRASS, 1.2)) +
            polygon([(0, 22), (40, 8), (40, 36)], "#E8CFA0") + polygon([(0, 22), (13, 17.5), (13, 26.5)], GRAPHITE) +
            rect(290, 6, 30, 32, "#A9ADB3") + rect(320, 6, 34, 32, "#D98C8C", rx=8))


def splash_cards():
    w, h = 1920, 1080
    studio = document(w, h, [
        rect(0, 0, w, h, PARCHMENT),
        circle(960, 500, 200, NAVY), circle(960, 500, 176, stroke=BRASS, width=8),
        group([pencil_body()], "translate(830 600) rotate(-45)"),
        path("M 880 640 C 930 520 1010 420 1100 360 C 1060 460 990 560 900 650 Z", PAPER),
        path("M 900 650 C 960 560 1020 480 1090 372", stroke=shade(PAPER, 0.8), width=3),
    ])
    laurel = []
    for side in (-1, 1):
        for i in range(7):
            a = math.radians(110 + i * 20)
            x = 960 + side * 210 * math.cos(a) * -1
            y = 520 + 210 * math.sin(a) * -1 + 60
            laurel.append(ellipse(round(x, 1), round(y, 1), 16, 34, PINE))
    organisation = document(w, h, [
        rect(0, 0, w, h, PAPER),
        circle(960, 520, 180, stroke=NAVY, width=10),
        polygon(_star_points(960, 525, 120, 50), NAVY),
        polygon(_star_points(960, 525, 70, 30), BRASS),
        *laurel,
    ])
    return {"studio.svg": studio, "organisation.svg": organisation}
