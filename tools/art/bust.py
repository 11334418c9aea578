"""Head-and-shoulders busts assembled from parts: head, hair, brows, eyes, mouth, glasses, facial
hair and the clothes of a period and role, in one of several skin tones.

A bust is drawn on a 400 x 480 canvas. `bust_parts(person, face, talking)` returns the shapes;
the callers frame them (full bust, thumbnail, map pawn, portrait).
"""

from svg import (INK, PAPER, BRASS, circle, ellipse, group, path, polygon, rect, shade)

SKIN = {
    "light": "#F3D3BA", "fair": "#EBC09F", "medium": "#D49F7C",
    "olive": "#BF8A63", "brown": "#96623F", "deep": "#6B442D",
}

HAIR = {
    "black": "#23201F", "dark_brown": "#4A3428", "chestnut": "#7A4B2C", "auburn": "#8E4A2E",
    "blond": "#C9A25E", "gray": "#9C9C9A", "white": "#D9D6D0", "salt": "#6F6A66",
}

FACES = ("neutral", "happy", "unsure", "concerned")

MOUTH_DARK = "#5A1F24"
CX = 200  # the face's vertical axis


def _mirror(d):
    """Mirror a path given in absolute "x y" pairs about the face's axis."""
    out, tokens, i = [], d.split(), 0
    while i < len(tokens):
        t = tokens[i]
        if t.isalpha():
            out.append(t)
            i += 1
            continue
        x = float(tokens[i].rstrip(","))
        y = tokens[i + 1]
        out.append(f"{2 * CX - x:g}")
        out.append(y)
        i += 2
    return " ".join(out)


def _both(d, fill=None, stroke=None, width=None, opacity=None):
    return path(d, fill, stroke, width, opacity) + path(_mirror(d), fill, stroke, width, opacity)


# ---------------------------------------------------------------- head and face

def _head(p):
    hw = p.get("head_width", 72)
    skin = SKIN[p["skin"]]
    l, r = CX - hw, CX + hw
    jaw = p.get("jaw", 36)  # how far the jaw curve starts below the cheek
    d = (f"M {l} 190 C {l} 110 {r} 110 {r} 190 L {r} {190 + jaw} "
         f"C {r} 284 {CX + 38} 318 {CX} 318 C {CX - 38} 318 {l} 284 {l} {190 + jaw} Z")
    shadow = (f"M {CX + hw * 0.5:g} 132 C {r + 6} 168 {r + 2} 262 {CX + hw * 0.62:g} 292 "
              f"C {CX + hw * 0.35:g} 312 {CX + 14} 318 {CX} 318 C {CX + 36} 300 {CX + hw * 0.8:g} 248 {CX + hw * 0.5:g} 132 Z")
    ears = (ellipse(l + 2, 214, 12, 22, skin) + ellipse(r - 2, 214, 12, 22, shade(skin, 0.86)) +
            ellipse(l + 3, 214, 5, 11, shade(skin, 0.82)) + ellipse(r - 3, 214, 5, 11, shade(skin, 0.74)))
    parts = [ears, path(d, skin), path(shadow, shade(skin, 0.9))]
    if p.get("lines"):  # age: forehead and smile lines
        tone = shade(skin, 0.78)
        parts.append(path(f"M {CX - 30} 160 Q {CX} 154 {CX + 30} 160", stroke=tone, width=3))
        parts.append(path(f"M {CX - 22} 170 Q {CX} 166 {CX + 22} 170", stroke=tone, width=2.5))
        parts.append(_both(f"M {CX - 32} 246 Q {CX - 36} 262 {CX - 28} 276", stroke=tone, width=3))
    return "".join(parts)


def _neck(p):
    skin = SKIN[p["skin"]]
    return (rect(CX - 30, 270, 60, 100, skin) +
            path(f"M {CX - 30} 292 Q {CX} 338 {CX + 30} 292 L {CX + 30} 320 Q {CX} 356 {CX - 30} 320 Z", shade(skin, 0.8)))


