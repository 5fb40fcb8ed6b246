"""The one filler of the page's templates (web/index.html, web/service_worker.js).

A template marks each place as {{name}}. fill() replaces every place by the content given for its
name, and stops the build when a given place is not in the template or a place of the template is
not given. A place may stand more than once. A content is a text, put in as it is, or a function
of the place's indentation (the blanks that start its line) that gives the text, so that markup of
several lines can line up with the template's.

In a script (script=True) a place stands as a string literal, '{{name}}', so that the template is
itself a valid script that the linter reads; the literal is replaced, quotes and all, by the
content given as a value, written as JSON (which is a JavaScript literal).
"""
import json
import re
import sys

PLACE = re.compile(r'\{\{([A-Za-z0-9_.]+)\}\}')
SCRIPT_PLACE = re.compile(r"'\{\{([A-Za-z0-9_.]+)\}\}'")


def fill(template, contents, source, script=False):
    """The template's text with its places filled from `contents` (a name's content: a text or a
    function of the indentation, or in a script any value that JSON writes). `source` names the
    template in messages."""
    pattern = SCRIPT_PLACE if script else PLACE
    used = set()

    def content(match):
        name = match.group(1)
        if name not in contents:
            sys.exit(f'{source}: unknown place {match.group(0)}')
        used.add(name)
        if script:
            return json.dumps(contents[name], ensure_ascii=False, sort_keys=True)
        given = contents[name]
        if not callable(given):
            return given
        line_start = template.rfind('\n', 0, match.start()) + 1
        line = template[line_start:match.start()]
        return given(line[:len(line) - len(line.lstrip())])

    filled = pattern.sub(content, template)
    missing = sorted(set(contents) - used)
    if missing:
        sys.exit(f'{source}: no place ' + ', '.join('{{' + name + '}}' for name in missing))
    left = PLACE.search(pattern.sub('', template))
    if left:
        sys.exit(f'{source}: a place not written as the template\'s kind asks: {left.group(0)}')
    return filled
