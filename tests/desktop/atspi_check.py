#!/usr/bin/python3
"""Reads the rowsmith window through the AT-SPI bus as a screen reader does, while keys and an
accessible action change its rows. A type list speaks its selected entry as its name, so the
column it belongs to is in its description. Usage: atspi_check.py WINDOW_ID (started by atspi_test.sh)."""

import subprocess
import sys
import time

import pyatspi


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


main()
