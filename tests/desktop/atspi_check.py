#!/usr/bin/python3
"""Reads the rowsmith window through the AT-SPI bus as a screen reader does, while keys and an
accessible action change its rows, and hears the entries of its context menu. A type list speaks its selected entry as its name, so the
column it belongs to is in its description. Usage: atspi_check.py WINDOW_ID (started by atspi_test.sh)."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    sys.exit(f"FAIL: {message}")


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Rowsmith":
                return app
        time.sleep(0.1)
    fail("no application 'Rowsmith' on the accessibility bus within 10 s")


def objects(node):
    yield node
    for child in node:
        if child is not None:
            yield from objects(child)


def labels(node):
    return [relation.getTarget(i).name
            for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


def seen(app):
    """Role, name, labels and focus of every object of the application."""
    return [(node.getRoleName(), node.name, labels(node),
             node.getState().contains(pyatspi.STATE_FOCUSED)) for node in objects(app)]


def expect(app, step, wanted):
    """Waits up to 5 s until each (role, name, labels, focused) of wanted is shown; None in a
    place matches anything."""
    for _ in range(50):
        shown = seen(app)
        missing = [want for want in wanted
                   if not any(all(w is None or w == s for w, s in zip(want, obj))
                              for obj in shown)]
        if not missing:
            print(f"{step}: ok")
            return
        time.sleep(0.1)
    fail(f"{step}: not shown: {missing}")


def expect_descriptions(app, step, role, wanted):
    """Waits up to 5 s until the objects of that role describe themselves as wanted, in order."""
    for _ in range(50):
        shown = [node.description for node in objects(app) if node.getRoleName() == role]
        if shown == wanted:
            print(f"{step}: descriptions ok")
            return
        time.sleep(0.1)
    fail(f"{step}: descriptions of each {role}: {shown}, expected {wanted}")


def find(app, role, name):
    return next(node for node in objects(app)
                if node.getRoleName() == role and node.name == name)


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)


# The window's context menu: every command, with the Unicode ellipsis of the two without a button.
MENU_ENTRIES = ["Export (SQL)", "Export (XML)", "Add column", "Flush column list",
                "Open table description\u2026", "Save table description\u2026", "About..."]


def spoken_menu_entries(step, keys):
    """Presses keys, then walks the menu that opened with the Down key and returns the names of
    the menu items that a screen reader hears taking the focus, in order. A menu is a popup, which
    is no child of the application on the bus: a reader knows it from its focus events only."""
    heard = []

    def on_focus(event):
        if event.detail1 == 1 and event.source.getRoleName() == "menu item":
            heard.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    context = GLib.MainContext.default()

    def pump(seconds):
        end = time.time() + seconds
        while time.time() < end:
            while context.pending():
                context.iteration(False)
            time.sleep(0.05)

    for key in keys:
        press(key)
    pump(1)
    for _ in MENU_ENTRIES:
        press("Down")
        pump(0.3)
    press("Escape")
    pump(1)
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    # A reader may hear an entry twice (the menu's and the entry's own event); keep each once.
    entries = [name for i, name in enumerate(heard) if name not in heard[:i]]
    if entries != MENU_ENTRIES:
        fail(f"{step}: menu entries heard: {heard}, expected {MENU_ENTRIES}")
    print(f"{step}: ok")


def main():
    # Without a window manager, the window gets the keyboard only when given it.
    subprocess.run(["xdotool", "windowfocus", "--sync", sys.argv[1]], check=True)
    app = application()
    expect(app, "at start", [
        ("frame", "Rowsmith :: 2010 - test data for one database table", None, None),
        ("push button", "Delete column 1", None, True),
        ("text", "Column 1 name", None, False),
        ("combo box", "Number range", ["Column 1 data type"], None),
        ("text", "From, column 1", ["From:"], None),
        ("text", "To, column 1", ["To:"], None),
        ("label", "Delete", None, None),
        ("text", "Quantity:", ["Quantity:"], None),
        ("text", "Table name:", ["Table name:"], None),
    ])
    expect_descriptions(app, "at start", "combo box", ["Data type, column 1"])
    press("ctrl+n")
    expect(app, "after Ctrl+N", [
        ("push button", "Delete column 2", None, False),
        ("text", "Column 2 name", None, True),
        ("combo box", "Number range", ["Column 2 data type"], None),
        ("text", "From, column 2", ["From:"], None),
    ])
    expect_descriptions(app, "after Ctrl+N", "combo box",
                        ["Data type, column 1", "Data type, column 2"])
    find(app, "push button", "Delete column 1").queryAction().doAction(0)
    expect(app, "after the first row was deleted", [
        ("push button", "Delete column 1", None, False),
        ("text", "Column 1 name", None, True),
        ("combo box", "Number range", ["Column 1 data type"], None),
        ("text", "To, column 1", ["To:"], None),
    ])
    expect_descriptions(app, "after the first row was deleted", "combo box",
                        ["Data type, column 1"])
    if any(name.endswith("column 2") for _, name, _, _ in seen(app)):
        fail("a control still names column 2 after the rows moved up")
    # The Menu key on a control without a menu of its own, and Shift+F10 in a text field.
    spoken_menu_entries("the Menu key on a delete button", ["shift+Tab", "Menu"])
    expect(app, "the focus back after the menu", [
        ("push button", "Delete column 1", None, True),
    ])
    spoken_menu_entries("Shift+F10 in a name field", ["Tab", "shift+F10"])


main()
