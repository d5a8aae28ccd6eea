"""Thin helpers around the sox and lame command-line tools."""

import os
import subprocess

RATE = "44100"


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def synth(path, chains, effects=(), channels=1):
    """Renders one or more synth chains, played one after another, into a WAV file."""
    args = ["sox", "-n", "-r", RATE, "-c", str(channels), "-b", "16", path]
    for i, chain in enumerate(chains):
        if i:
            args.append(":")
        args.extend(str(a) for a in chain)
    run(args)
    if effects:
        apply(path, effects)


def apply(path, effects):
    tmp = path + ".fx.wav"
    run(["sox", path, tmp] + [str(e) for e in effects])
    os.replace(tmp, path)


def mix(out, inputs, effects=(), channels=1):
    """Mixes WAV files (padding the shorter ones) and applies effects to the sum."""
    if len(inputs) == 1:
        run(["sox", inputs[0], "-c", str(channels), out] + [str(e) for e in effects])
        return
    run(["sox", "-m"] + list(inputs) + ["-c", str(channels), out] + [str(e) for e in effects])


def note(kind, name, dur, vol=1.0, release=None):
    """One synth chain: a note of a kind ('pluck', 'sine', ...) with a fade-out tail."""
    rel = dur * 0.6 if release is None else release
    return ["synth", f"{dur:.4f}", kind, name, "vol", f"{vol:.3f}", "fade", "0.004", f"{dur:.4f}",
            f"{min(rel, dur):.4f}"]


def rest(dur):
    return ["synth", f"{dur:.4f}", "sine", "100", "vol", "0"]


def to_mp3(wav, mp3, bitrate=96, stereo=False):
    # 44.1 kHz whatever the bitrate: at a low one lame would pick an MPEG-2 rate on its own.
    run(["lame", "--quiet", "--noreplaygain", "-b", str(bitrate), "-m", "j" if stereo else "m", "--resample", "44.1",
         wav, mp3])
