#!/usr/bin/env python3
"""Adds (or replaces) one challenge from an outline: its catalogue records, its interview file and
its English and Spanish texts. For authors writing a new challenge; the assets are the result.

Usage: python3 tools/content/add_challenge.py OUTLINE.py [ASSETS_DIR]

The outline is a Python file defining OUTLINE, a dict:
  president (optional, a new president): id, name, period, key ("Lincoln"), theme, setting
      (briefing-room prefab name), texts {Title, DecisionSupport, ReturnDialogue, StandardResponse,
      EmptySuggestion, ConHighlight: (en, es)}
  president_id, slot (1 or 2): the president the challenge belongs to and which of the two it is
  id, key ("FortSumter"), file ("fort_sumter"), texts {Name, Intro, Year, Question, Welcome,
      PresidentsNotes, HistoricalReport: (en, es)}
  suggestions: [{id, key, title: (en, es), findings: [{id, key, pro: bool, text: (en, es)}]}]
  historical: the id of the suggestion history followed
  contacts: [{id (character, context and interview id), name, key ("Brennan"), occupation,
      occnamevo, location, greeting, reply: (en, es), reply_face, branches: [{key, question,
      answer, strong, argument, weak, detour: (en, es), faces: (answer, argument, detour),
      finding: finding id}]}]
Every (en, es) pair is (English, Spanish).
"""

import json
import os
import runpy
import sys


def _inline(value):
    return json.dumps(value, ensure_ascii=False)


