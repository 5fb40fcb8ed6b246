#!/usr/bin/python3
# What a screen reader hears of the trace mode, through the real AT-SPI bus: the built program on a
# display of its own (Xvfb) with real X key presses (xdotool), listened to as Orca listens
# (pyatspi). After "Kreslení" with the start values Alt+G gives the picture the focus, named as
# traced, and then its point, a child of the picture named with the point's text and described by
# the keys; each move gives the focus to the next point, named with its text; after Esc and
# "Mazání", with nothing drawn, Alt+G shows a notification. Prints every event it heard.
#
#   trace_atspi.py KMITAVKA        (run inside dbus-run-session, with DISPLAY set)
import os
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

program = sys.argv[1]
NOTHING = "Není nakreslen žádný graf"
NAME = "Procházení grafu"
# Said once with the first point: no sound server runs here.
NO_SOUND = "Zvuk nelze přehrát: není k dispozici žádné zvukové zařízení."
# The start values' points as the core writes them (tests/core/trace_mode_test.cpp).
EXPECTED = [
    ("Alt+G", "Graf 1 (černá): t = 0 s, y = 0 j, začátek, průchod nulou\n" + NO_SOUND),
    ("PgDown", "Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum"),
    ("PgDown", "Graf 1 (černá): t = 1.5 s, y = 0 j, průchod nulou"),
    ("PgDown", "Graf 1 (černá): t = 2.25 s, y = 2.5 j, maximum"),
    ("End", "Graf 1 (černá): t = 5 s, y = 2.165 j, konec"),
    ("Home", "Graf 1 (černá): t = 0 s, y = 0 j, začátek, průchod nulou"),
]
XDOTOOL_KEYS = {"Alt+G": "alt+g", "PgDown": "Next", "End": "End", "Home": "Home"}

heard = []  # (kind, role, name, description, the event's own data)
failures = []


def describe(source):
    try:
        return source.getRoleName(), source.name or "", source.description or ""
    except Exception as fault:  # an object gone meanwhile
        return "?", "?", str(fault)


def listen(event):
    if event.host_application is None or event.host_application.name != "Kmitavka":
        return
    role, name, description = describe(event.source)
    kind = event.type
    if kind.startswith("object:state-changed:") and not event.detail1:
        return
    if kind in ("object:state-changed:showing",) and role != "notification":
        return
    data = event.any_data
    if not isinstance(data, (str, int, type(None))):
        data = f"<{type(data).__name__}>"
    heard.append((kind, role, name, description, data))


# As Orca does: the name's changes keep the name that the bus has of an object up to date.
for kind in ("object:property-change:accessible-description",
             "object:property-change:accessible-name", "object:state-changed:focused",
             "object:state-changed:showing", "focus:"):
    pyatspi.Registry.registerEventListener(listen, kind)

window = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))


def key(keys):
    subprocess.run(["xdotool", "key", "--delay", "60"] + keys, check=True)


marks = {}  # a step's name: how many events had been heard before it


def step_sequence():
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Kmitavka$"],
                           capture_output=True, text=True, timeout=20)
    window_id = found.stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
    yield 1500  # the bridge registers with the bus
    key(["Tab", "Tab", "Return"])  # "Kreslení" from the first field
    yield 800
    for i, (name, _) in enumerate(EXPECTED):
        marks[i] = len(heard)
        key([XDOTOOL_KEYS[name]])
        yield 600
    marks["end"] = len(heard)
    key(["Escape"])  # the keyboard back on "Kreslení"
    yield 600
    key(["Tab", "Tab", "Tab", "Tab", "Return"])  # "Mazání", four places on in the tab order
    yield 800
    marks["nothing"] = len(heard)
    key(["alt+g"])
    yield 800
    marks["stop"] = len(heard)
    pyatspi.Registry.stop()


steps = step_sequence()


def next_step():
    try:
        GLib.timeout_add(next(steps), next_step)
    except StopIteration:
        pass
    return False


GLib.timeout_add(500, next_step)
GLib.timeout_add(60000, lambda: pyatspi.Registry.stop())
pyatspi.Registry.start()
window.terminate()
window.wait(10)

for kind, role, name, description, data in heard:
    print(f"heard {kind} [{role}] name={name!r} description={description!r} data={data!r}")


def events_between(first, last):
    return heard[marks[first]:marks[last]] if first in marks and last in marks else []


notice = [e for e in events_between("nothing", "stop")
          if e[0] == "object:state-changed:showing" and e[1] == "notification"]
if not notice or notice[0][2] != NOTHING:
    failures.append(f"no notification {NOTHING!r} for Alt+G with nothing drawn: {notice}")

KEYS = ("←→ sloupec, Shift+←→ sekunda, Home/End začátek/konec, PgUp/PgDn bod, ↑↓ graf, "
        "mezerník přehrát, Esc konec")
for i, (name, text) in enumerate(EXPECTED):
    until = i + 1 if i + 1 < len(EXPECTED) else "end"
    events = events_between(i, until)
    focused = [e for e in events if e[0] in ("object:state-changed:focused", "focus:")]
    points = [e for e in focused if e[1] == "list item"]
    if not points or points[-1][2] != text:
        failures.append(f"{name}: no point {text!r} took the focus: {events}")
    if i == 0:
        picture = [e for e in focused if e[1] == "image"]
        if not picture or picture[-1][2] != NAME:
            failures.append(f"Alt+G: the picture did not take the focus as {NAME!r}: {picture}")
        if points and points[-1][3] != KEYS:
            failures.append(f"Alt+G: the first point is not described by the keys: {points[-1]}")
    elif points and points[-1][3]:
        failures.append(f"{name}: the point has a description: {points[-1]}")
    print(f"move {i}: {name}: {points[-1][2] if points else None!r}")

for failure in failures:
    print("trace_atspi: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
