#!/usr/bin/env python3
"""Lists the literal colours and metrics that more than one place of the QML repeats.

Such a value belongs in qml/Theme.qml under a name, used by that name, so a change of
the look is one edit. Checked, in every .qml document but Theme.qml itself:
  - metrics: a plain number given to radius, spacing, margins, padding,
    font.pixelSize, width/height (also implicit*, Layout.*), border.width,
    letterSpacing or an animation's duration. Zero (nothing) is not a metric. The
    kinds are compared apart (a size of 12 and a spacing of 12 are two values);
  - colours: a "#rrggbb"-style string, or a colour name given to a colour property
    ("transparent" aside).
A colour or metric that Theme.qml already names (a metric of its scales, such as
radius12 or space8) is reported even where it occurs once, since the name exists.
A value that occurs once may stay literal where it is.

  check-qml-values.py <qml folder>     exit 1 and a list when a value repeats
"""

import os
import re
import sys
from collections import defaultdict

KINDS = {
    "radius": "radius",
    "spacing": "space", "rowSpacing": "space", "columnSpacing": "space",
    "margins": "space", "leftMargin": "space", "rightMargin": "space",
    "topMargin": "space", "bottomMargin": "space",
    "horizontalCenterOffset": None, "verticalCenterOffset": None,
    "padding": "space", "leftPadding": "space", "rightPadding": "space",
    "topPadding": "space", "bottomPadding": "space",
    "horizontalPadding": "space", "verticalPadding": "space",
    "pixelSize": "font",
    "width": "size", "height": "size", "implicitWidth": "size", "implicitHeight": "size",
    "preferredWidth": "size", "preferredHeight": "size", "minimumWidth": "size",
    "minimumHeight": "size", "maximumWidth": "size", "maximumHeight": "size",
    "letterSpacing": "tracking",
    "duration": "duration",
}

# `name: number` at the start of a binding (after a brace, a semicolon or a dot
# path such as anchors.leftMargin or border.width) and ending the binding.
METRIC = re.compile(
    r"(?:^|[\s{;])((?:[A-Za-z]+\.)*([A-Za-z]+))\s*:\s*(-?\d+(?:\.\d+)?)\s*(?=$|[;}]|//)")
HEX = re.compile(r"""["'](#[0-9a-fA-F]{3,8})["']""")
NAMED = re.compile(r"""\b(?:color|[A-Za-z]+Color)\s*:\s*["']([a-z]+)["']""")
THEME_COLOR = re.compile(r"""property\s+color\s+\w+\s*:\s*["'](#[0-9a-fA-F]{3,8})["']""")
# Theme's scales: a name of a kind and a size, e.g. radius12, space8, font13.
THEME_METRIC = re.compile(r"property\s+(?:int|real)\s+(radius|space|font|size|stroke|tracking|duration)"
                          r"(?:Minus)?\d+(?:_\d+)?\s*:\s*(-?\d+(?:\.\d+)?)\s*$")


def kind_of(path, name):
    if path.startswith("border.") and name == "width":
        return "stroke"
    return KINDS.get(name)


def strip_comment(line):
    # Good enough for these documents: no "//" inside their string literals on
    # lines that carry a metric or a colour.
    quote = None
    for i, ch in enumerate(line):
        if quote:
            if ch == quote:
                quote = None
        elif ch in "\"'":
            quote = ch
        elif line.startswith("//", i):
            return line[:i]
    return line


def scan(root):
    uses = defaultdict(list)
    theme_names = set()
    for folder, _, files in os.walk(root):
        for file in sorted(files):
            if not file.endswith(".qml"):
                continue
            full = os.path.join(folder, file)
            rel = os.path.relpath(full, root)
            with open(full, encoding="utf-8") as handle:
                lines = handle.read().split("\n")
            if rel == "Theme.qml":
                for line in lines:
                    m = THEME_COLOR.search(line)
                    if m:
                        theme_names.add(m.group(1).lower())
                    m = THEME_METRIC.search(line)
                    if m:
                        theme_names.add((m.group(1), m.group(2)))
                continue
            for number, raw in enumerate(lines, 1):
                line = strip_comment(raw)
                where = f"{rel}:{number}"
                for m in METRIC.finditer(line):
                    kind = kind_of(m.group(1), m.group(2))
                    if kind and float(m.group(3)) != 0:
                        uses[(kind, m.group(3))].append(where)
                for m in HEX.finditer(line):
                    uses[("colour", m.group(1).lower())].append(where)
                for m in NAMED.finditer(line):
                    if m.group(1) != "transparent":
                        uses[("colour", m.group(1))].append(where)
    return uses, theme_names


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    uses, theme_names = scan(sys.argv[1])
    faults = []
    for (kind, value), places in sorted(uses.items()):
        if len(places) > 1:
            faults.append(f"{kind} {value} repeated in {len(places)} places: " + ", ".join(places))
        elif (kind == "colour" and value in theme_names) or (kind, value) in theme_names:
            faults.append(f"{kind} {value} is named in Theme.qml but written out at {places[0]}")
    for fault in faults:
        print(fault)
    checked = sum(len(p) for p in uses.values())
    print(f"{checked} literal values checked, {len(faults)} to name in Theme.qml")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