def _eyes(p, face):
    colour = p.get("eyes", "#2B2420")
    ry = 7 if face == "happy" else 9
    y = 212
    parts = []
    for x in (CX - 28, CX + 28):
        if face == "happy":  # smiling eyes: a soft upward arc
            parts.append(path(f"M {x - 9} {y + 2} Q {x} {y - 9} {x + 9} {y + 2}", stroke=colour, width=5))
        else:
            parts.append(ellipse(x, y, 7, ry, colour))
            parts.append(circle(x + 2.5, y - 3, 2.4, PAPER))
    return "".join(parts)


BROWS = {
    "neutral": ("M 150 186 Q 170 179 189 184", "M 211 184 Q 230 179 250 186"),
    "happy": ("M 150 180 Q 170 168 189 176", "M 211 176 Q 230 168 250 180"),
    "unsure": ("M 150 176 Q 170 164 189 172", "M 211 187 Q 230 184 250 188"),
    "concerned": ("M 150 188 Q 168 184 189 174", "M 211 174 Q 232 184 250 188"),
}


def _brows(p, face):
    colour = p.get("brow_colour") or shade(HAIR[p["hair"]], 0.8)
    width = p.get("brow_width", 7)
    return "".join(path(d, stroke=colour, width=width) for d in BROWS[face])


def _nose(p):
    skin = SKIN[p["skin"]]
    return (path(f"M {CX + 2} 214 C {CX - 4} 232 {CX - 9} 242 {CX - 6} 248 C {CX - 1} 253 {CX + 8} 252 {CX + 12} 246",
                 stroke=shade(skin, 0.72), width=3.5) +
            ellipse(CX + 4, 247, 9, 4, shade(skin, 0.86)))


MOUTHS = {
    "neutral": "M 183 274 Q 200 279 217 274",
    "unsure": "M 183 276 Q 192 270 200 275 Q 208 280 217 273",
    "concerned": "M 183 279 Q 200 268 217 279",
}


def _mouth(p, face, talking):
    skin = SKIN[p["skin"]]
    lip = p.get("lip") or shade(skin, 0.7)
    parts = []
    if face == "happy" and not talking:
        parts.append(path("M 178 266 Q 200 296 222 266 Q 200 276 178 266 Z", MOUTH_DARK))
        parts.append(path("M 184 269 Q 200 276 216 269 L 214 273 Q 200 279 186 273 Z", PAPER))
    elif talking:
        w, top, bottom = {"happy": (20, 262, 292), "neutral": (15, 266, 290),
                          "unsure": (13, 268, 288), "concerned": (13, 270, 289)}[face]
        parts.append(path(f"M {CX - w} {top + 2} Q {CX} {top - 4} {CX + w} {top + 2} "
                          f"Q {CX + w - 3} {bottom} {CX} {bottom} Q {CX - w + 3} {bottom} {CX - w} {top + 2} Z", MOUTH_DARK))
        parts.append(ellipse(CX, bottom - 6, w * 0.55, 5, "#B5525A"))
        parts.append(path(f"M {CX - w + 4} {top + 3} Q {CX} {top} {CX + w - 4} {top + 3} L {CX + w - 6} {top + 7} "
                          f"Q {CX} {top + 5} {CX - w + 6} {top + 7} Z", PAPER))
    else:
        parts.append(path(MOUTHS[face], stroke=lip if p.get("lipstick") else shade(skin, 0.55), width=5))
    if p.get("lipstick") and not talking and face != "happy":
        parts.append(path(MOUTHS[face], stroke=p["lipstick"], width=6))
    if face == "happy":
        parts.append(circle(CX - 46, 258, 13, "#E07A6A", opacity=0.22))
        parts.append(circle(CX + 46, 258, 13, "#E07A6A", opacity=0.22))
    return "".join(parts)


# ---------------------------------------------------------------- hair and facial hair

