#!/usr/bin/env python3
"""Gives a saved Ardour 7 session a session range of N samples at RATE.

The Lua bindings cannot make a range in a session without regions, and
ardour7-export exports exactly the session range.
Usage: set_session_range.py SESSION.ardour FRAMES RATE
"""
import sys
import xml.etree.ElementTree as ET

SUPERCLOCK_PER_SECOND = 282240000  # Ardour 7's time base for audio positions


def main(path, frames, rate):
    tree = ET.parse(path)
    root = tree.getroot()
    locations = root.find("Locations")
    for loc in list(locations):
        if "IsSessionRange" in loc.get("flags", ""):
            locations.remove(loc)
    end = int(frames) * SUPERCLOCK_PER_SECOND // int(rate)
    ET.SubElement(locations, "Location", {
        "id": "999999", "name": "session", "start": "a0", "end": f"a{end}",
        "flags": "IsSessionRange", "locked": "0", "timestamp": "0", "cue": "0"})
    tree.write(path, encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main(*sys.argv[1:4])
