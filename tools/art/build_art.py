#!/usr/bin/env python3
"""Writes every picture of the game into assets/images/ and the prefab list images/prefabs.json.

Usage: python3 tools/art/build_art.py [ASSETS_DIR]   (default: the repository's assets/)
Run it after changing a part, a person or a room; the output is kept in the repository.

A prefab the content names by "Presidents/..." or "Challenges/..." is the picture
images/<prefab name>.svg; a room's layers sit in the folder of the same name. A character prefab
("Characters/Whitcomb") is the folder images/characters/<lower-case name>/.
"""

import json
import os
import shutil
import sys

import cast
import icons
import people_art
import rooms
import ui_art
from bust import FACES, bust_parts

# Prefab names the content uses for each president: (folder, briefing room).
PRESIDENT_PREFABS = {
    "kennedy": ("Kennedy", "OvalOffice"),
    "lincoln": ("Lincoln", "OfficeRoom"),
    "roosevelt": ("Roosevelt", "OvalOffice"),
}
CHALLENGE_PREFABS = {
    "race_to_the_moon": "RaceToTheMoon", "cuban_missile_crisis": "CubanMissileCrisis",
    "fort_sumter": "FortSumter", "emancipation": "Emancipation",
    "bank_holiday": "BankHoliday", "lend_lease": "LendLease",
}
FACE_NAMES = {"neutral": "Neutral", "happy": "Happy", "unsure": "Unsure", "concerned": "Concerned"}
GENERATED = ("characters", "Presidents", "Challenges", "ui", "certificate", "title", "splash")


def write(root, relative, text):
    target = os.path.join(root, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


def characters(images, prefabs, folder_name, person):
    base = f"characters/{folder_name}"
    for name, text in people_art.character_files(person).items():
        write(images, f"{base}/{name}", text)
    prefabs[f"Characters/{folder_name.capitalize()}"] = {
        "kind": "character", "faces": {FACE_NAMES[f]: f"images/{base}/{f}.svg" for f in FACES},
        "talking": {FACE_NAMES[f]: f"images/{base}/{f}_talking.svg" for f in FACES}}


def room(images, prefabs, name, pictures):
    """A layered room: images/<name>.svg whole, images/<name>/<layer>.svg apart."""
    for layer, text in pictures.items():
        write(images, f"{name}.svg" if not layer else f"{name}/{layer}.svg", text)
    prefabs[name] = {"kind": "room", "picture": f"images/{name}.svg",
                     "layers": [f"images/{name}/{layer}.svg" for layer in pictures if layer]}


def build(assets):
    images = os.path.join(assets, "images")
    for folder in GENERATED:  # stale pictures go with their folder
        shutil.rmtree(os.path.join(images, folder), ignore_errors=True)
    prefabs = {}
    for pid, person in cast.PRESIDENTS.items():
        key, briefing = PRESIDENT_PREFABS[pid]
        base = f"Presidents/{key}"
        write(images, f"{base}/Portrait.svg", people_art.icon_file(person))
        write(images, f"{base}/Framed.svg", people_art.portrait_file(person))
        prefabs[f"{base}/Portrait"] = {"kind": "picture", "picture": f"images/{base}/Portrait.svg"}
        room(images, prefabs, f"{base}/{briefing}", rooms.briefing_room(pid, bust_parts(person, "neutral")))
        room(images, prefabs, f"{base}/InterviewBackground", rooms.interview_background(pid))
        characters(images, prefabs, pid, person)
    for cid, person in cast.CONTACTS.items():
        characters(images, prefabs, cid, person)
    for chid, text in icons.CHALLENGES.items():
        name = f"Challenges/{CHALLENGE_PREFABS[chid]}/Icon"
        write(images, f"{name}.svg", text)
        prefabs[name] = {"kind": "picture", "picture": f"images/{name}.svg"}
    for name, text in icons.CONTROLS.items():
        write(images, f"ui/icons/{name}.svg", text)
    write(images, "ui/notepad.svg", ui_art.notepad())
    write(images, "ui/pencil.svg", ui_art.pencil())
    for group_name, files in (("marks", ui_art.marks()), ("stamps", ui_art.stamps()), ("stars", ui_art.stars()),
                              ("paper", ui_art.paper()), ("speech", ui_art.speech_tails())):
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
