#!/usr/bin/env python3
"""The game's music as scores: writes one General MIDI file per piece into a folder.

  music_scores.py OUT_DIR

Each piece is a few bars for a handful of instruments. A loop is written twice in a row, so the
render script can cut out the second pass, which begins with the first pass's echo and so loops
without a seam. Pieces (file name: what it is for):
  title_music      the title screen: strings, horn and piano, hopeful
  theme_lincoln    the 1860s: fife, snare and bass drum, a brass band chorale
  theme_roosevelt  the 1930s: a swing ballad for clarinet, piano, upright bass and brushes
  theme_kennedy    the 1960s: cool jazz for vibraphone, flute, walking bass and ride cymbal
  interview_tension  under the interviews: low tremolo strings, pizzicato and timpani, quiet
  fanfare          the results: trumpets, trombones, horns and timpani, played once
"""
import os
import struct
import sys

TICKS = 480  # per quarter note
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
DRUMS = 9  # the General MIDI percussion channel (10 counted from one)


def pitch(name):
    """MIDI number of a note name such as "C4" (middle C, 60), "F#3" or "Bb2"."""
    base = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def line(text, start=0.0):
    """Notes of a melody written as "NOTE:BEATS ..." ("R:1" is a rest): (start, beats, pitch) tuples."""
    notes, at = [], start
    for token in text.split():
        name, beats = token.split(":")
        beats = float(beats)
        if name != "R":
            notes.append((at, beats, pitch(name)))
        at += beats
    return notes


def chords(progression, beats_each, start=0.0):
    """Sustained chords: progression is a list of note-name lists, each held beats_each beats."""
    notes = []
    for i, chord in enumerate(progression):
        for name in chord:
            notes.append((start + i * beats_each, beats_each, pitch(name)))
    return notes


class Part:
    """One instrument: a channel, a General MIDI program, a level and its notes."""

    def __init__(self, channel, program, volume=100, pan=64, reverb=50):
        self.channel, self.program, self.volume, self.pan, self.reverb = channel, program, volume, pan, reverb
        self.notes = []  # (start beat, beats, pitch, velocity)

    def add(self, notes, velocity=80, shift=0.0):
        for start, beats, key in notes:
            self.notes.append((start + shift, beats, key, velocity))
        return self


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def track_bytes(events):
    """events: (tick, order, bytes) -> a track chunk with delta times and an end marker."""
    data, last = bytearray(), 0
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        data += var_len(tick - last) + message
        last = tick
    data += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(path, tempo, parts, passes=1, length_beats=0.0):
    """Writes parts as a format-1 file at tempo (quarter notes a minute), repeated `passes` times."""
    tempo_track = [(0, 0, b"\xff\x51\x03" + struct.pack(">I", int(60_000_000 / tempo))[1:])]
    chunks = [track_bytes(tempo_track)]
    for part in parts:
        ch = part.channel
        events = [(0, 0, bytes([0xB0 | ch, 7, part.volume])), (0, 0, bytes([0xB0 | ch, 10, part.pan])),
                  (0, 0, bytes([0xB0 | ch, 91, part.reverb]))]
        if ch != DRUMS:
            events.append((0, 0, bytes([0xC0 | ch, part.program])))
        for n in range(passes):
            for start, beats, key, velocity in part.notes:
                on = round((start + n * length_beats) * TICKS)
                off = on + max(1, round(beats * TICKS) - 12)
                events.append((on, 2, bytes([0x90 | ch, key, velocity])))
                events.append((off, 1, bytes([0x80 | ch, key, 0])))
        chunks.append(track_bytes(events))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS)
    with open(path, "wb") as f:
        f.write(header + b"".join(chunks))


