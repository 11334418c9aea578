"""The people of the game: presidents and contacts, each described by the parts of a bust.

Contacts are keyed by the folder name of their pictures (images/contacts/<id>/) and carry the
prefab name the content uses for them.
"""

from svg import BRASS, OXBLOOD, PINE, NAVY

# ---------------------------------------------------------------- presidents (in office order)

PRESIDENTS = {
    "lincoln": dict(skin="fair", hair="black", hair_style="unruly", facial="chin_beard", head_width=66, jaw=44,
                    lines=True, brow_width=8,
                    clothes=dict(kind="frock_1860", colour="#1E1D22", vest="#2E2C33", bow=True)),
    "roosevelt": dict(skin="light", hair="salt", hair_style="swept_back", glasses="pince", head_width=76, lines=True,
                      clothes=dict(kind="suit", colour="#4A4E57", tie="#5B2A34", lapel=1.4, square="#F4EFE6",
                                   pattern=True)),
    "kennedy": dict(skin="fair", hair="chestnut", hair_style="side_part", head_width=74,
                    clothes=dict(kind="suit", colour="#2C3444", tie="#1D2433", lapel=0.7, square="#F4EFE6")),
}

# ---------------------------------------------------------------- contacts

CONTACTS = {
    # Race to the Moon, 1961
    "dawson": dict(skin="light", hair="blond", hair_style="crew", glasses="horn",
                   clothes=dict(kind="shirt_1960", tie="#23395B")),
    "hollis": dict(skin="fair", hair="dark_brown", hair_style="bob", glasses="rect", lipstick="#A2454F",
                   clothes=dict(kind="blouse_pearls", colour="#5B6B7A", collar="#FBF8F2")),
    "ortiz": dict(skin="olive", hair="black", hair_style="neat_part", facial="mustache",
                  clothes=dict(kind="suit", colour="#6B5A45", tie=PINE, lapel=0.7)),
    "fulton": dict(skin="light", hair="gray", hair_style="receding", glasses="round", lines=True,
                   clothes=dict(kind="suit", colour="#3D4A5C", tie=OXBLOOD, lapel=0.8, square="#E8D3A2")),
    # Cuban Missile Crisis, 1962
    "whitcomb": dict(skin="fair", hair="gray", hair_style="crew", lines=True, head_width=76,
                     clothes=dict(kind="uniform_1960", colour="#4F6A8C", shirt="#C9D3DD", tie="#23395B",
                                  ribbons=("#B08D57", "#8C2F39"))),
    "hayes": dict(skin="brown", hair="black", hair_style="crew",
                  clothes=dict(kind="uniform_1960", colour="#1F2A44", shirt="#FBF8F2", tie="#111418",
                               ribbons=("#3E7C59", "#B08D57"))),
    "marsh": dict(skin="light", hair="auburn", hair_style="bob", glasses="horn", frame="#5A3A2A",
                  clothes=dict(kind="dress", colour="#3E7C59", collar="#FBF8F2", brooch=BRASS)),
    "caldwell": dict(skin="deep", hair="black", hair_style="bob", lipstick="#8C2F39",
                     clothes=dict(kind="blouse_pearls", colour=NAVY, collar="#E8D3A2")),
    # Fort Sumter, 1861
    "brennan": dict(skin="fair", hair="auburn", hair_style="neat_part", facial="mustache",
                    clothes=dict(kind="uniform_1860", colour="#25305A", rows=1)),
    "pratt": dict(skin="light", hair="salt", hair_style="receding", facial="sideburns", lines=True,
                  clothes=dict(kind="uniform_1860", colour="#1A2240", rows=2)),
    "whitfield": dict(skin="light", hair="chestnut", hair_style="bun",
                      clothes=dict(kind="dress", colour="#6B3A48", collar="#FBF8F2", style="high", brooch=BRASS)),
    "greer": dict(skin="fair", hair="gray", hair_style="swept_back", facial="full_beard", beard_colour="gray",
                  lines=True, clothes=dict(kind="frock_1860", colour="#4A3E33", vest="#8C6A3F", bow=False,
                                           tie="#2A2A2E")),
    # Emancipation, 1862
    "freeman": dict(skin="deep", hair="black", hair_style="curly", facial="full_beard", glasses="round",
                    frame=BRASS, clothes=dict(kind="frock_1860", colour="#22222A", vest="#4A4A52", bow=True)),
    "ashford": dict(skin="light", hair="dark_brown", hair_style="side_part", facial="mustache",
                    clothes=dict(kind="uniform_1860", colour="#27325E", rows=2)),
    "cole": dict(skin="brown", hair="black", hair_style="wrap", wrap="#3E7C59",
                 clothes=dict(kind="apron", colour="#5B4A6B")),
    "burke": dict(skin="light", hair="salt", hair_style="neat_part", facial="sideburns", glasses="round",
                  clothes=dict(kind="frock_1860", colour="#2D3140", vest="#6B2F39", bow=False, tie="#1A1A1C")),
    # The bank crisis, 1933
    "kessler": dict(skin="light", hair="dark_brown", hair_style="neat_part", glasses="round",
                    clothes=dict(kind="suit", colour="#3C3F46", tie="#23395B", lapel=1.3, pattern=True)),
    "lund": dict(skin="light", hair="blond", hair_style="rolls", lipstick="#A2454F",
                 clothes=dict(kind="dress", colour="#4B6C8C", collar="#FBF8F2", style="v")),
    "delgado": dict(skin="olive", hair="black", hair_style="swept_back", facial="mustache", glasses="rect",
                    clothes=dict(kind="suit", colour="#5E4B3C", tie="#B08D57", lapel=1.3, square="#FBF8F2")),
    "kowalski": dict(skin="fair", hair="auburn", hair_style="rolls",
                     clothes=dict(kind="dress", colour="#8C2F39", collar="#E8D3A2", style="v", brooch=BRASS)),
    # Lend-Lease, 1940
    "lyle": dict(skin="fair", hair="gray", hair_style="neat_part", lines=True,
                 clothes=dict(kind="uniform_1960", colour="#1C2440", shirt="#FBF8F2", tie="#111418",
                              ribbons=("#B08D57", "#3E7C59"))),
    "whitaker": dict(skin="medium", hair="dark_brown", hair_style="rolls", glasses="horn", lipstick="#8C2F39",
                     clothes=dict(kind="dress", colour="#3E5C4C", collar="#FBF8F2", style="v")),
    "pike": dict(skin="light", hair="blond", hair_style="side_part",
                 clothes=dict(kind="suit", colour="#6E6A5E", tie="#8C2F39", lapel=1.3, pattern=True)),
    "ames": dict(skin="fair", hair="chestnut", hair_style="rolls", lipstick="#A2454F",
                 clothes=dict(kind="dress", colour="#5B6B7A", collar="#E8D3A2", style="v", brooch=BRASS)),
}
