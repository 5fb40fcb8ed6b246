#!/usr/bin/env python3
"""Writes a page with its stylesheets and its icon inside: every <link rel="stylesheet"
href="NAME"> of the page whose NAME is the file name of one of the given stylesheets becomes a
<style> element with that file's text, and the <link rel="icon" href="NAME"> of a given SVG
image gets the image as a data: URL. A page opened from file:// then loads no stylesheet or icon
of its own, and its scripts wait for none.

Usage: inline_styles.py PAGE.html OUTPUT.html (STYLESHEET.css | ICON.svg)...
"""
import os
import re
import sys
import urllib.parse


def svg_data_url(svg):
    """The image without its XML declaration, comments and the blanks between elements, its
    attributes in single quotes."""
    svg = re.sub(r'<\?xml[^>]*\?>|<!--.*?-->', '', svg, flags=re.S)
    svg = re.sub(r'>\s+<', '><', svg.strip())
    svg = re.sub(r'\s+', ' ', svg).replace('"', "'")
    return 'data:image/svg+xml,' + urllib.parse.quote(svg, safe=" =:;,/'()-.")


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    page_path, out_path, *files = argv[1:]
    texts = {}
    for path in files:
        with open(path, encoding='utf-8') as f:
            texts[os.path.basename(path)] = f.read()
    with open(page_path, encoding='utf-8') as f:
        page = f.read()

    def taken(name):
        if name not in texts:
            sys.exit(f'inline_styles: no file {name} given')
        return texts.pop(name)

    def inline(match):
        return '<style>\n' + taken(match.group(1)).rstrip('\n') + '\n</style>'

    def icon(match):
        return match.group(1) + svg_data_url(taken(match.group(2))) + match.group(3)

    page = re.sub(r'<link rel="stylesheet" href="([^"]+)">', inline, page)
    page = re.sub(r'(<link rel="icon" href=")([^"]+\.svg)(")', icon, page)
    if texts:
        sys.exit('inline_styles: not linked from the page: ' + ', '.join(sorted(texts)))
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    with open(out_path, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main(sys.argv)
