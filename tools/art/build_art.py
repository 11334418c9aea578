#!/usr/bin/env python3
"""Writes every picture of the game into assets/images/ and the prefab list images/prefabs.json.

Usage: python3 tools/art/build_art.py [ASSETS_DIR]   (default: the repository's assets/)
Run it after changing a part, a person or a room; the output is kept in the repository.
"""

import json
import os
import sys

import cast
import icons
import people_art
import rooms
import ui_art
from bust import FACES

# Prefab names the content uses for each president: (prefab folder, briefing room, interview background).
PRESIDENT_PREFABS = {
    "kennedy": ("Kennedy", "OvalOffice", "InterviewBackground"),
    "lincoln": ("Lincoln", "OfficeRoom", "InterviewBackground"),
    "roosevelt": ("Roosevelt", "OvalOffice", "InterviewBackground"),
}
CHALLENGE_PREFABS = {
    "race_to_the_moon": "RaceToTheMoon", "cuban_missile_crisis": "CubanMissileCrisis",
    "fort_sumter": "FortSumter", "emancipation": "Emancipation",
    "bank_holiday": "BankHoliday", "lend_lease": "LendLease",
}
FACE_NAMES = {"neutral": "Neutral", "happy": "Happy", "unsure": "Unsure", "concerned": "Concerned"}


def write(root, relative, text):
    target = os.path.join(root, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def character_prefab(folder):
    return {"kind": "character",
            "faces": {FACE_NAMES[f]: f"images/{folder}/{f}.svg" for f in FACES},
            "talking": {FACE_NAMES[f]: f"images/{folder}/{f}_talking.svg" for f in FACES}}


def build(assets):
    images = os.path.join(assets, "images")
    prefabs = {}
    for pid, person in cast.PRESIDENTS.items():
        for name, text in people_art.president_files(person).items():
            write(images, f"presidents/{pid}/{name}", text)
        for name, text in rooms.room_files(pid).items():
            write(images, f"presidents/{pid}/{name}", text)
        folder, briefing, interview = PRESIDENT_PREFABS[pid]
        base = f"images/presidents/{pid}"
        prefabs[f"Presidents/{folder}/{briefing}"] = {
            "kind": "room", "layers": [f"{base}/briefing/{n}.svg" for n in ("wall", "window", "furniture", "desk")]}
        prefabs[f"Presidents/{folder}/{interview}"] = {
            "kind": "room", "layers": [f"{base}/interview/{n}.svg" for n in ("back", "front")]}
        prefabs[f"Presidents/{folder}/Portrait"] = {"kind": "picture", "picture": f"{base}/icon.svg"}
        prefabs[f"Presidents/{folder}/HelpButton"] = {"kind": "picture", "picture": f"{base}/icon.svg"}
        prefabs[f"Presidents/{folder}/Character"] = character_prefab(f"presidents/{pid}")
    for cid, person in cast.CONTACTS.items():
        for name, text in people_art.contact_files(person).items():
            write(images, f"contacts/{cid}/{name}", text)
        prefabs[f"Characters/{cid.capitalize()}"] = character_prefab(f"contacts/{cid}")
    for chid, text in icons.CHALLENGES.items():
        write(images, f"challenges/{chid}/icon.svg", text)
        prefabs[f"Challenges/{CHALLENGE_PREFABS[chid]}/Icon"] = {"kind": "picture",
                                                                  "picture": f"images/challenges/{chid}/icon.svg"}
    for name, text in icons.CONTROLS.items():
        write(images, f"ui/icons/{name}.svg", text)
    write(images, "ui/notepad.svg", ui_art.notepad())
    write(images, "ui/pencil.svg", ui_art.pencil())
    for group_name, files in (("marks", ui_art.marks()), ("stamps", ui_art.stamps()), ("stars", ui_art.stars()),
                              ("paper", ui_art.paper())):
        for name, text in files.items():
            write(images, f"ui/{group_name}/{name}", text)
    write(images, "ui/dialog/frame.svg", ui_art.dialog_frame())
    write(images, "certificate/frame.svg", ui_art.certificate_frame())
    write(images, "certificate/seal.svg", ui_art.seal())
    for name, text in ui_art.title_art().items():
        write(images, f"title/{name}", text)
    for name, text in ui_art.splash_cards().items():
        write(images, f"splash/{name}", text)
    write(images, "prefabs.json", json.dumps({"prefabs": dict(sorted(prefabs.items()))}, indent=2) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets"))
