#!/usr/bin/env python3
"""Writes a page with its stylesheets inside: every <link rel="stylesheet" href="NAME"> of the
page whose NAME is the file name of one of the given stylesheets becomes a <style> element with
that file's text. A page opened from file:// then loads no stylesheet of its own, and its
scripts wait for none.

Usage: inline_styles.py PAGE.html OUTPUT.html STYLESHEET.css...
"""
import os
import re
import sys


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    page_path, out_path, *sheets = argv[1:]
    texts = {}
    for path in sheets:
        with open(path, encoding='utf-8') as f:
            texts[os.path.basename(path)] = f.read()
    with open(page_path, encoding='utf-8') as f:
        page = f.read()

    def inline(match):
        name = match.group(1)
        if name not in texts:
            sys.exit(f'inline_styles: no stylesheet {name} given')
        return '<style>\n' + texts.pop(name).rstrip('\n') + '\n</style>'

    page = re.sub(r'<link rel="stylesheet" href="([^"]+)">', inline, page)
    if texts:
        sys.exit('inline_styles: not linked from the page: ' + ', '.join(sorted(texts)))
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    with open(out_path, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main(sys.argv)
