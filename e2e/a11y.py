#!/usr/bin/python3
# Walks every window of the running program as a screen reader sees it (AT-SPI), fails on a
# shown interactive control without a name, and drives the program through AT-SPI actions
# alone, as a screen-reader user would. Prints the named and unnamed controls per window.
# Run by a11y.sh inside a private D-Bus session with the accessibility bus.
import os
import subprocess
import sys
import time

import pyatspi

# Roles a person acts on; a label or a frame needs no name of its own.
ACTED_ON = {
    "push button", "check box", "radio button", "combo box", "text", "password text", "entry", "list",
    "list box", "table", "tree table", "page tab", "spin button", "slider", "toggle button", "tree",
}
ALWAYS_ACTED_ON = {"push button", "check box", "radio button", "combo box", "page tab", "toggle button"}

VERBOSE = bool(os.environ.get("A11Y_VERBOSE"))
failures = []
counts = []  # (window, named, unnamed)


def children(acc):
    for i in range(acc.childCount):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield child


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def controls(acc, path=""):
    """The shown controls a person acts on, below `acc`, as (accessible, role, path)."""
    try:
        role = acc.getRoleName()
        state = acc.getState()
    except Exception:
        return
    if path and not state.contains(pyatspi.STATE_SHOWING):
        return
    if role in ("table cell", "list item", "scroll bar"):
        return
    if role in ACTED_ON and (role in ALWAYS_ACTED_ON or state.contains(pyatspi.STATE_FOCUSABLE)):
        yield acc, role, path
    for child in children(acc):
        yield from controls(child, path + "/" + role)


def find_app(deadline=20):
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.time() + deadline
    while time.time() < end:
        for app in children(desktop):
            if app.name == "Lernova":
                return app
        time.sleep(0.1)
    sys.exit("FAIL: the program did not appear on the accessibility bus")


def window(app, title, deadline=20):
    end = time.time() + deadline
    while time.time() < end:
        for w in children(app):
            if w.name == title and showing(w):
                return w
        time.sleep(0.1)
    names = [w.name for w in children(app) if showing(w)]
    sys.exit(f"FAIL: no window {title!r} within {deadline} s (shown: {names})")


def wait_gone(app, title, deadline=20):
    end = time.time() + deadline
    while time.time() < end:
        if not any(w.name == title and showing(w) for w in children(app)):
            return
        time.sleep(0.1)
    sys.exit(f"FAIL: window {title!r} still open after {deadline} s")


def check(w, label=None):
    """Every shown control of window `w` has a name; tables say what their cells are."""
    label = label or w.name
    named = unnamed = 0
    for acc, role, path in controls(w):
        if VERBOSE:
            print(f"  {label}: {role} {label_of(acc)!r} {acc.name!r} {acc.description!r}")
        if acc.name.strip() and not named_by_value(acc, role):
            named += 1
        else:
            unnamed += 1
            failures.append(f"{label}: a {role} without a name ({path})")
        if role in ("table", "tree table"):
            check_cells(acc, label)
    counts.append((label, named, unnamed))


def label_of(acc):
    """The name a screen reader gives a control: a drop-down reads its label (the labelled-by
    relation, as Qt gives it on Linux) before its current item."""
    try:
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(relation.getNTargets()):
                    target = relation.getTarget(i)
                    if target is not None and target.name.strip():
                        return target.name
    except Exception:
        pass
    return acc.name


def named_by_value(acc, role):
    """A drop-down with no label reads only its current item ("0", "No")."""
    return role == "combo box" and label_of(acc) == acc.name


def column_heading(table, col):
    """The heading a table's own header gives a column (a plain table with a visible header)."""
    try:
        header = table.getColumnHeader(col)
        return header.name.strip() if header is not None else table.getColumnDescription(col).strip()
    except Exception:
        return ""


def check_cells(table_acc, label):
    """A cell with text reads as that text with its row and column headings."""
    try:
        table = table_acc.queryTable()
    except NotImplementedError:
        return
    for row in range(min(table.nRows, 40)):
        for col in range(table.nColumns):
            cell = table.getAccessibleAt(row, col)
            if cell is None or not cell.name.strip():
                continue
            if not cell.description.strip() and not column_heading(table, col):
                failures.append(f"{label}: cell ({row}, {col}) {cell.name!r} of {table_acc.name!r} has no headings")