def _hair_back(p):
    colour = HAIR[p["hair"]]
    style = p["hair_style"]
    dark = shade(colour, 0.82)
    if style == "bob":
        return path("M 108 292 C 86 200 108 96 200 94 C 292 96 314 200 292 292 C 282 304 266 304 258 292 "
                    "L 258 200 L 142 200 L 142 292 C 134 304 118 304 108 292 Z", dark)
    if style == "bun":
        return (path("M 118 252 C 104 180 120 108 200 106 C 280 108 296 180 282 252 C 270 264 256 264 250 252 "
                     "L 150 252 C 144 264 130 264 118 252 Z", dark) +
                ellipse(200, 108, 34, 26, dark))
    if style == "rolls":
        return path("M 110 302 C 90 220 110 108 200 102 C 290 108 310 220 290 302 C 278 314 262 308 258 298 "
                    "L 258 212 L 142 212 L 142 298 C 138 308 122 314 110 302 Z", dark)
    return ""


def _scallops(cx, cy, rx, ry, count, r, colour, start=200, end=340):
    import math
    parts = []
    for i in range(count):
        a = math.radians(start + (end - start) * i / (count - 1))
        parts.append(circle(round(cx + rx * math.cos(a), 1), round(cy + ry * math.sin(a), 1), r, colour))
    return "".join(parts)


def _hair_front(p):
    colour = HAIR[p["hair"]]
    style = p["hair_style"]
    hi = shade(colour, 1.18)
    if style == "side_part":  # full, combed to the side
        return (path("M 122 204 C 110 122 160 90 214 94 C 266 98 292 134 280 204 C 274 172 262 152 244 142 "
                     "C 212 152 172 150 150 140 C 136 160 128 182 122 204 Z", colour) +
                path("M 150 122 C 180 104 230 104 258 122", stroke=hi, width=5))
    if style == "crew":
        return (path("M 126 186 C 124 130 150 112 200 112 C 250 112 276 130 274 186 C 268 160 256 148 200 146 "
                     "C 144 148 132 160 126 186 Z", colour))
    if style == "neat_part":  # short, combed flat, a part on the left
        return (path("M 126 196 C 120 128 154 106 200 106 C 248 106 282 128 274 196 C 270 166 258 146 236 140 "
                     "C 210 136 180 138 160 142 C 142 152 132 170 126 196 Z", colour) +
                path("M 166 110 C 160 122 158 132 160 142", stroke=shade(colour, 0.7), width=3) +
                path("M 180 118 C 214 110 246 116 262 132", stroke=hi, width=4))
    if style == "swept_back":  # high forehead, combed straight back
        return (path("M 126 196 C 120 130 160 100 200 102 C 240 100 280 130 274 196 C 268 166 256 140 236 132 "
                     "C 214 126 186 126 164 132 C 144 140 132 166 126 196 Z", colour) +
                path("M 166 118 C 190 108 214 108 236 118", stroke=hi, width=4))
    if style == "receding":
        return (_both("M 126 222 C 120 182 130 160 152 146 C 144 172 140 194 140 222 Z", colour) +
                path("M 170 134 C 186 128 214 128 230 134", stroke=colour, width=4))
    if style == "unruly":  # thick, side-swept, over the ears' tops
        return (path("M 120 218 C 104 140 150 96 206 98 C 264 100 298 140 282 218 C 278 188 268 162 250 150 "
                     "C 224 142 192 152 162 144 C 140 162 128 188 120 218 Z", colour) +
                path("M 160 126 C 190 112 226 112 254 130", stroke=hi, width=4))
    if style == "curly":  # short natural hair
        return (path("M 126 198 C 116 146 146 110 200 110 C 254 110 284 146 274 198 C 270 172 258 152 200 150 "
                     "C 142 152 130 172 126 198 Z", colour) + _scallops(200, 176, 74, 62, 11, 14, colour))
    if style == "bob":
        return (path("M 124 206 C 118 130 160 100 205 102 C 255 104 284 140 276 206 C 262 166 240 142 214 138 "
                     "C 190 150 160 162 124 206 Z", colour) +
                path("M 160 118 C 190 106 226 108 252 124", stroke=hi, width=5))
    if style == "bun":  # parted in the middle, smoothed over the ears
        return (path("M 200 112 C 158 112 126 140 122 236 C 134 202 150 166 200 140 Z", colour) +
                path(_mirror("M 200 112 C 158 112 126 140 122 236 C 134 202 150 166 200 140 Z"), colour) +
                path("M 200 112 L 200 140", stroke=shade(colour, 0.7), width=2))
    if style == "rolls":  # 1940s victory rolls
        return (path("M 126 206 C 122 150 150 120 200 118 C 250 120 278 150 274 206 C 266 172 248 150 200 148 "
                     "C 152 150 134 172 126 206 Z", colour) +
                ellipse(164, 124, 34, 24, colour) + ellipse(236, 124, 34, 24, colour) +
                path("M 146 118 C 156 108 174 108 182 118", stroke=hi, width=4) +
                path("M 218 118 C 228 108 246 108 254 118", stroke=hi, width=4))
    if style == "wrap":  # a head wrap tied at the top
        cloth = p.get("wrap", "#3E7C59")
        return (path("M 122 200 C 112 128 156 98 200 98 C 244 98 288 128 278 200 C 268 170 246 152 200 150 "
                     "C 154 152 132 170 122 200 Z", cloth) +
                path("M 184 104 C 176 80 196 74 200 96 C 206 74 226 80 216 104 Z", shade(cloth, 0.8)) +
                path("M 150 130 C 180 120 220 120 250 130", stroke=shade(cloth, 1.25), width=4))
    return ""