def swing(notes, amount=2 / 3):
    """Swung eighths: a note on an off-beat eighth moves later, to `amount` of the beat."""
    out = []
    for start, beats, key in notes:
        whole, frac = divmod(start, 1.0)
        if abs(frac - 0.5) < 1e-6:
            start = whole + amount
            beats = min(beats, 1 - amount) if beats <= 0.5 else beats
        elif abs(frac) < 1e-6 and abs(beats - 0.5) < 1e-6:
            beats = amount
        out.append((start, beats, key))
    return out


def arpeggio(progression, beats_each, pattern, step=0.5, start=0.0):
    """Broken chords: pattern lists indexes into each chord, one note every `step` beats."""
    notes = []
    for i, chord in enumerate(progression):
        at = start + i * beats_each
        k = 0
        while at < start + (i + 1) * beats_each - 1e-6:
            notes.append((at, step, pitch(chord[pattern[k % len(pattern)]])))
            at += step
            k += 1
    return notes


def swing_kit(bars, cymbal, backbeat, volume):
    """A swing drum part: cymbal (note, velocity) in swung eighths, backbeat (note, beats, velocity) on 2 and 4."""
    drums = Part(DRUMS, 0, volume=volume, reverb=30)
    for bar in range(bars):
        at = bar * 4
        drums.add(swing([(at + b, 0.5, cymbal[0]) for b in (0, 1, 1.5, 2, 3, 3.5)]), velocity=cymbal[1])
        drums.add([(at + 1, backbeat[1], backbeat[0]), (at + 3, backbeat[1], backbeat[0])], velocity=backbeat[2])
    return drums


def title_music():
    prog = [["C3", "E3", "G3", "C4"], ["A2", "E3", "A3", "C4"], ["F2", "C3", "F3", "A3"], ["G2", "D3", "G3", "B3"],
            ["E2", "C3", "G3", "C4"], ["F2", "C3", "F3", "A3"], ["D3", "F3", "A3", "C4"], ["C3", "E3", "G3", "C4"]]
    strings = Part(0, 48, volume=88, pan=48).add(chords([c[1:] for c in prog], 4), velocity=58)
    horn = Part(1, 60, volume=100, pan=72).add(
        line("G4:2 C5:1 D5:1 E5:3 D5:1 C5:2 A4:2 B4:3 G4:1 C5:2 E5:1 G5:1 A5:2 F5:2 F5:1 E5:1 D5:2 C5:4"),
        velocity=84)
    piano = Part(2, 0, volume=78, pan=80).add(arpeggio(prog, 4, [0, 1, 2, 3, 2, 1, 2, 1]), velocity=52)
    bass = Part(3, 43, volume=82, pan=60).add([(i * 4, 4, pitch(c[0]) - 12) for i, c in enumerate(prog)], velocity=64)
    timpani = Part(4, 47, volume=70).add([(0, 2, pitch("C2")), (16, 2, pitch("C2"))], velocity=60)
    return 80, [strings, horn, piano, bass, timpani], 32


def theme_lincoln():
    prog = [["F3", "A3", "C4"], ["E3", "G3", "Bb3"], ["F3", "A3", "C4"], ["D3", "F3", "Bb3"],
            ["D3", "F3", "A3"], ["D3", "G3", "B3"], ["E3", "G3", "Bb3"], ["F3", "A3", "C4"]]
    roots = ["F2", "C2", "F2", "Bb1", "D2", "G1", "C2", "F2"]
    fife = Part(0, 72, volume=84, pan=70, reverb=40).add(
        line("F5:1 A5:1 C6:1 A5:1 G5:2 E5:1 C5:1 F5:1 A5:1 C6:1.5 Bb5:0.5 A5:2 F5:2 "
             "D6:1 C6:1 Bb5:1 A5:1 G5:1 A5:0.5 B5:0.5 C6:2 C6:1 Bb5:1 A5:1 G5:1 F5:4"), velocity=76)
    cornet = Part(1, 56, volume=80, pan=54).add(chords([[c[2]] for c in prog], 4), velocity=62)
    trombone = Part(2, 57, volume=84, pan=40).add(chords([c[:2] for c in prog], 4), velocity=60)
    tuba = Part(3, 58, volume=92, pan=64).add(  # root on the first beat, fifth on the third
        [(i * 4, 1, pitch(r)) for i, r in enumerate(roots)] + [(i * 4 + 2, 1, pitch(r) + 7) for i, r in enumerate(roots)],
        velocity=76)
    drums = Part(DRUMS, 0, volume=76, reverb=30)
    for bar in range(8):
        at = bar * 4
        drums.add([(at, 0.5, 36), (at + 2, 0.5, 36)], velocity=70)
        drums.add([(at + 1, 0.5, 38), (at + 3, 0.25, 38), (at + 3.25, 0.25, 38), (at + 3.5, 0.5, 38)], velocity=52)
    return 96, [fife, cornet, trombone, tuba, drums], 32