def named(w, role, name, deadline=10):
    """Control `name` of window `w`, once it shows."""
    end = time.time() + deadline
    while time.time() < end:
        for acc, r, _ in controls(w):
            if r == role and (acc.name == name or label_of(acc).rstrip(":") == name):
                return acc
        time.sleep(0.1)
    sys.exit(f"FAIL: no {role} {name!r} in {w.name!r}")


def press(w, name):
    button = named(w, "push button", name)
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def choose_next(w, name):
    """Moves drop-down `name` to its next item with the keyboard, as a screen-reader user does."""
    combo = named(w, "combo box", name)
    if not label_of(combo).strip():
        failures.append(f"{w.name}: drop-down {name!r} has no label")
    combo.queryComponent().grabFocus()
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Down"], check=True)


def set_text(w, role, text):
    for acc, r, _ in controls(w):
        if r == role:
            acc.queryEditableText().setTextContents(text)
            return
    sys.exit(f"FAIL: no {role} in {w.name!r}")


def tabs(w):
    for acc in walk_all(w):
        if acc.getRoleName() == "page tab list":
            return acc
    return None


def walk_all(acc):
    yield acc
    for child in children(acc):
        yield from walk_all(child)


def main():
    app = find_app()

    first = window(app, "Welcome to the Skolaro program")
    check(first, "first-name box")
    set_text(first, "text", "Ada")
    press(first, "OK")

    students = window(app, "Students")
    check(students, "students window")
    press(students, "Help")
    help_students = window(app, "Lernova: Students Screen Help")
    check(help_students, "students help")
    press(help_students, "Close")
    wait_gone(app, "Lernova: Students Screen Help")
    press(students, "Reset ALL Student Totals")
    question = window(app, "Confirm Reset ALL Student Totals")
    check(question, "message box")
    press(question, "Cancel")
    wait_gone(app, "Confirm Reset ALL Student Totals")
    press(students, "Close")  # hidden, but a screen reader's action reaches it
    wait_gone(app, "Students")

    main_window = window(app, "Lernova")
    check(main_window, "main window")

    press(main_window, "Start Test")
    named(main_window, "push button", "Stop Test")
    check(main_window, "main window, Arithmetic test")
    press(main_window, "Stop Test")
    named(main_window, "push button", "Start Test")

    press(main_window, "Help")
    help_main = window(app, "Lernova: Help")
    check(help_main, "general help")
    press(help_main, "Close")
    wait_gone(app, "Lernova: Help")

    press(main_window, "Students")
    students = window(app, "Students")
    press(students, "Close")
    wait_gone(app, "Students")

    press(main_window, "Tests")
    editor = window(app, "Tests")
    check(editor, "test editor, Arithmetic")
    choose_next(editor, "Subject")
    named(editor, "push button", "Add Question")
    check(editor, "test editor, Spelling")
    press(editor, "Help")
    help_tests = window(app, "Lernova: Tests Screen Help")
    check(help_tests, "tests help")
    press(help_tests, "Close")
    wait_gone(app, "Lernova: Tests Screen Help")
    press(editor, "Close")
    wait_gone(app, "Tests")

    press(main_window, "Teacher")
    teacher = window(app, "Lernova: Teacher")
    tab_list = tabs(teacher)
    pages = [t for t in children(tab_list) if t.getRoleName() == "page tab"] if tab_list else []
    if not pages:
        check(teacher, "teacher window")
    for page in pages:
        page.queryAction().doAction(0)
        time.sleep(0.3)
        check(teacher, f"teacher window, {page.name}")
    press(teacher, "Help")
    help_teacher = window(app, "Lernova: Teacher Screen Help")
    check(help_teacher, "teacher help")
    press(help_teacher, "Close")
    wait_gone(app, "Lernova: Teacher Screen Help")
    press(teacher, "Close")
    wait_gone(app, "Lernova: Teacher")

    press(main_window, "Exit")

    if failures:
        print("\n".join("FAIL: " + f for f in failures))
        sys.exit(1)


if __name__ == "__main__":
    try:
        main()
    finally:
        for label, n, u in counts:
            print(f"{label}: {n} named, {u} unnamed", file=sys.stderr)