def format_json(value, indent=0):
    """JSON with two-space indents and arrays of plain values on one line, as the assets are kept."""
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{inner}{_inline(k)}: {format_json(v, indent + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(_inline(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + format_json(v, indent + 2) for v in value) + "\n" + pad + "]"
    return _inline(value)


def build(outline):
    """(catalogue records, president record or None, interview file, {key: (en, es)})."""
    strings = {}
    root = f"Content/{outline['key']}"

    def text(key, pair):
        strings[key] = pair
        return key

    records = []
    president = None
    if "president" in outline:
        p = outline["president"]
        base = f"Content/Presidents/{p['key']}"
        president = {
            "type": "PresidentData", "Id": p["id"], "presidentName": p["name"],
            "presidentTitle": text(f"{base}/Title", p["texts"]["Title"]), "servingPeriod": p["period"],
            "challenge1": "", "challenge2": "",
            "decisionSupportDialogue": text(f"{base}/DecisionSupport", p["texts"]["DecisionSupport"]),
            "returnDialogue": text(f"{base}/ReturnDialogue", p["texts"]["ReturnDialogue"]),
            "standardResponseDialogue": text(f"{base}/StandardResponse", p["texts"]["StandardResponse"]),
            "emptySuggestionDialogue": text(f"{base}/EmptySuggestion", p["texts"]["EmptySuggestion"]),
            "conHighlightDialogue": text(f"{base}/ConHighlight", p["texts"]["ConHighlight"]),
            "themeSongId": p["theme"],
            "presidentialSetting": f"Presidents/{p['key']}/{p['setting']}",
            "interviewSetting": f"Presidents/{p['key']}/InterviewBackground",
            "icon": f"Presidents/{p['key']}/Portrait",
            "suggestionHelpPrefab": f"Presidents/{p['key']}/Portrait",
        }
    t = outline["texts"]
    suggestion_ids = [s["id"] for s in outline["suggestions"]]
    challenge = {
        "type": "ChallengeData", "Id": outline["id"],
        "challengeName": text(f"{root}/Name", t["Name"]), "challengeIntro": text(f"{root}/Intro", t["Intro"]),
        "challengeYear": text(f"{root}/Year", t["Year"]), "challengeQuestion": text(f"{root}/Question", t["Question"]),
        "welcomeDialogue": text(f"{root}/Welcome", t["Welcome"]),
        "presidentsNotes": text(f"{root}/PresidentsNotes", t["PresidentsNotes"]),
        "historicalReport": text(f"{root}/HistoricalReport", t["HistoricalReport"]),
    }
    for i, sid in enumerate(suggestion_ids, 1):
        challenge[f"suggestion{i}"] = sid
    challenge["Suggestions"] = suggestion_ids
    challenge["historicalChoice"] = outline["historical"]
    challenge["Interviews"] = [c["id"] for c in outline["contacts"]]
    challenge["icon"] = f"Challenges/{outline['key']}/Icon"
    records.append(challenge)
    findings = []
    for s in outline["suggestions"]:
        record = {"type": "SuggestionData", "Id": s["id"],
                  "title": text(f"{root}/Suggestions/{s['key']}/Title", s["title"])}
        for i, f in enumerate(s["findings"], 1):
            record[f"ahaMoment{i}"] = f["id"]
        record["AhaMoments"] = [f["id"] for f in s["findings"]]
        records.append(record)
        for f in s["findings"]:
            findings.append({"type": "AhaMomentData", "Id": f["id"],
                             "bodyText": text(f"{root}/Findings/{f['key']}", f["text"]),
                             "proConText": "Pro" if f["pro"] else "Con", "proCon": "PRO" if f["pro"] else "CON"})
    records += findings

    characters, interviews, contexts = [], [], []
    for c in outline["contacts"]:
        ckey = f"{root}/Contacts/{c['key']}"
        folder = c["key"].lower()
        characters.append({"Id": c["id"], "type": "CharacterDataAdapter", "characterData": {
            "DisplayName": c["name"], "Occupation": text(f"{ckey}/Occupation", c["occupation"]),
            "VOSuffix": f"_{c['key']}", "OccupationAndNameVO": text(f"{ckey}/OccNameVO", c["occnamevo"]),
            "Location": text(f"{ckey}/Location", c["location"]),
            "MapPawn": f"images/characters/{folder}/pawn.svg", "prefab": f"Characters/{c['key']}",
            "Thumbnail": f"images/characters/{folder}/thumbnail.svg"}})
        ikey = f"{root}/Interviews/{c['key']}"
        nodes = [
            {"Id": 1, "type": "Action", "Tags": ["Greetings"], "Content": text(f"{ikey}/Greeting", c["greeting"]), "Out": [2]},
            {"Id": 2, "type": "VantorResponse", "Tags": ["Response"], "Content": text(f"{ikey}/Greeting/Reply", c["reply"]),
             "Out": [10 * (i + 1) for i in range(len(c["branches"]))], "Expression": c.get("reply_face", "Happy")},
        ]
        for i, b in enumerate(c["branches"]):
            n = 10 * (i + 1)
            bkey = f"{ikey}/{b['key']}"
            answer_face, argument_face, detour_face = b.get("faces", ("Neutral", "Concerned", "Happy"))
            nodes += [
                {"Id": n, "type": "Action", "Tags": ["Question"], "Content": text(f"{bkey}/Question", b["question"]), "Out": [n + 1]},
                {"Id": n + 1, "type": "VantorResponse", "Tags": ["Beginnings of Argument"],
                 "Content": text(f"{bkey}/Answer", b["answer"]), "Out": [n + 2, n + 4], "Expression": answer_face},
                {"Id": n + 2, "type": "Action", "Tags": ["Strong Question"], "Content": text(f"{bkey}/StrongQuestion", b["strong"]),
                 "Out": [n + 3]},
                {"Id": n + 3, "type": "VantorResponse", "Tags": ["Coherent Argument"], "Content": text(f"{bkey}/Argument", b["argument"]),
                 "Out": [], "Expression": argument_face, "AhaMoment": b["finding"]},
                {"Id": n + 4, "type": "Action", "Tags": ["Weak Question"], "Content": text(f"{bkey}/WeakQuestion", b["weak"]),
                 "Out": [n + 5]},
                {"Id": n + 5, "type": "VantorResponse", "Tags": ["Detour"], "Content": text(f"{bkey}/Detour", b["detour"]),
                 "Out": [], "Expression": detour_face},
            ]
        interviews.append({"Id": c["id"], "Root": 1, "MaxVisitableBranches": 3, "nodes": nodes})
        contexts.append({"Id": c["id"], "Character": c["id"], "Interview": c["id"]})
    interview_file = {"characters": characters, "interviews": interviews, "contexts": contexts, "stances": []}
    return records, president, interview_file, strings


def merge(outline, assets):
    records, president, interview_file, strings = build(outline)
    path = os.path.join(assets, "content", "catalogue.json")
    catalogue = json.load(open(path, encoding="utf-8"))
    objects = catalogue["Objects"]
    new_ids = {(r["type"], r["Id"]) for r in records}
    objects[:] = [o for o in objects if (o["type"], o["Id"]) not in new_ids]
    if president:
        existing = next((o for o in objects if o["type"] == "PresidentData" and o["Id"] == president["Id"]), None)
        if existing:
            for k, v in president.items():
                if k not in ("challenge1", "challenge2"):
                    existing[k] = v
        else:
            objects.append(president)
        if president["Id"] not in catalogue["presidents"]:
            catalogue["presidents"].append(president["Id"])
    owner = next(o for o in objects if o["type"] == "PresidentData" and o["Id"] == outline["president_id"])
    owner[f"challenge{outline['slot']}"] = outline["id"]
    index = max(i for i, o in enumerate(objects) if o["type"] == "PresidentData" and o["Id"] == outline["president_id"])
    # Keep a president's records together: after the president and its other challenge.
    tail = [o for o in objects[index + 1:]]
    insert_at = index + 1
    for i, o in enumerate(tail):
        if o["type"] == "PresidentData":
            break
        insert_at = index + 2 + i
    objects[insert_at:insert_at] = records
    with open(path, "w", encoding="utf-8") as f:
        f.write(format_json(catalogue) + "\n")
    with open(os.path.join(assets, "interviews", f"{outline['file']}.json"), "w", encoding="utf-8") as f:
        f.write(format_json(interview_file) + "\n")
    for lang, index in (("en", 0), ("es", 1)):
        table_path = os.path.join(assets, "strings", f"{lang}.json")
        table = json.load(open(table_path, encoding="utf-8"))
        for key, pair in strings.items():
            table["entries"][key] = pair[index]
        with open(table_path, "w", encoding="utf-8") as f:
            f.write(json.dumps(table, indent=2, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    merge(runpy.run_path(sys.argv[1])["OUTLINE"], sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "..", "assets"))
