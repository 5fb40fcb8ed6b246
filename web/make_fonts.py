#!/usr/bin/env python3
"""Cuts Liberation Sans and Liberation Sans Bold down to the characters the page shows and writes
fonts.css with both faces embedded as WOFF2 (a page opened from file:// may not fetch font files).

Usage: make_fonts.py OUTPUT.css REGULAR.ttf BOLD.ttf DESCRIPTION.json

The characters kept are printable ASCII (what is typed into the fields, the labels' digits) and
every character of the texts of the windows' description (the JSON that web/describe.cpp writes):
every text the page shows or says is there, Czech included.
"""
import base64
import io
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def texts(value):
    """Every string in a JSON value."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from texts(item)
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)


def characters(description):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for text in texts(description):
        chars.update(c for c in text if ord(c) >= 0xA0)
    chars.add('\u00A0')
    return ''.join(sorted(chars))


def woff2(font_path, text):
    options = subset.Options()
    options.flavor = 'woff2'
    options.layout_features = ['kern']
    options.name_IDs = [1, 2]
    options.notdef_outline = True
    options.hinting = False  # Chromium and Qt hint Liberation Sans lightly themselves
    options.drop_tables += ['FFTM']
    font = TTFont(font_path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue()


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    css_path, regular, bold, description_path = argv[1:]
    with open(description_path, encoding='utf-8') as f:
        text = characters(json.load(f))
    rules = []
    for path, weight in ((regular, 'normal'), (bold, 'bold')):
        data = base64.b64encode(woff2(path, text)).decode('ascii')
        rules.append('@font-face {\n'
                     '  font-family: "Kmitavka Sans";\n'
                     f'  font-weight: {weight};\n'
                     '  font-style: normal;\n'
                     '  font-display: block;\n'
                     f'  src: url(data:font/woff2;base64,{data}) format("woff2");\n'
                     '}\n')
    with open(css_path, 'w', encoding='ascii') as f:
        f.write('/* Liberation Sans (SIL Open Font License 1.1), cut down to the characters the page'
                ' shows. */\n')
        f.write(''.join(rules))


if __name__ == '__main__':
    main(sys.argv)