def theme_roosevelt():
    prog = [["B3", "E4", "G4"], ["D4", "G4", "B4"], ["C4", "E4", "G4"], ["C4", "F#4", "A4"],
            ["A3", "D4", "F#4"], ["G#3", "D4", "F#4"], ["C4", "E4", "G4"], ["C4", "F#4", "A4"]]
    walk = ("G2:1 B2:1 D3:1 E3:1 E2:1 G2:1 B2:1 D3:1 A2:1 C3:1 E3:1 G3:1 D3:1 C3:1 B2:1 A2:1 "
            "B2:1 D3:1 E2:1 G#2:1 A2:1 C3:1 D3:1 F#2:1 G2:1 B2:1 E2:1 G#2:1 A2:1 C3:1 D3:1 D2:1")
    clarinet = Part(0, 71, volume=92, pan=72).add(swing(
        line("D5:1.5 B4:0.5 D5:1 E5:1 G5:2 E5:1 D5:1 C5:1.5 A4:0.5 C5:1 E5:1 D5:3 R:1 "
             "F#5:1 E5:1 D5:1 B4:1 C5:1 E5:1 A5:1 G5:1 G5:1.5 E5:0.5 D5:2 A4:1 B4:1 C5:1 D5:1")), velocity=80)
    piano = Part(1, 0, volume=80, pan=52)
    for i, c in enumerate(prog):
        for beat in (1, 3):
            piano.add([(i * 4 + beat, 0.6, pitch(n)) for n in c], velocity=50)
    bass = Part(2, 32, volume=96, pan=60).add(line(walk), velocity=78)
    drums = swing_kit(8, cymbal=(42, 40), backbeat=(38, 0.5, 30), volume=60)  # hi-hat and brushed snare
    return 100, [clarinet, piano, bass, drums], 32


def theme_kennedy():
    prog = [["F3", "A3", "C4", "E4"], ["F3", "A3", "C4", "E4"], ["D3", "G3", "B3", "D4"], ["F3", "A3", "C4", "E4"],
            ["F3", "Bb3", "D4", "F4"], ["E3", "Bb3", "D4", "G4"], ["E3", "A3", "C4", "E4"], ["G3", "C#4", "E4", "G4"]]
    walk = ("D2:1 F2:1 A2:1 C3:1 D3:1 C3:1 A2:1 F2:1 E2:1 G2:1 A2:1 C#3:1 D3:1 A2:1 F2:1 D2:1 "
            "G2:1 Bb2:1 D3:1 F3:1 C3:1 E3:1 G3:1 Bb2:1 F2:1 A2:1 C3:1 E3:1 E2:1 G2:1 A2:1 C#3:1")
    melody = line("A4:1 C5:1 D5:1 F5:1 E5:2 D5:1 C5:1 B4:1 D5:1 G5:1 E5:1 F5:2.5 R:1.5 "
                  "D5:1 F5:1 Bb5:1 A5:1 G5:2 E5:1 C5:1 A5:2 G5:1 F5:1 E5:1 G5:1 C#5:2")
    vibes = Part(0, 11, volume=96, pan=72, reverb=60).add(swing(melody), velocity=82)
    flute = Part(1, 73, volume=64, pan=40, reverb=60).add(swing([n for n in melody if n[0] >= 16]), velocity=60)
    pad = Part(2, 4, volume=66, pan=56).add(chords(prog, 4), velocity=44)
    bass = Part(3, 32, volume=96, pan=62).add(line(walk), velocity=80)
    drums = swing_kit(8, cymbal=(51, 44), backbeat=(42, 0.25, 36), volume=58)  # ride and closed hi-hat
    return 112, [vibes, flute, pad, bass, drums], 32


