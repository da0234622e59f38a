#!/usr/bin/env python3
"""MusE projects for the host trial.

make TEMPLATE OUT    writes OUT: MusE's audio template with its first wave track made
                     stereo and carrying Quorvane with its own editor shown, and the
                     other wave tracks removed.
check SONG SOURCE NAME
                     compares the Quorvane controls MusE saved in SONG with the
                     factory program NAME of the table in SOURCE (the plug-in's
                     model/factory_programs.h); prints the differences, exits 1 on any.
"""
import re
import sys


def make(template, out):
    song = open(template).read()
    start = song.index("    <wavetrack>")
    end = song.index("      </wavetrack>\n", start) + len("      </wavetrack>\n")
    plugin = ('      <plugin file="Quorvane" label="Quorvane" channel="2">\n'
              "        <nativegui>1</nativegui>\n"
              "      </plugin>\n")
    track = song[start:end].replace("<channels>1</channels>", "<channels>2</channels>")
    track = track.replace("      </wavetrack>\n", plugin + "      </wavetrack>\n")
    rest = re.sub(r"    <wavetrack>.*?      </wavetrack>\n", "", song[end:], flags=re.S)
    open(out, "w").write(song[:start] + track + rest)


def factory_values(source, name):
    text = open(source).read()
    match = re.search(r'\{"' + re.escape(name) + r'",\s*\{([^}]*)\}', text)
    if not match:
        sys.exit("no factory program %r in %s" % (name, source))
    return [float(v.strip().rstrip("f")) for v in match.group(1).split(",") if v.strip()]


def check(song, source, name):
    block = re.search(r'<plugin file="Quorvane".*?</plugin>', open(song).read(), flags=re.S)
    if not block:
        sys.exit("no Quorvane plug-in saved in " + song)
    saved = re.findall(r'<control name="([^"]+)" val="([^"]+)"', block.group(0))
    wanted = factory_values(source, name)
    if len(saved) != len(wanted):
        sys.exit("%d controls saved, %d expected" % (len(saved), len(wanted)))
    wrong = [(n, float(v), w) for (n, v), w in zip(saved, wanted) if abs(float(v) - w) > 1e-4]
    for n, v, w in wrong:
        print("  %s saved as %g, %r has %g" % (n, v, name, w))
    return 1 if wrong else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2], sys.argv[3], sys.argv[4]))
    else:
        sys.exit(__doc__)
