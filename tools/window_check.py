#!/usr/bin/python3
"""Drives the built program under a real X server, a window manager and the
AT-SPI accessibility bus, as a user with a screen reader would, and checks:

- every control that takes the focus has a name a screen reader can say, and
  the two fields are labelled by their labels;
- Enter on a focused push button presses it;
- a "runlast" run that leaves the window open shows it 450 pixels high, frame
  included, and the next command does not change its size.

Run by tools/window-check.sh, which provides the X server, the window manager
and the session bus. Usage: window_check.py PROGRAM [SCREENSHOT.png]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

RESULT_HEIGHT = 450
EXPECTED_NAMES = {
    "Source File (m3u)": "text",
    "Browse for the playlist": "push button",
    "Destination Filename (html)": "text",
    "Browse for the page": "push button",
    "Options...": "push button",
    "Create HTML": "push button",
    "Text List": "push button",
}

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def wait_for(find, what, timeout=15.0, required=True):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    if required:
        raise SystemExit("gave up waiting for " + what)
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tunelark":
            return app
    return None


def nodes(root):
    yield root
    for child in root:
        if child is not None:
            yield from nodes(child)


def find_node(root, role, name):
    for node in nodes(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def key(keysym):
    subprocess.run(["xdotool", "key", keysym], check=True)


def outer_height(caption):
    """The main window's client height and the height of the window manager's
    frame around it, from X; None while there is no such window or the window
    manager has not framed it."""
    found = subprocess.run(["xwininfo", "-name", caption], capture_output=True, text=True)
    if found.returncode != 0:
        return None
    info = found.stdout
    window = info.split("Window id: ")[1].split()[0]
    client = int(info.split("Height: ")[1].split()[0])
    extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"],
                             capture_output=True, text=True, check=True).stdout
    if "=" not in extents:
        return None
    left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    return client, top + bottom


def memo_text(app):
    """What the output area, the one text outside the group box, shows."""
    for node in nodes(app):
        if node.getRoleName() == "text" and node.parent.getRoleName() != "panel":
            text = node.queryText()
            return text.getText(0, text.characterCount)
    return None


def start(folder, *arguments):
    return subprocess.Popen([os.path.join(folder, "tunelark"), *arguments], cwd=folder,
                            stderr=subprocess.DEVNULL)


def main():
    program = sys.argv[1]
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    # "Tunelark 0.95": the caption names the version the program has.
    version = subprocess.run([program, "--version"], capture_output=True, text=True,
                             check=True).stdout.split()[-1]
    main_caption = "Tunelark v. " + version
    folder = tempfile.mkdtemp(prefix="tunelark-window-")
    # A copy of its own, so that the settings file it keeps beside itself is a scratch one.
    shutil.copy(program, os.path.join(folder, "tunelark"))
    playlist = os.path.join(folder, "one.m3u")
    with open(playlist, "wb") as f:
        f.write(b"#EXTM3U\r\n#EXTINF:61,A - B\r\nb.mp3\r\n")
    page = os.path.join(folder, "one.html")

    # 1. Names, labels and Enter, with the playlist given on the command line.
    run = start(folder, playlist)
    app = wait_for(application, "the program on the accessibility bus")
    wait_for(lambda: find_node(app, "push button", "Text List"), "the main window")
    focusable = [n for n in nodes(app)
                 if n.getState().contains(pyatspi.STATE_FOCUSABLE) and n.getRoleName() != "scroll bar"]
    named = {n.name: n.getRoleName() for n in focusable if n.name}
    for name, role in EXPECTED_NAMES.items():
        check(named.get(name) == role, f'{role} "{name}" is named')
    unnamed = [n.getRoleName() for n in focusable if not n.name]
    print("     unnamed focusable controls: " + (", ".join(unnamed) or "none"))
    # The two path fields, in the group box, source first.
    fields = [n for n in nodes(app)
              if n.getRoleName() == "text" and n.parent.getRoleName() == "panel"]
    for caption, field in zip(("Source File (m3u)", "Destination Filename (html)"), fields):
        labels = [target.name
                  for relation in field.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        check(labels == [caption], f'the field "{caption}" is labelled by its label')

    text_list = find_node(app, "push button", "Text List")
    text_list.queryComponent().grabFocus()
    wait_for(lambda: True if text_list.getState().contains(pyatspi.STATE_FOCUSED) else None,
             "the focus on Text List")
    key("Return")
    shown = wait_for(lambda: memo_text(app) or None, "the text list", timeout=5, required=False)
    check((shown or "").startswith("A - B"), "Enter on a focused Text List button lists the playlist")

    fields[1].queryEditableText().setTextContents(page)
    wait_for(lambda: True if fields[1].queryText().getText(0, -1) == page else None,
             "the page's path in its field")
    # Closing the window stores both paths for "runlast".
    key("alt+F4")
    check(run.wait(timeout=10) == 0, "closing the window ends the program")

    # 2. "runlast" with one song leaves the window open at its result height.
    run = start(folder, "runlast")
    box = wait_for(lambda: (lambda a: a and find_node(a, "push button", "OK"))(application()),
                   "the success message")
    press(box)
    app = wait_for(application, "the program")
    wait_for(lambda: find_node(app, "push button", "Text List"), "the main window")
    # Framed, and at the result height; a window that never gets there is
    # measured as it is after the wait.
    wait_for(lambda: (lambda h: h if h and h[1] > 0 and sum(h) == RESULT_HEIGHT else None)(outer_height(main_caption)),
             "the window at its result height", timeout=5, required=False)
    client, frame = outer_height(main_caption) or (0, 0)
    print(f"     after runlast: client area {client}, frame {frame}, outer {client + frame}")
    check(frame > 0, "the window manager frames the window")
    check(client + frame == RESULT_HEIGHT, f"the window is {RESULT_HEIGHT} high, frame included")
    if screenshot:
        subprocess.run(["import", "-window", "root", screenshot], check=True)

    # The page's text gives way to the list once the command has run.
    press(find_node(app, "push button", "Text List"))
    shown = wait_for(lambda: (lambda t: t if t and t.startswith("A - B") else None)(memo_text(app)),
                     "the text list", timeout=5, required=False)
    check(shown is not None, "Text List after runlast lists the playlist")
    check(outer_height(main_caption) == (client, frame), "the next command keeps the window's size")
    run.kill()
    run.wait()
    shutil.rmtree(folder)

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