def interview_tension():
    prog = [["D3", "A3", "F4"], ["D3", "Bb3", "F4"], ["D3", "G3", "Bb3"], ["C#3", "A3", "E4"],
            ["D3", "A3", "F4"], ["D3", "Bb3", "G4"], ["D3", "G3", "Eb4"], ["C#3", "G3", "E4"]]
    tremolo = Part(0, 44, volume=76, pan=50).add(chords(prog, 4), velocity=50)
    low = Part(1, 42, volume=80, pan=64).add([(i * 4, 4, pitch("D2")) for i in range(8)], velocity=54)
    pizz = Part(2, 45, volume=70, pan=78, reverb=40)
    for i, c in enumerate(prog):
        for k, name in enumerate([c[0], c[1], c[2], c[1]] * 2):
            pizz.add([(i * 4 + k * 0.5, 0.5, pitch(name))], velocity=46 if k % 2 else 56)
    timpani = Part(3, 47, volume=66).add([(i * 4, 1, pitch("D2")) for i in range(8)] +
                                         [(i * 4 + 2.5, 0.5, pitch("A1")) for i in range(1, 8, 2)], velocity=52)
    return 66, [tremolo, low, pizz, timpani], 32


def fanfare():
    triplet = 1 / 3
    trumpets = Part(0, 56, volume=100, pan=70).add(
        line(f"G4:{triplet} G4:{triplet} G4:{triplet} C5:1 E5:0.5 G5:0.5 C6:3"), velocity=96)
    trumpets2 = Part(1, 56, volume=90, pan=54).add(
        line(f"E4:{triplet} E4:{triplet} E4:{triplet} G4:1 C5:0.5 E5:0.5 G5:3"), velocity=88)
    horns = Part(2, 60, volume=92, pan=40).add(chords([["C4", "E4"], ["E4", "G4"]], 2, start=1) +
                                               [(3, 3, pitch("E4")), (3, 3, pitch("G4")), (3, 3, pitch("C5"))], velocity=80)
    trombones = Part(3, 57, volume=96, pan=60).add(line("C3:1 G3:1 E3:1 C3:3") + line("R:1 C4:1 G3:1 E4:3"), velocity=86)
    timpani = Part(4, 47, volume=90).add([(0, 0.25, pitch("C2")), (1, 0.5, pitch("G1")), (2, 0.5, pitch("G1"))] +
                                         [(3 + k * 0.125, 0.125, pitch("C2")) for k in range(16)], velocity=84)
    cymbal = Part(DRUMS, 0, volume=70).add([(3, 2, 49)], velocity=80)
    return 112, [trumpets, trumpets2, horns, trombones, timpani, cymbal], 0


PIECES = {"title_music": title_music, "theme_lincoln": theme_lincoln, "theme_roosevelt": theme_roosevelt,
          "theme_kennedy": theme_kennedy, "interview_tension": interview_tension, "fanfare": fanfare}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, piece in PIECES.items():
        tempo, parts, loop_beats = piece()
        write_midi(os.path.join(out, name + ".mid"), tempo, parts, passes=2 if loop_beats else 1, length_beats=loop_beats)
        # The render script reads the loop length (seconds) from here; 0 means a piece played once.
        with open(os.path.join(out, name + ".loop"), "w") as f:
            f.write(f"{loop_beats * 60 / tempo:.6f}\n")


if __name__ == "__main__":
    main()