def _facial_hair(p):
    style = p.get("facial")
    if not style:
        return ""
    colour = HAIR[p.get("beard_colour", p["hair"])]
    parts = []
    if style in ("chin_beard", "full_beard"):
        parts.append(path("M 128 228 C 130 292 164 342 200 344 C 236 342 270 292 272 228 C 264 262 250 290 234 298 "
                          "C 224 288 212 286 200 286 C 188 286 176 288 166 298 C 150 290 136 262 128 228 Z", colour))
    if style in ("mustache", "full_beard"):
        parts.append(path("M 176 262 C 184 252 196 254 200 258 C 204 254 216 252 224 262 C 216 268 206 266 200 263 "
                          "C 194 266 184 268 176 262 Z", colour))
    if style == "sideburns":
        parts.append(_both("M 128 204 L 142 204 L 146 272 C 136 270 130 252 128 204 Z", colour))
    return "".join(parts)


def _glasses(p):
    style = p.get("glasses")
    if not style:
        return ""
    frame = p.get("frame", "#2A2420")
    lens = "#DDE8F0"
    y = 212
    parts = []
    if style == "round":
        for x in (CX - 28, CX + 28):
            parts.append(circle(x, y, 20, lens, opacity=0.25) + circle(x, y, 20, stroke=frame, width=3.5))
        parts.append(path("M 192 208 Q 200 202 208 208", stroke=frame, width=3.5))
        parts.append(_both("M 152 208 L 130 204", stroke=frame, width=3.5))
    elif style in ("rect", "horn"):
        w = 6 if style == "horn" else 3.5
        for x in (CX - 28, CX + 28):
            parts.append(rect(x - 23, y - 15, 46, 32, lens, rx=9, opacity=0.25) +
                         rect(x - 23, y - 15, 46, 32, rx=9, stroke=frame, width=w))
        if style == "horn":
            parts.append(_both("M 151 199 Q 172 193 195 199", stroke=frame, width=8))
        parts.append(path("M 195 208 Q 200 204 205 208", stroke=frame, width=w))
        parts.append(_both("M 149 206 L 130 203", stroke=frame, width=w))
    elif style == "pince":  # pince-nez on a fine chain
        for x in (CX - 26, CX + 26):
            parts.append(ellipse(x, y + 2, 17, 15, lens, opacity=0.25) + ellipse(x, y + 2, 17, 15, stroke=frame, width=3))
        parts.append(path("M 192 206 Q 200 200 208 206", stroke=frame, width=3))
        parts.append(path("M 157 212 C 142 240 140 280 150 330", stroke=frame, width=1.5))
    return "".join(parts)


# ---------------------------------------------------------------- clothes

MEN = "M 30 480 C 36 400 100 356 170 344 L 230 344 C 300 356 364 400 370 480 Z"
WOMEN = "M 50 480 C 56 406 112 362 172 348 L 228 348 C 288 362 344 406 350 480 Z"


