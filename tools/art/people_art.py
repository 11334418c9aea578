"""Pictures of people: each person's four faces, each also talking, card and map pawn, and each
president's portrait and selection icon, framed from the busts of bust.py."""

from bust import FACES, bust_parts
from svg import (BRASS, INK, MANILA, NAVY, PAPER, PARCHMENT, document, ellipse, group, path, rect, shade,
                 shadow_ellipse)


def bust_file(person, face, talking=False):
    """The full bust, 400 x 480, on a transparent background."""
    return document(400, 480, bust_parts(person, face, talking))


def _mat_with_hole(x, y, w, h, rx, cx, cy, hole_rx, hole_ry, colour):
    """An opaque mat (rounded rectangle) with an oval window cut out of it."""
    outer = (f"M {x + rx} {y} L {x + w - rx} {y} Q {x + w} {y} {x + w} {y + rx} L {x + w} {y + h - rx} "
             f"Q {x + w} {y + h} {x + w - rx} {y + h} L {x + rx} {y + h} Q {x} {y + h} {x} {y + h - rx} "
             f"L {x} {y + rx} Q {x} {y} {x + rx} {y} Z")
    k = 0.5523
    hole = (f"M {cx - hole_rx} {cy} C {cx - hole_rx} {cy - hole_ry * k} {cx - hole_rx * k} {cy - hole_ry} {cx} {cy - hole_ry} "
            f"C {cx + hole_rx * k} {cy - hole_ry} {cx + hole_rx} {cy - hole_ry * k} {cx + hole_rx} {cy} "
            f"C {cx + hole_rx} {cy + hole_ry * k} {cx + hole_rx * k} {cy + hole_ry} {cx} {cy + hole_ry} "
            f"C {cx - hole_rx * k} {cy + hole_ry} {cx - hole_rx} {cy + hole_ry * k} {cx - hole_rx} {cy} Z")
    return f'<path d="{outer} {hole}" fill="{colour}" fill-rule="evenodd"/>'


def thumbnail_file(person):
    """A 192 x 192 contact card: the head and shoulders in an oval window of a manila card."""
    size = 192
    bust = group(bust_parts(person, "neutral"), "translate(-4 -22) scale(0.5)")
    return document(size, size, [  # square, so it fills whatever frame the screen gives it
        rect(0, 0, size, size, PARCHMENT),
        ellipse(96, 92, 70, 80, shade(PARCHMENT, 0.93)),
        bust,
        _mat_with_hole(0, 0, size, size, 0.01, 96, 92, 70, 80, MANILA),
        ellipse(96, 92, 70, 80, stroke=BRASS, width=4),
    ])


def pawn_file(person):
    """A 120 x 160 map pawn: the bust standing on a brass base."""
    bust = group(bust_parts(person, "neutral"), "translate(10 6) scale(0.25)")
    base_front = "M 8 128 A 52 13 0 0 0 112 128 L 112 138 A 52 13 0 0 1 8 138 Z"
    return document(120, 160, [
        shadow_ellipse(60, 146, 56, 12, 0.3),
        ellipse(60, 128, 52, 13, shade(BRASS, 1.15)),
        bust,
        path(base_front, BRASS),
        path(base_front, stroke=INK, width=2),
        ellipse(60, 128, 52, 13, stroke=INK, width=2),
    ])


def portrait_file(person):
    """A 600 x 720 framed portrait for the briefing and the certificate."""
    bust = group(bust_parts(person, "neutral"), "translate(10 40) scale(1.45)")
    return document(600, 720, [
        rect(0, 0, 600, 720, NAVY, rx=12),
        ellipse(300, 330, 230, 290, shade(NAVY, 1.18)),
        ellipse(300, 300, 170, 200, shade(NAVY, 1.3), opacity=0.5),
        bust,
        _mat_with_hole(0, 0, 600, 720, 12, 300, 330, 230, 290, PAPER),
        ellipse(300, 330, 230, 290, stroke=BRASS, width=10),
        ellipse(300, 330, 242, 302, stroke=shade(BRASS, 0.8), width=2),
        rect(2, 2, 596, 716, rx=12, stroke=INK, width=4),
    ])


def icon_file(person):
    """A 256 x 256 portrait for the president's selection button."""
    bust = group(bust_parts(person, "neutral"), "translate(-12 -40) scale(0.7)")
    return document(256, 256, [
        rect(0, 0, 256, 256, NAVY, rx=24),
        ellipse(128, 120, 96, 108, shade(NAVY, 1.25)),
        bust,
        _mat_with_hole(0, 0, 256, 256, 24, 128, 120, 96, 108, MANILA),
        ellipse(128, 120, 96, 108, stroke=BRASS, width=6),
        rect(1, 1, 254, 254, rx=24, stroke=INK, width=2),
    ])


def character_files(person):
    """A person's bust pictures: the four faces, each also talking (mouth open), the card and the pawn."""
    files = {}
    for face in FACES:
        files[f"{face}.svg"] = bust_file(person, face)
        files[f"{face}_talking.svg"] = bust_file(person, face, talking=True)
    files["thumbnail.svg"] = thumbnail_file(person)
    files["pawn.svg"] = pawn_file(person)
    return files
