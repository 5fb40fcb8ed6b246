#!/usr/bin/env python3
"""Writes what makes the page an installable application that works offline, into the site's
folder beside the page (index.html) and its script (kmitavka.js):

  manifest.webmanifest  the web app manifest: the name and the Czech description of the desktop
                        menu entry, the icons (192 and 512 pixels, and the SVG), the window's
                        colour (the face of the windows in their description), shown standalone
  sw.js                 the service worker (WORKER), with the files it keeps (the page, its script,
                        the manifest and its icons) and the SHA-256 of each as this build wrote it

Usage: make_offline.py SITE_DIR DESCRIPTION.json DESKTOP_ENTRY WORKER
"""
import hashlib
import json
import os
import sys

from templates import fill

# The page, its script, the manifest and the icons that browsers take from it.
KEPT = ['index.html', 'kmitavka.js', 'manifest.webmanifest', 'kmitavka.svg', 'kmitavka-192.png',
        'kmitavka-512.png']


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if '=' in line and not line.startswith('#'):
                key, value = line.split('=', 1)
                keys.setdefault(key, value)
    return keys


def manifest(entry, theme_colour):
    return {
        'id': './',
        'name': entry['Name'],
        'short_name': entry['Name'],
        'description': entry['Comment'],
        'lang': 'cs',
        'dir': 'ltr',
        'start_url': './',
        'scope': './',
        'display': 'standalone',
        'theme_color': theme_colour,
        'background_color': theme_colour,
        'categories': ['education'],
        'icons': [
            {'src': 'kmitavka-192.png', 'sizes': '192x192', 'type': 'image/png'},
            {'src': 'kmitavka-512.png', 'sizes': '512x512', 'type': 'image/png'},
            {'src': 'kmitavka.svg', 'sizes': 'any', 'type': 'image/svg+xml'},
        ],
    }


def write(path, text):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    site, description_path, entry_path, worker_path = argv[1:]
    with open(description_path, encoding='utf-8') as f:
        theme_colour = json.load(f)['look']['window']
    write(os.path.join(site, 'manifest.webmanifest'),
          json.dumps(manifest(desktop_entry(entry_path), theme_colour), ensure_ascii=False,
                     indent=2) + '\n')
    hashes = {}
    for name in KEPT:
        with open(os.path.join(site, name), 'rb') as f:
            hashes[name] = hashlib.sha256(f.read()).hexdigest()
    with open(worker_path, encoding='utf-8') as f:
        worker = f.read()
    write(os.path.join(site, 'sw.js'),
          fill(worker, {'kept': hashes}, os.path.basename(worker_path), script=True))


if __name__ == '__main__':
    main(sys.argv)
