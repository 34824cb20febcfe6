#!/usr/bin/python3
# The installed program driven as a person would, through AT-SPI: the first name, a test
# started and stopped, the teacher's window opened (from its module) and closed, Exit.
# Run by installed.sh inside a D-Bus session with the accessibility bus.
import sys

from a11y import find_app, named, press, set_text, wait_gone, window


def main():
    name = sys.argv[1]
    app = find_app(60)
    first = window(app, "Welcome to the Skolaro program", 60)
    set_text(first, "text", name)
    press(first, "OK")
    students = window(app, "Students")
    press(students, "Close")
    wait_gone(app, "Students")

    main_window = window(app, "Lernova")
    press(main_window, "Start Test")
    named(main_window, "push button", "Stop Test")
    press(main_window, "Stop Test")
    named(main_window, "push button", "Start Test")

    press(main_window, "Teacher")
    teacher = window(app, "Lernova: Teacher", 60)
    named(teacher, "push button", "Close")
    press(teacher, "Close")
    wait_gone(app, "Lernova: Teacher")
    press(main_window, "Exit")


if __name__ == "__main__":
    main()
