"""Icons in one line style: drawn on a 48-unit grid with 2-unit ink lines and one palette fill,
written at 96 x 96 pixels (challenge icons at 192 x 192). Challenge icons and the screens' control icons."""

from svg import BRASS, INK, MANILA, NAVY, OXBLOOD, PAPER, PINE, SLATE, document, path

STROKE = dict(stroke=INK, width=2)


def _icon(*shapes, size=96):
    return document(size, size, list(shapes), view_box="0 0 48 48")


def _challenge(*shapes):
    return _icon(*shapes, size=192)  # shown large on the challenge folders


CHALLENGES = {
    "race_to_the_moon": _challenge(path("M 30 6 A 16 16 0 1 0 42 30 A 12 12 0 1 1 30 6 Z", PAPER, **STROKE),
                              path("M 14 40 L 22 24 L 26 30 Z", PAPER, **STROKE),
                              path("M 22 24 L 30 16 L 26 30 Z", OXBLOOD, **STROKE)),
    "cuban_missile_crisis": _challenge(path("M 6 36 C 14 30 30 32 42 36 L 42 42 L 6 42 Z", PINE, **STROKE),
                                  path("M 22 30 L 22 12 L 24 6 L 26 12 L 26 30 Z", PAPER, **STROKE),
                                  path("M 22 24 L 18 30 L 22 30 M 26 24 L 30 30 L 26 30", **STROKE)),
    "fort_sumter": _challenge(path("M 6 40 L 6 24 L 42 24 L 42 40 Z", MANILA, **STROKE),
                         path("M 6 24 L 6 20 L 10 20 L 10 24 M 16 24 L 16 20 L 20 20 L 20 24 M 28 24 L 28 20 L 32 20 "
                              "L 32 24 M 38 24 L 38 20 L 42 20 L 42 24", **STROKE),
                         path("M 24 24 L 24 6", **STROKE), path("M 24 6 L 36 9 L 24 13 Z", OXBLOOD, **STROKE),
                         path("M 20 40 L 20 32 A 4 4 0 0 1 28 32 L 28 40", NAVY, **STROKE)),
    "emancipation": _challenge(path("M 10 8 L 36 8 L 38 40 L 12 40 Z", PAPER, **STROKE),
                          path("M 16 16 L 32 16 M 16 22 L 32 22 M 16 28 L 26 28", **STROKE),
                          path("M 30 44 C 34 34 40 26 46 20 C 44 28 38 36 32 44 Z", BRASS, **STROKE)),
    "bank_holiday": _challenge(path("M 6 18 L 24 6 L 42 18 Z", MANILA, **STROKE),
                          path("M 10 22 L 10 36 M 18 22 L 18 36 M 30 22 L 30 36 M 38 22 L 38 36", **STROKE),
                          path("M 6 18 L 42 18 M 6 36 L 42 36 L 42 42 L 6 42 Z", NAVY, **STROKE)),
    "lend_lease": _challenge(path("M 4 30 L 44 30 L 38 40 L 10 40 Z", NAVY, **STROKE),
                        path("M 10 30 L 10 20 L 20 20 L 20 30 M 22 30 L 22 16 L 34 16 L 34 30", MANILA, **STROKE),
                        path("M 38 30 L 38 10", **STROKE), path("M 38 10 L 44 13 L 38 16", OXBLOOD, **STROKE)),
}

CONTROLS = {
    "settings": _icon(path("M 24 4 L 28 10 L 35 8 L 36 15 L 43 17 L 40 24 L 43 31 L 36 33 L 35 40 L 28 38 L 24 44 "
                           "L 20 38 L 13 40 L 12 33 L 5 31 L 8 24 L 5 17 L 12 15 L 13 8 L 20 10 Z", BRASS, **STROKE),
                      path("M 18 24 A 6 6 0 1 0 30 24 A 6 6 0 1 0 18 24 Z", PAPER, **STROKE)),
    "close": _icon(path("M 12 12 L 36 36 M 36 12 L 12 36", stroke=INK, width=3)),
    "back": _icon(path("M 30 8 L 14 24 L 30 40", stroke=INK, width=3)),
    "next": _icon(path("M 18 8 L 34 24 L 18 40", stroke=INK, width=3)),
    "replay": _icon(path("M 6 18 L 14 18 L 24 10 L 24 38 L 14 30 L 6 30 Z", MANILA, **STROKE),
                    path("M 30 16 C 34 20 34 28 30 32 M 35 11 C 42 18 42 30 35 37", **STROKE)),
    "glossary": _icon(path("M 8 8 L 22 10 L 22 42 L 8 40 Z M 40 8 L 26 10 L 26 42 L 40 40 Z", PAPER, **STROKE),
                      path("M 12 16 L 19 17 M 12 22 L 19 23 M 29 17 L 36 16 M 29 23 L 36 22", **STROKE)),
    "pro": _icon(path("M 6 24 A 18 18 0 1 0 42 24 A 18 18 0 1 0 6 24 Z", PINE, **STROKE),
                 path("M 24 14 L 24 34 M 14 24 L 34 24", stroke=PAPER, width=4)),
    "con": _icon(path("M 6 24 A 18 18 0 1 0 42 24 A 18 18 0 1 0 6 24 Z", OXBLOOD, **STROKE),
                 path("M 14 24 L 34 24", stroke=PAPER, width=4)),
    "contacts": _icon(path("M 6 12 L 42 12 L 42 38 L 6 38 Z", MANILA, **STROKE),
                      path("M 12 30 A 6 6 0 0 1 24 30 M 14 22 A 4 4 0 1 0 22 22 A 4 4 0 1 0 14 22 Z", PAPER, **STROKE),
                      path("M 28 20 L 38 20 M 28 26 L 38 26", **STROKE)),
    "lock": _icon(path("M 10 22 L 38 22 L 38 42 L 10 42 Z", SLATE, **STROKE),
                  path("M 16 22 L 16 16 A 8 8 0 0 1 32 16 L 32 22", **STROKE)),
    "check": _icon(path("M 10 26 L 20 36 L 38 12", stroke=PINE, width=4)),
    "account": _icon(path("M 16 16 A 8 8 0 1 0 32 16 A 8 8 0 1 0 16 16 Z", PAPER, **STROKE),
                     path("M 8 42 C 10 30 38 30 40 42 Z", NAVY, **STROKE)),
}
