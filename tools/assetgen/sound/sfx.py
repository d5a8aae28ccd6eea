"""The game's sound effects, each a short synthesised recipe (sox), encoded to MP3 (lame)."""

import os
import shutil

from . import sox

MASTER = ["norm", "-3"]


def _layers(tmp, name, layers, effects=()):
    paths = []
    for i, (chains, fx) in enumerate(layers):
        p = os.path.join(tmp, f"{name}.{i}.wav")
        sox.synth(p, chains, fx)
        paths.append(p)
    out = os.path.join(tmp, f"{name}.wav")
    sox.mix(out, paths, list(effects) + MASTER)
    return out


def _arp(kind, notes, step, last, vol=0.8):
    chains = [sox.note(kind, n, step, vol, release=step * 0.5) for n in notes[:-1]]
    chains.append(sox.note(kind, notes[-1], last, vol, release=last * 0.8))
    return chains


def recipes():
    """Returns {file name: [(synth chains, effects), ...] layers, effects on the mix}."""
    return {
        "btn_click": ([
            ([["synth", "0.07", "sine", "1500:700", "fade", "0.002", "0.07", "0.06"]], []),
            ([["synth", "0.02", "pinknoise", "vol", "0.35", "fade", "0", "0.02", "0.018"]], ["highpass", "2000"]),
        ], []),
        "click": ([
            ([["synth", "0.09", "pluck", "A5", "fade", "0", "0.09", "0.08"]], ["highpass", "600"]),
            ([["synth", "0.03", "sine", "2200:1400", "vol", "0.4", "fade", "0", "0.03", "0.025"]], []),
        ], []),
        "GK_xiaomie": ([
            ([["synth", "0.11", "sine", "300:1500", "fade", "0.002", "0.11", "0.08"]], []),
            ([sox.rest(0.03), sox.note("pluck", "E6", 0.12, 0.6)], []),
        ], []),
        "GK_caihong": ([
            (_arp("sine", ["C6", "E6", "G6", "C7", "E7", "G7"], 0.065, 0.35, 0.7), []),
            (_arp("pluck", ["C5", "E5", "G5", "C6", "E6", "G6"], 0.065, 0.35, 0.5), []),
        ], ["echo", "0.8", "0.7", "70", "0.35", "reverb", "40"]),
        "GK_tiaosepan": ([
            ([sox.note("sine", "G5", 0.08, 0.8), sox.note("sine", "D6", 0.14, 0.8)], []),
            ([sox.note("pluck", "G4", 0.08, 0.5), sox.note("pluck", "D5", 0.14, 0.5)], []),
        ], ["reverb", "25"]),
        "GK_great": ([
            (_arp("pluck", ["C5", "E5", "G5", "C6"], 0.09, 0.5), []),
            (_arp("triangle", ["C4", "E4", "G4", "C5"], 0.09, 0.5, 0.35), []),
            ([sox.rest(0.27), sox.note("sine", "E6", 0.5, 0.35), ], []),
        ], ["reverb", "35"]),
        "GK_great_2": ([
            (_arp("pluck", ["D5", "F#5", "A5", "D6"], 0.09, 0.5), []),
            (_arp("triangle", ["D4", "F#4", "A4", "D5"], 0.09, 0.5, 0.35), []),
            ([sox.rest(0.27), sox.note("sine", "A6", 0.5, 0.3)], []),
        ], ["reverb", "35"]),
        "GK_cool": ([
            (_arp("pluck", ["G5", "D6"], 0.1, 0.4), []),
            (_arp("sine", ["G4", "D5"], 0.1, 0.4, 0.4), []),
        ], ["reverb", "30"]),
        "GK_cool_2": ([
            (_arp("pluck", ["E5", "B5"], 0.1, 0.4), []),
            (_arp("sine", ["E4", "B4"], 0.1, 0.4, 0.4), []),
        ], ["reverb", "30"]),
        "GK_mbdc": ([
            (_arp("square", ["G4", "C5", "E5", "G5"], 0.12, 0.55, 0.4), ["lowpass", "2500"]),
            (_arp("pluck", ["G5", "C6", "E6", "G6"], 0.12, 0.55, 0.6), []),
        ], ["reverb", "40"]),
        "GK_readygo": ([
            ([sox.note("sine", "A5", 0.15, 0.8, 0.05), sox.rest(0.3), sox.note("sine", "A5", 0.15, 0.8, 0.05),
              sox.rest(0.3), sox.note("sine", "A6", 0.45, 0.8, 0.3)], []),
            ([sox.note("pluck", "A4", 0.45, 0.5), sox.note("pluck", "A4", 0.45, 0.5),
              sox.note("pluck", "A5", 0.45, 0.6)], []),
        ], []),
        "TG_success": ([
            (_arp("pluck", ["C5", "E5", "G5", "C6"], 0.12, 1.1), []),
            ([sox.rest(0.36), sox.note("triangle", "C5", 1.1, 0.3, 0.8)], []),
            ([sox.rest(0.36), sox.note("triangle", "E5", 1.1, 0.3, 0.8)], []),
            ([sox.rest(0.36), sox.note("triangle", "G5", 1.1, 0.3, 0.8)], []),
            ([sox.rest(0.5), sox.note("sine", "C7", 0.6, 0.15)], []),
        ], ["reverb", "45"]),
        "GK_levelClear": ([
            (_arp("pluck", ["G4", "C5", "E5", "G5", "C6"], 0.08, 0.7), []),
            ([sox.rest(0.32), sox.note("triangle", "C5", 0.7, 0.3, 0.5)], []),
            ([sox.rest(0.32), sox.note("sine", "E6", 0.6, 0.2, 0.5)], []),
        ], ["reverb", "40"]),
        "GK_levelMissed": ([
            (_arp("triangle", ["E5", "C5", "A4"], 0.14, 0.6, 0.6), ["lowpass", "2200"]),
            ([sox.rest(0.28), sox.note("sine", "A3", 0.6, 0.35, 0.5)], []),
        ], ["reverb", "30"]),
        "TG_lose": ([
            ([sox.note("sawtooth", "G4", 0.3, 0.6, 0.08), sox.note("sawtooth", "F#4", 0.3, 0.6, 0.08),
              sox.note("sawtooth", "F4", 0.3, 0.6, 0.08), sox.note("sawtooth", "E4", 0.9, 0.6, 0.6)],
             ["lowpass", "1400", "tremolo", "5", "30"]),
        ], ["reverb", "30"]),
        "GK_qzlx": ([
            ([["synth", "0.5", "pinknoise", "fade", "q", "0.18", "0.5", "0.3"]], ["sinc", "500-3500"]),
            ([["synth", "0.5", "sine", "200:900", "vol", "0.25", "fade", "q", "0.15", "0.5", "0.3"]], []),
        ], []),
        "GK_zhadan": ([
            ([["synth", "0.9", "brownnoise", "fade", "0", "0.9", "0.85"]], ["lowpass", "600"]),
            ([["synth", "0.5", "sine", "110:35", "fade", "0", "0.5", "0.45"]], []),
            ([["synth", "0.15", "whitenoise", "vol", "0.5", "fade", "0", "0.15", "0.14"]], ["highpass", "1500"]),
        ], ["overdrive", "8", "reverb", "30"]),
    }


def build(name, out_dir, tmp):
    """Renders effect name; returns the paths written."""
    layers, effects = recipes()[name]
    wav = _layers(tmp, name, layers, effects)
    sound_dir = os.path.join(out_dir, "pop", "sound")
    os.makedirs(sound_dir, exist_ok=True)
    if name == "click":
        # The block tap is a WAV file in the game's table.
        dst = os.path.join(sound_dir, "click.wav")
        shutil.copyfile(wav, dst)
        return [dst]
    dst = os.path.join(sound_dir, f"{name}.mp3")
    sox.to_mp3(wav, dst, 96)  # mono: short effects lose nothing a player hears at 96 kbit/s
    return [dst]
