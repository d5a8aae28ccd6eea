"""The two music loops, rendered from the scores in assets/music.json with sox and lame."""

import os

from . import sox

_SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """Returns the MIDI number of a note name such as 'C4', 'F#5' or 'Bb3'."""
    base = _SEMITONES[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


def hz(m):
    return f"{440.0 * 2 ** ((m - 69) / 12):.3f}"


def total_beats(seq):
    return sum(b for _, b in seq)


def check(name, track):
    bars = total_beats(track["chords"])
    mel = total_beats(track["melody"])
    if abs(bars - mel) > 1e-6:
        raise ValueError(f"music.json: {name}: the melody has {mel} beats but the chords have {bars}")


def _melody(track, beat):
    chains, body = [], []
    for n, b in track["melody"]:
        d = b * beat
        if n == "r":
            chains.append(sox.rest(d))
            body.append(sox.rest(d))
        else:
            m = midi(n)
            chains.append(sox.note(track["melody_voice"], hz(m), d, 0.75, release=d * 0.7))
            body.append(sox.note("sine", hz(m - 12), d, 0.22, release=d * 0.9))
    return chains, body


def _bass(track, chords, beat):
    chains = []
    for name, b in track["chords"]:
        root = midi(chords[name][0]) - 12
        fifth = midi(chords[name][2]) - 12
        steps = int(b)
        for i in range(steps):
            m = root if i % 2 == 0 else (fifth if track["drums"] else root)
            chains.append(sox.note("triangle", hz(m), beat, 0.55, release=beat * 0.5))
    return chains


def _arpeggio(track, chords, beat):
    chains = []
    pattern = [0, 1, 2, 3, 2, 1, 0, 1]
    for name, b in track["chords"]:
        tones = [midi(n) for n in chords[name]]
        tones.append(tones[0] + 12)
        for i in range(int(b * 2)):
            m = tones[pattern[i % len(pattern)]] + 12
            chains.append(sox.note(track["arpeggio"], hz(m), beat / 2, 0.16, release=beat * 0.35))
    return chains


def _drums(track, beat):
    kick, hats = [], []
    eighths = int(total_beats(track["chords"]) * 2)
    for i in range(eighths):
        d = beat / 2
        if i % 4 == 0:
            kick.append(["synth", f"{d:.4f}", "sine", "95:40", "vol", "0.7", "fade", "0", f"{d:.4f}", f"{d * 0.8:.4f}"])
        else:
            kick.append(sox.rest(d))
        if i % 2 == 1:
            hats.append(["synth", f"{d:.4f}", "whitenoise", "vol", "0.12", "fade", "0", f"{d:.4f}", f"{d * 0.85:.4f}"])
        else:
            hats.append(sox.rest(d))
    return kick, hats


def build(name, score, out_dir, tmp):
    track = score["tracks"][name]
    check(name, track)
    chords = score["chords"]
    beat = 60.0 / track["tempo"]
    length = total_beats(track["chords"]) * beat
    melody, body = _melody(track, beat)
    # Plucked strings are bright; a gentle low-pass keeps a loop pleasant to hear for minutes.
    voices = [("melody", melody, ["lowpass", "4500"]), ("body", body, []),
              ("bass", _bass(track, chords, beat), ["lowpass", "900"]),
              ("arp", _arpeggio(track, chords, beat), ["lowpass", "3500"])]
    if track["drums"]:
        kick, hats = _drums(track, beat)
        voices += [("kick", kick, []), ("hats", hats, ["highpass", "6000"])]
    paths = []
    for voice, chains, fx in voices:
        p = os.path.join(tmp, f"{name}.{voice}.wav")
        sox.synth(p, chains, fx)
        paths.append(p)
    wav = os.path.join(tmp, f"{name}.wav")
    sox.mix(wav, paths, ["reverb", "35", "50", "80", "trim", "0", f"{length:.4f}", "norm", "-4"], channels=2)
    sound_dir = os.path.join(out_dir, "pop", "sound")
    os.makedirs(sound_dir, exist_ok=True)
    dst = os.path.join(sound_dir, f"{name}.mp3")
    # 48 kbit/s mono, for phones: their speakers are mono, and the loops' reverb carries the room; at
    # that rate one channel keeps the highs that two would lose. The two weigh a third of what they
    # did at 128 kbit/s stereo.
    sox.to_mp3(wav, dst, 48)
    return [dst]
