"""Small helpers for writing flat SVG pictures: colours, shapes and documents.

The pictures are drawn with plain shapes (paths, rectangles, circles, ellipses), solid fills,
fill-opacity and group transforms only, so every SVG renderer the game uses draws them alike.
"""

# The palette of the game's look.
INK = "#1B2A41"
NAVY = "#23395B"
PAPER = "#FBF8F2"
MANILA = "#E8D3A2"
PARCHMENT = "#F3EBDD"
OXBLOOD = "#8C2F39"
BRASS = "#B08D57"
PINE = "#3E7C59"
SLATE = "#5B6B7A"


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c))):02X}" for c in rgb)


def shade(colour, factor):
    """Darker (factor < 1) or lighter (factor > 1, mixed towards white) tone of a colour."""
    r, g, b = _rgb(colour)
    if factor <= 1:
        return _hex((r * factor, g * factor, b * factor))
    t = factor - 1
    return _hex((r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t))


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def _attrs(fill=None, stroke=None, width=None, opacity=None, extra=""):
    out = []
    out.append(f'fill="{fill}"' if fill else 'fill="none"')
    if stroke:
        out.append(f'stroke="{stroke}"')
        out.append(f'stroke-width="{width or 2}"')
        out.append('stroke-linecap="round" stroke-linejoin="round"')
    if opacity is not None:
        out.append(f'fill-opacity="{opacity}"')
        if stroke:
            out.append(f'stroke-opacity="{opacity}"')
    if extra:
        out.append(extra)
    return " ".join(out)


def path(d, fill=None, stroke=None, width=None, opacity=None):
    return f'<path d="{d}" {_attrs(fill, stroke, width, opacity)}/>'


def rect(x, y, w, h, fill=None, rx=0, stroke=None, width=None, opacity=None):
    r = f' rx="{rx}"' if rx else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}"{r} {_attrs(fill, stroke, width, opacity)}/>'


def circle(cx, cy, r, fill=None, stroke=None, width=None, opacity=None):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {_attrs(fill, stroke, width, opacity)}/>'


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, width=None, opacity=None):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {_attrs(fill, stroke, width, opacity)}/>'


def line(x1, y1, x2, y2, stroke=INK, width=2, opacity=None):
    return path(f"M {x1} {y1} L {x2} {y2}", stroke=stroke, width=width, opacity=opacity)


def polygon(points, fill=None, stroke=None, width=None, opacity=None):
    d = "M " + " L ".join(f"{x} {y}" for x, y in points) + " Z"
    return path(d, fill, stroke, width, opacity)


def group(children, transform=None):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}>" + "".join(children) + "</g>"


def document(width, height, children, view_box=None):
    """A complete SVG file; width and height are the picture's natural size in pixels."""
    vb = view_box or f"0 0 {width} {height}"
    body = "\n  ".join(children)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{vb}">\n'
            f"  {body}\n</svg>\n")


def shadow_ellipse(cx, cy, rx, ry, opacity=0.18):
    """A soft shadow made of three stacked translucent ellipses."""
    return "".join(ellipse(cx, cy, rx * s, ry * s, INK, opacity=round(opacity / 3, 3)) for s in (1.0, 0.85, 0.7))