def _shoulders(outline, colour):
    shadow = "M 250 350 C 312 366 362 404 370 480 L 300 480 C 296 430 280 390 250 350 Z"
    return path(outline, colour) + path(shadow, shade(colour, 0.84))


def _suit(colour, shirt, tie, lapel=1.0, square=None, pattern=False):
    lw = 30 * lapel
    parts = [_shoulders(MEN, colour),
             polygon([(170, 344), (200, 436), (230, 344)], shirt),
             _both("M 170 344 L 190 376 L 200 352 Z", shade(shirt, 0.9)),
             polygon([(194, 358), (206, 358), (212, 442), (200, 456), (188, 442)], tie),
             polygon([(193, 350), (207, 350), (204, 364), (196, 364)], shade(tie, 0.8))]
    if pattern:
        parts.append(path("M 191 392 L 209 380 M 190 412 L 211 398 M 190 432 L 211 418", stroke=shade(tie, 1.35), width=3))
    parts.append(_both(f"M 168 346 L 200 444 L {168 - lw:g} 404 L {160 - lw * 0.6:g} 372 Z", shade(colour, 0.78)))
    if square:
        parts.append(polygon([(268, 418), (296, 412), (292, 426), (270, 428)], square))
    return "".join(parts)


def _uniform_1960(colour, shirt, tie, brass, ribbons):
    parts = [_suit(colour, shirt, tie, 0.9)]
    parts.append(rect(246, 414, 48, 8, ribbons[0]) + rect(246, 423, 48, 8, ribbons[1]))
    parts.append(rect(246, 414, 48, 17, stroke=shade(colour, 0.6), width=1))
    parts.append(_both("M 92 382 L 140 362 L 144 374 L 98 394 Z", shade(colour, 0.88)))
    parts.append(circle(212, 470, 6, brass))
    parts.append(circle(118, 380, 4, brass) + circle(282, 380, 4, brass))
    return "".join(parts)


def _frock_1860(colour, vest, shirt, tie, bow=True):
    parts = [_shoulders(MEN, colour),
             polygon([(172, 344), (200, 470), (228, 344)], vest),
             polygon([(178, 344), (200, 392), (222, 344)], shirt),
             _both("M 176 336 L 182 362 L 200 356 Z", PAPER)]
    if bow:  # a black bow tie
        parts.append(polygon([(200, 360), (178, 350), (180, 372)], tie) + polygon([(200, 360), (222, 350), (220, 372)], tie))
        parts.append(circle(200, 360, 5, shade(tie, 0.8)))
    else:  # a loose cravat
        parts.append(path("M 186 352 Q 200 366 214 352 L 208 384 L 200 378 L 192 384 Z", tie))
    parts.append(_both("M 170 346 L 200 470 L 128 416 L 140 372 Z", shade(colour, 0.8)))
    parts.append(circle(200, 410, 3.5, shade(vest, 0.6)) + circle(200, 432, 3.5, shade(vest, 0.6)))
    return "".join(parts)


def _uniform_1860(colour, brass, straps=True, rows=1):
    parts = [_shoulders(MEN, colour),
             path("M 168 338 L 232 338 L 234 362 Q 200 372 166 362 Z", shade(colour, 0.75))]
    xs = [200] if rows == 1 else [176, 224]
    for x in xs:
        for y in (384, 414, 444, 472):
            parts.append(circle(x, y, 6, brass) + circle(x - 1.5, y - 1.5, 2, shade(brass, 1.35)))
    if straps:
        parts.append(rect(72, 380, 62, 20, shade(colour, 0.7), rx=3) + rect(72, 380, 62, 20, rx=3, stroke=brass, width=3))
        parts.append(rect(266, 380, 62, 20, shade(colour, 0.7), rx=3) + rect(266, 380, 62, 20, rx=3, stroke=brass, width=3))
    return "".join(parts)


def _dress(colour, collar, brooch=None, style="round"):
    parts = [_shoulders(WOMEN, colour)]
    if style == "high":  # 1860s high neck with a lace collar
        parts.append(path("M 168 330 L 232 330 L 234 360 L 166 360 Z", colour))
        parts.append(path("M 160 356 Q 200 384 240 356 L 244 366 Q 200 398 156 366 Z", collar))
    elif style == "v":  # 1940s V neck with a pointed collar
        parts.append(polygon([(176, 348), (200, 400), (224, 348)], shade(colour, 0.85)))
        parts.append(_both("M 174 346 L 200 402 L 150 392 L 150 360 Z", collar))
    else:  # 1960s round collar
        parts.append(_both("M 168 346 Q 176 378 200 380 L 200 390 Q 162 392 150 360 Z", collar))
    if brooch:
        parts.append(circle(200, 392 if style != "v" else 410, 8, brooch) + circle(198, 390 if style != "v" else 408, 3, shade(brooch, 1.4)))
    return "".join(parts)


def _apron(colour):
    return (_dress(colour, PAPER, None, "high") +
            path("M 160 400 L 240 400 L 256 480 L 144 480 Z", PAPER) +
            path("M 160 400 L 132 362 M 240 400 L 268 362", stroke=PAPER, width=8))


def _pearls(y=360):
    return "".join(circle(x, y + abs(x - 200) * -0.35 + 22, 5, "#F4EFE6") for x in range(166, 236, 11))


def _shirt_1960(shirt, tie):
    return (_shoulders(MEN, shirt) +
            _both("M 170 344 L 188 378 L 200 352 Z", shade(shirt, 0.9)) +
            polygon([(195, 356), (205, 356), (210, 446), (200, 458), (190, 446)], tie) +
            polygon([(194, 350), (206, 350), (203, 362), (197, 362)], shade(tie, 0.8)) +
            rect(244, 404, 44, 40, shade(shirt, 0.92), rx=3) +
            rect(250, 392, 5, 22, "#2F4B7C", rx=2) + rect(260, 394, 5, 20, OXBLOOD_PEN, rx=2) +
            path("M 214 476 L 214 410", stroke=shade(shirt, 0.85), width=2))


OXBLOOD_PEN = "#8C2F39"


def _clothes(p):
    c = p["clothes"]
    kind = c["kind"]
    if kind == "suit":
        return _suit(c["colour"], c.get("shirt", PAPER), c.get("tie", "#23395B"), c.get("lapel", 1.0),
                     c.get("square"), c.get("pattern", False))
    if kind == "uniform_1960":
        return _uniform_1960(c["colour"], c.get("shirt", "#C9D3DD"), c.get("tie", "#23395B"), c.get("brass", BRASS),
                             c.get("ribbons", ("#8C2F39", "#3E7C59")))
    if kind == "frock_1860":
        return _frock_1860(c["colour"], c.get("vest", "#3B3A3F"), c.get("shirt", PAPER), c.get("tie", "#1A1A1C"),
                           c.get("bow", True))
    if kind == "uniform_1860":
        return _uniform_1860(c["colour"], c.get("brass", BRASS), c.get("straps", True), c.get("rows", 1))
    if kind == "dress":
        return _dress(c["colour"], c.get("collar", PAPER), c.get("brooch"), c.get("style", "round"))
    if kind == "blouse_pearls":
        return _dress(c["colour"], c.get("collar", PAPER), None, "round") + _pearls()
    if kind == "apron":
        return _apron(c["colour"])
    if kind == "shirt_1960":
        return _shirt_1960(c.get("shirt", PAPER), c.get("tie", "#23395B"))
    raise ValueError(f"unknown clothes {kind}")


# ---------------------------------------------------------------- assembly

def bust_parts(person, face="neutral", talking=False):
    """All shapes of one person's bust on the 400 x 480 canvas."""
    if face not in FACES:
        raise ValueError(f"unknown face {face}")
    return [
        _hair_back(person),
        _neck(person),
        _clothes(person),
        _head(person),
        _eyes(person, face),
        _brows(person, face),
        _nose(person),
        _mouth(person, face, talking),
        _facial_hair(person),
        _hair_front(person),
        _glasses(person),
    ]
